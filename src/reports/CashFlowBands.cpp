#include "CashFlowLayout.h"
#include "report/GraphicElements.h"
#include "report/Group.h"
#include "report/LineChart.h"
#include "report/Pipeline.h"
#include "report/SubReport.h"
#include "report/TextElements.h"
#include "reports/CashFlowDesign.h"
#include "reports/CashFlowFigure.h"

#include <array>
#include <span>
#include <tuple>
#include <type_traits>

using namespace report;
namespace design = cashflow::design;

namespace {

// Millimetres, designed for landscape A4 with 18/12 mm side margins.
constexpr double kPrintableWidth = 267.0;
constexpr double kDescriptionWidth = 45.641;

struct Column {
    double left;
    double width;
};

// Day columns 1 to 15 of every day-value row.
constexpr std::array<Column, 15> kDayColumns{{{48.326, 12.435},
                                              {61.555, 12.435},
                                              {75.048, 12.435},
                                              {88.807, 12.435},
                                              {102.301, 12.435},
                                              {115.794, 12.435},
                                              {129.288, 12.435},
                                              {142.782, 12.435},
                                              {156.276, 12.435},
                                              {169.505, 12.700},
                                              {182.999, 12.435},
                                              {196.492, 12.435},
                                              {209.986, 12.435},
                                              {223.480, 12.171},
                                              {236.974, 11.435}}};
constexpr Column kTotalColumn{250.881, 15.416};

// The type and origin footers sit their sums slightly further right.
constexpr std::array<double, 15> kFooterLefts{48.326,  62.084,  75.313,  89.071,  102.565,
                                              116.059, 129.553, 143.047, 156.540, 169.770,
                                              183.263, 196.757, 210.251, 223.745, 237.238};
constexpr Column kFooterTotal{249.997, 16.300};
// Bank rows and the closing line.
constexpr Column kBalanceTotal{250.203, 16.300};

constexpr double kValueHeight = 2.381; // a 5 pt line

template <class T>
T& place(Band& band, const QString& name, double left, double top, double width, double height) {
    T& element = band.add<T>(name);
    element.setGeometry(left, top, width, height);
    return element;
}

Label& label(Band& band, const QString& name, const QString& text, double left, double top,
             double width, const FontStyle& font, Qt::Alignment alignment = Qt::AlignLeft) {
    auto& l = place<Label>(band, name, left, top, width, font.pointSize * 0.5);
    l.setText(text);
    l.setFont(font);
    l.setAlignment(alignment);
    return l;
}

// A right-aligned label sized to its text in the design: here the text may measure a little
// wider, so the box grows to the left and the text still ends where it was designed to.
Label& growLeftward(Label& l, double width) {
    l.setLeft(l.left() + l.width() - width);
    l.setWidth(width);
    return l;
}

// A band-wide bar that follows the printable width when the page turns.
Shape& bar(Band& band, const QString& name, double top, double height, const QColor& fill) {
    auto& shape = place<Shape>(band, name, 0, top, kPrintableWidth, height);
    shape.setFill(fill);
    shape.setOutline(std::nullopt);
    shape.setAnchor(HorizontalAnchor::Stretch);
    return shape;
}

Line& rule(Band& band, const QString& name, double top, double weight) {
    auto& line = place<Line>(band, name, 0, top, kPrintableWidth, 0.5);
    line.setWeight(weight);
    line.setAnchor(HorizontalAnchor::Stretch);
    return line;
}

// Light stripes behind the even day columns, named in the order of columns 2, 4, ..., 14.
std::array<Element*, 7> stripes(Band& band, const std::array<QString, 7>& names, double height) {
    std::array<Element*, 7> built{};
    for (size_t i = 0; i < names.size(); ++i) {
        const Column& column = kDayColumns[2 * i + 1];
        auto& stripe = place<Shape>(band, names[i], column.left, 0, column.width, height);
        stripe.setFill(design::kStripeGrey);
        stripe.setOutline(std::nullopt);
        stripe.setStretchWithBand(true);
        built[i] = &stripe;
    }
    return built;
}

// The silver block behind the total column.
Shape& totalBlock(Band& band, const QString& name, double left, double width, double height) {
    auto& block = place<Shape>(band, name, left, 0, width, height);
    block.setFill(design::kSilver);
    block.setOutline(design::kSilver);
    block.setOutlineWeight(0.25);
    block.setAnchor(HorizontalAnchor::Right);
    block.setStretchWithBand(true);
    return block;
}

template <class T>
T& value(Band& band, const QString& name, const QString& field, const Column& column, double top,
         bool bold, double points = 5) {
    auto& v = place<T>(band, name, column.left, top, column.width, kValueHeight);
    v.setField(field);
    v.setFont(FontStyle::arial(points, bold));
    v.setAlignment(Qt::AlignRight);
    v.setDisplayFormat(design::kMoneyOnPage);
    v.setBlankWhenZero(true);
    // A figure too wide for its column prints smaller rather than lose digits.
    v.setTextFit(TextFit::Shrink);
    return v;
}

QString dayField(int k) {
    return QStringLiteral("DATA_%1").arg(k);
}

// The values of one day-value row: day columns 1 to 15, then the total.
using FigureElements = std::array<Element*, 16>;

// The day columns of a row, without its total.
std::span<Element* const> dayValues(const FigureElements& row) {
    return std::span<Element* const>(row).first(15);
}

// A row of 15 day values and a right-anchored total: data texts, or sums (reset by the group
// when one is given, over the whole run otherwise).
template <class T>
FigureElements dayRow(Band& band, const QString& prefix, const QString& totalName,
                      const std::array<double, 15>* footerLefts, const Column& total, double top,
                      bool bold, const Group* reset = nullptr, int sixPointColumn = 0) {
    FigureElements row{};
    for (int k = 1; k <= 15; ++k) {
        Column column = kDayColumns[size_t(k - 1)];
        if (footerLefts)
            column.left = (*footerLefts)[size_t(k - 1)];
        auto& v = value<T>(band, prefix + QString::number(k), dayField(k), column, top, bold,
                           k == sixPointColumn ? 6 : 5);
        if constexpr (std::is_same_v<T, Sum>)
            v.setResetGroup(reset);
        row[size_t(k - 1)] = &v;
    }
    auto& t = value<T>(band, totalName, QStringLiteral("TOTAL"), total, top, true);
    t.setAnchor(HorizontalAnchor::Right);
    if constexpr (std::is_same_v<T, Sum>)
        t.setResetGroup(reset);
    row[15] = &t;
    return row;
}

// Tells each value of the row which figure it prints, so the preview can explain it.
// Every row prints, so the keys are built once and only the column differs between values.
void describeFigures(const FigureElements& elements, CashFlowFigure figure) {
    figure.coluna = 0;
    const report::ItemSource total = figure.toSource();
    for (size_t i = 0; i < elements.size(); ++i)
        elements[i]->setSource(i < 15 ? CashFlowFigure::inColumn(total, int(i + 1)) : total);
}

// The keys of the movement row the band prints (a footer prints with its group's last row).
CashFlowFigure movementFigure(const Pipeline& ppRelatorio, CashFlowFigure::Kind kind) {
    CashFlowFigure figure;
    figure.kind = kind;
    figure.quinzena = ppRelatorio.valueByName(QStringLiteral("QUINZENA")).toInt();
    figure.descricaoTipo = ppRelatorio.valueByName(QStringLiteral("DESCRICAO_TIPO")).toString();
    figure.origem = ppRelatorio.valueByName(QStringLiteral("ORIGEM")).toString();
    figure.descricaoGrupo = ppRelatorio.valueByName(QStringLiteral("DESCRICAO_GRUPO")).toString();
    figure.codigoEmpenho = ppRelatorio.valueByName(QStringLiteral("CODIGO_EMPENHO")).toInt();
    figure.descricao = ppRelatorio.valueByName(QStringLiteral("DESCRICAO")).toString();
    return figure;
}

// Explains the values of a movement row or sum line each time it prints.
void explainMovements(Band& band, const Pipeline* ppRelatorio, CashFlowFigure::Kind kind,
                      const FigureElements& row) {
    if (!ppRelatorio)
        return;
    band.setBeforePrint([ppRelatorio, kind, row](Band&) {
        describeFigures(row, movementFigure(*ppRelatorio, kind));
    });
}

// The sums of the bank block and the closing line belong to the fortnight being printed.
void explainFortnightWith(Band& band, const Pipeline* ppRelatorio, CashFlowFigure::Kind kind,
                          const FigureElements& row) {
    if (!ppRelatorio)
        return;
    band.setBeforePrint([ppRelatorio, kind, row](Band&) {
        CashFlowFigure figure;
        figure.kind = kind;
        figure.quinzena = ppRelatorio->valueByName(QStringLiteral("QUINZENA")).toInt();
        describeFigures(row, figure);
    });
}

// The account a bank row prints.
void explainAccounts(Band& band, const Pipeline* ppBDEPipelineSaldo, const FigureElements& row) {
    if (!ppBDEPipelineSaldo)
        return;
    band.setBeforePrint([ppBDEPipelineSaldo, row](Band&) {
        CashFlowFigure figure;
        figure.kind = CashFlowFigure::Kind::Account;
        figure.quinzena = ppBDEPipelineSaldo->valueByName(QStringLiteral("QUINZENA")).toInt();
        figure.numeroConta =
            ppBDEPipelineSaldo->valueByName(QStringLiteral("NUMERO_CONTA")).toString();
        figure.descricao = ppBDEPipelineSaldo->valueByName(QStringLiteral("DESCRICAO")).toString();
        describeFigures(row, figure);
    });
}

} // namespace

void CashFlowLayout::build() {
    Report& r = report_;
    r.setPaperSize(QSizeF(210, 297));
    r.setDesignOrientation(Orientation::Landscape);
    r.setOrientation(Orientation::Landscape);
    r.setMargins({6.35, 6.35, 18.0, 12.0});
    r.setPrintJobName(QStringLiteral("Relatório"));
    r.setPipeline(sources_.ppRelatorio);
    r.setDeviceType(kDeviceScreen);
    r.setBeforePrint([this](Report&) { ppReportBeforePrint(); });

    buildPageHeader();
    buildGroups();
    buildDetail();
    buildPageFooter();
    r.summary().setName(QStringLiteral("ppSummaryBand2"));
    r.summary().setHeight(0);
}

void CashFlowLayout::buildPageHeader() {
    Band& h = report_.pageHeader();
    h.setName(QStringLiteral("ppHeaderBand2"));
    h.setHeight(23.813);
    const FontStyle italic = FontStyle::arial(6, false, true);
    const FontStyle regular = FontStyle::arial(6);

    auto& logo = place<Image>(h, QStringLiteral("ppImageAnalitico"), 0, 0.265, 42.863, 14.817);
    logo.setStretch(true);
    logo.setKeepAspect(false);
    logo.setCentre(true);

    auto& title = label(h, QStringLiteral("ppLbl_TipoRelatorioAnalitico"),
                        QStringLiteral("Fluxo de Caixa por Período"), 199.761, 9.260, 66.675,
                        FontStyle::arial(14, true), Qt::AlignRight);
    title.setAnchor(HorizontalAnchor::Right);
    // The run's title ("Fluxo de Caixa Realizado Analítico") is longer than the design text;
    // the logo ends at 42.863.
    growLeftward(title, 110.0);

    rule(h, QStringLiteral("ppLine6"), 15.610, 0.75);

    label(h, QStringLiteral("ppLabel2"), design::kCompanyCaption, 3.969, 16.669, 10.0, italic);
    label(h, QStringLiteral("ppLbl_DescricaoEmpresaAnalitico"), QString(), 14.508, 16.669, 70.0,
          italic);
    label(h, QStringLiteral("ppLabel8"), design::kLocalCompanyCaption, 85.725, 16.669,
          100.542 - 85.725, italic);
    label(h, QStringLiteral("Lbl_DescricaoEmpresaLocalAnalitico"), QString(), 100.542, 16.669, 90.0,
          italic);
    growLeftward(label(h, QStringLiteral("ppLabel3"), design::kPeriodCaption + QLatin1Char(' '),
                       4.498, 20.373, 7.938, italic, Qt::AlignRight),
                 10.0);
    for (const auto& [name, field, left] :
         {std::tuple{QStringLiteral("ppDBText21"), QStringLiteral("P_DATA_INICIAL"), 14.552},
          std::tuple{QStringLiteral("ppDBText23"), QStringLiteral("P_DATA_FINAL"), 31.819}}) {
        auto& date = place<DataText>(h, name, left, 20.373, 14.0, 3.0);
        date.setField(field);
        date.setFont(regular);
    }
    label(h, QStringLiteral("ppLabel7"), design::kPeriodJoin, 29.437, 20.373, 2.0, regular);
    growLeftward(label(h, QStringLiteral("ppLabel6"), design::kBaseDateCaption, 54.891, 20.287,
                       9.790, italic, Qt::AlignRight),
                 12.0);
    label(h, QStringLiteral("Lbl_DataBaseAnalitico"), QString(), 64.945, 20.287, 25.0, italic);
    label(h, QStringLiteral("ppLabel30"), design::kSpeciesCaption, 91.386, 20.373, 9.0, italic);
    label(h, QStringLiteral("ppLBL_EspecieAnalitico"), QString(), 100.662, 20.373, 90.0, italic);
}

void CashFlowLayout::buildPageFooter() {
    Band& f = report_.pageFooter();
    f.setName(QStringLiteral("ppFooterBand2"));
    f.setHeight(4.763);
    const FontStyle font = FontStyle::arial(8);
    rule(f, QStringLiteral("ppLine8"), 0, 0.75);
    label(f, QStringLiteral("ppLabel10"), design::kSoftwareName, 1.058, 0.529, 40.0, font);
    label(f, QStringLiteral("ppNomeUsuarioAnalitico"), design::kUserCaption + QLatin1Char(' '),
          67.998, 0.529, 80.0, font);
    label(f, QStringLiteral("ppLabel11"), design::kPrintedOnCaption, 200.025, 0.529, 12.965, font)
        .setAnchor(HorizontalAnchor::Right);
    auto& when =
        place<SystemVariable>(f, QStringLiteral("ppSystemVariable3"), 212.990, 0.529, 30.0, 4.0);
    when.setValue(SystemValue::PrintDateTime);
    when.setFont(font);
    when.setAnchor(HorizontalAnchor::Right);
    // Right-aligned on the printable edge so that long page counts stay inside the margin. The
    // design's box starts at 255.218, narrower than "Página n de N" in 8 pt: the box reaches
    // left to the end of the print date's (dd/mm/yyyy hh:mm:ss takes about 26 mm of its 30).
    constexpr double pageNumberLeft = 212.990 + 30.0;
    auto& page = place<SystemVariable>(f, QStringLiteral("ppSystemVariable4"), pageNumberLeft,
                                       0.529, kPrintableWidth - pageNumberLeft, 4.0);
    page.setValue(SystemValue::PageNofN);
    page.setFont(font);
    page.setAlignment(Qt::AlignRight);
    page.setAnchor(HorizontalAnchor::Right);
}

// Outermost to innermost: fortnight, movement block, type, origin, classification group. The
// movement block's footer closes each fortnight with the bank balances and the closing line.
void CashFlowLayout::buildGroups() {
    buildFortnightGroup();
    // ppGroupQUEBRA breaks on QUEBRA, the same text on every movement row: its footer prints
    // once per fortnight, after all the fortnight's movements.
    const design::GroupDesign& block = design::group(design::Level::MovementBlock);
    Group& movementBlock = report_.addGroup(block.name, block.breakField);
    movementBlock.header().setName(QStringLiteral("ppGroupHeaderBand5"));
    movementBlock.header().setHeight(0);
    buildTypeGroup();
    buildOriginGroup();
    buildClassificationGroup();

    Band& balances = movementBlock.footer();
    balances.setName(QStringLiteral("ppGroupFooterBand5"));
    balances.setHeight(15.875);
    buildClosingBlock(balances, buildBankBlock(balances));
}

// Each fortnight on a new page under its row of 15 dates, ended by the optional chart.
void CashFlowLayout::buildFortnightGroup() {
    const design::GroupDesign& fortnightDesign = design::group(design::Level::Fortnight);
    Group& fortnight = report_.addGroup(fortnightDesign.name, fortnightDesign.breakField);
    fortnight.setNewPage(true);
    buildDateRow(fortnight.header());
    fortnight.footer().setName(QStringLiteral("ppGroupFooterBand3"));
    // The outline of the preview: each fortnight with its days, then its types and origins.
    fortnight.setOutline(design::kFortnightTreeLevel, [this] {
        const int quinzena = sources_.ppRelatorio->valueByName(QStringLiteral("QUINZENA")).toInt();
        return QStringLiteral("Quinzena %1: %2 a %3")
            .arg(quinzena + 1)
            .arg(dateLabels_.front()->text(), dateLabels_.back()->text());
    });
    fortnight.footer().setHeight(0);
    buildClosingChart(fortnight.footer());
}

void CashFlowLayout::buildDateRow(Band& dates) {
    dates.setName(QStringLiteral("ppGroupHeaderBand3"));
    dates.setHeight(4.498);
    bar(dates, QStringLiteral("ppShapeQuinzena"), 0.265, 4.233,
        *design::look(design::Line::Dates).bar);
    for (int k = 1; k <= 15; ++k) {
        // Centred over its day column. The design places each date by its left edge (52.338,
        // 65.567, ...), a date's width from the column's middle; here the box is the column
        // itself, so the date keeps that centre and has the column's room.
        const Column& column = kDayColumns[size_t(k - 1)];
        Label& date = label(dates, QStringLiteral("lbData%1").arg(k), QString(), column.left, 1.058,
                            column.width, FontStyle::arial(6), Qt::AlignHCenter);
        dateLabels_[size_t(k - 1)] = &date;
        dayColumnElements_.push_back(&date);
    }
    auto& totalTitle = label(dates, QStringLiteral("ppLabel31"), design::kPeriodTotalCaption,
                             252.899, 1.058, 13.229, FontStyle::arial(6, true), Qt::AlignHCenter);
    totalTitle.setAnchor(HorizontalAnchor::Right);
    // Centred in a box its text fills: a hair too wide, it prints a hair smaller.
    totalTitle.setTextFit(TextFit::Shrink);
    dates.setBeforePrint([this](Band&) { ppGroupHeaderBand3BeforePrint(); });
}

// The optional chart of the closing line ends the fortnight (setClosingChartPage).
void CashFlowLayout::buildClosingChart(Band& fortnightFooter) {
    auto& chart = place<LineChart>(fortnightFooter, QStringLiteral("ppGraficoSaldoFinal"), 0, 4.0,
                                   kPrintableWidth, 100.0);
    chart.setPipeline(sources_.ppBDEPipelineSaldoFinal);
    QStringList days;
    for (int k = 1; k <= 15; ++k)
        days << dayField(k);
    chart.setFields(days);
    chart.setDisplayFormat(design::kMoneyOnPage);
    chart.setAnchor(HorizontalAnchor::Stretch);
    chart.setVisible(false);
    closingChart_ = &chart;
}

// A summed group of the movements: a bar with the group's text, and a footer of its sums on a
// bar of the same grey.
struct CashFlowLayout::SummedGroup {
    design::Level level;
    design::Line headerLine;
    design::Line footerLine;
    int treeLevel;
    QString headerBand;
    double headerHeight;
    QString headerBar;
    double headerBarHeight;
    QString text;
    QRectF textBox; // left, top, width, height
    FontStyle textFont;
    QString footerBand;
    double footerHeight;
    QString footerBar;
    double footerBarHeight;
    QString sumPrefix;
    QString sumTotal;
    CashFlowFigure::Kind figure;
};

void CashFlowLayout::buildSummedGroup(const SummedGroup& d) {
    const design::GroupDesign& g = design::group(d.level);
    Group& group = report_.addGroup(g.name, g.breakField);
    Band& header = group.header();
    header.setName(d.headerBand);
    header.setHeight(d.headerHeight);
    bar(header, d.headerBar, 0, d.headerBarHeight, *design::look(d.headerLine).bar);
    auto& text = place<DataText>(header, d.text, d.textBox.left(), d.textBox.top(),
                                 d.textBox.width(), d.textBox.height());
    text.setField(g.breakField);
    text.setFont(d.textFont);
    group.setOutline(d.treeLevel, [this, field = g.breakField] {
        return sources_.ppRelatorio->valueByName(field).toString();
    });

    Band& footer = group.footer();
    footer.setName(d.footerBand);
    footer.setHeight(d.footerHeight);
    bar(footer, d.footerBar, 0, d.footerBarHeight, *design::look(d.footerLine).bar);
    const FigureElements sums = dayRow<Sum>(footer, d.sumPrefix, d.sumTotal, &kFooterLefts,
                                            kFooterTotal, 0.550, true, &group);
    keepForDayColumns(dayValues(sums));
    explainMovements(footer, sources_.ppRelatorio, d.figure, sums);
}

// A dark-grey bar with the type's name; its footer sums the type.
void CashFlowLayout::buildTypeGroup() {
    buildSummedGroup({.level = design::Level::Type,
                      .headerLine = design::Line::TypeHeader,
                      .footerLine = design::Line::TypeFooter,
                      .treeLevel = design::kTypeTreeLevel,
                      .headerBand = QStringLiteral("ppGroupHeaderBand6"),
                      .headerHeight = 5.292,
                      .headerBar = QStringLiteral("ppShapeTipo"),
                      .headerBarHeight = 5.513,
                      .text = QStringLiteral("ppDBText25"),
                      .textBox = QRectF(0.265, 0.265, 120.0, 5.0),
                      .textFont = FontStyle::arial(12, true),
                      .footerBand = QStringLiteral("ppGroupFooterBand6"),
                      .footerHeight = 7.144,
                      .footerBar = QStringLiteral("ppShapeRodapeTipo"),
                      .footerBarHeight = 3.969,
                      .sumPrefix = QStringLiteral("OrigemData"),
                      .sumTotal = QStringLiteral("OrigemDataTotal"),
                      .figure = CashFlowFigure::Kind::Type});
}

// A grey bar with the origin; its footer sums the origin.
void CashFlowLayout::buildOriginGroup() {
    buildSummedGroup({.level = design::Level::Origin,
                      .headerLine = design::Line::OriginHeader,
                      .footerLine = design::Line::OriginFooter,
                      .treeLevel = design::kOriginTreeLevel,
                      .headerBand = QStringLiteral("ppGroupHeaderBand9"),
                      .headerHeight = 5.790,
                      .headerBar = QStringLiteral("ppShapeOrigem"),
                      .headerBarHeight = 6.144,
                      .text = QStringLiteral("ppDBText28"),
                      .textBox = QRectF(0, 2.086, 120.0, 3.5),
                      .textFont = FontStyle::arial(8),
                      .footerBand = QStringLiteral("ppGroupFooterBand9"),
                      .footerHeight = 6.350,
                      .footerBar = QStringLiteral("ppShapeRodapeOrigem"),
                      .footerBarHeight = 4.584,
                      .sumPrefix = QStringLiteral("GrupoData"),
                      .sumTotal = QStringLiteral("GrupoDataTotal"),
                      .figure = CashFlowFigure::Kind::Origin});
}

// The group's name above its items ("Analítico"); its footer sums the group, with the group's
// name in "Sintético".
void CashFlowLayout::buildClassificationGroup() {
    const design::GroupDesign& group = design::group(design::Level::ClassGroup);
    Group& classGroup = report_.addGroup(group.name, group.breakField);
    Band& groupHeader = classGroup.header();
    groupHeader.setName(QStringLiteral("ppGroupHeaderBand7"));
    groupHeader.setHeight(5.556);
    keepForDayColumns(
        stripes(groupHeader,
                {QStringLiteral("Shape1"), QStringLiteral("Shape2"), QStringLiteral("Shape3"),
                 QStringLiteral("Shape4"), QStringLiteral("Shape5"), QStringLiteral("Shape6"),
                 QStringLiteral("Shape7")},
                5.556));
    silverTotal(groupHeader, design::Line::GroupHeader, QStringLiteral("ppShape18"), 249.997,
                16.759, 5.556);
    auto& groupText =
        place<DataText>(groupHeader, QStringLiteral("ppDBText26"), 0, 0.794, 120.0, 3.5);
    groupText.setField(group.breakField);
    groupText.setFont(FontStyle::arial(8));
    rule(groupHeader, QStringLiteral("ppLine9"), 5.263, 0.75);

    Band& groupFooter = classGroup.footer();
    groupFooter.setName(QStringLiteral("ppGroupFooterBand7"));
    groupFooter.setHeight(5.027);
    keepForDayColumns(
        stripes(groupFooter,
                {QStringLiteral("Shape16"), QStringLiteral("Shape17"), QStringLiteral("Shape18"),
                 QStringLiteral("Shape23"), QStringLiteral("Shape19"), QStringLiteral("Shape20"),
                 QStringLiteral("Shape21")},
                5.027));
    silverTotal(groupFooter, design::Line::GroupFooter, QStringLiteral("Shape22"), 249.997, 16.759,
                4.498)
        .setStretchWithBand(false);
    rule(groupFooter, QStringLiteral("ppLine10"), 0, 0.75);
    auto& groupName = place<DataText>(groupFooter, QStringLiteral("ppDBText27"), 0, 0.794,
                                      kDescriptionWidth, 3.0);
    groupName.setField(group.breakField);
    groupName.setFont(FontStyle::arial(6));
    groupFooterName_ = &groupName;
    const FigureElements sums =
        dayRow<Sum>(groupFooter, QStringLiteral("DetailData"), QStringLiteral("DetailDataTotal"),
                    nullptr, kTotalColumn, 0.794, true, &classGroup, 8);
    keepForDayColumns(dayValues(sums));
    explainMovements(groupFooter, sources_.ppRelatorio, CashFlowFigure::Kind::ClassGroup, sums);
}

void CashFlowLayout::buildDetail() {
    Band& d = report_.detail();
    d.setName(QStringLiteral("ppDetailBand2"));
    d.setHeight(3.440);
    keepForDayColumns(
        stripes(d,
                {QStringLiteral("Shape8"), QStringLiteral("Shape9"), QStringLiteral("Shape10"),
                 QStringLiteral("Shape15"), QStringLiteral("Shape13"), QStringLiteral("Shape11"),
                 QStringLiteral("Shape12")},
                3.440));
    silverTotal(d, design::Line::Item, QStringLiteral("ppShape4"), 249.997, 16.759, 3.440);
    // A long item name wraps and the row grows with it.
    auto& item = place<Memo>(d, QStringLiteral("ppDBText24"), 0, 0.265, kDescriptionWidth, 2.9);
    item.setField(QStringLiteral("DESCRICAO"));
    item.setFont(FontStyle::arial(6));
    item.setStretch(true);
    const FigureElements values =
        dayRow<DataText>(d, QStringLiteral("DATA"), QStringLiteral("DBTextTOTAL"), nullptr,
                         kTotalColumn, 0.265, false);
    keepForDayColumns(dayValues(values));
    explainMovements(d, sources_.ppRelatorio, CashFlowFigure::Kind::Item, values);
    // Inside the band, so that the stripes of the next row do not paint over it.
    auto& hairline = place<Line>(d, QStringLiteral("ppLine7"), 0, 3.240, kPrintableWidth, 0.1);
    hairline.setWeight(0.125);
    hairline.setPosition(Line::Position::Bottom);
    hairline.setAnchor(HorizontalAnchor::Stretch);
    hairline.setShiftWithBand(true);
}

// SR_SaldoBanco: one row per bank account of the fortnight under a "Banco" bar, and their sums.
SubReport& CashFlowLayout::buildBankBlock(Band& footer) {
    auto& bank =
        place<SubReport>(footer, QStringLiteral("SR_SaldoBanco"), 0, 1.912, kPrintableWidth, 7.144);
    bank.setPipeline(sources_.ppBDEPipelineSaldo);
    bank.setKeepTogether(true);
    // The preview's outline leads to each fortnight's bank block and closing line.
    bank.setOutline(1, [] { return QStringLiteral("Banco"); });
    bank.setAnchor(HorizontalAnchor::Stretch);

    Band& title = bank.title();
    title.setName(QStringLiteral("ppTitleBandSaldoBanco"));
    title.setHeight(7.144);
    bar(title, QStringLiteral("ppShapeBanco"), 0.346, 5.292,
        *design::look(design::Line::BankTitle).bar);
    label(title, QStringLiteral("ppLabel5"), design::kBankCaption, 0.529, 0.352, 40.0,
          FontStyle::arial(12, true));

    Band& account = bank.detail();
    account.setName(QStringLiteral("ppDetailBandSaldoBanco"));
    account.setHeight(3.440);
    keepForDayColumns(
        stripes(account,
                {QStringLiteral("Shape14"), QStringLiteral("Shape29"), QStringLiteral("Shape28"),
                 QStringLiteral("Shape25"), QStringLiteral("Shape24"), QStringLiteral("Shape27"),
                 QStringLiteral("Shape26")},
                3.440));
    silverTotal(account, design::Line::Account, QStringLiteral("Shape30"), 250.732, 16.096, 3.440);
    auto& number = place<DataText>(account, QStringLiteral("ppDBText1"), 0.919, 0, 12.133, 2.6);
    number.setField(QStringLiteral("NUMERO_CONTA"));
    number.setFont(FontStyle::arial(5));
    auto& name = place<DataText>(account, QStringLiteral("ppDBText31"), 14.800, 0, 32.191, 2.6);
    name.setField(QStringLiteral("DESCRICAO"));
    name.setFont(FontStyle::arial(5));
    const FigureElements balances =
        dayRow<DataText>(account, QStringLiteral("BancoData"), QStringLiteral("BancoDataTotal"),
                         nullptr, kBalanceTotal, 0.044, false);
    keepForDayColumns(dayValues(balances));
    explainAccounts(account, sources_.ppBDEPipelineSaldo, balances);

    Band& totals = bank.summary();
    totals.setName(QStringLiteral("ppSummaryBandSaldoBanco"));
    totals.setHeight(5.556);
    bar(totals, QStringLiteral("ppShapeSaldoBanco"), 0, 4.632,
        *design::look(design::Line::BankSummary).bar);
    const FigureElements sums =
        dayRow<Sum>(totals, QStringLiteral("SaldoData"), QStringLiteral("SaldoDataTotal"), nullptr,
                    kBalanceTotal, 0.600, true);
    keepForDayColumns(dayValues(sums));
    explainFortnightWith(totals, sources_.ppRelatorio, CashFlowFigure::Kind::Banks, sums);
    return bank;
}

// SR_SaldoFinal: the "Saldo Final" line, which follows the bank block wherever that block ends.
void CashFlowLayout::buildClosingBlock(Band& footer, const SubReport& bank) {
    auto& closing =
        place<SubReport>(footer, QStringLiteral("SR_SaldoFinal"), 0, 9.173, kPrintableWidth, 6.350);
    closing.setPipeline(sources_.ppBDEPipelineSaldoFinal);
    closing.setAnchor(HorizontalAnchor::Stretch);
    closing.setShiftRelativeTo(&bank);
    closing.setOutline(1, [] { return QStringLiteral("Saldo Final"); });
    closing.title().setName(QStringLiteral("ppTitleBandSaldoFinal"));
    closing.title().setHeight(0);
    Band& line = closing.detail();
    line.setName(QStringLiteral("ppDetailBandSaldoFinal"));
    line.setHeight(9.260);
    label(line, QStringLiteral("ppLabel1"), design::kClosingCaption, 1.058, 3.166, 40.0,
          FontStyle::arial(8, true));
    const FigureElements values = dayRow<DataText>(line, QStringLiteral("SaldoFinalData"),
                                                   QStringLiteral("SaldoFinalDataTotal"), nullptr,
                                                   kBalanceTotal, 3.357, true);
    keepForDayColumns(dayValues(values));
    explainFortnightWith(line, sources_.ppRelatorio, CashFlowFigure::Kind::Closing, values);
    // The closing total sits a little lower than its day values.
    values[15]->setTop(3.440);
    closing.summary().setName(QStringLiteral("ppSummaryBandSaldoFinal"));
    closing.summary().setHeight(0);
}

// The silver block behind a line's total; the design says whether it prints without the day
// columns.
Shape& CashFlowLayout::silverTotal(Band& band, design::Line line, const QString& name, double left,
                                   double width, double height) {
    Shape& block = totalBlock(band, name, left, width, height);
    if (design::look(line).silverTotal == design::TotalBlock::WithDayColumns)
        dayColumnElements_.push_back(&block);
    return block;
}

void CashFlowLayout::keepForDayColumns(std::span<Element* const> elements) {
    dayColumnElements_.insert(dayColumnElements_.end(), elements.begin(), elements.end());
}
