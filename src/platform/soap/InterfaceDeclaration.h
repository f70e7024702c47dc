#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace soap {

struct ParameterDeclaration {
    QString name;
    QString typeName;

    friend bool operator==(const ParameterDeclaration&, const ParameterDeclaration&) = default;
};

struct Signature {
    std::vector<ParameterDeclaration> parameters;
    QString returnTypeName;
};

// One operation of an invokable interface. The signature is absent when the service's published
// contract that would give it is not part of this build.
struct OperationDeclaration {
    QString name;
    std::optional<Signature> signature;
};

// An invokable interface: its name and its operations in declaration order.
struct InterfaceDeclaration {
    QString name;
    std::vector<OperationDeclaration> operations;

    const OperationDeclaration* findOperation(const QString& operationName) const;
};

} // namespace soap
