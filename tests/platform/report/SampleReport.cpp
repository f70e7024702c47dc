/*
 * Builds a landscape sales report over records held in memory, with amounts and targets computed
 * from loop indices so that runs repeat exactly. Construction fills the sales records, adds one
 * closing record, then lays out the bands and hands the report the addresses of the three
 * pipelines. Targets are still empty at that point: while the report runs, the region header's
 * handler loads those of the current region, and the sub-report in that region's footer prints
 * them. The report and the handler refer to this object's members, so the object must stay in
 * place while the report is used.
 */
#include "SampleReport.h"

#include "SampleLogo.h"
#include "report/GraphicElements.h"
#include "report/SubReport.h"
#include "report/TextElements.h"

#include <QPainter>

namespace sample {

using namespace report;

namespace {

// The section after the semicolon is for negative values, so a refund of -668.5 prints in
// parentheses and without a minus sign.
const QString kMoney = QStringLiteral("#,0.00;(#,0.00)");

// The five names repeat for larger samples, and a suffix keeps the repeats distinct: 0 gives
// "Norte", 5 gives "Norte 1" and 7 gives "Sul 1". The index must not be negative, because the
// remainder is used directly as a list position.
QString regionName(int region) {
    static const QStringList names{QStringLiteral("Norte"), QStringLiteral("Nordeste"),
                                   QStringLiteral("Sul"), QStringLiteral("Sudeste"),
                                   QStringLiteral("Centro-Oeste")};
    return names[region % names.size()] +
           (region >= names.size() ? QStringLiteral(" %1").arg(region / names.size()) : QString());
}

// Adds an element and sets its box in one call, then returns a reference so the caller can go on
// configuring the element in the band. Positions are millimetres from the band's own top left
// corner, not from the page's.
template <class T>
T& placed(Band& band, const QString& name, double left, double top, double width, double height) {
    T& element = band.add<T>(name);
    element.setGeometry(left, top, width, height);
    return element;
}

} // namespace

// Depends on nothing but its arguments, so a test can work out expected totals without reading the
// records. Region 0, city 0, item 1 gives code 7 and 125.5 * 7 + 10.25 = 888.75.
double SalesReport::amountOf(int region, int city, int item) {
    // Mostly positive, some refunds (negative) and some zeros.
    const int code = (region * 31 + city * 17 + item * 7) % 23;
    if (code == 0)
        return 0.0;
    const double value = 125.5 * code + item * 10.25 + city;
    // Codes 5, 10, 15 and 20 become refunds. Region 0, city 0, item 4 gives 28 % 23 = 5, hence
    // -(627.5 + 41) = -668.5.
    return code % 5 == 0 ? -value : value;
}

// The size is initialised before the body runs because the filling loops read it. The field lists
// fix the order in which every appended record must give its values.
SalesReport::SalesReport(SampleSize size)
    : size_(size)
    , sales_(QStringLiteral("Vendas"),
             {QStringLiteral("REGIAO"), QStringLiteral("REGIAO_ID"), QStringLiteral("CIDADE"),
              QStringLiteral("ITEM"), QStringLiteral("VALOR"), QStringLiteral("OBS")})
    , targets_(QStringLiteral("Metas"), {QStringLiteral("CIDADE"), QStringLiteral("META")})
    , closing_(QStringLiteral("Fechamento"), {QStringLiteral("TEXTO")}) {
    fillSales();
    closing_.appendRecord({QStringLiteral("Fim da região")});
    build();
}

// Records are appended region by region and city by city, so the rows of a group are adjacent, as
// grouping on a change of value needs. The default size gives 3 * 4 * 25 = 300 records.
void SalesReport::fillSales() {
    for (int r = 0; r < size_.regions; ++r) {
        for (int c = 0; c < size_.citiesPerRegion; ++c) {
            for (int i = 0; i < size_.itemsPerCity; ++i) {
                QString note;
                // Three kinds of note exercise the stretching memo: a long one with a paragraph
                // break, a short one and none. For 25 items the long note falls on items 5, 14 and
                // 23. The two conditions never overlap, since i % 9 == 4 implies i % 3 == 1.
                if (i % 9 == 4) {
                    note = QStringLiteral("Observação longa do item %1: entrega parcial, "
                                          "saldo a faturar no próximo período conforme contrato "
                                          "assinado com o cliente.\n\nRevisar com o gerente.")
                               .arg(i + 1);
                } else if (i % 3 == 0) {
                    note = QStringLiteral("Sem pendências.");
                }
                // The region number is part of the city name, so the first cities of two regions
                // ("Cidade 1-1" and "Cidade 2-1") remain different values for the city group.
                // Product numbers are padded to three digits, as in "Produto 001".
                sales_.appendRecord(
                    {regionName(r), r, QStringLiteral("Cidade %1-%2").arg(r + 1).arg(c + 1),
                     QStringLiteral("Produto %1").arg(i + 1, 3, 10, QLatin1Char('0')),
                     amountOf(r, c, i), note});
            }
        }
    }
}

// Replaces the targets with those of one region and counts the call, which lets a test check how
// often the handler ran. The region is the zero-based REGIAO_ID, while the city names show it plus
// one, matching the names in the sales records.
void SalesReport::loadTargets(int region) {
    ++targetLoads_;
    // Without this the sub-report would also list the cities of the regions loaded before.
    targets_.clear();
    for (int c = 0; c < size_.citiesPerRegion; ++c) {
        // Region 2 starts at 1000 - 500 = 500 for its first city, and each further city adds 1000.
        targets_.appendRecord({QStringLiteral("Cidade %1-%2").arg(region + 1).arg(c + 1),
                               1000.0 * (c + 1) - 250 * region});
    }
}

// Positions are worked out for the landscape width. Elements that depend on the right edge are
// anchored to it, or stretched, so that the same design can be laid out at another width. Amounts
// in the detail, footer and summary bands end 2 mm inside the right edge and so line up in one
// column.
void SalesReport::build() {
    Report& r = report_;
    r.setPaperSize(QSizeF(210, 297));
    r.setDesignOrientation(Orientation::Landscape);
    r.setOrientation(Orientation::Landscape);
    // The last two margins are the horizontal ones: 297 - 18 - 12 leaves the 267 mm used below.
    r.setMargins({6.35, 6.35, 18, 12});
    r.setPrintJobName(QStringLiteral("Relatório"));
    r.setPipeline(&sales_);
    const double width = r.pageSetup().printableWidth(Orientation::Landscape); // 267

    Band& header = r.pageHeader();
    header.setName(QStringLiteral("cabecalho"));
    header.setHeight(22);
    auto& image = placed<Image>(header, QStringLiteral("imgLogo"), 0, 0.265, 42.863, 14.817);
    image.setPicture(kavro::test::sampleLogo(QSize(120, 40)));
    image.setStretch(true);
    auto& title = placed<Label>(header, QStringLiteral("lblTitulo"), width - 100, 5, 100, 7);
    title.setText(QStringLiteral("Relatório de Vendas por Região"));
    title.setFont(FontStyle::arial(14, true));
    title.setAlignment(Qt::AlignRight);
    title.setAnchor(HorizontalAnchor::Right);
    auto& rule = placed<Line>(header, QStringLiteral("linhaCabecalho"), 0, 16, width, 1);
    rule.setAnchor(HorizontalAnchor::Stretch);
    auto& caption = placed<Label>(header, QStringLiteral("lblEmpresa"), 0, 17.5, 80, 4);
    caption.setText(QStringLiteral("Empresa: Kavro Demonstração Ltda."));
    caption.setFont(FontStyle::arial(8, false, true));

    // The region group is added before the city group and encloses it.
    Group& region = r.addGroup(QStringLiteral("grpRegiao"), QStringLiteral("REGIAO"));
    region.setNewPage(true);
    region.header().setName(QStringLiteral("cabRegiao"));
    region.header().setHeight(7);
    auto& regionBar =
        placed<Shape>(region.header(), QStringLiteral("barraRegiao"), 0, 0.3, width, 6);
    regionBar.setFill(QColor(0xA3, 0xA3, 0xA3));
    regionBar.setOutline(std::nullopt);
    regionBar.setAnchor(HorizontalAnchor::Stretch);
    auto& regionText = placed<DataText>(region.header(), QStringLiteral("txtRegiao"), 1, 1, 100, 5);
    regionText.setField(QStringLiteral("REGIAO"));
    regionText.setFont(FontStyle::arial(12, true));
    // Runs before the region header prints, when the current sales record belongs to the new
    // region. The footer that shows the targets comes later, so the rows are in place by then.
    region.header().setBeforePrint(
        [this](Band&) { loadTargets(sales_.valueByName(QStringLiteral("REGIAO_ID")).toInt()); });

    Group& city = r.addGroup(QStringLiteral("grpCidade"), QStringLiteral("CIDADE"));
    city.header().setName(QStringLiteral("cabCidade"));
    city.header().setHeight(6);
    auto& cityBar = placed<Shape>(city.header(), QStringLiteral("barraCidade"), 0, 0.3, width, 5.5);
    cityBar.setFill(QColor(0xCA, 0xCA, 0xCA));
    cityBar.setOutline(std::nullopt);
    cityBar.setAnchor(HorizontalAnchor::Stretch);
    auto& cityText = placed<DataText>(city.header(), QStringLiteral("txtCidade"), 2, 1.3, 80, 4);
    cityText.setField(QStringLiteral("CIDADE"));
    cityText.setFont(FontStyle::arial(9, true));

    Band& detail = r.detail();
    detail.setName(QStringLiteral("detalhe"));
    detail.setHeight(4.5);
    auto& stripe = placed<Shape>(detail, QStringLiteral("faixaValor"), width - 40, 0, 40, 4.5);
    stripe.setFill(QColor(0xE1, 0xE1, 0xE1));
    stripe.setOutline(std::nullopt);
    stripe.setAnchor(HorizontalAnchor::Right);
    // A long note makes the band taller, and the stripe has to grow with it to keep the amount
    // column shaded down to the next row.
    stripe.setStretchWithBand(true);
    auto& item = placed<DataText>(detail, QStringLiteral("txtItem"), 4, 0.5, 40, 3.5);
    item.setField(QStringLiteral("ITEM"));
    item.setFont(FontStyle::arial(8));
    auto& note = placed<Memo>(detail, QStringLiteral("memoObs"), 50, 0.5, 150, 3.5);
    note.setField(QStringLiteral("OBS"));
    note.setFont(FontStyle::arial(8, false, true));
    // Lets the text set the height, with 3.5 mm only as the starting size. The other detail
    // elements follow the resulting band height.
    note.setStretch(true);
    note.setAnchor(HorizontalAnchor::Stretch); // narrower, and so taller, in portrait
    auto& amount = placed<DataText>(detail, QStringLiteral("txtValor"), width - 38, 0.5, 36, 3.5);
    amount.setField(QStringLiteral("VALOR"));
    amount.setDisplayFormat(kMoney);
    amount.setBlankWhenZero(true);
    amount.setAlignment(Qt::AlignRight);
    amount.setAnchor(HorizontalAnchor::Right);
    amount.setFont(FontStyle::arial(8));
    auto& hairline = placed<Line>(detail, QStringLiteral("linhaDetalhe"), 0, 4.2, width, 0.3);
    hairline.setWeight(0.125);
    hairline.setPosition(Line::Position::Bottom);
    // The line ends at 4.2 + 0.3 = 4.5 mm, the bottom of an unstretched band, and moves down when
    // the note stretches the band instead of crossing the text.
    hairline.setShiftWithBand(true);
    hairline.setAnchor(HorizontalAnchor::Stretch);
    hairline.setColor(QColor(0x80, 0x80, 0x80));

    city.footer().setName(QStringLiteral("rodCidade"));
    city.footer().setHeight(6);
    auto& cityTotalText =
        placed<Label>(city.footer(), QStringLiteral("lblTotalCidade"), 4, 1, 60, 4);
    cityTotalText.setText(QStringLiteral("Total da cidade"));
    cityTotalText.setFont(FontStyle::arial(8, true));
    auto& citySum = placed<Sum>(city.footer(), QStringLiteral("somaCidade"), width - 38, 1, 36, 4);
    citySum.setField(QStringLiteral("VALOR"));
    // The sum starts again with each city. The region total resets on its own group, and the grand
    // total has no reset group, so it runs over the whole report.
    citySum.setResetGroup(&city);
    citySum.setDisplayFormat(kMoney);
    citySum.setBlankWhenZero(true);
    citySum.setAlignment(Qt::AlignRight);
    citySum.setAnchor(HorizontalAnchor::Right);
    citySum.setFont(FontStyle::arial(8, true));
    auto& cityRule = placed<Line>(city.footer(), QStringLiteral("linhaCidade"), 0, 0, width, 1);
    cityRule.setAnchor(HorizontalAnchor::Stretch);

    Band& regionFooter = region.footer();
    regionFooter.setName(QStringLiteral("rodRegiao"));
    regionFooter.setHeight(20);
    auto& regionSum = placed<Sum>(regionFooter, QStringLiteral("somaRegiao"), width - 38, 1, 36, 4);
    regionSum.setField(QStringLiteral("VALOR"));
    regionSum.setResetGroup(&region);
    regionSum.setDisplayFormat(kMoney);
    regionSum.setAlignment(Qt::AlignRight);
    regionSum.setAnchor(HorizontalAnchor::Right);
    regionSum.setFont(FontStyle::arial(9, true));
    auto& regionSumText =
        placed<Label>(regionFooter, QStringLiteral("lblTotalRegiao"), 4, 1, 60, 4);
    regionSumText.setText(QStringLiteral("Total da região"));
    regionSumText.setFont(FontStyle::arial(9, true));

    // The 8 mm height is only the design size. With four cities the content needs 6 + 4 * 4 + 5 =
    // 27 mm, more than the whole 20 mm footer.
    auto& targetsBlock = placed<SubReport>(regionFooter, QStringLiteral("srMetas"), 0, 6, width, 8);
    targetsBlock.setPipeline(&targets_);
    targetsBlock.setKeepTogether(true);
    targetsBlock.setAnchor(HorizontalAnchor::Stretch);
    targetsBlock.title().setHeight(6);
    auto& targetsBar =
        placed<Shape>(targetsBlock.title(), QStringLiteral("barraMetas"), 0, 0.3, width, 5);
    targetsBar.setFill(QColor(0x1f, 0x4e, 0x79));
    targetsBar.setOutline(QColor(Qt::black));
    targetsBar.setAnchor(HorizontalAnchor::Stretch);
    auto& targetsTitle =
        placed<Label>(targetsBlock.title(), QStringLiteral("lblMetas"), 1, 1, 80, 4);
    targetsTitle.setText(QStringLiteral("Metas por cidade"));
    targetsTitle.setFont(FontStyle::arial(10, true));
    // The colour is changed after setFont, which would otherwise replace it along with the rest of
    // the style.
    targetsTitle.font().color = Qt::white;
    targetsBlock.detail().setHeight(4);
    auto& targetCity =
        placed<DataText>(targetsBlock.detail(), QStringLiteral("txtMetaCidade"), 4, 0.3, 60, 3.5);
    targetCity.setField(QStringLiteral("CIDADE"));
    targetCity.setFont(FontStyle::arial(8));
    auto& targetValue = placed<DataText>(targetsBlock.detail(), QStringLiteral("txtMeta"),
                                         width - 38, 0.3, 36, 3.5);
    targetValue.setField(QStringLiteral("META"));
    targetValue.setDisplayFormat(kMoney);
    targetValue.setAlignment(Qt::AlignRight);
    targetValue.setAnchor(HorizontalAnchor::Right);
    targetValue.setFont(FontStyle::arial(8));
    targetsBlock.summary().setHeight(5);
    auto& targetSum =
        placed<Sum>(targetsBlock.summary(), QStringLiteral("somaMetas"), width - 38, 0.5, 36, 4);
    targetSum.setField(QStringLiteral("META"));
    targetSum.setDisplayFormat(kMoney);
    targetSum.setAlignment(Qt::AlignRight);
    targetSum.setAnchor(HorizontalAnchor::Right);
    targetSum.setFont(FontStyle::arial(8, true));

    auto& closingBlock =
        placed<SubReport>(regionFooter, QStringLiteral("srFechamento"), 0, 15, width, 5);
    closingBlock.setPipeline(&closing_);
    // The design puts this block at 15 mm, just under the targets block's designed end at 14 mm.
    // Since that block grows with its rows, the closing line is tied to it and moves down too.
    closingBlock.setShiftRelativeTo(&targetsBlock);
    closingBlock.detail().setHeight(5);
    auto& closingText =
        placed<DataText>(closingBlock.detail(), QStringLiteral("txtFechamento"), 4, 0.5, 80, 4);
    closingText.setField(QStringLiteral("TEXTO"));
    closingText.setFont(FontStyle::arial(9, true));

    Band& footer = r.pageFooter();
    footer.setName(QStringLiteral("rodape"));
    footer.setHeight(5);
    auto& footerRule = placed<Line>(footer, QStringLiteral("linhaRodape"), 0, 0, width, 1);
    footerRule.setAnchor(HorizontalAnchor::Stretch);
    auto& brand = placed<Label>(footer, QStringLiteral("lblMarca"), 1, 0.8, 60, 4);
    brand.setText(QStringLiteral("TOLVANIX Software"));
    brand.setFont(FontStyle::arial(8));
    auto& when =
        placed<SystemVariable>(footer, QStringLiteral("svEmissao"), width - 75, 0.8, 40, 4);
    when.setValue(SystemValue::PrintDateTime);
    when.setAnchor(HorizontalAnchor::Right);
    when.setFont(FontStyle::arial(8));
    auto& pageNo =
        placed<SystemVariable>(footer, QStringLiteral("svPagina"), width - 30, 0.8, 30, 4);
    pageNo.setValue(SystemValue::PageNofN);
    pageNo.setAlignment(Qt::AlignRight);
    pageNo.setAnchor(HorizontalAnchor::Right);
    pageNo.setFont(FontStyle::arial(8));

    Band& summary = r.summary();
    summary.setName(QStringLiteral("resumo"));
    summary.setHeight(8);
    auto& grandText = placed<Label>(summary, QStringLiteral("lblTotalGeral"), 4, 2, 60, 5);
    grandText.setText(QStringLiteral("Total geral"));
    grandText.setFont(FontStyle::arial(10, true));
    auto& grand = placed<Sum>(summary, QStringLiteral("somaGeral"), width - 48, 2, 46, 5);
    grand.setField(QStringLiteral("VALOR"));
    grand.setDisplayFormat(kMoney);
    grand.setAlignment(Qt::AlignRight);
    grand.setAnchor(HorizontalAnchor::Right);
    grand.setFont(FontStyle::arial(10, true));
}

} // namespace sample
