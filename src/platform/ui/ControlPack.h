#pragma once

#include <functional>
#include <vector>

namespace ui {

// The visual control pack's deferred start-up. Units record what they need set up before the
// first window exists; the library runs it once with initialize() and undoes it with shutdown(),
// in reverse order, last of all.
class ControlPack {
public:
    using Step = std::function<void()>;

    static ControlPack& instance();

    // `setUp` runs at initialize(); `tearDown` (optional) at shutdown().
    void record(Step setUp, Step tearDown = {});

    void initialize();
    void shutdown();
    bool isInitialized() const { return initialized_; }

    // True when the pack was initialized and never shut down: the library was unloaded
    // without its exit call.
    bool shutdownMissing() const { return initialized_; }

private:
    ControlPack() = default;

    struct Entry {
        Step setUp;
        Step tearDown;
    };
    std::vector<Entry> entries_;
    bool initialized_ = false;
};

} // namespace ui
