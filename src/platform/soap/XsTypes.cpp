/*
 * Checks the text a TXSDecimal may hold and gives both XS value classes the descriptors that name
 * them and create instances.
 */
#include "XsTypes.h"

#include <QRegularExpression>
#include <stdexcept>

namespace soap {

// Goes through the setter so that both ways of giving a value share one check.
TXSDecimal::TXSDecimal(const QString& decimalString) {
    setDecimalString(decimalString);
}

bool TXSDecimal::isValidLexical(const QString& text) {
    // At least one digit is required: 12, -3.50, 5. and .5 pass, while a lone point, 1e3 and empty
    // text fail. The end anchor is \z because $ would also accept a trailing newline.
    static const QRegularExpression lexical(QStringLiteral(R"(\A[+-]?(\d+(\.\d*)?|\.\d+)\z)"));
    return lexical.match(text).hasMatch();
}

void TXSDecimal::setDecimalString(const QString& decimalString) {
    // Checked before the assignment, so a throw leaves the previous value in place.
    if (!isValidLexical(decimalString))
        throw std::invalid_argument("not an xs:decimal: " + decimalString.toStdString());
    value_ = decimalString;
}

const ClassDescriptor& TXSDecimal::staticClassDescriptor() {
    static const ClassDescriptor descriptor{QStringLiteral("TXSDecimal"),
                                            &Remotable::staticClassDescriptor(),
                                            {},
                                            [] { return std::make_unique<TXSDecimal>(); }};
    return descriptor;
}

const ClassDescriptor& TXSDateTime::staticClassDescriptor() {
    static const ClassDescriptor descriptor{QStringLiteral("TXSDateTime"),
                                            &Remotable::staticClassDescriptor(),
                                            {},
                                            [] { return std::make_unique<TXSDateTime>(); }};
    return descriptor;
}

} // namespace soap
