#pragma once

#include "ElementFlags.h"
#include "InterfaceDeclaration.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace soap {

enum class InvokeStyle {
    Rpc,             // the run time's default
    DocumentLiteral, // document style, literal encoding
};

inline constexpr char16_t OperationNamePlaceholder[] = u"%operationName%";

struct MethodInfo {
    QString operation;
    QString externalName;
    QString returnName;
    ElementFlags flags;
};

struct ParameterInfo {
    QString operation;
    QString parameter;
    QString externalName;
    ElementOptions options;
    ElementFlags flags;
};

struct InterfaceRegistration {
    InterfaceDeclaration declaration;
    QString nameSpace;
    QString wsdlEncoding;                     // empty: none registered
    std::optional<QString> defaultSoapAction; // pattern with %operationName%
    InvokeStyle style = InvokeStyle::Rpc;
    std::vector<MethodInfo> methodInfos;       // in registration order
    std::vector<ParameterInfo> parameterInfos; // in registration order

    const QString& name() const { return declaration.name; }
    const MethodInfo* methodInfo(const QString& operation) const;
    std::vector<const ParameterInfo*> parameterInfosOf(const QString& operation) const;
    // The SOAP action of an operation built from the default pattern; none without a pattern.
    // Throws RegistryError for an operation the interface does not declare.
    std::optional<QString> soapAction(const QString& operation) const;
};

// The invokable registry: every service interface the process knows, in registration order.
// Interfaces are looked up by name (names are unique) and by namespace.
class InvokableRegistry {
public:
    InvokableRegistry() = default;
    InvokableRegistry(const InvokableRegistry&) = delete;
    InvokableRegistry& operator=(const InvokableRegistry&) = delete;

    static InvokableRegistry& global();

    // Each throws RegistryError when the interface or the operation is unknown, or when the
    // registration repeats one already made.
    void registerInterface(InterfaceDeclaration declaration, const QString& nameSpace,
                           const QString& wsdlEncoding = {});
    void registerDefaultSoapAction(const QString& interfaceName, const QString& pattern);
    void registerInvokeOptions(const QString& interfaceName, InvokeStyle style);
    void registerMethodInfo(const QString& interfaceName, const QString& operation,
                            const QString& externalName, const QString& returnName,
                            ElementFlags flags);
    void registerParamInfo(const QString& interfaceName, const QString& operation,
                           const QString& parameter, const QString& externalName,
                           const ElementOptions& options, ElementFlags flags);

    // Returns false when the interface was not registered.
    bool unregisterInterface(const QString& interfaceName);
    void clear();

    std::vector<const InterfaceRegistration*> interfaces() const;
    const InterfaceRegistration* find(const QString& interfaceName) const;
    const InterfaceRegistration* find(const QString& interfaceName, const QString& nameSpace) const;
    std::vector<const InterfaceRegistration*> inNamespace(const QString& nameSpace) const;
    qsizetype count() const { return static_cast<qsizetype>(interfaces_.size()); }

private:
    InterfaceRegistration& registered(const QString& interfaceName);
    const OperationDeclaration& operationOf(const InterfaceRegistration& registration,
                                            const QString& operation) const;

    std::vector<std::unique_ptr<InterfaceRegistration>> interfaces_;
};

} // namespace soap
