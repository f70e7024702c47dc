#pragma once

#include "dbe/DbeExport.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace dbe {

// A named statement parameter and the value bound to it. An unbound parameter is an error when
// the statement runs; a parameter bound to Null is not.
class DBE_EXPORT Param {
public:
    explicit Param(QString name)
        : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    bool isBound() const { return bound_; }
    const QVariant& value() const { return value_; }

    void setText(const QString& v) { set(QVariant(v)); }
    void setInteger(qint64 v) { set(QVariant(v)); }
    void setFloat(double v) { set(QVariant(v)); }
    void setDate(const QDate& v) { set(v.isValid() ? QVariant(v) : QVariant()); }
    void setDateTime(const QDateTime& v) { set(v.isValid() ? QVariant(v) : QVariant()); }
    void setBlob(const QByteArray& v) { set(QVariant(v)); }
    void setNull() { set(QVariant()); }
    void setValue(const QVariant& v) { set(v); }
    void clear() {
        value_ = QVariant();
        bound_ = false;
    }

private:
    void set(QVariant v) {
        value_ = std::move(v);
        bound_ = true;
    }

    QString name_;
    QVariant value_;
    bool bound_ = false;
};

} // namespace dbe
