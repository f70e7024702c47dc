#pragma once

#include <QString>
#include <QStringList>

namespace soap {

enum class TypeKind {
    Enumeration, // identifiers are the schema's values
    Array,       // dynamic array of baseTypeName
    Alias,       // a simple type carried as baseTypeName (e.g. XML content as a wide string)
};

// What the run time knows of a non-class type it can turn into XML and back.
struct TypeDescriptor {
    QString name;
    TypeKind kind = TypeKind::Alias;
    QString baseTypeName;    // item type of an array, carried type of an alias
    QStringList identifiers; // enumerations only, in declaration order

    static TypeDescriptor enumeration(QString name, QStringList identifiers) {
        return {std::move(name), TypeKind::Enumeration, {}, std::move(identifiers)};
    }
    static TypeDescriptor array(QString name, QString itemTypeName) {
        return {std::move(name), TypeKind::Array, std::move(itemTypeName), {}};
    }
    static TypeDescriptor alias(QString name, QString carriedTypeName) {
        return {std::move(name), TypeKind::Alias, std::move(carriedTypeName), {}};
    }
};

} // namespace soap
