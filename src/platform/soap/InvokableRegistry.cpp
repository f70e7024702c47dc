/*
 * Keeps one record per invokable interface and fills it step by step. registerInterface has to
 * come first, because the other register calls look the record up by name and throw RegistryError
 * when it is missing. After that they add the action pattern, the invoke style, and the method and
 * parameter information to the same record. Order also matters between the last two: with a known
 * signature, the result element can be described only once the operation's method information is
 * there. The interface lookups scan in registration order and hand out pointers to the registry's
 * own records.
 */
#include "InvokableRegistry.h"

#include "RegistryError.h"

#include <algorithm>

namespace soap {

// Returns null when no operation has this exact name. registerInterface refuses repeated names, so
// in a registered interface the first match is the only one. The pointer leads into the operations
// vector and is good only while that vector is unchanged.
const OperationDeclaration*
InterfaceDeclaration::findOperation(const QString& operationName) const {
    const auto it = std::find_if(operations.begin(), operations.end(),
                                 [&](const auto& op) { return op.name == operationName; });
    return it == operations.end() ? nullptr : &*it;
}

// Null means that no method information was registered for the operation. The pointer is good
// until the next registerMethodInfo on this interface, which may move the vector's elements.
const MethodInfo* InterfaceRegistration::methodInfo(const QString& operation) const {
    const auto it =
        std::find_if(methodInfos.begin(), methodInfos.end(),
                     [&](const MethodInfo& info) { return info.operation == operation; });
    return it == methodInfos.end() ? nullptr : &*it;
}

// Keeps registration order, which need not be the order of the parameters in the signature. The
// result is empty when nothing was registered.
std::vector<const ParameterInfo*>
InterfaceRegistration::parameterInfosOf(const QString& operation) const {
    std::vector<const ParameterInfo*> result;
    for (const ParameterInfo& info : parameterInfos) {
        if (info.operation == operation)
            result.push_back(&info);
    }
    return result;
}

// An undeclared operation throws while a missing pattern gives nullopt, so callers can tell a
// wrong name from an interface without a default action.
std::optional<QString> InterfaceRegistration::soapAction(const QString& operation) const {
    if (!declaration.findOperation(operation))
        throw RegistryError(QStringLiteral("%1 has no operation %2").arg(name(), operation));
    if (!defaultSoapAction)
        return std::nullopt;
    // Works on a copy so that the stored pattern keeps its placeholder for the next operation. The
    // pattern Rates/%operationName% and the operation GetRate give Rates/GetRate; a pattern
    // without the placeholder comes back unchanged.
    QString action = *defaultSoapAction;
    action.replace(QString::fromUtf16(OperationNamePlaceholder), operation);
    return action;
}

// Built on the first call, so code that registers from the initialisers of other statics finds it
// ready.
InvokableRegistry& InvokableRegistry::global() {
    static InvokableRegistry registry;
    return registry;
}

// The checks come before anything is stored, so a refused interface leaves the registry as it was.
void InvokableRegistry::registerInterface(InterfaceDeclaration declaration,
                                          const QString& nameSpace, const QString& wsdlEncoding) {
    if (declaration.name.isEmpty())
        throw RegistryError(QStringLiteral("an interface needs a name"));
    if (find(declaration.name))
        throw RegistryError(
            QStringLiteral("interface %1 is already registered").arg(declaration.name));
    // Compares each name with those before it: for A, B, A the third is matched against the first
    // and throws. Later calls find an operation by name alone, so overloads could not be told
    // apart.
    for (std::size_t i = 0; i < declaration.operations.size(); ++i) {
        const QString& op = declaration.operations[i].name;
        for (std::size_t j = 0; j < i; ++j) {
            if (declaration.operations[j].name == op)
                throw RegistryError(
                    QStringLiteral("%1 declares operation %2 twice").arg(declaration.name, op));
        }
    }
    // The record lives on the heap, so pointers and references to it stay valid when interfaces_
    // grows.
    auto registration = std::make_unique<InterfaceRegistration>();
    // Moved only now, because the checks above and their messages still read the declaration.
    registration->declaration = std::move(declaration);
    registration->nameSpace = nameSpace;
    registration->wsdlEncoding = wsdlEncoding;
    interfaces_.push_back(std::move(registration));
}

// A later call replaces the earlier pattern; only an unknown interface throws.
void InvokableRegistry::registerDefaultSoapAction(const QString& interfaceName,
                                                  const QString& pattern) {
    registered(interfaceName).defaultSoapAction = pattern;
}

// Replaces the current style, which is Rpc until the first call.
void InvokableRegistry::registerInvokeOptions(const QString& interfaceName, InvokeStyle style) {
    registered(interfaceName).style = style;
}

void InvokableRegistry::registerMethodInfo(const QString& interfaceName, const QString& operation,
                                           const QString& externalName, const QString& returnName,
                                           ElementFlags flags) {
    InterfaceRegistration& registration = registered(interfaceName);
    // Called only for its exception, which keeps out information about an undeclared operation.
    operationOf(registration, operation);
    if (registration.methodInfo(operation))
        throw RegistryError(QStringLiteral("method information of %1.%2 is already registered")
                                .arg(interfaceName, operation));
    registration.methodInfos.push_back({operation, externalName, returnName, flags});
}

void InvokableRegistry::registerParamInfo(const QString& interfaceName, const QString& operation,
                                          const QString& parameter, const QString& externalName,
                                          const ElementOptions& options, ElementFlags flags) {
    InterfaceRegistration& registration = registered(interfaceName);
    const OperationDeclaration& op = operationOf(registration, operation);
    // With a known signature, only its parameters and the result element may be described.
    if (op.signature) {
        const auto& params = op.signature->parameters;
        const bool isParameter = std::any_of(params.begin(), params.end(),
                                             [&](const auto& p) { return p.name == parameter; });
        // The result element is described through this same call, under the returnName given to
        // registerMethodInfo. With parameters id and day and the returnName result, these three
        // names pass and total throws. If the method information is not registered yet, result
        // throws as well.
        const MethodInfo* method = registration.methodInfo(operation);
        const bool isResult = method && method->returnName == parameter;
        if (!isParameter && !isResult)
            throw RegistryError(QStringLiteral("%1.%2 has no parameter %3")
                                    .arg(interfaceName, operation, parameter));
    }
    // Runs with or without a signature, so a name is described at most once per operation even
    // when there is no signature to check it against.
    for (const ParameterInfo* info : registration.parameterInfosOf(operation)) {
        if (info->parameter == parameter)
            throw RegistryError(QStringLiteral("parameter information of %1.%2.%3 is already "
                                               "registered")
                                    .arg(interfaceName, operation, parameter));
    }
    registration.parameterInfos.push_back({operation, parameter, externalName, options, flags});
}

// Destroys the record together with its method and parameter information, so pointers to it
// obtained earlier must not be used afterwards.
bool InvokableRegistry::unregisterInterface(const QString& interfaceName) {
    const auto it = std::find_if(interfaces_.begin(), interfaces_.end(),
                                 [&](const auto& r) { return r->name() == interfaceName; });
    if (it == interfaces_.end())
        return false;
    interfaces_.erase(it);
    return true;
}

void InvokableRegistry::clear() {
    interfaces_.clear();
}

std::vector<const InterfaceRegistration*> InvokableRegistry::interfaces() const {
    std::vector<const InterfaceRegistration*> result;
    result.reserve(interfaces_.size());
    for (const auto& registration : interfaces_)
        result.push_back(registration.get());
    return result;
}

const InterfaceRegistration* InvokableRegistry::find(const QString& interfaceName) const {
    for (const auto& registration : interfaces_) {
        if (registration->name() == interfaceName)
            return registration.get();
    }
    return nullptr;
}

// The name alone picks the record, since names are unique; the namespace only confirms it, and a
// mismatch gives null.
const InterfaceRegistration* InvokableRegistry::find(const QString& interfaceName,
                                                     const QString& nameSpace) const {
    const InterfaceRegistration* registration = find(interfaceName);
    return registration && registration->nameSpace == nameSpace ? registration : nullptr;
}

std::vector<const InterfaceRegistration*>
InvokableRegistry::inNamespace(const QString& nameSpace) const {
    std::vector<const InterfaceRegistration*> result;
    for (const auto& registration : interfaces_) {
        if (registration->nameSpace == nameSpace)
            result.push_back(registration.get());
    }
    return result;
}

// The throwing counterpart of find, which gives the register methods a record they can change.
InterfaceRegistration& InvokableRegistry::registered(const QString& interfaceName) {
    for (const auto& registration : interfaces_) {
        if (registration->name() == interfaceName)
            return *registration;
    }
    throw RegistryError(QStringLiteral("interface %1 is not registered").arg(interfaceName));
}

const OperationDeclaration&
InvokableRegistry::operationOf(const InterfaceRegistration& registration,
                               const QString& operation) const {
    const OperationDeclaration* op = registration.declaration.findOperation(operation);
    if (!op)
        throw RegistryError(
            QStringLiteral("%1 has no operation %2").arg(registration.name(), operation));
    return *op;
}

} // namespace soap
