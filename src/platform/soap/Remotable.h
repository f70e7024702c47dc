#pragma once

#include "ElementFlags.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace soap {

class Remotable;

enum class PropertyKind {
    Scalar,      // string, integer, Boolean, double
    Enumeration, // an enumerated type
    Object,      // an owned data-contract or XS object
    ObjectArray, // an array whose items are owned objects
    ScalarArray, // an array of simple values
};

struct PropertyDescriptor {
    QString name;
    QString typeName;
    ElementFlags flags;
    PropertyKind kind = PropertyKind::Scalar;
    // The stored test: whether the run time writes this element for the given object.
    std::function<bool(const Remotable&)> isStored;
};

// The class reference the remotable registry works with: name, base, the class's own
// published properties in declaration order, and how to make an instance.
struct ClassDescriptor {
    QString name;
    const ClassDescriptor* base = nullptr;
    std::vector<PropertyDescriptor> properties;
    std::function<std::unique_ptr<Remotable>()> create;

    // Inherited properties first, as the run time writes them.
    std::vector<const PropertyDescriptor*> allProperties() const;
    const PropertyDescriptor* findProperty(const QString& propertyName) const;
    bool inheritsFrom(const ClassDescriptor& other) const; // true for the class itself
};

// Root of every object the run time can turn into XML and back.
class Remotable {
public:
    Remotable() = default;
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;
    virtual ~Remotable();

    static const ClassDescriptor& staticClassDescriptor();
    virtual const ClassDescriptor& classDescriptor() const { return staticClassDescriptor(); }

    // Sees every remotable object as its destruction ends, after its own destructor freed what
    // it owns. Used to trace ownership and release order; one observer at a time.
    class LifetimeObserver {
    public:
        virtual ~LifetimeObserver() = default;
        virtual void destroyed(const Remotable* object) = 0;
    };
    static void setLifetimeObserver(LifetimeObserver* observer);
};

} // namespace soap
