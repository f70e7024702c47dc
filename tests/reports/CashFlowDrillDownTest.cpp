// What makes up each figure of the cash-flow report, read back on the hand-made finance
// database: the listed rows add up to the printed figure, and they are the expected movements
// and balances.
#include "reports/CashFlowDrillDown.h"

#include "CashFlowDriverTest.h"
#include "CashFlowFixture.h"
#include "data/QueryPipeline.h"
#include "dbe/Query.h"
#include "report/PageModel.h"
#include "report/PageRenderer.h"
#include "report/Report.h"
#include "reports/CashFlowDataSets.h"
#include "reports/CashFlowFigure.h"
#include "reports/CashFlowLayout.h"
#include "reports/U_DetalheFluxoCaixa.h"
#include "reportview/Viewer.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using kavro::test::CashFlowDatabase;
using kavro::test::TestDriver;
using Kind = CashFlowFigure::Kind;

// A printed money text ("1.234,56", "(1.234,56)") as a number.
double printedValue(QString text) {
    const bool negative = text.startsWith(QLatin1Char('('));
    text.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return negative ? -value : value;
}

// One listed row as "entry | document or account | counted value", for comparing lists.
QString rowKey(const dbe::Query& query, int row) {
    const dbe::ResultSet& rows = query.rows();
    std::map<QString, QVariant> byName;
    for (int c = 0; c < rows.columnCount(); ++c)
        byName[rows.columns()[size_t(c)].name.toUpper()] = rows.value(row, c);
    const QString entry = byName[QStringLiteral("LANCAMENTO")].toString();
    const QString what = byName[QStringLiteral("DOCUMENTO")].isNull()
                             ? byName[QStringLiteral("CONTA")].toString()
                             : byName[QStringLiteral("DOCUMENTO")].toString();
    return QStringLiteral("%1 | %2 | %3")
        .arg(entry, what)
        .arg(byName[QStringLiteral("VALOR_CONTADO")].toDouble(), 0, 'f', 2);
}

QStringList rowKeys(const dbe::Query& query) {
    QStringList keys;
    for (int r = 0; r < query.rows().rowCount(); ++r)
        keys << rowKey(query, r);
    keys.sort();
    return keys;
}

struct RunCase {
    const char* name;
    QString companies;
    int empresaLocal;
    QString especie;
    QDate dataBase;
    CashFlowFormat format;
};

CashFlowFigure movement(Kind kind, int quinzena, int coluna, const QString& type,
                        const QString& origin = {}, const QString& group = {}, int item = 0) {
    CashFlowFigure f;
    f.kind = kind;
    f.quinzena = quinzena;
    f.coluna = coluna;
    f.descricaoTipo = type;
    f.origem = origin;
    f.descricaoGrupo = group;
    f.codigoEmpenho = item;
    return f;
}

class CashFlowDrillDownTest : public kavro::test::ReportDriverTest {
protected:
    void SetUp() override {
        ReportDriverTest::SetUp();
        if (!kavro::test::driverReady())
            return;
        database_ = &CashFlowDatabase::shared(GetParam());
        useDatabase(*database_);
    }
    // Binds the library to a database and makes the report's data sets on it.
    void useDatabase(CashFlowDatabase& database) {
        resetObjects();
        if (database_ && database_ != &database)
            database_->releaseLibraryAlias();
        database_ = &database;
        database_->bindLibraryAlias();
        dataSets_ = std::make_unique<CashFlowDataSets>();
        wired_ = std::make_unique<kavro::test::LayoutOverDataSets>(*dataSets_, parameters_);
        detail_ = std::make_unique<dbe::Query>(QStringLiteral("Data_Base"));
    }
    // The layout reads the pipelines, and they the data sets, while they go.
    void resetObjects() {
        detail_.reset();
        wired_.reset();
        dataSets_.reset();
    }
    void TearDown() override {
        resetObjects();
        if (database_)
            database_->releaseLibraryAlias();
    }

    // Every value the report prints for each run, explained to the cent.
    void checkEveryFigure(const std::vector<RunCase>& runs);

    // The fixture's first fortnight and the first day of the next one, every company.
    void bindRun(const QString& companies = {}, int empresaLocal = 0,
                 const QString& especie = QStringLiteral("0"),
                 const QDate& dataBase = QDate(2026, 3, 31)) {
        const auto filter = dataSets_->resolveCompanyFilter(companies);
        ASSERT_TRUE(filter.ok());
        parameters_ = {};
        parameters_.dataInicial = QDate(2026, 3, 1);
        parameters_.dataFinal = QDate(2026, 3, 16);
        parameters_.dataBase = dataBase;
        parameters_.empresaLocal = empresaLocal;
        parameters_.codigoEmpresa = filter.Empresa;
        parameters_.especie = especie;
    }

    std::unique_ptr<CashFlowDatabase> ownDatabase_; // outlives TearDown
    CashFlowDatabase* database_ = nullptr;
    std::unique_ptr<CashFlowDataSets> dataSets_;
    std::unique_ptr<kavro::test::LayoutOverDataSets> wired_;
    std::unique_ptr<dbe::Query> detail_;
    CashFlowDataSets::Parameters parameters_;
};

// Every value the report prints, in each block, explained to the cent under several filters.
TEST_P(CashFlowDrillDownTest, EveryPrintedFigureIsTheSumOfItsRows) {
    checkEveryFigure({
        {"every company", QString(), 0, QStringLiteral("0"), QDate(2026, 3, 31),
         CashFlowFormat::Analitico},
        {"one company and local company", QStringLiteral("5"), 5, QStringLiteral("0"),
         QDate(2026, 3, 31), CashFlowFormat::Sintetico},
        {"credits up to a base date", QString(), 0, QStringLiteral("1"), QDate(2026, 3, 8),
         CashFlowFormat::Analitico},
        {"two companies", QStringLiteral("12\n30"), 0, QString(), QDate(2026, 3, 31),
         CashFlowFormat::Analitico},
    });
}

// With a cash-flow item 1000000, rows without item print the carried sum of the earlier ones.
TEST_P(CashFlowDrillDownTest, RowsWithoutItemAreExplainedByTheRowsTheyCarry) {
    ownDatabase_ = std::make_unique<CashFlowDatabase>(
        GetParam(), QStringList{QStringLiteral(
                        "INSERT INTO kavro_ger.empenho (codigo_empenho, codigo_grupo_empenho, "
                        "descricao, fluxo_caixa) VALUES (1000000, 20, 'SEM EMPENHO', 1)")});
    useDatabase(*ownDatabase_);
    checkEveryFigure({{"analytical", QString(), 0, QStringLiteral("0"), QDate(2026, 3, 31),
                       CashFlowFormat::Analitico},
                      {"synthetic", QString(), 0, QStringLiteral("0"), QDate(2026, 3, 31),
                       CashFlowFormat::Sintetico}});

    // 08/03: the receipt without item of that day shows the payment without item of 07/03.
    bindRun();
    cashflow::openDrillDown(*detail_,
                            movement(Kind::Item, 0, 8, QStringLiteral("Saídas"),
                                     QStringLiteral("Extrato Bancário"), QStringLiteral("DESPESAS"),
                                     1000000),
                            parameters_);
    EXPECT_EQ(rowKeys(*detail_),
              QStringList{
                  QStringLiteral("Movimento sem empenho acumulado | Título a pagar #2 | -500.00")});
}

// A movement at midnight of the final date is in the report and in its drill-down alike; one
// later that day is in neither.
TEST_P(CashFlowDrillDownTest, AMovementAtMidnightOfTheFinalDateIsExplainedLikeItIsPrinted) {
    ownDatabase_ = std::make_unique<CashFlowDatabase>(
        GetParam(),
        QStringList{QStringLiteral(
            "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, "
            "codigo_empresa, sequencial_conta_corrente, data, codigo_historico, "
            "codigo_especie_movimento, codigo_empenho, valor, id_movimento_contrapartida) VALUES "
            "(90, 5, 1, '2026-03-16 00:00:00', 1, 1, 101, 25, NULL), "
            "(91, 5, 1, '2026-03-16 09:00:00', 1, 1, 101, 7, NULL)")});
    useDatabase(*ownDatabase_);
    checkEveryFigure({{"analytical", QString(), 0, QStringLiteral("0"), QDate(2026, 3, 31),
                       CashFlowFormat::Analitico}});

    bindRun();
    cashflow::openDrillDown(*detail_,
                            movement(Kind::Item, 1, 1, QStringLiteral("Entradas"),
                                     QStringLiteral("Extrato Bancário"), QStringLiteral("RECEITAS"),
                                     101),
                            parameters_);
    EXPECT_EQ(rowKeys(*detail_),
              QStringList{QStringLiteral("Movimento | Histórico DEPOSITO | 25.00")});
}

void CashFlowDrillDownTest::checkEveryFigure(const std::vector<RunCase>& runs) {
    for (const RunCase& run : runs) {
        SCOPED_TRACE(run.name);
        bindRun(run.companies, run.empresaLocal, run.especie, run.dataBase);
        ASSERT_TRUE(dataSets_->openMovements(parameters_));
        wired_->layout().setRunTexts({QStringLiteral("Analítico"), QStringLiteral("<Todas>"),
                                      run.dataBase.startOfDay(), QStringLiteral("< Todas >"),
                                      parameters_.dataInicial.startOfDay()});
        wired_->layout().applyFormatOptions(true, run.format);
        const auto pages = wired_->layout().ppReport().generate();

        std::map<Kind, int> checked;
        for (const report::Page& page : pages->pages()) {
            for (const report::PageItem& item : page.items) {
                if (item.source.isEmpty())
                    continue;
                const auto figure = CashFlowFigure::fromSource(item.source);
                ASSERT_TRUE(figure.has_value()) << item.element.toStdString();
                cashflow::openDrillDown(*detail_, *figure, parameters_);
                EXPECT_NEAR(cashflow::drillDownTotal(*detail_), printedValue(item.text), 0.005)
                    << item.element.toStdString() << " "
                    << figure->caption(parameters_.dataInicial).toStdString();
                ++checked[figure->kind];
            }
        }
        // Every block took part: sums of types, origins and groups, balances, closing line.
        for (Kind kind : {Kind::ClassGroup, Kind::Origin, Kind::Type, Kind::Account, Kind::Banks,
                          Kind::Closing})
            EXPECT_GT(checked[kind], 0) << int(kind);
        EXPECT_EQ(checked[Kind::Item] > 0, run.format == CashFlowFormat::Analitico);
        dataSets_->Q_Relatorio->close();
    }
}

struct CellCase {
    const char* name;
    CashFlowFigure figure;
    QStringList rows; // entry | document or account | counted value
};

CashFlowFigure balance(Kind kind, int coluna, const QString& account = {},
                       const QString& name = {}) {
    CashFlowFigure f;
    f.kind = kind;
    f.coluna = coluna;
    f.numeroConta = account;
    f.descricao = name;
    return f;
}

// Worked out by hand from the movements listed with the fixture (period 01/03 to 16/03/2026,
// base date 31/03, every company and species).
TEST_P(CashFlowDrillDownTest, ListsExactlyTheContributionsOfACell) {
    const QString entradas = QStringLiteral("Entradas");
    const QString saidas = QStringLiteral("Saídas");
    const QString extrato = QStringLiteral("Extrato Bancário");
    const QString recebimentos = QStringLiteral("Recebimentos");
    const QString pagamentos = QStringLiteral("Pagamentos");
    const QString mov = QStringLiteral("Movimento | ");
    // The costs quoted in the module's number format, not the database's dot decimals.
    const QString costOf600 = QStringLiteral("Título a pagar #1 (custo 600,00 de 1.000,00)");
    const QString costOf400 = QStringLiteral("Título a pagar #1 (custo 400,00 de 1.000,00)");
    const QString alfa = QStringLiteral("1111-1 CONTA ALFA");
    const QString beta = QStringLiteral("2222 CONTA BETA DOLAR");
    const std::vector<CellCase> cases{
        // The deposit at 10:30 of the same day falls into no day column.
        {"day cell",
         movement(Kind::Item, 0, 2, entradas, extrato, QStringLiteral("RECEITAS"), 101),
         {mov + QStringLiteral("Histórico DEPOSITO | 100.00")}},
        {"row total",
         movement(Kind::Item, 0, 0, entradas, recebimentos, QStringLiteral("RECEITAS"), 101),
         {mov + QStringLiteral("Cheque 000123 | 150.00"),
          mov + QStringLiteral("Título a receber #1 | 300.00")}},
        {"cost line of a split payment",
         movement(Kind::Item, 0, 6, saidas, pagamentos, QStringLiteral("DESPESAS"), 202),
         {mov + costOf400 + QStringLiteral(" | -133.33")}},
        {"group sum over both cost lines",
         movement(Kind::ClassGroup, 0, 6, saidas, pagamentos, QStringLiteral("DESPESAS")),
         {mov + costOf400 + QStringLiteral(" | -133.33"),
          mov + costOf600 + QStringLiteral(" | -200.00")}},
        // The fee's history item is outside the cash flow; the report still files it under its
        // movement's item.
        {"origin sum",
         movement(Kind::Origin, 0, 0, saidas, extrato),
         {mov + QStringLiteral("Histórico TARIFA | -10.00")}},
        {"type sum",
         movement(Kind::Type, 0, 0, entradas),
         {mov + QStringLiteral("Cheque 000123 | 150.00"),
          mov + QStringLiteral("Histórico DEPOSITO | 100.00"),
          mov + QStringLiteral("Histórico DEPOSITO | 40.00"),
          mov + QStringLiteral("Título a receber #1 | 300.00")}},
        {"group without type",
         movement(Kind::Type, 0, 9, QString()),
         {mov + QStringLiteral("Título a receber #3 | 70.00")}},
        {"second fortnight",
         movement(Kind::Item, 1, 1, saidas, extrato, QStringLiteral("DESPESAS"), 202),
         {mov + QStringLiteral("Histórico DEPOSITO | -30.00")}},
        // 10/03 takes the dollar at 5.5: every part of the balance is counted at that rate.
        {"balance of an account with index",
         balance(Kind::Account, 10, QStringLiteral("2222"), QStringLiteral("CONTA BETA DOLAR")),
         {QStringLiteral("Movimento da conta | Histórico DEPOSITO | 1100.00"),
          QStringLiteral("Movimento da conta | Histórico DEPOSITO | 385.00"),
          QStringLiteral("Movimento da conta | Histórico DEPOSITO | 440.00"),
          QStringLiteral("Movimento da conta | Histórico PAGAMENTO | -2750.00"),
          QStringLiteral("Saldo anterior à quinzena | ") + beta + QStringLiteral(" | 550.00")}},
        {"sum of the bank block",
         balance(Kind::Banks, 1),
         {QStringLiteral("Movimento da conta | Histórico DEPOSITO | 300.00"),
          QStringLiteral("Saldo anterior à quinzena | ") + alfa + QStringLiteral(" | 1000.00"),
          QStringLiteral("Saldo anterior à quinzena | ") + beta + QStringLiteral(" | 500.00")}},
        {"closing line less the split payment",
         balance(Kind::Closing, 6),
         {QStringLiteral("Movimento subtraído | ") + costOf400 + QStringLiteral(" | 133.33"),
          QStringLiteral("Movimento subtraído | ") + costOf600 + QStringLiteral(" | 200.00"),
          QStringLiteral("Saldo da conta | ") + alfa + QStringLiteral(" | 976.67"),
          QStringLiteral("Saldo da conta | ") + beta + QStringLiteral(" | 1500.00")}},
        // The fee of that day is not subtracted: its history item is not a cash-flow item.
        {"closing line without movements",
         balance(Kind::Closing, 10),
         {QStringLiteral("Saldo da conta | ") + alfa + QStringLiteral(" | 966.67"),
          QStringLiteral("Saldo da conta | ") + beta + QStringLiteral(" | -275.00")}},
        // A balance's period total is the balance of the fortnight's last day within the
        // period: 15/03 for fortnight 0, 16/03 (the final date) for fortnight 1.
        {"closing line's period total",
         balance(Kind::Closing, 0),
         {QStringLiteral("Movimento subtraído | Cheque 000123 | -150.00"),
          QStringLiteral("Saldo da conta | ") + alfa + QStringLiteral(" | 1116.67"),
          QStringLiteral("Saldo da conta | ") + beta + QStringLiteral(" | -275.00")}},
        {"account's period total at the final date",
         [] {
             CashFlowFigure f = balance(Kind::Account, 0, QStringLiteral("2222"),
                                        QStringLiteral("CONTA BETA DOLAR"));
             f.quinzena = 1;
             return f;
         }(),
         {QStringLiteral("Movimento da conta | Histórico DEPOSITO | -165.00"),
          QStringLiteral("Saldo anterior à quinzena | ") + beta + QStringLiteral(" | -275.00")}},
    };
    bindRun();
    for (const CellCase& cell : cases) {
        SCOPED_TRACE(cell.name);
        cashflow::openDrillDown(*detail_, cell.figure, parameters_);
        QStringList expected = cell.rows;
        expected.sort();
        EXPECT_EQ(rowKeys(*detail_).join(QLatin1Char('\n')).toStdString(),
                  expected.join(QLatin1Char('\n')).toStdString());
    }
}

// The preview's signal opens the drill-down window over its owner; the window shows the rows,
// their total beside the printed figure, sorts by a column title and finds a text.
TEST_P(CashFlowDrillDownTest, AFigureChosenInThePreviewOpensItsRows) {
    bindRun();
    ASSERT_TRUE(dataSets_->openMovements(parameters_));
    wired_->layout().setRunTexts({QStringLiteral("Analítico"), QStringLiteral("<Todas>"),
                                  parameters_.dataBase.startOfDay(), QStringLiteral("< Todas >"),
                                  parameters_.dataInicial.startOfDay()});
    wired_->layout().applyFormatOptions(true, CashFlowFormat::Analitico);
    QWidget owner;
    report::Viewer viewer(&owner);
    viewer.setReport(&wired_->layout().ppReport());
    viewer.generate();
    connectCashFlowDrillDown(viewer, &owner, [this] { return parameters_; });

    // The closing line of 06/03: both balances less the split payment.
    const auto found = viewer.pages()->findItems(QStringLiteral("SaldoFinalData6"));
    ASSERT_FALSE(found.empty());
    const report::PageItem& closing = *found.front().second;
    ASSERT_EQ(closing.text, QStringLiteral("2.810,00"));
    Q_EMIT viewer.sourceActivated(closing.source, closing.text);

    const auto windows = owner.findChildren<TF_DetalheFluxoCaixa*>();
    ASSERT_EQ(windows.size(), 1);
    TF_DetalheFluxoCaixa& window = *windows.front();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.matchesPrintedFigure());
    EXPECT_NEAR(window.listedTotal(), 2810.0, 0.001);
    EXPECT_TRUE(window.Lbl_Total->text().contains(QStringLiteral("Total: 2.810,00")))
        << window.Lbl_Total->text().toStdString();
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("Saldo Final — 06/03/2026")))
        << window.windowTitle().toStdString();
    QAbstractItemModel& grid = *window.DBGrid1->model();
    ASSERT_EQ(grid.rowCount(), 4);

    // Sorted by the counted value on a click of its title: smallest first.
    int counted = -1;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.headerData(c, Qt::Horizontal).toString() == QStringLiteral("Valor Contado"))
            counted = c;
    }
    ASSERT_GE(counted, 0);
    window.CliqueTitulo(window.DBGrid1, counted);
    ASSERT_EQ(grid.rowCount(), 4);
    QList<double> values;
    for (int r = 0; r < grid.rowCount(); ++r)
        values << grid.index(r, counted).data(Qt::EditRole).toDouble();
    EXPECT_EQ(values, (QList<double>{133.33, 200.0, 976.67, 1500.0}));
    // Money reads as in the report, negatives in parentheses.
    EXPECT_EQ(window.cellText(3, counted), QStringLiteral("1.500,00"));
    EXPECT_EQ(window.cellText(0, counted - 2), QStringLiteral("(133,33)"));
    EXPECT_EQ(grid.headerData(counted - 2, Qt::Horizontal).toString(),
              QStringLiteral("Valor com Sinal"));

    EXPECT_TRUE(window.findText(QStringLiteral("saldo da CONTA")));
    EXPECT_EQ(window.Q_Detalhe->fieldByName(QStringLiteral("VALOR_CONTADO")).asFloat(), 976.67);
    EXPECT_FALSE(window.findText(QStringLiteral("nenhuma conta assim")));
    EXPECT_EQ(window.DBGrid1->currentIndex().row(), 2);

    // Every column is in view, the counted value at the right end included, unless the screen
    // is narrower than the columns: then the window takes the screen's width.
    const int screenWidth = window.screen()->availableGeometry().width();
    int columns = 0;
    for (int c = 0; c < grid.columnCount(); ++c)
        columns += window.DBGrid1->columnWidth(c);
    if (columns + 80 < screenWidth) {
        const QRect countedCell = window.DBGrid1->visualRect(grid.index(0, counted));
        EXPECT_LE(countedCell.right(), window.DBGrid1->viewport()->width())
            << "window " << window.width() << " px";
    } else {
        EXPECT_EQ(window.width(), screenWidth - 20);
    }

    // Localizar opens a bar above the rows, not a box: Enter finds, a miss says so in the bar.
    window.B_LocalizaClick(nullptr);
    EXPECT_TRUE(window.findBar->isVisible());
    window.Ed_Localizar->setText(QStringLiteral("nenhuma conta assim"));
    QTest::keyClick(window.Ed_Localizar, Qt::Key_Return);
    EXPECT_EQ(window.Lbl_Localizar->text(), QStringLiteral("Registro não encontrado."));
    EXPECT_EQ(window.DBGrid1->currentIndex().row(), 2);
    window.Ed_Localizar->setText(QStringLiteral("movimento"));
    QTest::keyClick(window.Ed_Localizar, Qt::Key_Return);
    EXPECT_TRUE(window.Lbl_Localizar->text().isEmpty());
    EXPECT_EQ(window.DBGrid1->currentIndex().row(), 0); // wrapped round to the first
    QTest::keyClick(window.Ed_Localizar, Qt::Key_Escape);
    EXPECT_FALSE(window.findBar->isVisible());
    EXPECT_TRUE(window.isVisible());

    // Beside the figure, not over it.
    window.resize(300, 200);
    const QPoint figure = window.screen()->availableGeometry().center();
    window.placeBeside(figure);
    EXPECT_FALSE(window.frameGeometry().contains(figure));

    if (const QString shots = qEnvironmentVariable("KAVRO_SHOTS_DIR"); !shots.isEmpty()) {
        window.resize(1250, 300);
        QDir().mkpath(shots);
        window.grab().save(shots +
                           QStringLiteral("/drilldown-%1.png")
                               .arg(QString::fromStdString(kavro::test::driverLabel(GetParam()))));
    }

    // Imprime prints the rows as listed, with their total.
    data::QueryPipeline rows(QStringLiteral("Detalhe"), *window.Q_Detalhe);
    report::Report list;
    window.buildPrintedList(list, rows);
    const auto printedList = list.generate();
    ASSERT_EQ(printedList->pageCount(), 1);
    const QStringList texts = printedList->pageTexts(0);
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Detalhe do Fluxo de Caixa: Saldo Final — 06/03/2026")))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Valor Contado")));
    EXPECT_EQ(texts.count(QStringLiteral("Saldo da conta")), 2);
    EXPECT_EQ(printedList->findItems(QStringLiteral("Soma_VALOR_CONTADO")).front().second->text,
              QStringLiteral("2.810,00"));
    if (const QString shots = qEnvironmentVariable("KAVRO_SHOTS_DIR"); !shots.isEmpty())
        report::renderPageImage(*printedList, 0, 4.0)
            .save(shots + QStringLiteral("/drilldown-list.png"));

    // A figure the rows do not make up is shown as such.
    window.showFigure(*CashFlowFigure::fromSource(closing.source), parameters_,
                      QStringLiteral("2.800,00"));
    EXPECT_FALSE(window.matchesPrintedFigure());
    EXPECT_TRUE(window.Lbl_Total->text().contains(QStringLiteral("Diferença: 10,00")))
        << window.Lbl_Total->text().toStdString();
    window.close();
}

// A figure written onto a page and read back is the same figure.
TEST(CashFlowFigureTest, SourceRoundTripsAndForeignSourcesAreRefused) {
    CashFlowFigure item = movement(Kind::Item, 2, 7, QStringLiteral("Saídas"),
                                   QStringLiteral("Pagamentos"), QStringLiteral("DESPESAS"), 202);
    item.descricao = QStringLiteral("ALUGUEL");
    const auto back = CashFlowFigure::fromSource(item.toSource());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->kind, Kind::Item);
    EXPECT_EQ(back->quinzena, 2);
    EXPECT_EQ(back->coluna, 7);
    EXPECT_EQ(back->origem, QStringLiteral("Pagamentos"));
    EXPECT_EQ(back->codigoEmpenho, 202);
    EXPECT_EQ(back->caption(QDate(2026, 3, 1)),
              QStringLiteral("Saídas / Pagamentos / DESPESAS / ALUGUEL — 06/04/2026"));

    report::ItemSource foreign{{QStringLiteral("coluna"), 3}};
    EXPECT_FALSE(CashFlowFigure::fromSource(foreign).has_value());
    report::ItemSource outOfRange = item.toSource();
    outOfRange.insert(QStringLiteral("coluna"), 16);
    EXPECT_FALSE(CashFlowFigure::fromSource(outOfRange).has_value());
}

INSTANTIATE_TEST_SUITE_P(Drivers, CashFlowDrillDownTest,
                         ::testing::ValuesIn(kavro::test::testDrivers()),
                         kavro::test::driverParamName);

} // namespace
