// kavro-demo-data: creates (or replaces) a Kavro SQLite database folder filled with realistic,
// deterministic demo data.

#include "DemoCommandLine.h"
#include "ReportBranches.h"
#include "SqliteDemoLoader.h"
#include "cli/RolePasswordLookup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <dbe/DbError.h>
#include <dbe/HostConnection.h>
#include <kavro/sqlite_server/SqliteServer.h>
#include <map>
#include <vector>

namespace {

using kavro::demo::say;
using kavro::demo::sayError;
using kavro::demo::SizeOptions;
using kavro::demo::usageError;

qint64 fileSizes(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files))
        total += f.size();
    return total;
}

// The application role, without which the finance data is refused; a refusal says where the
// password goes.
void enableRole(dbe::HostConnection& connection, const QString& password) {
    try {
        connection.execute(QStringLiteral("SELECT kavro_set_role('KAVRO_USER', :senha)"),
                           {{QStringLiteral("senha"), password}});
    } catch (const dbe::DbError& refused) {
        throw dbe::DbError(refused.message() + QStringLiteral("; ") + cli::rolePasswordHint(),
                           refused.nativeCode());
    }
}

// Companies of the database with the report rows of each branch the user may see.
void printSummary(const QString& folder, const QString& user) {
    dbe::HostConnection connection(QStringLiteral("SQLITE"),
                                   kavro::sqlite_server::connectionParams(folder, user));
    // The finance data is read only by a session that enabled the application role.
    enableRole(connection, cli::findRolePassword());
    const auto& branches = kavro::demo::reportBranches();
    std::map<qint64, std::vector<qint64>> counts;
    for (size_t b = 0; b < branches.size(); ++b) {
        const dbe::ResultSet rows = connection.execute(branches[b].sql);
        for (int r = 0; r < rows.rowCount(); ++r) {
            auto& line = counts[rows.value(r, 0).toLongLong()];
            line.resize(branches.size());
            line[b] = rows.value(r, 1).toLongLong();
        }
    }
    const dbe::ResultSet companies = connection.execute(QStringLiteral(
        "SELECT codigo_empresa, razao_social, uf, kavro_permissao_empresa(codigo_empresa)"
        "  FROM kavro_fis.empresa ORDER BY codigo_empresa"));
    QString header =
        QStringLiteral("%1  %2").arg(QStringLiteral("Empresa"), -62).arg(QStringLiteral("UF"));
    for (const auto& branch : branches)
        header += QStringLiteral(" %1").arg(branch.name, 14);
    std::printf(
        "Banco %s, usuário %s\n%s\n", qPrintable(folder),
        qPrintable(
            connection.execute(QStringLiteral("SELECT kavro_user()")).value(0, 0).toString()),
        qPrintable(header));
    for (int r = 0; r < companies.rowCount(); ++r) {
        const qint64 code = companies.value(r, 0).toLongLong();
        QString line = QStringLiteral("(%1) %2  %3")
                           .arg(code, 2, 10, QLatin1Char('0'))
                           .arg(companies.value(r, 1).toString().left(57), -57)
                           .arg(companies.value(r, 2).toString());
        if (companies.value(r, 3).toInt() != 1) {
            line += QStringLiteral("  (sem permissão)");
        } else {
            const std::vector<qint64> line0(branches.size());
            const auto it = counts.find(code);
            for (qint64 n : it == counts.end() ? line0 : it->second)
                line += QStringLiteral(" %1").arg(n, 14);
        }
        std::printf("%s\n", qPrintable(line));
    }
}

cli::ProgramHelp programHelp() {
    cli::ProgramHelp help;
    help.program = QStringLiteral("kavro-demo-data");
    help.synopsis = QStringLiteral("--database PASTA [opções]");
    help.description = QStringLiteral(
        "Cria (ou substitui) uma pasta de banco Kavro SQLite com dados de demonstração "
        "realistas e determinísticos; com --summary, só mostra as empresas do banco e as linhas "
        "do relatório de cada ramo.");
    help.options = {{QStringLiteral("database"),
                     QStringLiteral("PASTA"),
                     QStringLiteral("Pasta do banco a criar ou substituir."),
                     {}}};
    help.options += kavro::demo::dataOptions(SizeOptions::MovementsOrScale);
    help.options += {
        {QStringLiteral("summary"),
         {},
         QStringLiteral("Só mostra as empresas do banco e as linhas do relatório por ramo."),
         {}},
        {QStringLiteral("user"),
         QStringLiteral("NOME"),
         QStringLiteral("Usuário da sessão de --summary (padrão: KAVRO)."),
         {}},
    };
    help.epilogue = QStringLiteral(
        "Senha do papel KAVRO_USER: da variável KAVRO_ROLE_PASSWORD ou, sem ela, do arquivo\n"
        "${XDG_CONFIG_HOME:-~/.config}/kavro/role-password; nunca da linha de comando.\n"
        "\n"
        "Saída: 0 pronto; 1 o banco recusou (o motivo é dito); 2 parâmetros inválidos.");
    return help;
}

int showSummary(const QString& folder, const QString& user) {
    try {
        if (!QFileInfo::exists(kavro::sqlite_server::mainFile(folder)))
            usageError(QStringLiteral("não há banco Kavro em %1").arg(folder));
        printSummary(folder, user);
        return 0;
    } catch (const dbe::DbError& e) {
        sayError(e.message());
        return 1;
    }
}

int generate(const QString& folder, const kavro::demo::DemoOptions& options) {
    // A secret never travels on the command line, where every local user can read it.
    const QString password = cli::findRolePassword();
    if (password.isEmpty())
        usageError(QStringLiteral("falta a senha do papel KAVRO_USER: ") + cli::rolePasswordHint());

    const QString target = QDir(folder).absolutePath();
    say(kavro::demo::loadStartText(options) + QStringLiteral(" em ") + target);
    return kavro::demo::reportLoad(
        [&](const kavro::demo::DemoGenerator::Progress& progress) {
            return kavro::demo::loadSqliteDemo(target, options, password, progress);
        },
        [&] {
            return QStringLiteral("; %1 MB").arg(double(fileSizes(target)) / (1024.0 * 1024.0), 0,
                                                 'f', 1);
        });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    kavro::demo::readCommandLine(parser, programHelp());

    const QString folder = parser.value(QStringLiteral("database"));
    if (folder.isEmpty())
        usageError(QStringLiteral("informe a pasta do banco com --database PASTA"));
    if (parser.isSet(QStringLiteral("summary")))
        return showSummary(folder, parser.value(QStringLiteral("user")));
    return generate(folder, kavro::demo::readDataOptions(parser, SizeOptions::MovementsOrScale));
}
