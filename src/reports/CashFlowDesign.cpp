/*
 * Plain lookups behind the report's look, from a group or kind of line to its break field, bars,
 * stripes and caption texts; they keep no state that changes, and only the button face follows the
 * desktop.
 */
#include "reports/CashFlowDesign.h"

#include <QGuiApplication>
#include <QPalette>

namespace cashflow::design {

const std::array<GroupDesign, kLevelCount>& groups() {
    // The entries must stand in the order of Level, because group() uses the enum's value as the
    // index: Level::Origin is 3 and gives ORIGEM.
    static const std::array<GroupDesign, kLevelCount> designs{{
        {QStringLiteral("ppGroup3"), QStringLiteral("QUINZENA")},
        // The same text on every movement row: its footer closes each fortnight's movements.
        {QStringLiteral("ppGroupQUEBRA"), QStringLiteral("QUEBRA")},
        {QStringLiteral("ppGroupDESCRICAO_TIPO"), QStringLiteral("DESCRICAO_TIPO")},
        {QStringLiteral("ppGroupORIGEM"), QStringLiteral("ORIGEM")},
        {QStringLiteral("ppGroupDESCRICAO_GRUPO"), QStringLiteral("DESCRICAO_GRUPO")},
    }};
    return designs;
}

const GroupDesign& group(Level level) {
    return groups()[std::size_t(level)];
}

LineLook look(Line line) {
    switch (line) {
    case Line::Dates:
        return {buttonFace(), false, TotalBlock::None};
    case Line::TypeHeader:
    case Line::TypeFooter:
    case Line::BankTitle:
    case Line::BankSummary:
        return {kDarkGrey, false, TotalBlock::None};
    case Line::OriginHeader:
    case Line::OriginFooter:
        return {kGroupGrey, false, TotalBlock::None};
    case Line::GroupHeader:
    case Line::Item:
        return {std::nullopt, true, TotalBlock::Always};
    case Line::GroupFooter:
    case Line::Account:
        return {std::nullopt, true, TotalBlock::WithDayColumns};
    case Line::Closing:
    case Line::Correction:
        break;
    }
    // Closing and Correction come here: no bar, no stripes, no silver block.
    return {};
}

QColor buttonFace() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
}

std::uint32_t spreadsheetColour(const QColor& colour) {
    // QColor::rgb() carries the alpha in its top byte, so the mask drops it: 0xFFCACACA becomes
    // 0xCACACA.
    return std::uint32_t(colour.rgb()) & 0xFFFFFFu;
}

QString sumCaption(const QString& group) {
    // A group without a name gets "Total" with no trailing blank.
    return group.isEmpty() ? QStringLiteral("Total") : QStringLiteral("Total ") + group;
}

QString closingChartTitle(const QString& from, const QString& to) {
    return QStringLiteral("%1 de %2 a %3").arg(kClosingCaption, from, to);
}

} // namespace cashflow::design
