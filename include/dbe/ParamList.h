#pragma once

#include "dbe/DbeExport.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace dbe {

// A connection parameter list: lines of the form NAME=VALUE. Names are compared without regard
// to case and, when a name occurs twice, the first line counts.
class DBE_EXPORT ParamList {
public:
    ParamList() = default;
    explicit ParamList(QStringList lines);

    // Splits a text of lines ended by CR LF (or LF) into the list; empty lines are dropped.
    static ParamList fromText(const QString& text);

    const QStringList& lines() const { return lines_; }
    bool isEmpty() const { return lines_.isEmpty(); }

    std::optional<QString> value(const QString& name) const;
    QString valueOr(const QString& name, const QString& fallback) const;
    void append(const QString& name, const QString& value);

    bool operator==(const ParamList&) const = default;

private:
    QStringList lines_;
};

} // namespace dbe
