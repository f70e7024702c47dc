/*
 * Runs recorded set-up steps in order and their tear-down steps in reverse, at most once per
 * initialize and shutdown cycle.
 */
#include "ControlPack.h"

namespace ui {

ControlPack& ControlPack::instance() {
    static ControlPack pack;
    return pack;
}

void ControlPack::record(Step setUp, Step tearDown) {
    entries_.push_back({std::move(setUp), std::move(tearDown)});
    // A step recorded after initialize would otherwise miss its set-up. It is read from entries_
    // because the parameter was moved from.
    if (initialized_ && entries_.back().setUp)
        entries_.back().setUp();
}

void ControlPack::initialize() {
    if (initialized_)
        return;
    for (const Entry& e : entries_) {
        if (e.setUp)
            e.setUp();
    }
    initialized_ = true;
}

void ControlPack::shutdown() {
    if (!initialized_)
        return;
    // Goes backwards so that a step is torn down before the earlier ones it may build on. The
    // entries stay, so initialize can run them again.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->tearDown)
            it->tearDown();
    }
    initialized_ = false;
}

} // namespace ui
