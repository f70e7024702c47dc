#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <cmath>
#include <vector>

namespace report {

// A display format in the notation report designers know: "#,0.00;(#,0.00);zero". Up to three
// sections, for positive, negative and zero values; '0' is a required digit, '#' an optional
// one, ',' turns on thousands grouping, '.' marks the decimal point, anything else (or text in
// quotes) is printed as it stands. The separators are the workstation's. A negative value in
// its own section prints without a sign, so "(#,0.00)" gives "(1.234,56)".
class NumberFormat {
public:
    NumberFormat() = default;
    explicit NumberFormat(const QString& pattern);

    const QString& pattern() const { return pattern_; }
    bool isEmpty() const { return sections_.empty(); }

    QString format(double value, const QLocale& locale = QLocale()) const;
    // Whether the value shows as zero at this format's precision (the value a blank-when-zero
    // element leaves empty).
    bool roundsToZero(double value) const;

private:
    struct Section {
        QString prefix;
        QString suffix;
        bool grouping = false;
        int minIntegerDigits = 0;
        int minDecimals = 0;
        int maxDecimals = 0;
        bool empty = true;
    };
    static Section parseSection(const QString& text);
    static double zeroThreshold(int decimals) { return 0.5 * std::pow(10.0, -decimals); }
    static QString formatDigits(double absolute, const Section& section, const QLocale& locale);

    QString pattern_;
    std::vector<Section> sections_;
    // Values below this, in magnitude, show as zero at the format's precision.
    double zeroBelow_ = zeroThreshold(15);
};

// The text a data element prints for a value: numbers through the format when one is given,
// dates as dd/mm/yyyy (with the time when there is one), Null as nothing.
QString valueText(const QVariant& value, const NumberFormat& format, bool blankWhenZero);

} // namespace report
