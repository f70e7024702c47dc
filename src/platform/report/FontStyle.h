#pragma once

#include <QColor>
#include <QFont>
#include <QHashFunctions>
#include <QString>

namespace report {

// A report font as designed: family, size in points, style and colour. Families of the
// original platform are mapped to metric-compatible ones installed here.
struct FontStyle {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    static FontStyle arial(double points, bool bold = false, bool italic = false);

    // The font to draw with; its point size assumes a device whose logical resolution is the
    // resolution the page is drawn at.
    QFont toQFont() const;

    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

size_t qHash(const FontStyle& font, size_t seed = 0) noexcept;

// "Arial" -> "Liberation Sans" and the like; other names pass unchanged.
QString installedFamily(const QString& designFamily);

} // namespace report
