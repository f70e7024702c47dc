#pragma once

#include <QFlags>
#include <QString>

namespace soap {

// How an element travels in XML. The values are the bit set the run time stores in a property's
// index and in method and parameter information, so they must keep these numbers.
enum ElementFlag : unsigned {
    NoFlags = 0,
    Optional = 1,
    Unbounded = 2,
    Nillable = 4,
    Unqualified = 8,
    ByReference = 128,
};
Q_DECLARE_FLAGS(ElementFlags, ElementFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ElementFlags)

// Per-element options other than the flags: the namespace of the element's type and, for arrays,
// the name of the item element when it differs from the item type's name.
struct ElementOptions {
    QString nameSpace;
    QString arrayItemName;

    bool isEmpty() const { return nameSpace.isEmpty() && arrayItemName.isEmpty(); }
    // The option text the run time reads, e.g. [ArrayItemName="int", Namespace="..."].
    QString text() const;

    friend bool operator==(const ElementOptions&, const ElementOptions&) = default;
};

} // namespace soap
