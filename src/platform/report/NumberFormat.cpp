/*
 * Turns numbers and other values into the text a report prints. The constructor cuts the pattern
 * at its unquoted semicolons and parses each piece once; format() then picks a section, first by
 * rounding to zero and then by sign, and puts the digits from formatDigits() between its prefix
 * and suffix. valueText() sits on top: it drops nulls, blanks zeros on request, and sends numbers
 * to the format and dates to a fixed layout.
 */
#include "NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace report {

NumberFormat::NumberFormat(const QString& pattern)
    : pattern_(pattern) {
    if (pattern.isEmpty())
        return;
    // Split on ';' outside quotes.
    QString current;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            // The quotes stay in the piece because parseSection() needs them to tell literal text
            // from placeholders.
            current += c;
        } else if (c == u';') {
            sections_.push_back(parseSection(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece has no semicolon after it and is added even when blank, so front() below is
    // valid and "0;" gives two sections.
    sections_.push_back(parseSection(current));
    // Taken from the first section: with two decimals the threshold is 0.005, so 0.004 counts as
    // zero and 0.006 does not.
    zeroBelow_ = zeroThreshold(sections_.front().maxDecimals);
}

NumberFormat::Section NumberFormat::parseSection(const QString& text) {
    Section section;
    bool inNumber = false;
    bool numberDone = false;
    bool afterPoint = false;
    QString literal;
    QChar quote;
    auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        (inNumber || numberDone ? section.suffix : section.prefix) += literal;
        literal.clear();
    };
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        // Once the number is done these characters are literal: in "0 0" the space ends the number
        // and the second 0 prints as it stands.
        const bool placeholder = c == u'0' || c == u'#' || c == u',' || c == u'.';
        if (placeholder && !numberDone) {
            if (!inNumber) {
                // Flushed before inNumber is set, or the text ahead of the digits would land in
                // the suffix.
                flushLiteral();
                inNumber = true;
            } else if (!literal.isEmpty()) {
                // Text between digit placeholders: the number ended before it.
                numberDone = true;
                flushLiteral();
                continue;
            }
            section.empty = false;
            if (c == u'.') {
                afterPoint = true;
            } else if (c == u',') {
                if (!afterPoint)
                    section.grouping = true;
            } else if (afterPoint) {
                ++section.maxDecimals;
                // The last required digit fixes the minimum, so "0.0#" gives one or two decimals
                // and "0.#0" exactly two.
                if (c == u'0')
                    section.minDecimals = section.maxDecimals;
            } else if (c == u'0') {
                ++section.minIntegerDigits;
            }
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (inNumber) {
            inNumber = false;
            numberDone = true;
        }
        literal += c;
    }
    if (inNumber || numberDone)
        section.suffix += literal;
    else
        section.prefix += literal;
    return section;
}

namespace {

// The separators of the locale last formatted with: reading them builds new strings each time,
// and a report formats thousands of numbers with one locale.
struct Separators {
    QLocale locale;
    QString group;
    QString decimalPoint;
};

const Separators& separatorsOf(const QLocale& locale) {
    // One copy per thread needs no lock. The returned reference keeps its values until the same
    // thread asks for another locale.
    thread_local Separators cached{locale, locale.groupSeparator(), locale.decimalPoint()};
    if (!(cached.locale == locale))
        cached = Separators{locale, locale.groupSeparator(), locale.decimalPoint()};
    return cached;
}

} // namespace

// Rounds once, to the section's largest number of decimals, and then works on the string. With
// "#,0.00", 1234.5 becomes "1234.50", is split into "1234" and "50", and is joined with the
// locale's separators, as in "1.234,50". The caller handles the sign.
QString NumberFormat::formatDigits(double absolute, const Section& section, const QLocale& locale) {
    const QString digits = QString::number(absolute, 'f', section.maxDecimals);
    const qsizetype point = digits.indexOf(u'.');
    QStringView integer = point < 0 ? QStringView(digits) : QStringView(digits).left(point);
    QStringView fraction =
        section.maxDecimals > 0 && point >= 0 ? QStringView(digits).mid(point + 1) : QStringView();
    while (fraction.size() > section.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (integer == u"0" && section.minIntegerDigits == 0)
        integer = QStringView();
    const Separators& separators = separatorsOf(locale);
    const qsizetype padding = std::max<qsizetype>(0, section.minIntegerDigits - integer.size());
    const qsizetype integerSize = integer.size() + padding;

    QString out;
    out.reserve(integerSize * 2 + fraction.size() + 2);
    // Walks padding and digits as one row, so padded zeros are grouped too; for 1234567 separators
    // fall at i = 1 and i = 4.
    for (qsizetype i = 0; i < integerSize; ++i) {
        // A separator before every group of three digits counted from the right.
        if (section.grouping && i > 0 && (integerSize - i) % 3 == 0)
            out += separators.group;
        out += i < padding ? QChar(u'0') : integer[i - padding];
    }
    if (!fraction.isEmpty()) {
        out += separators.decimalPoint;
        out += fraction;
    }
    if (out.isEmpty())
        out = QStringLiteral("0");
    return out;
}

bool NumberFormat::roundsToZero(double value) const {
    return std::abs(value) < zeroBelow_;
}

QString NumberFormat::format(double value, const QLocale& locale) const {
    if (sections_.empty())
        return locale.toString(value, 'f', QLocale::FloatingPointShortest);
    const Section& positive = sections_.front();
    // Tested before the sign, so that -0.004 with two decimals prints as zero and not as "-0.00".
    if (roundsToZero(value)) {
        if (sections_.size() > 2) {
            const Section& zero = sections_[2];
            if (zero.empty) // literal text only, possibly nothing
                return zero.prefix + zero.suffix;
            return zero.prefix + formatDigits(0.0, zero, locale) + zero.suffix;
        }
        return positive.prefix + formatDigits(0.0, positive, locale) + positive.suffix;
    }
    if (value < 0) {
        // A blank or text-only negative section is passed over, and the first section prints with
        // a minus sign ahead of its prefix: -5 under "$0.00" gives "-$5.00".
        if (sections_.size() > 1 && !sections_[1].empty) {
            const Section& negative = sections_[1];
            return negative.prefix + formatDigits(-value, negative, locale) + negative.suffix;
        }
        return QStringLiteral("-") + positive.prefix + formatDigits(-value, positive, locale) +
               positive.suffix;
    }
    return positive.prefix + formatDigits(value, positive, locale) + positive.suffix;
}

namespace {

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

QString valueText(const QVariant& value, const NumberFormat& format, bool blankWhenZero) {
    if (!value.isValid() || value.isNull())
        return {};
    if (isNumber(value)) {
        const double number = value.toDouble();
        if (blankWhenZero && format.roundsToZero(number))
            return {};
        if (!format.isEmpty())
            return format.format(number);
        QLocale plain;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return plain.toString(number, 'f', QLocale::FloatingPointShortest);
        // Read from the variant again because a double holds every whole number exactly only up to
        // 2^53; a longer LongLong could lose its last digits.
        return plain.toString(value.toLongLong());
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight stands for a date without a time, so a value at exactly 00:00 prints its date
        // alone.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}

} // namespace report
