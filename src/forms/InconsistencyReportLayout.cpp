/*
 * Builds the printed list of accounting inconsistencies, one detail band per row of a query.
 * buildInconsistencyReport wraps the query in a pipeline, sets up the page and passes the header,
 * detail and footer bands to their builders, which place elements through the small add helpers.
 * Positions are millimetres within a band. Titles and data sit in different bands and line up only
 * because their numbers agree, so a column must be moved in both buildHeader and buildDetail.
 */
#include "forms/InconsistencyReportLayout.h"

#include "data/QueryPipeline.h"
#include "report/GraphicElements.h"
#include "report/Report.h"
#include "report/TextElements.h"

namespace {

using report::Band;
using report::FontStyle;

constexpr double kPrintableWidth = 202.142;

// Text heights of one line of the report's fonts, in millimetres.
constexpr double lineHeight(double points) {
    // A point is 1/72 inch, about 0.353 mm, so 8-point text gets 8 x 0.353 x 1.2 = 3.39 mm, which
    // fits the detail band's 3.704.
    return report::pointsToMm(points) * 1.2;
}

report::Label& addLabel(Band& band, const QString& name, const QString& text, double left,
                        double top, double width, const FontStyle& font,
                        Qt::Alignment alignment = Qt::AlignLeft) {
    auto& label = band.add<report::Label>(name);
    label.setText(text);
    // The height follows from the font, so callers choose just the position and width.
    label.setGeometry(left, top, width, lineHeight(font.pointSize));
    label.setFont(font);
    label.setAlignment(alignment);
    return label;
}

void addLine(Band& band, const QString& name, double left, double top) {
    auto& line = band.add<report::Line>(name);
    line.setGeometry(left, top, kPrintableWidth, 0.5);
    line.setPosition(report::Line::Position::Top);
    line.setWeight(0.75);
}

void addField(Band& band, const QString& field, double left, double width,
              Qt::Alignment alignment = Qt::AlignLeft) {
    const FontStyle font = FontStyle::arial(8);
    // The field name both selects the column and names the element: DATA gives ppDBDATA. Placing
    // one field twice in a band would repeat the name.
    auto& text = band.add<report::DataText>(QStringLiteral("ppDB") + field);
    text.setField(field);
    text.setGeometry(left, 0, width, lineHeight(8));
    text.setFont(font);
    text.setAlignment(alignment);
}

void buildHeader(Band& band) {
    band.setName(QStringLiteral("ppHeaderBand1"));
    band.setHeight(38.1);
    addLabel(band, QStringLiteral("ppLabel1"),
             QStringLiteral("Relação Inconsistências Contabilização"), 99.748, 11.377, 97.102,
             FontStyle::arial(14, true), Qt::AlignRight);
    addLine(band, QStringLiteral("ppLine1"), 0.265, 18.256);

    const FontStyle italic = FontStyle::arial(9, false, true);
    addLabel(band, QStringLiteral("ppLabel2"), QStringLiteral("Empresa:"), 0.794, 20.638, 14.5,
             italic);
    // This label and pplbPeriodo are built holding a dash; nothing in this builder fills them from
    // the query.
    addLabel(band, QStringLiteral("pplbEmpresa"), QStringLiteral("-"), 15.61, 20.638, 113.242,
             italic);
    addLabel(band, QStringLiteral("ppLabel3"), QStringLiteral("Período:"), 2.117, 25.4, 13.2,
             italic);
    addLabel(band, QStringLiteral("pplbPeriodo"), QStringLiteral("-"), 15.61, 25.4, 67.733, italic);

    // The two lines frame the title row: its text starts at 33.338 and, being 3.39 high, ends near
    // 36.73, above the line at 37.306.
    addLine(band, QStringLiteral("ppLine2"), 0, 32.808);
    addLine(band, QStringLiteral("ppLine3"), 0, 37.306);
    struct Title {
        const char* name;
        QString text;
        double left, width;
    };
    // Data, Documento and Descrição start exactly where their fields do. Chave starts further
    // right than its field, which is right-aligned and ends at 30.956 + 17.463 = 48.419, so that
    // the title stands over the values.
    const Title titles[] = {
        {"ppLabel4", QStringLiteral("Empresa"), 0.794, 12.0},
        {"ppLabel5", QStringLiteral("Data"), 13.229, 16.9},
        {"ppLabel6", QStringLiteral("Chave"), 40.217, 9.0},
        {"ppLabel7", QStringLiteral("Espécie"), 49.477, 36.5},
        {"ppLabel8", QStringLiteral("Documento"), 86.519, 21.0},
        {"ppLabel9", QStringLiteral("Descrição"), 107.95, 85.461},
    };
    for (const Title& t : titles)
        addLabel(band, QLatin1String(t.name), t.text, t.left, 33.338, t.width, FontStyle::arial(8));
}

void buildDetail(Band& band) {
    band.setName(QStringLiteral("ppDetailBand1"));
    band.setHeight(3.704);
    // Right alignment makes codes of different lengths end together at 0.529 + 11.113 = 11.642,
    // short of the date column at 13.229.
    addField(band, QStringLiteral("CODIGO_EMPRESA"), 0.529, 11.113, Qt::AlignRight);
    addField(band, QStringLiteral("DATA"), 13.229, 16.933);
    addField(band, QStringLiteral("CHAVE"), 30.956, 17.463, Qt::AlignRight);
    addField(band, QStringLiteral("ESPECIE"), 49.213, 35.983);
    addField(band, QStringLiteral("DOCUMENTO"), 86.519, 20.638);

    // The grid cuts the text at 250 characters; the printout shows all of it.
    auto& memo = band.add<report::Memo>(QStringLiteral("ppDBMemo1"));
    memo.setField(QStringLiteral("DESCRICAO_ERRO"));
    memo.setGeometry(107.95, 0, 85.461, 3.704);
    memo.setFont(FontStyle::arial(8));
    memo.setWordWrap(true);
    // Wrapping keeps the text within the 85.461 mm column and stretching lets it grow downwards;
    // the height of 3.704 set above is one row's starting height.
    memo.setStretch(true);
}

void buildFooter(Band& band) {
    band.setName(QStringLiteral("ppFooterBand1"));
    band.setHeight(5.027);
    addLine(band, QStringLiteral("ppLine4"), 0, 0);
    const FontStyle font = FontStyle::arial(9);
    addLabel(band, QStringLiteral("ppLabel10"),
             QStringLiteral("Kavro - Sistemas Corporativos - RB"), 0, 0.529, 70, font);
    addLabel(band, QStringLiteral("ppLabel11"), QStringLiteral("Emissão:"), 138.377, 0.529, 15,
             font);
    auto& date = band.add<report::SystemVariable>(QStringLiteral("ppSystemVariable1"));
    date.setValue(report::SystemValue::PrintDate);
    date.setDateTimeFormat(QStringLiteral("dd/MM/yyyy"));
    date.setGeometry(153.723, 0.529, 22, lineHeight(9));
    date.setFont(font);
    addLabel(band, QStringLiteral("ppLabel12"), QStringLiteral("Pag.:"), 178.859, 0.529, 9, font);
    auto& page = band.add<report::SystemVariable>(QStringLiteral("ppSystemVariable2"));
    page.setValue(report::SystemValue::PageNumber);
    // The width is what remains up to the end of the lines, 202.142 - 194.998 = 7.144, so the
    // right-aligned number finishes flush with them.
    page.setGeometry(194.998, 0.529, kPrintableWidth - 194.998, lineHeight(9));
    page.setFont(font);
    page.setAlignment(Qt::AlignRight);
}

} // namespace

// Returns the report together with the pipeline it reads from; the caller owns both through the
// result.
InconsistencyReport buildInconsistencyReport(dbe::Query& Q_Inconsistencia) {
    InconsistencyReport built;
    built.Q_Relatorio =
        std::make_unique<data::QueryPipeline>(QStringLiteral("Q_Relatorio"), Q_Inconsistencia);
    built.Relatorio = std::make_unique<report::Report>();
    report::Report& r = *built.Relatorio;
    r.setObjectName(QStringLiteral("Relatorio"));
    r.setPaperSize(QSizeF(210.079, 296.863));
    r.setOrientation(report::Orientation::Portrait);
    r.setDesignOrientation(report::Orientation::Portrait);
    report::Margins margins;
    margins.top = 6.35;
    margins.left = 6.35;
    margins.right = 6.35;
    // The height left for bands is 296.863 - 6.35 - 19.05 = 271.463. Header and footer take 43.127
    // of it, leaving 228.336, room for 61 rows that have not stretched.
    margins.bottom = 19.05;
    r.setMargins(margins);
    r.setPrintJobName(QStringLiteral("Report"));
    // The report is given a plain pointer while `built` owns the pipeline, so the two must be kept
    // together. Returning `built` moves the owning pointers, not the objects, and the address
    // stays valid.
    r.setPipeline(built.Q_Relatorio.get());
    buildHeader(r.pageHeader());
    buildDetail(r.detail());
    buildFooter(r.pageFooter());
    return built;
}
