#pragma once

#include "dbe/DbeExport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace dbe {

// A statement text with its named parameters (":name") located. Parameter names are made of
// letters, digits and underscores (":1" is a name) and are matched without regard to case; every
// occurrence of one name is one parameter. String literals, quoted identifiers, comments,
// dollar-quoted bodies, "::" casts and ":=" assignments are left alone.
class DBE_EXPORT SqlParameters {
public:
    explicit SqlParameters(const QString& sql);

    // Distinct parameter names in order of first occurrence, as first written.
    const QStringList& names() const { return names_; }

    // 0-based position of a name in names(), or -1.
    int indexOf(const QString& name) const;

    // The statement with every occurrence replaced by the driver's placeholder for the
    // parameter's 1-based position.
    QString render(const std::function<QString(int position)>& placeholder) const;

private:
    struct Occurrence {
        qsizetype start;  // offset of the colon
        qsizetype length; // colon and name
        int parameter;    // index into names_
    };

    QString sql_;
    QStringList names_;
    std::vector<Occurrence> occurrences_;
};

} // namespace dbe
