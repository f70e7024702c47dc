/*
 * Builds the three data sets of a cash-flow layout in memory and fills them with made-up figures.
 * Movement rows go straight into their pipeline, while account and closing rows wait in maps keyed
 * by fortnight until the hook handed out by sources() copies one fortnight into the balance
 * pipelines. Values are matched to columns by position, so each field list and the method that
 * builds its rows must change together. The sources hold pointers into the sample and the hook
 * captures it, so the sample must outlive the layout that uses them.
 */
#include "CashFlowSample.h"

namespace cashflow::test {

namespace {

// Shared by the three field lists; the names run DATA_1 to DATA_15, the order in which appendDays
// writes the values.
QStringList dayFields() {
    QStringList fields;
    for (int k = 1; k <= 15; ++k)
        fields << QStringLiteral("DATA_%1").arg(k);
    return fields;
}

// Nine leading columns, fifteen days, the total and two period dates: 27 names, in the order
// addMovement pushes its values.
QStringList movementFields() {
    return QStringList{QStringLiteral("QUEBRA"),
                       QStringLiteral("ORDEM"),
                       QStringLiteral("DESCRICAO_TIPO"),
                       QStringLiteral("ORIGEM"),
                       QStringLiteral("CODIGO_GRUPO_EMPENHO"),
                       QStringLiteral("DESCRICAO_GRUPO"),
                       QStringLiteral("CODIGO_EMPENHO"),
                       QStringLiteral("DESCRICAO"),
                       QStringLiteral("QUINZENA")} +
           dayFields() +
           QStringList{QStringLiteral("TOTAL"), QStringLiteral("P_DATA_INICIAL"),
                       QStringLiteral("P_DATA_FINAL")};
}

// 19 columns, matched by addAccount: number, name and fortnight, then the 16 values of appendDays.
QStringList accountFields() {
    return QStringList{QStringLiteral("NUMERO_CONTA"), QStringLiteral("DESCRICAO"),
                       QStringLiteral("QUINZENA")} +
           dayFields() + QStringList{QStringLiteral("TOTAL")};
}

QStringList closingFields() {
    return QStringList{QStringLiteral("QUINZENA")} + dayFields() +
           QStringList{QStringLiteral("TOTAL")};
}

// The 15 day columns and their total, missing days counted as 0 in the total.
void appendDays(std::vector<QVariant>& row, const Days& days) {
    // Only keys 1 to 15 are read, so a day outside that range reaches neither a column nor the
    // total. Days 1, 4 and 9 holding 150.25, 80 and 1200 give three filled columns, twelve Nulls
    // and a total of 1430.25.
    double total = 0;
    for (int k = 1; k <= 15; ++k) {
        const auto it = days.find(k);
        if (it == days.end()) {
            // The Null still takes up its position; without it every later day would slide into an
            // earlier column.
            row.emplace_back();
        } else {
            row.emplace_back(it->second);
            total += it->second;
        }
    }
    row.emplace_back(total);
}

} // namespace

CashFlowSample::CashFlowSample(QDate initial, QDate final)
    : initial_(initial)
    , final_(final)
    , relatorio_(QStringLiteral("Relatorio"), movementFields())
    , saldo_(QStringLiteral("ppBDEPipelineSaldo"), accountFields())
    , saldoFinal_(QStringLiteral("ppBDEPipelineSaldoFinal"), closingFields()) {}

// The type comes before the order in the parameters but after it in the row, because ORDEM
// precedes DESCRICAO_TIPO in movementFields. The integers are stored as double.
void CashFlowSample::addMovement(int quinzena, const QString& type, int order,
                                 const QString& origin, int group, const QString& groupName,
                                 int item, const QString& itemName, const Days& days) {
    std::vector<QVariant> row{QStringLiteral("1 - Relatório"),
                              double(order),
                              type,
                              origin,
                              double(group),
                              groupName,
                              double(item),
                              itemName,
                              double(quinzena)};
    appendDays(row, days);
    // The period is repeated on each row as its last two columns, each date taken at the start of
    // its day.
    row.emplace_back(initial_.startOfDay());
    row.emplace_back(final_.startOfDay());
    relatorio_.appendRecord(std::move(row));
}

void CashFlowSample::addAccount(int quinzena, const QString& number, const QString& name,
                                const Days& days) {
    std::vector<QVariant> row{number, name, double(quinzena)};
    appendDays(row, days);
    // Accounts pile up per fortnight in call order, which is the order reopen replays them in.
    accounts_[quinzena].push_back(std::move(row));
}

void CashFlowSample::addClosing(int quinzena, const Days& days) {
    std::vector<QVariant> row{double(quinzena)};
    appendDays(row, days);
    // Assignment keeps one closing row per fortnight: a second call for the same one replaces the
    // first, unlike addAccount.
    closing_[quinzena] = std::move(row);
}

// Both pipelines are cleared before refilling, so they hold one fortnight at a time. The stored
// rows are copied, not moved, which lets the same fortnight be asked for again.
void CashFlowSample::reopen(int quinzena) {
    reopened_.push_back(quinzena);
    saldo_.clear();
    // For a fortnight without accounts operator[] adds an empty entry, the loop does nothing and
    // the pipeline stays empty.
    for (const auto& row : accounts_[quinzena])
        saldo_.appendRecord(row);
    saldoFinal_.clear();
    if (const auto it = closing_.find(quinzena); it != closing_.end())
        saldoFinal_.appendRecord(it->second);
}

CashFlowSources CashFlowSample::sources() {
    return {&relatorio_, &saldo_, &saldoFinal_, [this](int q) { reopen(q); }};
}

void fillSmallSample(CashFlowSample& sample) {
    const QString entradas = QStringLiteral("Entradas");
    const QString saidas = QStringLiteral("Saídas");
    const QString extrato = QStringLiteral("Extrato Bancário");
    const QString recebimentos = QStringLiteral("Recebimentos");
    const QString pagamentos = QStringLiteral("Pagamentos");
    for (int q = 0; q < 2; ++q) {
        // The factor is 1.0 for the first fortnight and 1.5 for the second, so scaled amounts
        // differ between them: 150.25 becomes 225.375.
        const double f = 1.0 + q * 0.5;
        // The second fortnight of a 20-day period has movements on its first 5 days only.
        auto days = [q](Days d) {
            if (q == 1)
                std::erase_if(d, [](const auto& day) { return day.first > 5; });
            return d;
        };
        sample.addMovement(q, entradas, 1, extrato, 10, QStringLiteral("RECEITAS FINANCEIRAS"), 101,
                           QStringLiteral("RENDIMENTO DE APLICAÇÕES"),
                           days({{1, 150.25 * f}, {4, 80.0}, {9, 1200.0}}));
        // Day 5 is a stored zero, not an absent day, so both kinds of cell occur in one row.
        sample.addMovement(q, entradas, 1, recebimentos, 20, QStringLiteral("VENDAS"), 201,
                           QStringLiteral("VENDAS À VISTA"),
                           days({{2, 12500.0 * f}, {3, 9800.4}, {5, 0.0}, {12, 15000.0}}));
        sample.addMovement(q, entradas, 1, recebimentos, 20, QStringLiteral("VENDAS"), 202,
                           QStringLiteral("DUPLICATAS A RECEBER DE CLIENTES DO ATACADO E VAREJO"),
                           days({{1, 3200.0}, {2, 4100.0 * f}, {14, 2750.9}}));
        sample.addMovement(q, saidas, 2, extrato, 30, QStringLiteral("DESPESAS BANCÁRIAS"), 301,
                           QStringLiteral("TARIFAS"), days({{1, -45.9}, {3, -12.5}, {15, -45.9}}));
        sample.addMovement(q, saidas, 2, pagamentos, 40, QStringLiteral("FORNECEDORES"), 401,
                           QStringLiteral("MATÉRIA-PRIMA"),
                           days({{2, -8300.0 * f}, {4, -1234.56}, {10, -5100.0}}));
        sample.addMovement(q, saidas, 2, pagamentos, 50, QStringLiteral("PESSOAL"), 501,
                           QStringLiteral("SALÁRIOS"), days({{5, -21450.0}}));
        sample.addMovement(q, saidas, 2, pagamentos, 50, QStringLiteral("PESSOAL"), 502,
                           QStringLiteral("ENCARGOS"), days({{5, -7420.33 * f}, {6, 3.0}}));

        Days bb, itau, caixa, closing;
        for (int k = 1; k <= 15; ++k) {
            // The first account runs on across the fortnights: day 15 of the first is 13750 and
            // day 1 of the second is 14000.
            bb[k] = 10000.0 + 250.0 * (k + 15 * q);
            // Starts negative and changes sign within the fortnight: from day 13 in the first,
            // where it reaches 66.5, and from day 9 in the second.
            itau[k] = -1500.0 + 120.5 * k * f;
            caixa[k] = k % 4 == 0 ? 0.0 : 530.0 + k;
            // Day 1 of the first fortnight gives 10250 - 1379.5 + 531 - 900 = 8501.5. All 15 days
            // are filled in both fortnights, as the cut to 5 days applies to movements only.
            closing[k] = bb[k] + itau[k] + caixa[k] - 900.0 * k;
        }
        sample.addAccount(q, QStringLiteral("12345-6"), QStringLiteral("BANCO DO BRASIL - CC"), bb);
        sample.addAccount(q, QStringLiteral("9876-0"), QStringLiteral("ITAÚ - CONTA MOVIMENTO"),
                          itau);
        sample.addAccount(q, QStringLiteral("0001-9"), QStringLiteral("CAIXA ECONÔMICA"), caixa);
        sample.addClosing(q, closing);
    }
}

CashFlowRunTexts sampleRunTexts(const CashFlowSample& sample, const QString& formatCaption) {
    CashFlowRunTexts texts;
    texts.formatCaption = formatCaption;
    texts.localCompany = QStringLiteral("( 01) KAVRO DEMONSTRAÇÃO LTDA");
    // The dates come from the sample so that the texts agree with its rows; the base date is the
    // last day of the period.
    texts.baseDate = sample.finalDate().startOfDay();
    texts.speciesCaption = QStringLiteral("< Todas >");
    texts.initialDate = sample.initialDate().startOfDay();
    return texts;
}

} // namespace cashflow::test
