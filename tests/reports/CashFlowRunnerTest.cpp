// kavro-fluxo-caixa, run as a program on a small Kavro database: its exit codes and messages for
// bad parameters and an empty result, and the PDF (and spreadsheet) of a good run.
#include "KavroTestDatabase.h"
#include "PdfText.h"
#include "PostgresTestDatabase.h"
#include "TempDir.h"
#include "dbe/HostConnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using kavro::test::KavroTestDatabase;

// Company 5 is the user's, 40 is not. One deposit of 1.234,56 on 02/03/2026 and one fee of
// 34,56 on 03/03/2026 on the account of company 5, which opened with 1.000,00. The program runs
// without a locale of its own, as from a bare shell: it prints with the Brazilian separators.
const QStringList rows{
    QStringLiteral("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, uf) VALUES "
                   "(5, 'ALFA COMERCIO', 'SP'), (40, 'DELTA RESTRITA', 'PR')"),
    QStringLiteral("INSERT INTO kavro_ger.usuario_empresa (usuario, codigo_empresa) VALUES "
                   "('FINANCEIRO', 5)"),
    QStringLiteral("INSERT INTO kavro_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) "
                   "VALUES (10, 'RECEITAS', 'R'), (20, 'DESPESAS', 'D')"),
    QStringLiteral(
        "INSERT INTO kavro_ger.empenho (codigo_empenho, codigo_grupo_empenho, "
        "descricao, fluxo_caixa) VALUES (101, 10, 'VENDAS', 1), (202, 20, 'TARIFAS', 1)"),
    QStringLiteral("INSERT INTO kavro_fin.especie_movimento (codigo_especie_movimento, descricao, "
                   "tipo) VALUES (1, 'CREDITO', 'C'), (2, 'DEBITO', 'D')"),
    QStringLiteral("INSERT INTO kavro_fin.especie_titulo (codigo_especie, descricao) VALUES "
                   "(1, 'DUPLICATA')"),
    QStringLiteral("INSERT INTO kavro_fin.historico_bancario (codigo_historico_bancario, "
                   "descricao, codigo_empenho, transferencia) VALUES (1, 'DEPOSITO', 101, 0), "
                   "(2, 'TARIFA', 202, 0)"),
    QStringLiteral("INSERT INTO kavro_fin.banco (codigo_banco, nome_banco) VALUES (1, 'BANCO UM')"),
    QStringLiteral("INSERT INTO kavro_fin.agencia (sequencial_agencia, codigo_banco, "
                   "codigo_agencia, digito, nome_agencia) VALUES (1, 1, '1234', '5', 'CENTRO')"),
    QStringLiteral("INSERT INTO kavro_fin.conta_corrente (sequencial_conta_corrente, "
                   "codigo_empresa, sequencial_agencia, numero_conta, digito, nome_conta, "
                   "codigo_indice, incide_fluxo, ativa, saldo_inicial) VALUES "
                   "(1, 5, 1, '1111', '1', 'CONTA ALFA', NULL, 1, 'S', 1000)"),
    QStringLiteral("INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, "
                   "codigo_empresa, sequencial_conta_corrente, data, codigo_historico, "
                   "codigo_especie_movimento, codigo_empenho, valor) VALUES "
                   "(1, 5, 1, '2026-03-02', 1, 1, 101, 1234.56), "
                   "(2, 5, 1, '2026-03-03', 2, 2, 202, 34.56)"),
};

// Holds what one run left behind. Two codes lie outside the program's own range: -1 stays when the
// program did not start or did not end in time, and run() puts -2 for an end by a signal. Neither
// equals an expected code, so both fail a comparison.
struct Outcome {
    int exitCode = -1;
    QString errors;
    QString output;
};

// A database of its own on the test server whose companies' table another session holds
// locked, so that the report's first statement waits for it.
class LockedCompanies {
public:
    // The lock is taken before the constructor returns, so a program started afterwards cannot get
    // to the table first. ACCESS EXCLUSIVE conflicts even with a plain SELECT, and it lasts until
    // the transaction opened here ends.
    LockedCompanies()
        : server_(*kavro::test::postgresConninfo())
        , holder_(QStringLiteral("POSTGRES"), server_.params()) {
        holder_.beginTransaction();
        holder_.execute(QStringLiteral("LOCK TABLE kavro_fis.empresa IN ACCESS EXCLUSIVE MODE"));
    }
    // Lets a test open a further connection to the same database, to watch the run while it waits.
    const kavro::test::PostgresTestDatabase& server() const { return server_; }
    // A run of the first days of March on this database, writing `pdf`.
    QStringList arguments(const QString& pdf) const {
        return {QStringLiteral("--pg"),
                *kavro::test::postgresConninfo() + QStringLiteral(" dbname=") + server_.name(),
                QStringLiteral("--from"),
                QStringLiteral("01/03/2026"),
                QStringLiteral("--to"),
                QStringLiteral("20/03/2026"),
                QStringLiteral("--output"),
                pdf};
    }
    // Ending the transaction gives up the lock. Call it only after the program has ended, or the
    // waiting statement goes through and the run carries on as a normal one.
    void release() { holder_.rollback(); }

private:
    // The order of these two members matters: holder_ is built from the parameters of server_, and
    // it is destroyed first, so the locking session is gone before its database.
    kavro::test::PostgresTestDatabase server_;
    dbe::HostConnection holder_;
};

// Runs the program as a child process and judges it by exit code, messages and files. The SQLite
// database is shared by the whole suite, so what a test changes in it stays for the later ones;
// dir_ is new for each test, which keeps PDFs, spreadsheets and password files apart. arguments()
// builds the command line and run() executes it.
class CashFlowRunnerTest : public ::testing::Test {
protected:
    // The rows go in through a local connection that ends with this function, so it is not open
    // beside the program's runs.
    static void SetUpTestSuite() {
        database_ = new KavroTestDatabase();
        dbe::HostConnection owner(QStringLiteral("SQLITE"), database_->params());
        kavro::test::enableApplicationRole(owner, database_->rolePassword());
        for (const QString& row : rows)
            owner.execute(row);
    }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }

    // Where the program finds the role's password: the environment, the user's own file, or
    // nowhere; WrongInFile puts a password the database refuses in the file.
    enum class Role { Enabled, Missing, InFile, WrongInFile };
    // `fileSizeLimit` > 0 runs the program under that file size limit (ulimit -f), in bytes.
    // `unprivileged` runs it as the user nobody when the test runs as root, whom file modes do
    // not stop.
    Outcome run(const QStringList& arguments, rlim_t fileSizeLimit = 0, Role role = Role::Enabled,
                bool unprivileged = false) {
        // A local object: when run() returns early, its destructor kills a program that is still
        // running.
        QProcess process;
        // Without root there is nothing to drop, since file modes already bind the test's own
        // user; `unprivileged` then has no effect.
        const bool dropRoot = unprivileged && geteuid() == 0;
        // The modifier runs in the child between fork and exec, so the limit and the change of
        // user reach the program while the test process keeps its own. The flags are captured by
        // value.
        if (fileSizeLimit > 0 || dropRoot)
            process.setChildProcessModifier([fileSizeLimit, dropRoot] {
                // Reading the limit first keeps the hard limit as it is; only the soft one is
                // lowered. A write past it raises SIGXFSZ, which kills a process that neither
                // ignores nor handles it. The tests expect exit code 1 and a message, so such a
                // death would show up as -2.
                if (fileSizeLimit > 0) {
                    rlimit limit{};
                    getrlimit(RLIMIT_FSIZE, &limit);
                    limit.rlim_cur = fileSizeLimit;
                    setrlimit(RLIMIT_FSIZE, &limit);
                }
                // The order is fixed: setgroups and setgid need root's rights, which setuid gives
                // away. If a step fails, the child leaves with 126, a code no test expects,
                // instead of running the program as root and making a permission test pass for the
                // wrong reason.
                if (dropRoot &&
                    (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
                    _exit(126);
            });
        // The child starts from the test's environment, but a role password set there is taken out
        // first. Otherwise Role::Missing and the two file roles would find it and test nothing.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        environment.remove(QStringLiteral("KAVRO_ROLE_PASSWORD"));
        if (role == Role::Enabled)
            environment.insert(QStringLiteral("KAVRO_ROLE_PASSWORD"), database_->rolePassword());
        // The user's own password file must not leak into the runs.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        // The file lies in this test's own folder and nothing here deletes it. Within one test, a
        // Role::Missing run after an InFile run would therefore still find a password.
        if (role == Role::InFile || role == Role::WrongInFile)
            writePasswordFile(role == Role::InFile ? database_->rolePassword()
                                                   : QStringLiteral("OUTRA"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KAVRO_FLUXO_CAIXA_PROGRAM), arguments);
        Outcome outcome;
        // This is false after 60 seconds and also when the program could not be started; the
        // outcome then keeps -1 and empty texts.
        if (!process.waitForFinished(60000))
            return outcome;
        // exitCode() means nothing after a crash, so the exit status is looked at first.
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        outcome.errors = QString::fromUtf8(process.readAllStandardError());
        outcome.output = QString::fromUtf8(process.readAllStandardOutput());
        return outcome;
    }

    // A good run's parameters, with `changes` replacing or adding options.
    QStringList arguments(const QStringList& changes = {}) const {
        // The two dates are written differently on purpose of coverage: 01/03/2026 and 2026-03-20
        // must both be accepted by a good run. Each option here is followed by its value, which
        // the removal below relies on.
        QStringList args{QStringLiteral("--database"), database_->folder(),
                         QStringLiteral("--user"),     QStringLiteral("FINANCEIRO"),
                         QStringLiteral("--from"),     QStringLiteral("01/03/2026"),
                         QStringLiteral("--to"),       QStringLiteral("2026-03-20"),
                         QStringLiteral("--output"),   pdf()};
        // Each change does one of three things. {"--from", "31/02/2026"} replaces the value,
        // {"--from"} alone removes the option with its value, and {"--species", "99"} is appended
        // because the base has no such option. In {"--database", "--pg", "dbname=x"} the first
        // entry has no value, so --database goes and --pg is added.
        for (int i = 0; i < changes.size(); ++i) {
            const QString& option = changes.at(i);
            // A following entry counts as a value unless it starts with "--", so a value that
            // itself starts that way cannot be passed through here.
            const bool hasValue =
                i + 1 < changes.size() && !changes.at(i + 1).startsWith(QLatin1String("--"));
            const int at = args.indexOf(option);
            if (at >= 0 && hasValue)
                args[at + 1] = changes.at(i + 1);
            else if (at >= 0)
                args.remove(at, 2);
            else
                args << option << (hasValue ? QStringList{changes.at(i + 1)} : QStringList{});
            // Steps over the value just used, which would otherwise be read as an option of its
            // own.
            if (hasValue)
                ++i;
        }
        return args;
    }
    QString pdf() const { return dir_.filePath(QStringLiteral("fluxo.pdf")); }
    QString configHome() const { return dir_.filePath(QStringLiteral("config")); }
    // The relative part must match the place where the program looks under XDG_CONFIG_HOME. The
    // tests also search the error messages for this full path.
    QString passwordFile() const { return configHome() + QStringLiteral("/kavro/role-password"); }
    // As the demo keeps it: one line, no line end.
    void writePasswordFile(const QString& password) const {
        // mkpath also succeeds when the folder is already there, so a test may write the file
        // again for a second run.
        QDir().mkpath(configHome() + QStringLiteral("/kavro"));
        QFile file(passwordFile());
        // A fatal assertion returns only from this function: run() would still start the program,
        // with the test already marked as failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(password.toUtf8());
    }

    // Serves as both user id and group id. A fixed number spares the forked child a lookup in the
    // user database.
    static constexpr uid_t nobody = 65534;
    static KavroTestDatabase* database_;
    kavro::test::TempDir dir_;
};

KavroTestDatabase* CashFlowRunnerTest::database_ = nullptr;

// A report's text with the moment it was printed taken out, so that two runs compare.
QString reportText(const QString& pdf) {
    // Matches a time with or without seconds: 14:07 and 14:07:33 both become hh:mm. Dates are
    // written with slashes and stay in the text, so they are still compared.
    static const QRegularExpression moment(QStringLiteral("\\d{2}:\\d{2}(:\\d{2})?"));
    return kavro::test::pdfText(pdf, kavro::test::PdfTextLayout::Physical)
        .replace(moment, QStringLiteral("hh:mm"));
}

// The arguments of a good run, as a read-only test compares it: every company and species.
const QStringList readOnlyChanges{QStringLiteral("--format"), QStringLiteral("analitico")};

// Each case alters a good run's command line and expects its own code: 2 for a refused parameter,
// 3 for a report without data, 1 for a database that is not there. No case may leave a PDF.
TEST_F(CashFlowRunnerTest, RefusesBadParametersWithAClearMessage) {
    struct Case {
        QStringList changes;
        int exitCode;
        const char* message;
    };
    // Some cases rest on the base arguments and the rows. Adding --pg alone leaves --database in
    // place, so two sources are given; taking --database away still leaves --user, which clashes
    // with the conninfo. Company 40 exists, but the user is not linked to it, and it gets the same
    // answer as an unknown one. The base date 28/02/2026 lies before both movements, 02/03 and
    // 03/03, and leaves nothing to print.
    const QList<Case> cases{
        {{QStringLiteral("--output")}, 2, "informe o arquivo PDF"},
        {{QStringLiteral("--database")}, 2, "--database PASTA ou --pg"},
        {{QStringLiteral("--pg"), QStringLiteral("dbname=x")}, 2, "--database PASTA ou --pg"},
        {{QStringLiteral("--database"), QStringLiteral("--pg"), QStringLiteral("dbname=x")},
         2,
         "no PostgreSQL o usuário vai no conninfo"},
        {{QStringLiteral("--from"), QStringLiteral("31/02/2026")}, 2, "data inválida em --from"},
        {{QStringLiteral("--from")}, 2, "ATENÇÃO: É necessário informar a data inicial"},
        {{QStringLiteral("--to"), QStringLiteral("28/02/2026")},
         2,
         "ATENÇÃO: A data final deve ser maior ou igual a data inicial"},
        {{QStringLiteral("--format"), QStringLiteral("mensal")}, 2, "formato inválido"},
        {{QStringLiteral("--timeout"), QStringLiteral("0")}, 2, "tempo limite inválido"},
        {{QStringLiteral("--timeout"), QStringLiteral("um")}, 2, "tempo limite inválido"},
        {{QStringLiteral("--companies"), QStringLiteral("5,x")},
         2,
         "código de empresa inválido: x"},
        {{QStringLiteral("--companies"), QStringLiteral("5,40")},
         2,
         "Empresa (40) não cadastrada!"},
        {{QStringLiteral("--species"), QStringLiteral("99")}, 2, "Espécie inválida !"},
        {{QStringLiteral("--local-company"), QStringLiteral("40")},
         2,
         "Empresa local (40) não cadastrada!"},
        {{QStringLiteral("--base-date"), QStringLiteral("28/02/2026")},
         3,
         "Não existem dados para serem impressos com os parâmetros informados.!"},
        {{QStringLiteral("--database"), dir_.filePath(QStringLiteral("nada"))},
         1,
         "não há banco Kavro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes.join(' ').toStdString());
        // Clears what an earlier case may have left, so that the check at the end of the loop
        // speaks of this run alone.
        QFile::remove(pdf());
        const Outcome outcome = run(arguments(c.changes));
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.contains(QString::fromUtf8(c.message)))
            << outcome.errors.toStdString();
        EXPECT_FALSE(QFile::exists(pdf()));
    }
}

// The test's folder is new, so no password file exists either, and the program has no source for
// the password at all.
TEST_F(CashFlowRunnerTest, WithoutTheRoleTheFinanceDataIsDenied) {
    const Outcome outcome = run(arguments(), 0, Role::Missing);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.errors.toStdString();
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("Permissão negada")))
        << outcome.errors.toStdString();
    // ... and says both places the password may come from.
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("KAVRO_ROLE_PASSWORD")))
        << outcome.errors.toStdString();
    EXPECT_TRUE(outcome.errors.contains(passwordFile())) << outcome.errors.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

// Both runs use the same path: the second overwrites the good password with a wrong one. This
// shows that the file is really read, and that its password is checked.
TEST_F(CashFlowRunnerTest, TheRolePasswordComesFromTheUsersFileWhenTheEnvironmentHasNone) {
    const Outcome found = run(arguments(), 0, Role::InFile);
    EXPECT_EQ(found.exitCode, 0) << found.errors.toStdString();
    EXPECT_TRUE(QFile::exists(pdf()));

    // The first run made this PDF; left in place, it would fail the last check below.
    QFile::remove(pdf());
    const Outcome refused = run(arguments(), 0, Role::WrongInFile);
    EXPECT_EQ(refused.exitCode, 1) << refused.errors.toStdString();
    // The message has to name the file, so that the user knows which password was refused.
    EXPECT_TRUE(refused.errors.contains(passwordFile())) << refused.errors.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(CashFlowRunnerTest, HelpVersionAndUnknownOptionsSpeakTheModulesLanguage) {
    // KAVRO_VERSION is a string literal joined to its neighbours, and the comparison is exact:
    // standard output must hold this one line and nothing else.
    const Outcome version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, QStringLiteral("kavro-fluxo-caixa " KAVRO_VERSION "\n"));

    const Outcome help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.startsWith(QStringLiteral("Uso: kavro-fluxo-caixa ")))
        << help.output.toStdString();
    for (const char* expected :
         {"Opções:", "--timeout SEGUNDOS", "KAVRO_ROLE_PASSWORD", "role-password", "--version"})
        EXPECT_TRUE(help.output.contains(QString::fromUtf8(expected))) << expected;
    // These are the headings Qt's own command line parser prints in English; finding them would
    // mean that its standard help text got through.
    EXPECT_FALSE(help.output.contains(QStringLiteral("Usage:")));
    EXPECT_FALSE(help.output.contains(QStringLiteral("Options:")));

    // The option has no value and is not in the base, so it is appended to an otherwise good
    // command line. The complaint must go to standard error and leave standard output empty.
    const Outcome unknown = run(arguments({QStringLiteral("--versao")}));
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.errors.contains(QStringLiteral("opção desconhecida: --versao")))
        << unknown.errors.toStdString();
    EXPECT_TRUE(unknown.output.isEmpty());
}

TEST_F(CashFlowRunnerTest, TimeoutCancelsAStatementThatWaitsTooLong) {
    if (!kavro::test::driverAvailable(kavro::test::TestDriver::Postgres))
        return;
    // Taken before the run starts, so the program's first statement is sure to wait. Here the
    // server still answers and can cancel that statement, hence a message other than the one for a
    // frozen backend.
    LockedCompanies locked;
    // These are the arguments of `locked`, not the fixture's. The limit of 1 s is far below the 60
    // s that run() waits, so an end by the time limit cannot be confused with a run given up.
    const Outcome outcome = run(locked.arguments(pdf()) +
                                QStringList{QStringLiteral("--timeout"), QStringLiteral("1")});
    locked.release();
    EXPECT_EQ(outcome.exitCode, 1) << outcome.errors.toStdString();
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("excedeu o tempo limite de 1 s")))
        << outcome.errors.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(CashFlowRunnerTest, SigtermCancelsTheRunningStatementAndEndsTheRun) {
    if (!kavro::test::driverAvailable(kavro::test::TestDriver::Postgres))
        return;
    LockedCompanies locked;

    // Started directly, because run() returns only when the program has ended and the signal must
    // arrive before that. Being declared after `locked`, the process is destroyed, and so killed,
    // before the lock goes if an assertion ends the test early.
    QProcess process;
    process.start(QStringLiteral(KAVRO_FLUXO_CAIXA_PROGRAM), locked.arguments(pdf()));
    // The signal goes once the run waits for the lock, so it meets a running statement.
    dbe::HostConnection observer(QStringLiteral("POSTGRES"), locked.server().params());
    bool waiting = false;
    // Polls for at least 30 s (600 times 50 ms) before giving up. The query counts only sessions
    // of this test's own database. The holder has its lock and the observer reads just the
    // activity view, so neither waits for a lock and a count above 0 means the program.
    for (int i = 0; i < 600 && !waiting; ++i) {
        waiting = observer
                      .execute(QStringLiteral("select count(*) from pg_stat_activity "
                                              "where datname = current_database() "
                                              "and wait_event_type = 'Lock'"))
                      .value(0, 0)
                      .toInt() > 0;
        if (!waiting)
            QThread::msleep(50);
    }
    ASSERT_TRUE(waiting) << "the run never reached the locked table";
    process.terminate(); // SIGTERM
    ASSERT_TRUE(process.waitForFinished(60000));
    locked.release();
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    // A normal exit shows that the program dealt with the signal and ended by itself. Its code,
    // 128 + 15 = 143, is the one a shell reports for a process killed by SIGTERM.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 128 + 15) << errors.toStdString();
    // Two messages are needed: one for the cancelled statement, one for the signal that ended the
    // run.
    EXPECT_TRUE(errors.contains(QStringLiteral("cancelado a pedido do usuário")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("interrompido pelo sinal SIGTERM")))
        << errors.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(CashFlowRunnerTest, WritesTheReportAndTheMovementsSpreadsheet) {
    const QString xlsx = dir_.filePath(QStringLiteral("fluxo.xlsx"));
    const Outcome outcome = run(
        arguments({QStringLiteral("--format"), QStringLiteral("analitico"),
                   QStringLiteral("--companies"), QStringLiteral("5"), QStringLiteral("--species"),
                   QStringLiteral("1"), QStringLiteral("--xlsx"), xlsx}));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();

    const QString pdfText = kavro::test::pdfText(pdf(), kavro::test::PdfTextLayout::Physical);
    ASSERT_FALSE(pdfText.isEmpty());
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Fluxo de Caixa Realizado Analítico")));
    EXPECT_TRUE(pdfText.contains(QStringLiteral("( 05) ALFA COMERCIO"))); // the one company
    EXPECT_TRUE(pdfText.contains(QStringLiteral("DUPLICATA")));           // the species
    EXPECT_TRUE(pdfText.contains(QStringLiteral("1.234,56"))) << pdfText.toStdString();
    EXPECT_FALSE(pdfText.contains(QStringLiteral("(34,56)"))); // the debit species is left out
    // The opening balance plus the deposit: 1.000,00 + 1.234,56 = 2.234,56.
    EXPECT_TRUE(pdfText.contains(QStringLiteral("2.234,56"))); // the account's balance on 02/03
    EXPECT_TRUE(pdfText.contains(QStringLiteral("a 20/03/2026")));
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Data Base: 20/03/2026"))); // the final date

    // Debian's python3 has openpyxl; the sheet holds the header and the movements' one row.
    QProcess read;
    // The script prints, in order, the number of rows, the first heading, the eighth heading, the
    // movement's value in that eighth column, and its value under DATA_2, which is looked up by
    // heading. The expected line reads the same way: 2, QUEBRA, DESCRICAO, VENDAS, 1234.56. A
    // missing sheet makes the script fail with nothing on standard output, and its error text is
    // shown.
    read.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, openpyxl\n"
                        "ws = openpyxl.load_workbook(sys.argv[1])['Relatório']\n"
                        "rows = list(ws.iter_rows(values_only=True))\n"
                        "h = rows[0]\n"
                        "print(len(rows), h[0], h[7], rows[1][7], rows[1][h.index('DATA_2')])"),
         xlsx});
    ASSERT_TRUE(read.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(read.readAllStandardOutput()).trimmed(),
              QStringLiteral("2 QUEBRA DESCRICAO VENDAS 1234.56"))
        << read.readAllStandardError().toStdString();
}

// The workbook of the laid-out report (the movements fall in the first fortnight only), with
// or without the PDF; a workbook that cannot be
// written fails the run and leaves neither a file nor a part file.
TEST_F(CashFlowRunnerTest, WritesTheLaidOutReportAsAWorkbook) {
    const QString xlsx = dir_.filePath(QStringLiteral("relatorio.xlsx"));
    // Returns the sheet names in workbook order, joined by a bar. If the file is missing or
    // unreadable the script prints nothing, and the empty result fails the comparison.
    const auto sheetNames = [&] {
        QProcess read;
        read.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, openpyxl\n"
                            "print('|'.join(openpyxl.load_workbook(sys.argv[1]).sheetnames))"),
             xlsx});
        read.waitForFinished(30000);
        return QString::fromUtf8(read.readAllStandardOutput()).trimmed();
    };
    struct Case {
        QStringList changes;
        bool pdf;
        const char* sheets;
    };
    // In the first case --output is followed by another option, so arguments() removes it and the
    // workbook is the only product. The second keeps the PDF and puts the report on a single
    // sheet, while the chart's sheet keeps its period. Sheet names carry dates with hyphens
    // because a workbook does not allow slashes in them.
    const QList<Case> cases{
        {{QStringLiteral("--output"), QStringLiteral("--xlsx-report"), xlsx},
         false,
         "01-03-2026 a 15-03-2026|Gráfico 01-03-2026 a 15-03-2026"},
        {{QStringLiteral("--xlsx-report"), xlsx, QStringLiteral("--xlsx-report-one-sheet")},
         true,
         "Relatório|Gráfico 01-03-2026 a 15-03-2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes.join(' ').toStdString());
        // Both files are removed before each case, so neither check can be met by the case before.
        QFile::remove(pdf());
        QFile::remove(xlsx);
        const Outcome outcome = run(arguments(c.changes));
        ASSERT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
        EXPECT_EQ(QFile::exists(pdf()), c.pdf);
        EXPECT_EQ(sheetNames(), QString::fromUtf8(c.sheets));
    }

    // The folder in this path is never created, so the workbook has no place to go.
    const QString missing = dir_.filePath(QStringLiteral("nao-existe/relatorio.xlsx"));
    const Outcome failed = run(arguments({QStringLiteral("--xlsx-report"), missing}));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.errors.contains(QStringLiteral("Não foi possível gravar")))
        << failed.errors.toStdString();

    // A write that fails half-way: the process may not grow a file past 4 KiB, as on a full disk.
    QFile::remove(xlsx);
    // The short earlier content is a marker: if it survives, the failed run did not write over the
    // target.
    ASSERT_TRUE(kavro::test::writeFileBytes(xlsx, "anterior"));
    // The limit is given in bytes, so 8192 here. The workbook must come out larger than that, or
    // the write succeeds and the test no longer meets a failure.
    const Outcome limited = run(
        arguments({QStringLiteral("--output"), QStringLiteral("--xlsx-report"), xlsx}), 8 * 1024);
    EXPECT_EQ(limited.exitCode, 1);
    EXPECT_TRUE(limited.errors.contains(QStringLiteral("Não foi possível gravar")))
        << limited.errors.toStdString();
    QFile old(xlsx);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("anterior"));
    // The filter looks for ".relatorio" anywhere in a name. It does not match relatorio.xlsx,
    // which has no dot in front, but catches a hidden part file; QDir::Hidden is needed for such
    // names to be listed.
    EXPECT_EQ(QDir(dir_.path())
                  .entryList(QDir::Files | QDir::Hidden)
                  .filter(QStringLiteral(".relatorio")),
              QStringList());
}

TEST_F(CashFlowRunnerTest, AFileThatCannotBeWrittenFailsTheRunAndKeepsTheEarlierOne) {
    const QString xlsx = dir_.filePath(QStringLiteral("fluxo.xlsx"));
    const QStringList withSpreadsheet = arguments({QStringLiteral("--xlsx"), xlsx});
    // This good run supplies the two earlier files that every failing case below must leave
    // untouched.
    ASSERT_EQ(run(withSpreadsheet).exitCode, 0);
    // A complete PDF ends with %%EOF; trimming removes the line end that may follow it.
    ASSERT_TRUE(kavro::test::fileBytes(pdf()).trimmed().endsWith("%%EOF"));

    // A limit of 0 means none. /dev/full opens normally but fails each write as if the disk were
    // full. In the other two cases the file concerned has to be larger than its limit, 16 KiB for
    // the PDF and 4 KiB for the spreadsheet, for the failure to happen.
    const struct {
        const char* name;
        QStringList arguments;
        rlim_t limit;
        QString expected;
    } cases[] = {
        {"a device", arguments({QStringLiteral("--output"), QStringLiteral("/dev/full")}), 0,
         QStringLiteral("dispositivo")},
        {"the PDF past the size limit", arguments(), 16 * 1024, QStringLiteral("tamanho máximo")},
        // The spreadsheet is written first: its failure ends the run before the PDF.
        {"the spreadsheet past the size limit", withSpreadsheet, 4 * 1024,
         QStringLiteral("Não foi possível gravar a planilha")},
    };
    for (const auto& c : cases) {
        const QByteArray earlierPdf = kavro::test::fileBytes(pdf());
        const QByteArray earlierXlsx = kavro::test::fileBytes(xlsx);
        const Outcome outcome = run(c.arguments, c.limit);
        EXPECT_EQ(outcome.exitCode, 1) << c.name << ": " << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.contains(c.expected))
            << c.name << ": " << outcome.errors.toStdString();
        EXPECT_EQ(kavro::test::fileBytes(pdf()), earlierPdf) << c.name;
        EXPECT_EQ(kavro::test::fileBytes(xlsx), earlierXlsx) << c.name;
        // Exactly fluxo.pdf and fluxo.xlsx may be there; a part file left behind, hidden or not,
        // would make it three.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << c.name;
    }
}

} // namespace

// A database folder whose files the user may only read (0444, in a folder of 0555) gives the
// same report as the writable one: the run writes nothing to it.
TEST_F(CashFlowRunnerTest, AReadOnlyDatabaseFolderGivesTheReportOfAWritableOne) {
    // A day whose summary the run would otherwise bring up to date first.
    {
        // The connection lives only in this block, so it is gone before the program runs and
        // before the files are copied. Setting the amount to itself is a real update that leaves
        // the figures as they were.
        dbe::HostConnection owner(QStringLiteral("SQLITE"), database_->params());
        kavro::test::enableApplicationRole(owner, database_->rolePassword());
        owner.execute(QStringLiteral("UPDATE kavro_fin.movimento_bancario SET valor = valor"
                                     " WHERE sequencial_movimento_bancario = 2"));
    }
    const Outcome writable = run(arguments(readOnlyChanges));
    ASSERT_EQ(writable.exitCode, 0) << writable.errors.toStdString();
    const QString expected = reportText(pdf());
    ASSERT_TRUE(expected.contains(QStringLiteral("1.234,56"))) << expected.toStdString();

    kavro::test::TempDir copy;
    const QString folder = copy.filePath(QStringLiteral("somente-leitura"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDir source(database_->folder());
    // The copy is made after the writable run, because that run may still change the files; from
    // here on the source stays still and can serve as the reference.
    for (const QString& name : source.entryList(QDir::Files)) {
        const QString target = QDir(folder).filePath(name);
        ASSERT_TRUE(QFile::copy(source.filePath(name), target)) << name.toStdString();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // This is 0555. On a folder the execute bits allow entering it, and the missing write bits
    // stop new files, such as a SQLite journal, from being created beside the database.
    const auto readAndEnter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(folder, readAndEnter);
    // The parent folder is opened as well, since the user nobody must pass through it to reach the
    // copy.
    QFile::setPermissions(copy.path(), readAndEnter);
    // The report goes where the user may write.
    const auto everyone = readAndEnter | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A run as nobody has to create the PDF in a folder that belongs to the test's user.
    QFile::setPermissions(dir_.path(), everyone);
    // Without this, a run that wrote nothing could be compared with the writable run's PDF and
    // pass.
    QFile::remove(pdf());

    // The last argument asks for the user nobody when the test runs as root, because root would
    // write in spite of the modes; the 0 means no file size limit.
    const Outcome readOnly =
        run(arguments({QStringLiteral("--database"), folder}) + readOnlyChanges, 0, Role::Enabled,
            true);
    EXPECT_EQ(readOnly.exitCode, 0) << readOnly.errors.toStdString();
    EXPECT_EQ(reportText(pdf()), expected);
    QFile::setPermissions(folder, everyone);
    // The source has not been used since it was copied, so a difference in bytes can only come
    // from a write to the copy.
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile::setPermissions(QDir(folder).filePath(name), QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ReadGroup | QFile::ReadOther);
        EXPECT_EQ(kavro::test::fileBytes(QDir(folder).filePath(name)),
                  kavro::test::fileBytes(source.filePath(name)))
            << name.toStdString() << " was written";
    }
}

// A PostgreSQL login whose transactions are read-only by default gives the same report as a
// login that may write.
TEST_F(CashFlowRunnerTest, AReadOnlyPostgresLoginGivesTheReportOfAWritableOne) {
    if (!kavro::test::driverAvailable(kavro::test::TestDriver::Postgres))
        return;
    kavro::test::PostgresTestDatabase server(*kavro::test::postgresConninfo());
    const QString reader = QStringLiteral("leitor_fluxo_caixa");
    server.params(QStringLiteral("financeiro")); // the logins, members of the application role
    server.params(reader);
    {
        dbe::HostConnection owner(QStringLiteral("POSTGRES"), server.params());
        // The same rows as in the SQLite database, so the amounts checked below hold here too.
        for (const QString& row : rows)
            owner.execute(row);
        // The rows link company 5 only to FINANCEIRO; the second login needs a link of its own to
        // report on the same company.
        owner.execute(QStringLiteral("INSERT INTO kavro_ger.usuario_empresa (usuario,"
                                     " codigo_empresa) VALUES ('LEITOR_FLUXO_CAIXA', 5)"));
        // PostgreSQL applies such a role setting when a session starts, so it must be in place
        // before the program connects as this login.
        owner.execute(QStringLiteral("ALTER ROLE leitor_fluxo_caixa SET"
                                     " default_transaction_read_only = on"));
        // A day whose summary the run would otherwise bring up to date first.
        owner.execute(QStringLiteral("UPDATE kavro_fin.movimento_bancario SET valor = valor"
                                     " WHERE sequencial_movimento_bancario = 2"));
    }
    // --database is followed by another option and --user ends the list, so arguments() removes
    // both with their values. The login goes into the conninfo instead, as the program refuses
    // --user together with --pg.
    const auto pgArguments = [&](const QString& user) {
        return arguments({QStringLiteral("--database"), QStringLiteral("--pg"),
                          *kavro::test::postgresConninfo() + QStringLiteral(" dbname=") +
                              server.name() + QStringLiteral(" user=") + user,
                          QStringLiteral("--user")}) +
               readOnlyChanges;
    };
    const Outcome writable = run(pgArguments(QStringLiteral("financeiro")));
    ASSERT_EQ(writable.exitCode, 0) << writable.errors.toStdString();
    const QString expected = reportText(pdf());
    ASSERT_TRUE(expected.contains(QStringLiteral("1.234,56"))) << expected.toStdString();
    // Removed so that the last comparison reads the second login's own PDF.
    QFile::remove(pdf());
    const Outcome readOnly = run(pgArguments(reader));
    EXPECT_EQ(readOnly.exitCode, 0) << readOnly.errors.toStdString();
    EXPECT_EQ(reportText(pdf()), expected);
}
