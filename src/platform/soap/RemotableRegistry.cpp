/*
 * Maps class and type descriptors to their XML names and namespaces, and holds external names for
 * class properties. Descriptors are stored and matched by address, so each one must outlive its
 * registration, and callers must pass the same object each time. A class has to be registered
 * before its external property names. Internal and XML names are not checked for repeats, so a
 * lookup by name gives either the first match in registration order or a list of the matches.
 */
#include "RemotableRegistry.h"

#include "RegistryError.h"

#include <algorithm>

namespace soap {

RemotableRegistry& RemotableRegistry::global() {
    static RemotableRegistry registry;
    return registry;
}

// Only the descriptor's address counts as a repeat. Two descriptors with the same name can both be
// registered, and findClass by name then gives the earlier one.
void RemotableRegistry::registerClass(const ClassDescriptor& descriptor, const QString& nameSpace,
                                      const QString& internalName, const QString& xmlName,
                                      bool scalar, MultiRefOption multiRef) {
    if (findClass(descriptor))
        throw RegistryError(QStringLiteral("class %1 is already registered").arg(descriptor.name));
    ClassRegistration registration;
    registration.descriptor = &descriptor;
    registration.nameSpace = nameSpace;
    // The internal name must be settled first because the XML name falls back to it. For a
    // descriptor TOrder, two empty names give TOrder and TOrder, the internal name Order2 alone
    // gives Order2 and Order2, and the XML name Order alone gives TOrder and Order.
    registration.internalName = internalName.isEmpty() ? descriptor.name : internalName;
    registration.xmlName = xmlName.isEmpty() ? registration.internalName : xmlName;
    registration.scalar = scalar;
    registration.multiRef = multiRef;
    classes_.push_back(std::move(registration));
}

// Uses the same name fallbacks as registerClass, but checks for repeats among the types only.
void RemotableRegistry::registerType(const TypeDescriptor& descriptor, const QString& nameSpace,
                                     const QString& internalName, const QString& xmlName) {
    if (findType(descriptor))
        throw RegistryError(QStringLiteral("type %1 is already registered").arg(descriptor.name));
    TypeRegistration registration;
    registration.descriptor = &descriptor;
    registration.nameSpace = nameSpace;
    registration.internalName = internalName.isEmpty() ? descriptor.name : internalName;
    registration.xmlName = xmlName.isEmpty() ? registration.internalName : xmlName;
    types_.push_back(std::move(registration));
}

void RemotableRegistry::registerExternalPropertyName(const ClassDescriptor& descriptor,
                                                     const QString& propertyName,
                                                     const QString& externalName,
                                                     const ElementOptions& options) {
    if (!findClass(descriptor))
        throw RegistryError(QStringLiteral("class %1 is not registered").arg(descriptor.name));
    // findProperty also searches the base classes, so an inherited property can be given a name
    // for this class. The entry is stored under this class's descriptor, not under the base's.
    if (!descriptor.findProperty(propertyName))
        throw RegistryError(
            QStringLiteral("class %1 has no property %2").arg(descriptor.name, propertyName));
    if (externalPropertyName(descriptor, propertyName))
        throw RegistryError(QStringLiteral("external name of %1.%2 is already registered")
                                .arg(descriptor.name, propertyName));
    externalNames_.push_back({&descriptor, propertyName, externalName, options});
}

bool RemotableRegistry::unregisterClass(const ClassDescriptor& descriptor) {
    const auto it = std::find_if(classes_.begin(), classes_.end(),
                                 [&](const auto& r) { return r.descriptor == &descriptor; });
    if (it == classes_.end())
        return false;
    classes_.erase(it);
    // These entries are keyed by the same descriptor. If they stayed, registering the class again
    // would make its external names fail as already registered.
    std::erase_if(externalNames_, [&](const auto& e) { return e.descriptor == &descriptor; });
    return true;
}

bool RemotableRegistry::unregisterType(const TypeDescriptor& descriptor) {
    // registerType refuses repeats, so this removes one entry or none, and the count serves as the
    // answer.
    return std::erase_if(types_, [&](const auto& r) { return r.descriptor == &descriptor; }) > 0;
}

void RemotableRegistry::clear() {
    classes_.clear();
    types_.clear();
    externalNames_.clear();
}

// The result points into classes_, so it is good only until a class is next registered or removed.
// The other pointer lookups here depend on their own vectors in the same way.
const ClassRegistration* RemotableRegistry::findClass(const ClassDescriptor& descriptor) const {
    for (const ClassRegistration& registration : classes_) {
        if (registration.descriptor == &descriptor)
            return &registration;
    }
    return nullptr;
}

const ClassRegistration* RemotableRegistry::findClass(const QString& internalName) const {
    for (const ClassRegistration& registration : classes_) {
        if (registration.internalName == internalName)
            return &registration;
    }
    return nullptr;
}

// Both the XML name and the namespace must match. Several classes may qualify, so the caller gets
// them in registration order and has to choose.
std::vector<const ClassRegistration*>
RemotableRegistry::classesForXmlName(const QString& xmlName, const QString& nameSpace) const {
    std::vector<const ClassRegistration*> result;
    for (const ClassRegistration& registration : classes_) {
        if (registration.xmlName == xmlName && registration.nameSpace == nameSpace)
            result.push_back(&registration);
    }
    return result;
}

std::vector<const ClassRegistration*>
RemotableRegistry::classesInNamespace(const QString& nameSpace) const {
    std::vector<const ClassRegistration*> result;
    for (const ClassRegistration& registration : classes_) {
        if (registration.nameSpace == nameSpace)
            result.push_back(&registration);
    }
    return result;
}

const TypeRegistration* RemotableRegistry::findType(const TypeDescriptor& descriptor) const {
    for (const TypeRegistration& registration : types_) {
        if (registration.descriptor == &descriptor)
            return &registration;
    }
    return nullptr;
}

const TypeRegistration* RemotableRegistry::findType(const QString& internalName) const {
    for (const TypeRegistration& registration : types_) {
        if (registration.internalName == internalName)
            return &registration;
    }
    return nullptr;
}

// Unlike classesForXmlName, this stops at the first match, so a later type with the same XML name
// and namespace is not found this way.
const TypeRegistration* RemotableRegistry::typeForXmlName(const QString& xmlName,
                                                          const QString& nameSpace) const {
    for (const TypeRegistration& registration : types_) {
        if (registration.xmlName == xmlName && registration.nameSpace == nameSpace)
            return &registration;
    }
    return nullptr;
}

// Looks at this exact class only: a name registered for a base class is not returned for a class
// derived from it. Null means nothing was registered, which differs from an entry whose external
// name is empty, as that one can still carry options.
const ExternalPropertyName*
RemotableRegistry::externalPropertyName(const ClassDescriptor& descriptor,
                                        const QString& propertyName) const {
    for (const ExternalPropertyName& entry : externalNames_) {
        if (entry.descriptor == &descriptor && entry.propertyName == propertyName)
            return &entry;
    }
    return nullptr;
}

} // namespace soap
