#pragma once

#include <csignal>
#include <sys/types.h>

namespace kavro::test {

// Stops one backend process of the test's own PostgreSQL cluster (SIGSTOP) and lets it go on
// again (SIGCONT) when the object goes, in every path out of a test: a server that accepted a
// statement and then stopped answering, as a stalled host or a frozen virtual machine is.
class FrozenBackend {
public:
    explicit FrozenBackend(long long pid)
        : pid_(pid)
        , frozen_(pid > 0 && ::kill(pid_t(pid), SIGSTOP) == 0) {}
    ~FrozenBackend() { thaw(); }
    FrozenBackend(const FrozenBackend&) = delete;
    FrozenBackend& operator=(const FrozenBackend&) = delete;

    bool frozen() const { return frozen_; }
    void thaw() {
        if (frozen_)
            ::kill(pid_t(pid_), SIGCONT);
        frozen_ = false;
    }

private:
    long long pid_;
    bool frozen_;
};

} // namespace kavro::test
