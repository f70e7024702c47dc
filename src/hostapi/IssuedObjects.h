#pragma once

#include <map>
#include <memory>
#include <mutex>

namespace hostapi {

// The objects of one kind this library handed to hosts. A host's pointer is looked up here
// before it is used, so a NULL, invented or already closed one is recognised instead of being
// dereferenced.
template <typename T> class IssuedObjects {
public:
    IssuedObjects() = default;
    IssuedObjects(const IssuedObjects&) = delete;
    IssuedObjects& operator=(const IssuedObjects&) = delete;

    // Runs only while the process ends: the objects still issued (a connection, a loaded
    // module) would be torn down after the engine and Qt are already gone, so the operating
    // system reclaims them instead.
    ~IssuedObjects() {
        for (auto& entry : objects_)
            static_cast<void>(entry.second.release());
    }

    T* add(std::unique_ptr<T> object) {
        const std::lock_guard lock(mutex_);
        T* issued = object.get();
        objects_.emplace(issued, std::move(object));
        return issued;
    }

    // The object, or nullptr when `candidate` is not one of ours (the pointer is only compared).
    T* find(const void* candidate) const {
        const std::lock_guard lock(mutex_);
        const auto it = objects_.find(candidate);
        return it == objects_.end() ? nullptr : it->second.get();
    }

    // Hands the object back for destruction; nullptr when it is not one of ours.
    std::unique_ptr<T> take(const void* candidate) {
        const std::lock_guard lock(mutex_);
        const auto it = objects_.find(candidate);
        if (it == objects_.end())
            return nullptr;
        std::unique_ptr<T> object = std::move(it->second);
        objects_.erase(it);
        return object;
    }

private:
    mutable std::mutex mutex_;
    std::map<const void*, std::unique_ptr<T>> objects_;
};

} // namespace hostapi
