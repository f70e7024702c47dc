#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The look of the cash-flow report, read by both of its outputs: the printed pages
// (CashFlowLayout) and the workbook (CashFlowWorkbook). Groups, captions, outline levels, colours
// and number formats live here only, so the two cannot drift apart.
namespace cashflow::design {

// The report's groups, outermost first. Each breaks on a field of the movement rows.
enum class Level { Fortnight, MovementBlock, Type, Origin, ClassGroup };
inline constexpr int kLevelCount = 5;

struct GroupDesign {
    QString name;       // the group's name in the report
    QString breakField; // the movement field it breaks on
};
// Indexed by Level.
const std::array<GroupDesign, kLevelCount>& groups();
const GroupDesign& group(Level level);

// The lines the report prints, each with one look on the page and in the workbook.
enum class Line {
    Dates,        // the fortnight's 15 dates and "Total Período"
    TypeHeader,   // a movement type's name
    TypeFooter,   // its sums
    OriginHeader, // an origin's name
    OriginFooter, // its sums
    GroupHeader,  // a classification group's name ("Analítico")
    GroupFooter,  // its sums
    Item,         // a classification item's day values
    BankTitle,    // "Banco"
    Account,      // a bank account's balances
    BankSummary,  // the accounts' sums
    Closing,      // "Saldo Final"
    Correction,   // the workbook's movements left out of the closing line
};

// Where a line's total sits on a silver block: never, always, or only with the day columns.
enum class TotalBlock { None, Always, WithDayColumns };

struct LineLook {
    std::optional<QColor> bar; // a bar the width of the line
    bool stripes = false;      // light stripes behind the even day columns
    TotalBlock silverTotal = TotalBlock::None;
};
LineLook look(Line line);

inline const QColor kStripeGrey(0xE1, 0xE1, 0xE1);
inline const QColor kGroupGrey(0xCA, 0xCA, 0xCA);
inline const QColor kDarkGrey(0xA3, 0xA3, 0xA3);
inline const QColor kSilver(0xC0, 0xC0, 0xC0);
// The date row wears the desktop's button face, as the window's buttons do.
QColor buttonFace();
// A colour as a spreadsheet takes it: 0xRRGGBB.
std::uint32_t spreadsheetColour(const QColor& colour);
// The closing line in the workbook's chart.
inline const QColor kClosingLineColour(0x1F, 0x4E, 0x79);

// Money: thousands grouped, two decimals, negatives in brackets, zero left blank. The page's
// own notation (blank zero is the element's switch) and the spreadsheet's (blank zero is the
// format's third section) of the same look.
inline const QString kMoneyOnPage = QStringLiteral("#,0.00;(#,0.00)");
inline const QString kMoneyInCells = QStringLiteral("#,##0.00;(#,##0.00);");
inline const QString kDateInCells = QStringLiteral("dd/mm/yyyy");
inline const QString kDayOnChart = QStringLiteral("dd/mm");

// Outline levels of the workbook's rows: a type holds its origins, an origin its classification
// groups, a group its items; the accounts sit one level in, under "Banco".
inline constexpr int kTypeOutline = 0;
inline constexpr int kOriginOutline = 1;
inline constexpr int kGroupOutline = 2;
inline constexpr int kItemOutline = 3;
inline constexpr int kAccountOutline = 1;
// Outline levels of the preview's tree: each fortnight, then its types and origins.
inline constexpr int kFortnightTreeLevel = 0;
inline constexpr int kTypeTreeLevel = 1;
inline constexpr int kOriginTreeLevel = 2;

// Captions.
inline const QString kTitlePrefix = QStringLiteral("Fluxo de Caixa Realizado ");
inline const QString kCompanyCaption = QStringLiteral("Empresa:");
inline const QString kLocalCompanyCaption = QStringLiteral("Empresa Local:");
inline const QString kPeriodCaption = QStringLiteral("Período:");
inline const QString kPeriodJoin = QStringLiteral("a"); // between the period's two dates
inline const QString kBaseDateCaption = QStringLiteral("Data Base:");
inline const QString kSpeciesCaption = QStringLiteral("Espécie:");
inline const QString kUserCaption = QStringLiteral("Usuário:");
inline const QString kSoftwareName = QStringLiteral("TOLVANIX Software");
inline const QString kPrintedOnCaption = QStringLiteral("Emissão:");
inline const QString kPeriodTotalCaption = QStringLiteral("Total Período");
inline const QString kBankCaption = QStringLiteral("Banco");
inline const QString kBankTotalCaption = QStringLiteral("Total Banco");
inline const QString kClosingCaption = QStringLiteral("Saldo Final");
inline const QString kOutsideClosingCaption =
    QStringLiteral("Movimentos não considerados no saldo final");
inline const QString kNoTypeCaption = QStringLiteral("(sem tipo)");
// The caption of a group's sum line.
QString sumCaption(const QString& group);
// The closing line's chart title over a span of days.
QString closingChartTitle(const QString& from, const QString& to);

} // namespace cashflow::design
