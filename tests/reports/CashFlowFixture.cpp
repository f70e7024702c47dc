/*
 * Builds and fills a small cash-flow database for the report tests, on PostgreSQL or on an
 * embedded SQLite one, and holds a session opened as an ordinary user. Construction runs in a
 * fixed order: create the database, insert the rows through an owner connection, close that
 * connection, then open the user's session. Tests reach the data through an alias that borrows the
 * session's handle, so it has to be bound before the library is used and released before the
 * session closes. Databases obtained through the shared map live across tests until the map is
 * cleared, so whatever one test writes is there for the next.
 */
#include "CashFlowFixture.h"

#include "KavroTestDatabase.h"
#include "PostgresTestDatabase.h"
#include "dbe/Database.h"
#include "dbe/HostConnection.h"

#include <map>

namespace kavro::test {
namespace {

// Login of the session under test. The usuario_empresa rows below spell the same name as a
// literal, so the two must change together; otherwise the session would match none of the rows
// that grant companies 5, 12 and 30.
const QString user = QStringLiteral("FINANCEIRO");

// Companies 5, 12 and 30 are the user's; 40 is not. Group 40 has a type outside R/D/I; item
// 209 is not in the cash flow. Movements (date, account, history, species, item, value):
//    1  03-02        acc 1  deposit   C  101   100
//    2  03-02 10:30  acc 1  deposit   C  101    50   time of day
//    3  03-03        acc 1  fee       D  202     0   zero
//    4  03-03        acc 1  deposit   D  202   -20   negative
//    5  03-16        acc 2  deposit   D  202    30   fortnight 1
//    6  03-05        acc 1  deposit   C  101    40
//    7  03-04        acc 1  transfer  D  301   200   transfer out
//    8  03-04        acc 2  deposit   C  301   200   counterpart of 7
//    9  03-06        acc 1  payment   D  -  333.33   title 1 (cost lines 600/400 of 1000)
//   10  03-07        acc 2  payment   D  -     500   title 2 (manual, no cost lines)
//   11  03-01        acc 1  deposit   C  -     300   receipt of title 1 (item 101)
//   12  03-08        acc 2  deposit   C  -      80   receipt of title 2 (origin C, no item)
//   13  03-09        acc 2  deposit   C  -      70   receipt of title 3 (origin X, item 401)
//   14  03-15        acc 1  deposit   C  -     150   cheque 1 (item 101)
//   15  03-02        acc 5  deposit   C  101   999   company 40, not permitted
//   16  03-10        acc 1  fee       D  202    10   history item outside the cash flow
const QStringList fixtureRows{
    QStringLiteral("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, uf) VALUES "
                   "(5, 'ALFA COMERCIO', 'SP'), (12, 'BETA INDUSTRIA', 'RJ'), "
                   "(30, 'GAMA SERVICOS', 'MG'), (40, 'DELTA RESTRITA', 'PR')"),
    QStringLiteral("INSERT INTO kavro_ger.usuario_empresa (usuario, codigo_empresa) VALUES "
                   "('FINANCEIRO', 5), ('FINANCEIRO', 12), ('FINANCEIRO', 30)"),
    QStringLiteral("INSERT INTO kavro_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) "
                   "VALUES (10, 'RECEITAS', 'R'), (20, 'DESPESAS', 'D'), "
                   "(30, 'INVESTIMENTOS', 'I'), (40, 'OUTROS', 'X')"),
    QStringLiteral("INSERT INTO kavro_ger.empenho (codigo_empenho, codigo_grupo_empenho, "
                   "descricao, fluxo_caixa) VALUES (101, 10, 'VENDAS', 1), "
                   "(201, 20, 'FORNECEDORES', 1), (202, 20, 'ALUGUEL', 1), "
                   "(209, 20, 'TARIFAS', 0), (301, 30, 'APLICACOES', 1), (401, 40, 'DIVERSOS', 1)"),
    QStringLiteral("INSERT INTO kavro_fin.especie_movimento (codigo_especie_movimento, descricao, "
                   "tipo) VALUES (1, 'CREDITO', 'C'), (2, 'DEBITO', 'D'), (3, 'TARIFA', 'D')"),
    QStringLiteral(
        "INSERT INTO kavro_fin.historico_bancario (codigo_historico_bancario, "
        "descricao, codigo_empenho, transferencia) VALUES (1, 'DEPOSITO', 101, 0), "
        "(2, 'TRANSFERENCIA', 301, 1), (3, 'PAGAMENTO', NULL, 0), (4, 'TARIFA', 209, 0)"),
    QStringLiteral("INSERT INTO kavro_fin.banco (codigo_banco, nome_banco) VALUES (1, 'BANCO UM')"),
    QStringLiteral("INSERT INTO kavro_fin.agencia (sequencial_agencia, codigo_banco, "
                   "codigo_agencia, digito, nome_agencia) VALUES (1, 1, '1234', '5', 'CENTRO')"),
    QStringLiteral("INSERT INTO kavro_fin.indice (codigo_indice, descricao, sigla) VALUES "
                   "(2, 'DOLAR', 'USD')"),
    QStringLiteral("INSERT INTO kavro_fin.cotacao_indice (codigo_indice, data, valor) VALUES "
                   "(2, '2026-02-20', 5.0), (2, '2026-03-10', 5.5)"),
    QStringLiteral(
        "INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, "
        "sequencial_agencia, numero_conta, digito, nome_conta, codigo_indice, incide_fluxo, "
        "ativa, saldo_inicial) VALUES "
        "(1, 5, 1, '1111', '1', 'CONTA ALFA', NULL, 1, 'S', 1000), "
        "(2, 12, 1, '2222', '', 'CONTA BETA DOLAR', 2, 1, 'S', 100), "
        "(3, 30, 1, '3333', '3', 'CONTA GAMA FORA DO FLUXO', NULL, 0, 'S', 0), "
        "(4, 12, 1, '4444', NULL, 'CONTA BETA ENCERRADA', NULL, 1, 'N', 0), "
        "(5, 40, 1, '5555', '5', 'CONTA DELTA', NULL, 1, 'S', 0)"),
    QStringLiteral(
        "INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, "
        "codigo_empresa, sequencial_conta_corrente, data, codigo_historico, "
        "codigo_especie_movimento, codigo_empenho, valor, id_movimento_contrapartida) VALUES "
        "(1, 5, 1, '2026-03-02', 1, 1, 101, 100, NULL), "
        "(2, 5, 1, '2026-03-02 10:30:00', 1, 1, 101, 50, NULL), "
        "(3, 5, 1, '2026-03-03', 4, 3, 202, 0, NULL), "
        "(4, 5, 1, '2026-03-03', 1, 2, 202, -20, NULL), "
        "(5, 12, 2, '2026-03-16', 1, 2, 202, 30, NULL), "
        "(6, 5, 1, '2026-03-05', 1, 1, 101, 40, NULL), "
        "(7, 5, 1, '2026-03-04', 2, 2, 301, 200, NULL), "
        "(8, 12, 2, '2026-03-04', 1, 1, 301, 200, 7), "
        "(9, 5, 1, '2026-03-06', 3, 2, NULL, 333.33, NULL), "
        "(10, 12, 2, '2026-03-07', 3, 2, NULL, 500, NULL), "
        "(11, 5, 1, '2026-03-01', 1, 1, NULL, 300, NULL), "
        "(12, 12, 2, '2026-03-08', 1, 1, NULL, 80, NULL), "
        "(13, 12, 2, '2026-03-09', 1, 1, NULL, 70, NULL), "
        "(14, 5, 1, '2026-03-15', 1, 1, NULL, 150, NULL), "
        "(15, 40, 5, '2026-03-02', 1, 1, 101, 999, NULL), "
        "(16, 5, 1, '2026-03-10', 4, 3, 202, 10, NULL)"),
    QStringLiteral("INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
                   "codigo_empresa_local, valor, codigo_empenho, origem) VALUES "
                   "(1, 5, 5, 1000, 201, 'P'), (2, 12, 12, 500, 202, 'B')"),
    QStringLiteral("INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, "
                   "sequencial_titulo_pagar, codigo_empenho, valor) VALUES "
                   "(1, 1, 201, 600), (2, 1, 202, 400)"),
    QStringLiteral("INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo, "
                   "sequencial_titulo_pagar, sequencial_movimento_bancario, data_pagamento, "
                   "valor_pago, valor_liquido) VALUES "
                   "(1, 1, 9, '2026-03-06', 333.33, 333.33), (2, 2, 10, '2026-03-07', 500, 500)"),
    QStringLiteral("INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, "
                   "codigo_empresa, codigo_empresa_local, valor, codigo_empenho, origem) VALUES "
                   "(1, 5, 5, 300, 101, 'R'), (2, 12, 12, 80, NULL, 'C'), "
                   "(3, 12, 12, 70, 401, 'X')"),
    QStringLiteral("INSERT INTO kavro_fin.recebimento_titulo (sequencial_recebimento_titulo, "
                   "sequencial_titulo_receber, sequencial_movimento_bancario, data_recebimento, "
                   "valor_recebido, valor_liquido) VALUES "
                   "(1, 1, 11, '2026-03-01', 300, 300), (2, 2, 12, '2026-03-08', 80, 80), "
                   "(3, 3, 13, '2026-03-09', 70, 70)"),
    QStringLiteral("INSERT INTO kavro_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, "
                   "codigo_empresa_local, codigo_empenho, numero_cheque, data_vencimento, valor) "
                   "VALUES (1, 5, 5, 101, '000123', '2026-03-15', 150)"),
    QStringLiteral("INSERT INTO kavro_fin.movimento_cheque_pre (sequencial_movimento_cheque_pre, "
                   "sequencial_cheque_pre, sequencial_movimento_bancario, data_movimento, "
                   "valor_liquido) VALUES (1, 1, 14, '2026-03-15', 150)"),
};

// One slot per driver, owning its database. Being a function-local static, the map is built on the
// first call, and whatever has not been dropped by then is destroyed at program exit.
std::map<TestDriver, std::unique_ptr<CashFlowDatabase>>& sharedDatabases() {
    static std::map<TestDriver, std::unique_ptr<CashFlowDatabase>> databases;
    return databases;
}

} // namespace

// Additional rows for a payment that finds no item on its own records: movement 17 (60 on account
// 2, 16 March) has a null item, its history 3 has none either, and title 3 has no cost lines,
// though the title itself names item 202. Item 1000000 is added beside it in the expense group 20.
// The rows refer to company 12, account 2 and history 3, so they must run after the base rows, and
// their keys continue from them: movement 17 after 16, title and payment 3 after 2.
const QStringList rowsWithoutItem{
    QStringLiteral("INSERT INTO kavro_ger.empenho (codigo_empenho, codigo_grupo_empenho, "
                   "descricao, fluxo_caixa) VALUES (1000000, 20, 'SEM EMPENHO', 1)"),
    QStringLiteral("INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, "
                   "codigo_empresa, sequencial_conta_corrente, data, codigo_historico, "
                   "codigo_especie_movimento, codigo_empenho, valor) VALUES "
                   "(17, 12, 2, '2026-03-16', 3, 2, NULL, 60)"),
    QStringLiteral("INSERT INTO kavro_fin.titulo_pagar (sequencial_titulo_pagar, "
                   "codigo_empresa, codigo_empresa_local, valor, codigo_empenho, origem) "
                   "VALUES (3, 12, 12, 60, 202, 'P')"),
    QStringLiteral("INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo, "
                   "sequencial_titulo_pagar, sequencial_movimento_bancario, data_pagamento, "
                   "valor_pago, valor_liquido) VALUES (3, 3, 17, '2026-03-16', 60, 60)"),
};

// The extra rows are inserted after the base ones and may refer to them. If a step throws, the
// destructor does not run, but the members already built are still destroyed.
CashFlowDatabase::CashFlowDatabase(TestDriver driver, const QStringList& extraRows)
    : driver_(driver) {
    dbe::ParamList userParams;
    // Exactly one of the two database pointers gets set, and the later steps branch on the
    // pointers instead of the driver. The connection info is dereferenced unchecked, so a
    // PostgreSQL fixture may be built only where that setting exists; the test classes check
    // driverReady() first.
    if (driver == TestDriver::Postgres) {
        postgres_ = std::make_unique<PostgresTestDatabase>(*postgresConninfo());
        ownerParams_ = postgres_->params();
    } else {
        sqlite_ = std::make_unique<KavroTestDatabase>();
        ownerParams_ = sqlite_->params();
    }
    {
        // The braces end the owner connection's life before the user's session opens. The rows run
        // in list order, parents before children: companies and branches come before the accounts
        // that name them, and accounts before their movements.
        const auto owner = ownerConnection();
        for (const QString& row : fixtureRows + extraRows)
            owner->execute(row);
    }
    // The embedded database copies the user's companies when the connection opens.
    userParams = postgres_ ? postgres_->params(user) : sqlite_->params(user);
    // This connection stays open for the object's whole life, since the library alias works on its
    // handle.
    session_ = std::make_unique<dbe::HostConnection>(engineDriverName(driver), userParams);
    // Only the embedded database needs this step, and it needs it on each connection: the owner's
    // gets the same call in ownerConnection().
    if (sqlite_)
        enableApplicationRole(*session_, sqlite_->rolePassword());
}

// The order matters: the alias uses the session's handle, so it goes first, and the session is
// closed explicitly so that it ends before the database members are destroyed, however they are
// declared.
CashFlowDatabase::~CashFlowDatabase() {
    releaseLibraryAlias();
    session_.reset();
}

// Builds the driver's database on first use and returns that same object afterwards. The reference
// is valid until dropShared(); a call after that builds a fresh database holding just the base
// rows.
CashFlowDatabase& CashFlowDatabase::shared(TestDriver driver) {
    auto& slot = sharedDatabases()[driver];
    // If construction throws, the slot stays null and the next call tries again.
    if (!slot)
        slot = std::make_unique<CashFlowDatabase>(driver);
    return *slot;
}

// Destroys the databases of all drivers, not just the current one, and leaves every reference from
// shared() dangling. On an empty map it does nothing.
void CashFlowDatabase::dropShared() {
    sharedDatabases().clear();
}

// Makes the library work on the session's own connection, hence with the user's rights, instead of
// opening another. Pair each call with releaseLibraryAlias(): binding twice in a row would destroy
// the earlier alias without its release() step.
void CashFlowDatabase::bindLibraryAlias() {
    alias_ = std::make_unique<dbe::Database>();
    alias_->setDatabaseName(QStringLiteral("Data_Base"));
    alias_->setDriverName(engineDriverName(driver_));
    alias_->adopt(session_->handle());
}

// Opens a new connection on every call and hands it to the caller, who closes it by destroying it.
// The constructor relies on it too, so ownerParams_ must be set before the first call.
std::unique_ptr<dbe::HostConnection> CashFlowDatabase::ownerConnection() const {
    auto owner = std::make_unique<dbe::HostConnection>(engineDriverName(driver_), ownerParams_);
    if (sqlite_)
        enableApplicationRole(*owner, sqlite_->rolePassword());
    return owner;
}

// The temporary connection lasts until the end of this statement, so nothing set on it carries
// over to the next call. On the embedded database, a change to the user's companies made here does
// not reach the session already open, which took its copy when it connected.
void CashFlowDatabase::executeAsOwner(const QString& sql) {
    ownerConnection()->execute(sql);
}

// May be called with no alias bound, or twice: a test's teardown releases it and the destructor
// calls this again. The session stays open, so the next test can bind its handle anew.
void CashFlowDatabase::releaseLibraryAlias() {
    if (alias_)
        alias_->release();
    alias_.reset();
}

} // namespace kavro::test
