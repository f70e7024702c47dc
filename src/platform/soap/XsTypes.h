#pragma once

#include "Remotable.h"

#include <QDateTime>
#include <QString>

namespace soap {

// xs:decimal kept as its exact lexical form: money must not pass through a double.
class TXSDecimal : public Remotable {
public:
    TXSDecimal() = default;
    // Throws std::invalid_argument when the text is not an xs:decimal.
    explicit TXSDecimal(const QString& decimalString);

    const QString& decimalString() const { return value_; }
    void setDecimalString(const QString& decimalString);

    static bool isValidLexical(const QString& text);

    static const ClassDescriptor& staticClassDescriptor();
    const ClassDescriptor& classDescriptor() const override { return staticClassDescriptor(); }

private:
    QString value_ = QStringLiteral("0");
};

// xs:dateTime with its offset, as the services send it.
class TXSDateTime : public Remotable {
public:
    TXSDateTime() = default;
    explicit TXSDateTime(QDateTime value)
        : value_(std::move(value)) {}

    const QDateTime& asDateTime() const { return value_; }
    void setAsDateTime(QDateTime value) { value_ = std::move(value); }
    QString nativeToXs() const { return value_.toString(Qt::ISODateWithMs); }

    static const ClassDescriptor& staticClassDescriptor();
    const ClassDescriptor& classDescriptor() const override { return staticClassDescriptor(); }

private:
    QDateTime value_;
};

} // namespace soap
