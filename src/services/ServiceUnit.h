#pragma once

#include "ServiceSettings.h"
#include "soap/InterfaceDeclaration.h"
#include "soap/InvokableRegistry.h"
#include "soap/RemotableRegistry.h"

#include <QStringList>
#include <initializer_list>
#include <span>
#include <type_traits>

namespace kavro::services {

// What a service unit's initialization registers into.
struct UnitContext {
    soap::InvokableRegistry& invokable;
    soap::RemotableRegistry& remotable;
    const ServiceSettings& settings;
};

// Operations whose signature is not part of this build (the service's schema is not at hand).
soap::InterfaceDeclaration declareByName(const QString& interfaceName,
                                         std::span<const char* const> operationNames);

// Every argument travels as a string unless the declaration says otherwise.
soap::ParameterDeclaration stringParam(const char* name);
soap::ParameterDeclaration intParam(const char* name);
soap::ParameterDeclaration typedParam(const char* name, const char* typeName);
soap::OperationDeclaration operation(const char* name,
                                     std::vector<soap::ParameterDeclaration> parameters,
                                     const char* returnTypeName);
// The operation without its signature.
soap::OperationDeclaration operation(const char* name);

// Registers a complex-type class and its element class under one XML name, complex type first.
template <typename ComplexType, typename Element>
void registerPair(soap::RemotableRegistry& registry, const QString& nameSpace,
                  const QString& xmlName) {
    static_assert(std::is_base_of_v<ComplexType, Element>,
                  "the element class derives from the complex-type class");
    registry.registerClass(ComplexType::staticClassDescriptor(), nameSpace, {}, xmlName);
    registry.registerClass(Element::staticClassDescriptor(), nameSpace, {}, xmlName);
}

} // namespace kavro::services
