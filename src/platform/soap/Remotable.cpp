/*
 * Answers questions about a class by following the base pointers of its descriptor, and tells one
 * process-wide observer when a remotable object is destroyed.
 */
#include "Remotable.h"

namespace soap {

namespace {
// Not owned, so it must be set back to null before the observer itself goes away.
Remotable::LifetimeObserver* lifetimeObserver = nullptr;
}

// The recursion reaches the root first: a base with A and a class with B give A, B.
std::vector<const PropertyDescriptor*> ClassDescriptor::allProperties() const {
    std::vector<const PropertyDescriptor*> result =
        base ? base->allProperties() : std::vector<const PropertyDescriptor*>{};
    for (const PropertyDescriptor& property : properties)
        result.push_back(&property);
    return result;
}

// Starts at the class itself, so a property redeclared there wins over the inherited one, whereas
// allProperties lists both.
const PropertyDescriptor* ClassDescriptor::findProperty(const QString& propertyName) const {
    for (const ClassDescriptor* cls = this; cls; cls = cls->base) {
        for (const PropertyDescriptor& property : cls->properties) {
            if (property.name == propertyName)
                return &property;
        }
    }
    return nullptr;
}

bool ClassDescriptor::inheritsFrom(const ClassDescriptor& other) const {
    for (const ClassDescriptor* cls = this; cls; cls = cls->base) {
        if (cls == &other)
            return true;
    }
    return false;
}

// Derived destructors have already run here, so a virtual call on the object reaches only
// Remotable's own version.
Remotable::~Remotable() {
    if (lifetimeObserver)
        lifetimeObserver->destroyed(this);
}

const ClassDescriptor& Remotable::staticClassDescriptor() {
    // The create function is empty, so the root cannot be instantiated through its descriptor.
    static const ClassDescriptor descriptor{QStringLiteral("TRemotable"), nullptr, {}, {}};
    return descriptor;
}

void Remotable::setLifetimeObserver(LifetimeObserver* observer) {
    lifetimeObserver = observer;
}

} // namespace soap
