#pragma once

#include "ElementFlags.h"
#include "Remotable.h"
#include "TypeDescriptor.h"

#include <QString>
#include <vector>

namespace soap {

enum class MultiRefOption {
    Default, // the run time decides whether an object travels inline or by reference
    Inline,
    MultiRef,
};

struct ClassRegistration {
    const ClassDescriptor* descriptor = nullptr;
    QString nameSpace;
    QString internalName;
    QString xmlName;
    bool scalar = false;
    MultiRefOption multiRef = MultiRefOption::Default;
};

struct TypeRegistration {
    const TypeDescriptor* descriptor = nullptr;
    QString nameSpace;
    QString internalName;
    QString xmlName;
};

struct ExternalPropertyName {
    const ClassDescriptor* descriptor = nullptr;
    QString propertyName;
    QString externalName; // empty: the element keeps the property's name
    ElementOptions options;
};

// The remotable class registry: the classes, enumerations and array types the run time can turn
// into XML and back, with their XML names and namespaces, in registration order. Several classes
// may share one XML name (the two classes of a pair, or the same schema type declared by more
// than one service unit); a class or type descriptor is registered at most once.
class RemotableRegistry {
public:
    RemotableRegistry() = default;
    RemotableRegistry(const RemotableRegistry&) = delete;
    RemotableRegistry& operator=(const RemotableRegistry&) = delete;

    static RemotableRegistry& global();

    // Empty names default to the descriptor's name (internal) and the internal name (XML).
    void registerClass(const ClassDescriptor& descriptor, const QString& nameSpace,
                       const QString& internalName = {}, const QString& xmlName = {},
                       bool scalar = false, MultiRefOption multiRef = MultiRefOption::Default);
    void registerType(const TypeDescriptor& descriptor, const QString& nameSpace,
                      const QString& internalName = {}, const QString& xmlName = {});
    // The class must be registered and must publish the property.
    void registerExternalPropertyName(const ClassDescriptor& descriptor,
                                      const QString& propertyName, const QString& externalName,
                                      const ElementOptions& options);

    // Also drops the class's external property names. False when it was not registered.
    bool unregisterClass(const ClassDescriptor& descriptor);
    bool unregisterType(const TypeDescriptor& descriptor);
    void clear();

    const std::vector<ClassRegistration>& classes() const { return classes_; }
    const std::vector<TypeRegistration>& types() const { return types_; }
    const std::vector<ExternalPropertyName>& externalPropertyNames() const {
        return externalNames_;
    }

    const ClassRegistration* findClass(const ClassDescriptor& descriptor) const;
    // The first registration under this internal name, as the run time resolves a class name.
    const ClassRegistration* findClass(const QString& internalName) const;
    std::vector<const ClassRegistration*> classesForXmlName(const QString& xmlName,
                                                            const QString& nameSpace) const;
    std::vector<const ClassRegistration*> classesInNamespace(const QString& nameSpace) const;
    const TypeRegistration* findType(const TypeDescriptor& descriptor) const;
    const TypeRegistration* findType(const QString& internalName) const;
    const TypeRegistration* typeForXmlName(const QString& xmlName, const QString& nameSpace) const;
    const ExternalPropertyName* externalPropertyName(const ClassDescriptor& descriptor,
                                                     const QString& propertyName) const;

private:
    std::vector<ClassRegistration> classes_;
    std::vector<TypeRegistration> types_;
    std::vector<ExternalPropertyName> externalNames_;
};

} // namespace soap
