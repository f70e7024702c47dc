// The cash-flow report as a workbook on the hand-made finance database, read back with openpyxl:
// its sheets, outline, formulas and stored figures, compared line by line with the figures the
// printed report shows for the same run.
#include "reports/CashFlowWorkbook.h"

#include "CashFlowDriverTest.h"
#include "CashFlowFixture.h"
#include "PageItems.h"
#include "TempDir.h"
#include "dbe/Query.h"
#include "report/GraphicElements.h"
#include "report/NumberFormat.h"
#include "report/PageModel.h"
#include "report/Report.h"
#include "reports/CashFlowRun.h"
#include "workbook/WorkbookError.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using kavro::test::CashFlowDatabase;
using kavro::test::TestDriver;

QJsonArray readBack(const QString& path, QString& error) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KAVRO_WORKBOOK_DUMP_SCRIPT), path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        error = QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

QJsonObject cellAt(const QJsonObject& row, int column) {
    for (const auto& cell : row.value(QStringLiteral("cells")).toArray()) {
        if (cell.toObject().value(QStringLiteral("col")).toInt() == column)
            return cell.toObject();
    }
    return {};
}

QString formulaAt(const QJsonObject& row, int column) {
    return cellAt(row, column).value(QStringLiteral("formula")).toString();
}

QString textAt(const QJsonObject& row, int column) {
    return cellAt(row, column).value(QStringLiteral("value")).toString();
}

// The kinds of value lines, told apart in the workbook by outline level and formula, and in the
// printed report by the names of their elements (day prefix, total).
enum class Line { Item, GroupSum, OriginSum, TypeSum, Account, BankSum, Closing };

struct Family {
    Line line;
    const char* dayPrefix;
    const char* total;
};

const Family kFamilies[] = {
    {Line::Item, "DATA", "DBTextTOTAL"},
    {Line::GroupSum, "DetailData", "DetailDataTotal"},
    {Line::OriginSum, "GrupoData", "GrupoDataTotal"},
    {Line::TypeSum, "OrigemData", "OrigemDataTotal"},
    {Line::Account, "BancoData", "BancoDataTotal"},
    {Line::BankSum, "SaldoData", "SaldoDataTotal"},
    {Line::Closing, "SaldoFinalData", "SaldoFinalDataTotal"},
};

std::optional<Line> lineOf(const QJsonObject& row) {
    const int level = row.value(QStringLiteral("level")).toInt();
    const QString total = formulaAt(row, 16);
    if (textAt(row, 0) == QStringLiteral("Saldo Final"))
        return Line::Closing;
    if (total.isEmpty())
        return std::nullopt;
    const bool subtotal = total.startsWith(QStringLiteral("SUBTOTAL("));
    switch (level) {
    case 3:
        return Line::Item;
    case 2:
        return Line::GroupSum;
    case 1:
        return subtotal ? Line::OriginSum : Line::Account;
    case 0:
        return subtotal ? Line::TypeSum : Line::BankSum;
    default:
        return std::nullopt;
    }
}

// One printed or stored line: column (1 to 15 days, 16 total) to the text it shows. Blank
// texts are left out, as the report leaves them out.
using Texts = std::map<int, QString>;

QString shown(const QJsonValue& value) {
    if (!value.isDouble())
        return {};
    return report::valueText(value.toDouble(),
                             report::NumberFormat(QStringLiteral("#,0.00;(#,0.00)")), true);
}

std::vector<Texts> storedLines(const QJsonArray& sheets, Line line, bool days) {
    std::vector<Texts> out;
    for (const auto& sheetValue : sheets) {
        const QJsonObject sheet = sheetValue.toObject();
        if (sheet.value(QStringLiteral("kind")).toString() != QStringLiteral("worksheet"))
            continue;
        for (const auto& rowValue : sheet.value(QStringLiteral("rows")).toArray()) {
            const QJsonObject row = rowValue.toObject();
            if (lineOf(row) != line)
                continue;
            Texts texts;
            for (int column = days ? 1 : 16; column <= 16; ++column) {
                const QString text = shown(cellAt(row, column).value(QStringLiteral("value")));
                if (!text.isEmpty())
                    texts[column] = text;
            }
            if (!texts.empty())
                out.push_back(texts);
        }
    }
    return out;
}

std::vector<Texts> printedLines(const report::PageSet& pages, const Family& family, bool days) {
    struct Piece {
        int page;
        double top;
        int column;
        QString text;
    };
    std::vector<Piece> pieces;
    for (int column = days ? 1 : 16; column <= 16; ++column) {
        const QString name = column == 16
                                 ? QString::fromLatin1(family.total)
                                 : QString::fromLatin1(family.dayPrefix) + QString::number(column);
        for (const auto& [page, item] : pages.findItems(name))
            pieces.push_back({page, item->rect.top(), column, item->text});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.page != b.page ? a.page < b.page : a.top < b.top;
    });
    std::vector<Texts> out;
    int page = -1;
    double top = 0;
    for (const Piece& piece : pieces) {
        if (out.empty() || piece.page != page || piece.top - top > 1.0) {
            out.emplace_back();
            page = piece.page;
            top = piece.top;
        }
        out.back()[piece.column] = piece.text;
    }
    return out;
}

std::string describe(const std::vector<Texts>& lines) {
    std::string out;
    for (const Texts& line : lines) {
        out += "[";
        for (const auto& [column, text] : line)
            out += std::to_string(column) + "=" + text.toStdString() + " ";
        out += "]\n";
    }
    return out;
}

using kavro::test::march;

// Every row with a sum says what it sums, and every stored figure is in cents.
void checkSumLabelsAndCents(const QJsonArray& sheets) {
    for (const auto& s : sheets) {
        for (const auto& r : s.toObject().value(QStringLiteral("rows")).toArray()) {
            const QJsonObject row = r.toObject();
            if (formulaAt(row, 16).isEmpty() == false) {
                EXPECT_FALSE(textAt(row, 0).trimmed().isEmpty())
                    << "row " << row.value(QStringLiteral("row")).toInt();
            }
            for (const auto& c : row.value(QStringLiteral("cells")).toArray()) {
                const QJsonValue value = c.toObject().value(QStringLiteral("value"));
                if (!value.isDouble())
                    continue;
                const double v = value.toDouble();
                EXPECT_EQ(v, std::round(v * 100.0) / 100.0)
                    << "row " << row.value(QStringLiteral("row")).toInt() << " col "
                    << c.toObject().value(QStringLiteral("col")).toInt();
            }
        }
    }
}

// A balance row's period total: the stored figure of its last day within the period, and a
// formula that names that day's cell (so it recalculates to it).
void checkBalanceTotals(const QJsonArray& sheets) {
    int checked = 0;
    for (const auto& s : sheets) {
        const QJsonObject sheet = s.toObject();
        if (sheet.value(QStringLiteral("kind")).toString() != QStringLiteral("worksheet"))
            continue;
        // Fortnight 0 ends in the period on 15/03 (column 15), fortnight 1 on 16/03 (column 1).
        int lastDay = 15;
        for (const auto& r : sheet.value(QStringLiteral("rows")).toArray()) {
            const QJsonObject row = r.toObject();
            if (textAt(row, 1).startsWith(QStringLiteral("2026-03-16")))
                lastDay = 1;
            const auto line = lineOf(row);
            if (line != Line::Account && line != Line::BankSum && line != Line::Closing)
                continue;
            SCOPED_TRACE("row " + std::to_string(row.value(QStringLiteral("row")).toInt()));
            const QJsonObject total = cellAt(row, 16);
            EXPECT_NEAR(total.value(QStringLiteral("value")).toDouble(),
                        cellAt(row, lastDay).value(QStringLiteral("value")).toDouble(), 0.005);
            EXPECT_NEAR(total.value(QStringLiteral("evaluated")).toDouble(),
                        total.value(QStringLiteral("value")).toDouble(), 0.005);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

class CashFlowWorkbookTest : public kavro::test::CashFlowRunTestBase {
protected:
    kavro::test::TempDir dir_;
};

TEST_P(CashFlowWorkbookTest, HoldsThePrintedFiguresAsFormulasOverTheirRows) {
    struct Case {
        CashFlowFormat format;
        bool days;
        bool oneSheet;
        const char* label;
    };
    const QString first = QStringLiteral("01-03-2026 a 15-03-2026");
    // The period ends on 16/03: the second fortnight's sheet stops there.
    const QString second = QStringLiteral("16-03-2026 a 16-03-2026");
    for (const Case& c : {Case{CashFlowFormat::Analitico, true, false, "analytical"},
                          Case{CashFlowFormat::Sintetico, true, false, "synthetic with days"},
                          Case{CashFlowFormat::Sintetico, false, true, "synthetic, one sheet"}}) {
        SCOPED_TRACE(c.label);
        const bool analytic = c.format == CashFlowFormat::Analitico;
        ASSERT_TRUE(run_->prepare(march(c.format, c.days)).ready());
        const QString path = dir_.filePath(QStringLiteral("fluxo.xlsx"));
        CashFlowWorkbookOptions options;
        options.oneSheet = c.oneSheet;
        std::vector<int> fortnights;
        options.progress = [&](int q) { fortnights.push_back(q); };
        exportCashFlowWorkbook(*run_, path, options);
        EXPECT_EQ(fortnights, (std::vector<int>{0, 1}));
        // The printed report of the same run, after the workbook took the data sets through
        // both fortnights.
        const auto pages = run_->ppReport().generate();
        run_->finish();

        QString error;
        const QJsonArray sheets = readBack(path, error);
        ASSERT_FALSE(sheets.isEmpty()) << error.toStdString();
        QStringList names;
        for (const auto& sheet : sheets)
            names << sheet.toObject().value(QStringLiteral("name")).toString();
        const QStringList expected =
            c.oneSheet
                ? QStringList{QStringLiteral("Relatório"), QStringLiteral("Gráfico ") + first,
                              QStringLiteral("Gráfico ") + second}
                : QStringList{first, QStringLiteral("Gráfico ") + first, second,
                              QStringLiteral("Gráfico ") + second};
        EXPECT_EQ(names, expected);

        // Every figure the printed report shows, line by line, is the figure stored.
        for (const Family& family : kFamilies) {
            if (family.line == Line::Item && !analytic)
                continue; // the synthetic report prints no item lines
            SCOPED_TRACE(family.total);
            const auto printed = printedLines(*pages, family, c.days);
            const auto stored = storedLines(sheets, family.line, c.days);
            EXPECT_FALSE(printed.empty());
            EXPECT_EQ(stored, printed) << "stored:\n"
                                       << describe(stored) << "printed:\n"
                                       << describe(printed);
        }

        const QJsonObject sheet = sheets.at(0).toObject();
        const QJsonArray rows = sheet.value(QStringLiteral("rows")).toArray();
        // Header texts as the report's header prints them; the date row with its 15 days.
        EXPECT_EQ(textAt(rows.at(0).toObject(), 0),
                  QStringLiteral("Fluxo de Caixa Realizado ") +
                      (analytic ? QStringLiteral("Analítico") : QStringLiteral("Sintético")));
        EXPECT_TRUE(
            textAt(rows.at(1).toObject(), 0).startsWith(QStringLiteral("Empresa: <Todas>")));
        EXPECT_TRUE(textAt(rows.at(2).toObject(), 0)
                        .startsWith(QStringLiteral("Período: 01/03/2026 a 16/03/2026")));
        EXPECT_TRUE(
            textAt(rows.at(2).toObject(), 0).endsWith(QStringLiteral("Espécie: < Todas >")));
        const QJsonObject dates = rows.at(3).toObject();
        EXPECT_EQ(textAt(dates, 1), QStringLiteral("2026-03-01T00:00:00"));
        EXPECT_EQ(textAt(dates, 15), QStringLiteral("2026-03-15T00:00:00"));
        EXPECT_EQ(textAt(dates, 16), QStringLiteral("Total Período"));

        // Every formula gives, calculated from the cells it names, the figure stored with it.
        int formulas = 0;
        for (const auto& s : sheets) {
            for (const auto& r : s.toObject().value(QStringLiteral("rows")).toArray()) {
                for (const auto& cellValue :
                     r.toObject().value(QStringLiteral("cells")).toArray()) {
                    const QJsonObject cell = cellValue.toObject();
                    if (!cell.contains(QStringLiteral("formula")))
                        continue;
                    ++formulas;
                    EXPECT_NEAR(cell.value(QStringLiteral("evaluated")).toDouble(),
                                cell.value(QStringLiteral("value")).toDouble(), 0.005)
                        << cell.value(QStringLiteral("formula")).toString().toStdString();
                }
            }
        }
        EXPECT_GT(formulas, 0);

        // Outline: items under their group's sum line, shown only in the analytical format.
        int items = 0;
        int collapsedSums = 0;
        for (const auto& r : rows) {
            const QJsonObject row = r.toObject();
            if (lineOf(row) == Line::Item) {
                ++items;
                EXPECT_EQ(row.value(QStringLiteral("hidden")).toBool(), !analytic);
                // Stripes behind the even days, silver behind the total.
                EXPECT_EQ(cellAt(row, 2).value(QStringLiteral("fill")).toString(),
                          QStringLiteral("E1E1E1"));
                EXPECT_EQ(cellAt(row, 3).value(QStringLiteral("fill")).toString(), QString());
                EXPECT_EQ(cellAt(row, 16).value(QStringLiteral("fill")).toString(),
                          QStringLiteral("C0C0C0"));
                EXPECT_EQ(cellAt(row, 16).value(QStringLiteral("format")).toString(),
                          QStringLiteral("#,##0.00;(#,##0.00);"));
            }
            if (lineOf(row) == Line::GroupSum) {
                // The synthetic sum line names its group; the analytical one closes it.
                EXPECT_FALSE(textAt(row, 0).isEmpty());
                EXPECT_EQ(textAt(row, 0).startsWith(QStringLiteral("Total ")), analytic)
                    << textAt(row, 0).toStdString();
                if (row.value(QStringLiteral("collapsed")).toBool())
                    ++collapsedSums;
            }
        }
        EXPECT_GT(items, 0);
        EXPECT_EQ(collapsedSums > 0, !analytic);
        checkSumLabelsAndCents(sheets);
        checkBalanceTotals(sheets);
        if (!c.oneSheet) {
            // The second fortnight's sheet shows 16/03 only; the later days are hidden.
            const QJsonObject last = sheets.at(2).toObject();
            EXPECT_EQ(last.value(QStringLiteral("hiddenColumns")).toArray().size(),
                      c.days ? 14 : 15);
        }

        // Print and view settings.
        EXPECT_EQ(sheet.value(QStringLiteral("orientation")).toString(),
                  c.days ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        EXPECT_EQ(sheet.value(QStringLiteral("paper")).toInt(), 9); // A4
        EXPECT_TRUE(sheet.value(QStringLiteral("fitToPage")).toBool());
        EXPECT_EQ(sheet.value(QStringLiteral("fitToWidth")).toInt(), 1);
        EXPECT_EQ(sheet.value(QStringLiteral("fitToHeight")).toInt(-1), 0);
        EXPECT_EQ(sheet.value(QStringLiteral("printTitleRows")).toString(),
                  c.oneSheet ? QStringLiteral("$1:$3") : QStringLiteral("$1:$4"));
        EXPECT_EQ(sheet.value(QStringLiteral("freeze")).toString(),
                  c.oneSheet ? QStringLiteral("B4") : QStringLiteral("B5"));
        EXPECT_EQ(sheet.value(QStringLiteral("hiddenColumns")).toArray().size(), c.days ? 0 : 15);
        EXPECT_EQ(sheet.value(QStringLiteral("rowBreaks")).toArray().size(), c.oneSheet ? 1 : 0);

        // Each fortnight's chart sheet draws its closing line over its dates.
        const QJsonObject chartSheet = sheets.at(1).toObject();
        ASSERT_EQ(chartSheet.value(QStringLiteral("kind")).toString(), QStringLiteral("chart"));
        const QJsonArray charts = chartSheet.value(QStringLiteral("charts")).toArray();
        ASSERT_EQ(charts.size(), 1);
        const QJsonObject series =
            charts.at(0).toObject().value(QStringLiteral("series")).toArray().at(0).toObject();
        int closingRow = -1;
        for (const auto& r : rows) {
            if (lineOf(r.toObject()) == Line::Closing) {
                closingRow = r.toObject().value(QStringLiteral("row")).toInt();
                break;
            }
        }
        const QString sheetName = c.oneSheet ? QStringLiteral("'Relatório'")
                                             : QLatin1Char('\'') + first + QLatin1Char('\'');
        EXPECT_EQ(series.value(QStringLiteral("values")).toString(),
                  QStringLiteral("%1!$B$%2:$P$%2").arg(sheetName).arg(closingRow + 1));
        EXPECT_EQ(series.value(QStringLiteral("categories")).toString(),
                  QStringLiteral("%1!$B$4:$P$4").arg(sheetName));
        // The movements by type float beside the fortnight.
        EXPECT_EQ(sheet.value(QStringLiteral("charts")).toArray().size(), c.oneSheet ? 2 : 1);
    }
}

TEST_P(CashFlowWorkbookTest, ShowsTheMovementsTheClosingLineLeavesOut) {
    // The fee of 10,00 on 10/03 is classified in the cash flow by its movement but not by its
    // history, so the rows count it and the closing line does not.
    ASSERT_TRUE(run_->prepare(march(CashFlowFormat::Analitico, true)).ready());
    const QString path = dir_.filePath(QStringLiteral("fluxo.xlsx"));
    exportCashFlowWorkbook(*run_, path);
    run_->finish();
    QString error;
    const QJsonArray sheets = readBack(path, error);
    ASSERT_FALSE(sheets.isEmpty()) << error.toStdString();

    const QString label = QStringLiteral("Movimentos não considerados no saldo final");
    std::vector<std::pair<QString, QJsonObject>> found;
    for (const auto& s : sheets) {
        for (const auto& r : s.toObject().value(QStringLiteral("rows")).toArray()) {
            if (textAt(r.toObject(), 0) == label)
                found.emplace_back(s.toObject().value(QStringLiteral("name")).toString(),
                                   r.toObject());
        }
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, QStringLiteral("01-03-2026 a 15-03-2026"));
    const QJsonObject& row = found[0].second;
    EXPECT_DOUBLE_EQ(cellAt(row, 10).value(QStringLiteral("value")).toDouble(), -10.0);
    EXPECT_DOUBLE_EQ(cellAt(row, 9).value(QStringLiteral("value")).toDouble(), 0.0);
    // Like the closing line's, its period total is its figure on the last day (15/03).
    EXPECT_DOUBLE_EQ(cellAt(row, 16).value(QStringLiteral("value")).toDouble(), 0.0);
}

TEST_P(CashFlowWorkbookTest, AFailedWriteLeavesNothingBehind) {
    ASSERT_TRUE(run_->prepare(march(CashFlowFormat::Sintetico, false)).ready());
    const QString missing = dir_.filePath(QStringLiteral("nao-existe/fluxo.xlsx"));
    try {
        exportCashFlowWorkbook(*run_, missing);
        ADD_FAILURE() << "a folder that does not exist was written to";
    } catch (const workbook::WorkbookError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("não existe"))) << e.what();
    }
    // The run goes on: its report still prints.
    EXPECT_TRUE(run_->dataSets().Q_Relatorio->isActive());
    run_->finish();
    EXPECT_TRUE(QDir(dir_.path())
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden)
                    .isEmpty());
}

// The workbook read back; empty (with the reason recorded as a failure) when it cannot be.
QJsonArray readWorkbook(const QString& path) {
    QString error;
    const QJsonArray sheets = readBack(path, error);
    EXPECT_FALSE(sheets.isEmpty()) << error.toStdString();
    return sheets;
}

// Every figure the printed pages show, line by line, is the figure the workbook stores.
void expectWorkbookShowsThePages(const QJsonArray& sheets, const report::PageSet& pages,
                                 CashFlowFormat format) {
    for (const Family& family : kFamilies) {
        if (family.line == Line::Item && format != CashFlowFormat::Analitico)
            continue;
        SCOPED_TRACE(family.total);
        const auto printed = printedLines(pages, family, true);
        const auto stored = storedLines(sheets, family.line, true);
        EXPECT_FALSE(printed.empty());
        EXPECT_EQ(stored, printed) << "stored:\n"
                                   << describe(stored) << "printed:\n"
                                   << describe(printed);
    }
}

// A preview reads the period a fortnight at a time as it lays the pages out. A workbook asked for
// while only page 1 is laid out reads the rest of the period for it, and the preview then finds
// those rows read: its pages are those of a run that read the whole period first, and the
// workbook holds their figures.
TEST_P(CashFlowWorkbookTest, AskedForHalfWayThroughThePreviewItHoldsTheWholeReport) {
    using Reading = CashFlowRun::MovementReading;
    report::Report& report = run_->ppReport();
    // The print time is the one thing that may differ between two runs.
    report.findElement(QStringLiteral("ppSystemVariable3"))->setVisible(false);
    for (const CashFlowFormat format : {CashFlowFormat::Analitico, CashFlowFormat::Sintetico}) {
        SCOPED_TRACE(cashFlowFormatCaption(format).toStdString());
        ASSERT_TRUE(run_->prepare(march(format, true), Reading::WholePeriod).ready());
        const std::vector<QStringList> whole = report::test::allPageTexts(*report.generate());
        run_->finish();

        ASSERT_TRUE(run_->prepare(march(format, true), Reading::ByFortnight).ready());
        const auto pages = report.beginGeneration();
        while (pages->pageCount() == 0)
            ASSERT_TRUE(report.generateStep());
        ASSERT_TRUE(run_->movements().hasMoreParts()) << "page 1 needs the first fortnight only";
        const QString path = dir_.filePath(QStringLiteral("fluxo.xlsx"));
        std::vector<int> fortnights;
        CashFlowWorkbookOptions options;
        options.progress = [&](int q) { fortnights.push_back(q); };
        exportCashFlowWorkbook(*run_, path, options);
        EXPECT_EQ(fortnights, (std::vector<int>{0, 1}));
        while (report.generateStep()) {
        }
        EXPECT_EQ(report::test::allPageTexts(*pages), whole);
        const QJsonArray sheets = readWorkbook(path);
        expectWorkbookShowsThePages(sheets, *pages, format);
        run_->finish();
    }
}

// The workbook wears the printed report's colours: each line's cells are filled with the colour
// of the element that paints that line on the page.
TEST_P(CashFlowWorkbookTest, WearsThePrintedReportsColours) {
    ASSERT_TRUE(run_->prepare(march(CashFlowFormat::Analitico, true)).ready());
    const QString path = dir_.filePath(QStringLiteral("fluxo.xlsx"));
    exportCashFlowWorkbook(*run_, path);
    run_->finish();
    const QJsonArray sheets = readWorkbook(path);
    ASSERT_FALSE(sheets.isEmpty());
    const QJsonArray rows = sheets.at(0).toObject().value(QStringLiteral("rows")).toArray();

    const auto ofLine = [](Line line) {
        return [line](const QJsonObject& row) { return lineOf(row) == line; };
    };
    const auto titled = [](const char* text) {
        return [text](const QJsonObject& row) { return textAt(row, 0) == QString::fromUtf8(text); };
    };
    const auto dates = [](const QJsonObject& row) {
        return textAt(row, 16) == QStringLiteral("Total Período");
    };
    struct Case {
        const char* what;
        std::function<bool(const QJsonObject&)> isRow;
        int column;
        const char* element; // the shape that paints it on the page
    };
    const Case cases[] = {
        {"date row", dates, 1, "ppShapeQuinzena"},
        {"type sum", ofLine(Line::TypeSum), 0, "ppShapeRodapeTipo"},
        {"origin sum", ofLine(Line::OriginSum), 0, "ppShapeRodapeOrigem"},
        {"item stripe", ofLine(Line::Item), 2, "Shape8"},
        {"item total", ofLine(Line::Item), 16, "ppShape4"},
        {"group sum stripe", ofLine(Line::GroupSum), 4, "Shape17"},
        {"group sum total", ofLine(Line::GroupSum), 16, "Shape22"},
        {"bank title", titled("Banco"), 0, "ppShapeBanco"},
        {"account stripe", ofLine(Line::Account), 2, "Shape14"},
        {"account total", ofLine(Line::Account), 16, "Shape30"},
        {"bank sum", ofLine(Line::BankSum), 0, "ppShapeSaldoBanco"},
    };
    const report::Report& report = run_->ppReport();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* shape = report.findElementAs<report::Shape>(QString::fromLatin1(c.element));
        ASSERT_NE(shape, nullptr);
        ASSERT_TRUE(shape->fill().has_value());
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const QJsonValue& r) { return c.isRow(r.toObject()); });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(cellAt(row->toObject(), c.column).value(QStringLiteral("fill")).toString(),
                  shape->fill()->name(QColor::HexRgb).mid(1).toUpper());
    }
}

// Tables the report reads, on a database of the test's own (it changes them).
class CashFlowWorkbookChangesTest : public kavro::test::ReportDriverTest {
protected:
    kavro::test::TempDir dir_;
};

// Once the preview has laid the report out, the workbook is written from the rows it read: a
// movement or an account balance changed in the meantime reaches neither the pages on screen
// nor the workbook of them, while a new run shows the change.
TEST_P(CashFlowWorkbookChangesTest, TheWorkbookHoldsTheFiguresOnScreen) {
    CashFlowDatabase database(GetParam());
    database.bindLibraryAlias();
    const auto closingFigures = [](const report::PageSet& pages) {
        std::vector<Texts> lines;
        for (const Family& family : kFamilies) {
            const auto printed = printedLines(pages, family, true);
            lines.insert(lines.end(), printed.begin(), printed.end());
        }
        return lines;
    };
    {
        CashFlowRun run(nullptr, CashFlowSessionFacts{[] { return std::optional<QImage>(); },
                                                      [] { return QStringLiteral("FINANCEIRO"); }});
        const CashFlowRunParameters parameters = march(CashFlowFormat::Analitico, true);
        ASSERT_TRUE(run.prepare(parameters, CashFlowRun::MovementReading::ByFortnight).ready());
        const auto pages = run.ppReport().generate();
        ASSERT_TRUE(pages->isComplete());

        database.executeAsOwner(QStringLiteral("UPDATE kavro_fin.movimento_bancario SET valor = "
                                               "valor + 1000 WHERE sequencial_movimento_bancario "
                                               "= 2"));
        database.executeAsOwner(QStringLiteral("UPDATE kavro_fin.conta_corrente SET "
                                               "saldo_inicial = saldo_inicial + 500"));

        const QString path = dir_.filePath(QStringLiteral("fluxo.xlsx"));
        exportCashFlowWorkbook(run, path);
        const QJsonArray sheets = readWorkbook(path);
        expectWorkbookShowsThePages(sheets, *pages, parameters.format);
        const auto onScreen = closingFigures(*pages);
        run.finish();

        // The change is one the report shows: a run made after it prints other figures.
        ASSERT_TRUE(run.prepare(parameters).ready());
        const auto later = run.ppReport().generate();
        EXPECT_NE(closingFigures(*later), onScreen);
        run.finish();
    }
    database.releaseLibraryAlias();
}

INSTANTIATE_TEST_SUITE_P(Drivers, CashFlowWorkbookChangesTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

INSTANTIATE_TEST_SUITE_P(Drivers, CashFlowWorkbookTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

} // namespace
