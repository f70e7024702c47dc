#pragma once

#include <QtGlobal>
#include <cmath>
#include <vector>

namespace kavro::demo {

// A small, fully specified generator (splitmix64 seeding a xoshiro256**), so that one seed gives
// the same rows with every compiler and standard library; std distributions do not promise that.
class DemoRandom {
public:
    explicit DemoRandom(quint64 seed) {
        for (quint64& s : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            quint64 z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = z ^ (z >> 31);
        }
    }

    quint64 next() {
        const quint64 result = rotl(state_[1] * 5, 7) * 9;
        const quint64 t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    // Uniform in [low, high], both included.
    qint64 between(qint64 low, qint64 high) {
        return low + qint64(next() % quint64(high - low + 1));
    }
    bool chance(double probability) { return unit() < probability; }
    // Log-uniform amount in cents between two values, for money that spans orders of magnitude.
    double amount(double low, double high) {
        const double v = std::exp(std::log(low) + unit() * (std::log(high) - std::log(low)));
        return std::round(v * 100.0) / 100.0;
    }
    template <typename T> const T& pick(const std::vector<T>& items) {
        return items[size_t(between(0, qint64(items.size()) - 1))];
    }
    // Index chosen by weight.
    size_t weighted(const std::vector<double>& weights) {
        double total = 0;
        for (double w : weights)
            total += w;
        double x = unit() * total;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (x < weights[i])
                return i;
            x -= weights[i];
        }
        return weights.size() - 1;
    }

private:
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    quint64 state_[4]{};
};

} // namespace kavro::demo
