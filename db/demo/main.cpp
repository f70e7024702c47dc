// kavro-demo-data: creates (or replaces) a Kavro SQLite database folder filled with realistic,
// deterministic demo data.

#include "DemoCommandLine.h"
#include "ReportBranches.h"
#include "SqliteDemoLoader.h"
#include "base/MessageLanguage.h"
#include "cli/ProgramLanguage.h"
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

// Adds up the *.db files lying directly in the folder. Subfolders and files with other endings are
// left out, and a folder that does not exist gives 0.
qint64 fileSizes(const QString& folder) {
    qint64 total = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.db")}, QDir::Files))
        total += f.size();
    return total;
}

// The application role, without which the finance data is refused; a refusal says where the
// password goes.
void enableRole(dbe::HostConnection& connection, const QString& password) {
    // The refusal is thrown again as the same error type with its native code kept, so showSummary
    // still catches it and only the message grows.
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
    // The session belongs to the given user, so the permitted companies, and with them the counts,
    // are that user's. The role must be enabled before the first branch query runs.
    dbe::HostConnection connection(QStringLiteral("SQLITE"),
                                   kavro::sqlite_server::connectionParams(folder, user));
    // The finance data is read only by a session that enabled the application role.
    enableRole(connection, cli::findRolePassword());
    const auto& branches = kavro::demo::reportBranches();
    // Company code to one count per branch. Position b in the vector, in the branch list and in
    // the header mean the same branch.
    std::map<qint64, std::vector<qint64>> counts;
    for (size_t b = 0; b < branches.size(); ++b) {
        const dbe::ResultSet rows = connection.execute(branches[b].sql);
        for (int r = 0; r < rows.rowCount(); ++r) {
            // A company may first turn up in a later branch, so its vector is brought to full
            // width here and filled with zeros. One with 7 rows in the third branch alone ends as
            // 0, 0, 7, 0, 0; on later visits the resize changes nothing.
            auto& line = counts[rows.value(r, 0).toLongLong()];
            line.resize(branches.size());
            line[b] = rows.value(r, 1).toLongLong();
        }
    }
    // Companies come from their own table rather than from the counts, so those without rows or
    // without permission are listed too. The fourth column is 1 when the user may see the company.
    const dbe::ResultSet companies = connection.execute(QStringLiteral(
        "SELECT codigo_empresa, razao_social, uf, kavro_permissao_empresa(codigo_empresa)"
        "  FROM kavro_fis.empresa ORDER BY codigo_empresa"));
    // The 62 characters match the company lines below: five for a two-digit code in brackets and
    // its space, then 57 for the name. Change these widths together. A negative width pads on the
    // right.
    QString header = QStringLiteral("%1  %2")
                         .arg(base::localized("Empresa", "Empresa", "Company"), -62)
                         .arg(base::localized("UF", "Estado", "State"));
    for (const auto& branch : branches)
        header += QStringLiteral(" %1").arg(branch.name, 14);
    std::printf(
        "%s\n%s\n",
        qPrintable(
            base::localized("Banco %1, usuário %2", "Base %1, usuario %2", "Database %1, user %2")
                .arg(folder, connection.execute(QStringLiteral("SELECT kavro_user()"))
                                 .value(0, 0)
                                 .toString())),
        qPrintable(header));
    for (int r = 0; r < companies.rowCount(); ++r) {
        const qint64 code = companies.value(r, 0).toLongLong();
        // A code below 10 gets a leading zero, as in (07), and a longer name is cut at 57
        // characters so that it cannot push the following columns away.
        QString line = QStringLiteral("(%1) %2  %3")
                           .arg(code, 2, 10, QLatin1Char('0'))
                           .arg(companies.value(r, 1).toString().left(57), -57)
                           .arg(companies.value(r, 2).toString());
        // A company without permission gets a note instead of numbers, so a printed 0 means that a
        // permitted company has no rows in that branch.
        if (companies.value(r, 3).toInt() != 1) {
            line += base::localized("  (sem permissão)", "  (sin permiso)", "  (no permission)");
        } else {
            // Stands in for a permitted company that none of the branch queries returned.
            const std::vector<qint64> line0(branches.size());
            const auto it = counts.find(code);
            for (qint64 n : it == counts.end() ? line0 : it->second)
                line += QStringLiteral(" %1").arg(n, 14);
        }
        std::printf("%s\n", qPrintable(line));
    }
}

// The texts are picked while this function runs, so the program's language has to be set before
// the call, as main does.
cli::ProgramHelp programHelp() {
    const auto said = base::localized;
    cli::ProgramHelp help;
    help.program = QStringLiteral("kavro-demo-data");
    help.synopsis = said("--database PASTA [opções]", "--database CARPETA [opciones]",
                         "--database FOLDER [options]");
    help.description =
        said("Cria (ou substitui) uma pasta de banco Kavro SQLite com dados de demonstração "
             "realistas e determinísticos; com --summary, só mostra as empresas do banco e as "
             "linhas do relatório de cada ramo.",
             "Crea (o sustituye) una carpeta de base Kavro SQLite con datos de demostración "
             "realistas y deterministas; con --summary, solo muestra las empresas de la base y "
             "las líneas del informe de cada rama.",
             "Creates (or replaces) a Kavro SQLite database folder with realistic, deterministic "
             "demonstration data; with --summary, only shows the database's companies and the "
             "report's rows of each branch.");
    help.options = {
        {QStringLiteral("database"),
         said("PASTA", "CARPETA", "FOLDER"),
         said("Pasta do banco a criar ou substituir.", "Carpeta de la base a crear o sustituir.",
              "Folder of the database to create or replace."),
         {}}};
    // main passes the same SizeOptions value to readDataOptions; the two must agree so that the
    // size options offered are the ones read back.
    help.options += kavro::demo::dataOptions(SizeOptions::MovementsOrScale);
    help.options += {
        {QStringLiteral("summary"),
         {},
         said("Só mostra as empresas do banco e as linhas do relatório por ramo.",
              "Solo muestra las empresas de la base y las líneas del informe por rama.",
              "Only shows the database's companies and the report's rows by branch."),
         {}},
        {QStringLiteral("user"),
         said("NOME", "NOMBRE", "NAME"),
         said("Usuário da sessão de --summary (padrão: KAVRO).",
              "Usuario de la sesión de --summary (predeterminado: KAVRO).",
              "The --summary session's user (default: KAVRO)."),
         {}},
    };
    help.epilogue =
        cli::rolePasswordNote() + cli::messageLanguageNote() +
        said("Saída: 0 pronto; 1 o banco recusou (o motivo é dito); 2 parâmetros inválidos.",
             "Salida: 0 listo; 1 la base rechazó (se dice el motivo); 2 parámetros no "
             "válidos.",
             "Exit: 0 done; 1 the database refused (the reason is told); 2 invalid "
             "parameters.");
    return help;
}

// Returns 0 once the summary is printed and 1 when the database refuses. A folder without a main
// database file is treated as a wrong parameter instead, and that is found out before a connection
// is opened.
int showSummary(const QString& folder, const QString& user) {
    try {
        if (!QFileInfo::exists(kavro::sqlite_server::mainFile(folder)))
            usageError(base::localized("não há banco Kavro em %1", "no hay base Kavro en %1",
                                       "there is no Kavro database in %1")
                           .arg(folder));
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
    // Checked before the loader runs, so a missing password leaves the target folder as it was.
    // What follows counts on usageError not returning.
    if (password.isEmpty())
        usageError(base::localized("falta a senha do papel KAVRO_USER: %1",
                                   "falta la contraseña del rol KAVRO_USER: %1",
                                   "the password of the role KAVRO_USER is missing: %1")
                       .arg(cli::rolePasswordHint()));

    // Made absolute once, so the opening message, the load and the size at the end all speak of
    // the same folder.
    const QString target = QDir(folder).absolutePath();
    say(base::localized("%1 em %2", "%1 en %2", "%1 in %2")
            .arg(kavro::demo::loadStartText(options), target));
    // reportLoad receives the load and the closing text as two functions, and its result becomes
    // the exit code. The size has to be measured through a call, because at this point the folder
    // still holds the previous database or none.
    return kavro::demo::reportLoad(
        [&](const kavro::demo::DemoGenerator::Progress& progress) {
            return kavro::demo::loadSqliteDemo(target, options, password, progress);
        },
        [&] {
            // Bytes are divided by 1024 twice and shown with one decimal: 52428800 bytes become ";
            // 50.0 MB".
            return QStringLiteral("; %1 MB").arg(double(fileSizes(target)) / (1024.0 * 1024.0), 0,
                                                 'f', 1);
        });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Comes before the parser is filled, from the raw arguments, so that the help and the
    // parameter errors are already in the chosen language.
    cli::useProgramLanguage(QCoreApplication::arguments());
    QCommandLineParser parser;
    kavro::demo::readCommandLine(parser, programHelp());

    const QString folder = parser.value(QStringLiteral("database"));
    if (folder.isEmpty())
        usageError(base::localized("informe a pasta do banco com --database PASTA",
                                   "indique la carpeta de la base con --database CARPETA",
                                   "give the database folder with --database FOLDER"));
    // Decided before the data options are read: with --summary they are not looked at and nothing
    // is generated.
    if (parser.isSet(QStringLiteral("summary")))
        return showSummary(folder, parser.value(QStringLiteral("user")));
    return generate(folder, kavro::demo::readDataOptions(parser, SizeOptions::MovementsOrScale));
}
