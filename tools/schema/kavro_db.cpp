// kavro-db: installs the Kavro server objects into an empty database, upgrades an existing one
// through the recorded migrations, and says which version a database has.

#include "SchemaCommands.h"
#include "base/MessageLanguage.h"
#include "cli/ProgramHelp.h"
#include "cli/ProgramLanguage.h"
#include "cli/RolePasswordLookup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <dbe/DbError.h>
#include <kavro/sqlite_server/SqliteServer.h>

namespace {

// Serves as the application name, the name in the help and the prefix of error messages.
const QString kProgram = QStringLiteral("kavro-db");

// The texts are picked in the language in force at the time of the call, so the program's language
// must be set first, as main does.
cli::ProgramHelp programHelp() {
    const auto said = base::localized;
    cli::ProgramHelp help;
    help.program = kProgram;
    help.synopsis = said("install|upgrade|status (--database PASTA | --pg CONNINFO) [opções]",
                         "install|upgrade|status (--database CARPETA | --pg CONNINFO) [opciones]",
                         "install|upgrade|status (--database FOLDER | --pg CONNINFO) [options]");
    help.description = said(
        "Objetos de servidor do Kavro. install: instala-os num banco vazio (no PostgreSQL também "
        "o papel kavro_user e as permissões; conecte como dono do banco ou superusuário). "
        "upgrade: aplica as migrações que o banco ainda não tem, cada uma numa transação com o "
        "seu registro no próprio banco. status: mostra a versão e as migrações pendentes.",
        "Objetos de servidor de Kavro. install: los instala en una base vacía (en PostgreSQL "
        "también el rol kavro_user y los permisos; conéctese como dueño de la base o "
        "superusuario). upgrade: aplica las migraciones que la base aún no tiene, cada una en "
        "una transacción con su registro en la propia base. status: muestra la versión y las "
        "migraciones pendientes.",
        "Kavro's server objects. install: installs them into an empty database (on PostgreSQL "
        "also the role kavro_user and the grants; connect as the database's owner or a "
        "superuser). upgrade: applies the migrations the database does not have yet, each in a "
        "transaction with its record in the database itself. status: shows the version and the "
        "pending migrations.");
    // Each entry holds the name, the name of its value, the description and the default. targetOf
    // and run look the options up by these same literal names, so a rename has to be made there
    // too. `replace` has no value name and is read with isSet.
    help.options = {
        {QStringLiteral("database"),
         said("PASTA", "CARPETA", "FOLDER"),
         said("Pasta de um banco Kavro SQLite.", "Carpeta de una base Kavro SQLite.",
              "Folder of a Kavro SQLite database."),
         {}},
        {QStringLiteral("pg"),
         QStringLiteral("CONNINFO"),
         said("Conexão PostgreSQL (conninfo da libpq) de um login dono do banco (padrão: "
              "$KAVRO_PG_CONNINFO). A senha fica melhor em ~/.pgpass ou PGPASSWORD.",
              "Conexión PostgreSQL (conninfo de libpq) de un login dueño de la base "
              "(predeterminada: $KAVRO_PG_CONNINFO). La contraseña va mejor en ~/.pgpass o "
              "PGPASSWORD.",
              "PostgreSQL connection (libpq conninfo) of a login that owns the database "
              "(default: $KAVRO_PG_CONNINFO). The password is better kept in ~/.pgpass or "
              "PGPASSWORD."),
         {}},
        {QStringLiteral("user"), said("NOME", "NOMBRE", "NAME"),
         said("Usuário da sessão no banco SQLite.", "Usuario de la sesión en la base SQLite.",
              "The session's user on the SQLite database."),
         QStringLiteral("KAVRO")},
        {QStringLiteral("replace"),
         {},
         said("install: substitui uma instalação Kavro existente (apaga os seus dados).",
              "install: sustituye una instalación Kavro existente (borra sus datos).",
              "install: replaces an existing Kavro installation (deletes its data)."),
         {}},
    };
    // These codes are produced in several places: 0 and 3 by run, 1 by the catch in main, 2 by
    // usageError. Change the text together with them.
    help.epilogue =
        cli::rolePasswordNote() + cli::messageLanguageNote() +
        said(
            "Saída: 0 pronto (status: nada pendente); 1 o banco recusou (o motivo é dito);\n"
            "2 parâmetros inválidos; 3 status: há migrações pendentes ou nada instalado.",
            "Salida: 0 listo (status: nada pendiente); 1 la base rechazó (se dice el motivo);\n"
            "2 parámetros no válidos; 3 status: hay migraciones pendientes o nada instalado.",
            "Exit: 0 done (status: nothing pending); 1 the database refused (the reason is told);\n"
            "2 invalid parameters; 3 status: migrations are pending or nothing is installed.");
    return help;
}

// Flushed after each line so that progress shows at once even when the output goes to a pipe or a
// file, where stdio would hold it back. The line is passed as an argument, not as the format, so a
// percent sign in a name prints as it is.
void say(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// std::exit doesn't unwind the stack, so destructors of local objects are skipped. Call it only
// before a session or connection is open, as the callers here do.
[[noreturn]] void usageError(const QString& text) {
    cli::printUsageError(kProgram, text);
    std::exit(2);
}

// Returns a target with exactly one of folder and conninfo filled, which Target::isPostgres
// depends on, since it looks at the conninfo alone. Any other combination ends the program with
// code 2.
schema_tool::Target targetOf(const QCommandLineParser& parser) {
    schema_tool::Target target;
    target.sqliteFolder = parser.value(QStringLiteral("database"));
    target.pgConninfo = parser.value(QStringLiteral("pg"));
    target.userName = parser.value(QStringLiteral("user"));
    // The environment counts only when neither option was given. With --database set, a
    // KAVRO_PG_CONNINFO left in the shell neither overrides the folder nor clashes with it.
    if (target.sqliteFolder.isEmpty() && target.pgConninfo.isEmpty())
        target.pgConninfo = qEnvironmentVariable("KAVRO_PG_CONNINFO");
    // The two sides are equal when both are empty or both are filled, so one test catches both
    // mistakes: no database given at all, and --database together with --pg.
    if (target.sqliteFolder.isEmpty() == target.pgConninfo.isEmpty())
        usageError(base::localized(
            "informe o banco com --database PASTA ou --pg CONNINFO (um dos dois)",
            "indique la base con --database CARPETA o --pg CONNINFO (uno de los dos)",
            "give the database with --database FOLDER or --pg CONNINFO (one of the two)"));
    return target;
}

// Expects one of the three commands, already checked by main; whatever is neither install nor
// upgrade is handled as status. Returns the process's exit code.
int run(const QString& command, const QCommandLineParser& parser) {
    const schema_tool::Target target = targetOf(parser);
    const bool replace = parser.isSet(QStringLiteral("replace"));
    // Refused rather than ignored, since the option stands for deleting data and has no meaning
    // for the other commands.
    if (replace && command != QStringLiteral("install"))
        usageError(base::localized("--replace vale só para install",
                                   "--replace vale solo para install",
                                   "--replace is only for install"));
    if (command == QStringLiteral("install")) {
        // Stays empty for PostgreSQL, where install doesn't use it.
        QString password;
        if (!target.isPostgres()) {
            // Looked up before install starts, so a missing password ends the program with code 2
            // while nothing has been created yet.
            password = cli::findRolePassword();
            if (password.isEmpty())
                usageError(base::localized("falta a senha do papel KAVRO_USER: %1",
                                           "falta la contraseña del rol KAVRO_USER: %1",
                                           "the password of the role KAVRO_USER is missing: %1")
                               .arg(cli::rolePasswordHint()));
        }
        schema_tool::install(target, replace, password, say);
        return 0;
    }
    if (command == QStringLiteral("upgrade")) {
        schema_tool::upgrade(target, say);
        return 0;
    }
    // Both kinds of non-zero result become 3: two pending migrations return 2, and a PostgreSQL
    // database without the objects returns -1. A missing embedded database throws instead and ends
    // with 1.
    return schema_tool::status(target, say) == 0 ? 0 : 3;
}

} // namespace

// The order matters: the language is set before any text is built, the options are declared before
// parsing, and the command is checked before run opens a connection.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kProgram);
    kavro::sqlite_server::registerConnectionSetup();

    // Reads the raw arguments because the parser doesn't exist yet; its own texts already depend
    // on the language.
    cli::useProgramLanguage(QCoreApplication::arguments());
    const cli::ProgramHelp help = programHelp();
    QCommandLineParser parser;
    cli::declareOptions(parser, help);
    parser.addPositionalArgument(base::localized("comando", "comando", "command"),
                                 QStringLiteral("install|upgrade|status"));
    // The test is whether a code is present, not its value, so a code of 0 also ends the program
    // here. An empty optional means carry on with the command.
    if (const std::optional<int> exitCode =
            cli::parseCommandLine(parser, help, QCoreApplication::arguments()))
        return *exitCode;
    const QStringList positional = parser.positionalArguments();
    static const QStringList commands = {QStringLiteral("install"), QStringLiteral("upgrade"),
                                         QStringLiteral("status")};
    // Exactly one command is accepted. With "status upgrade" both words are known, but the count
    // is 2, so the message quotes them joined as an unknown command.
    if (positional.size() != 1 || !commands.contains(positional.first()))
        usageError(positional.isEmpty()
                       ? base::localized("informe o comando: install, upgrade ou status",
                                         "indique el comando: install, upgrade o status",
                                         "give the command: install, upgrade or status")
                       : base::localized("comando desconhecido: %1 (install, upgrade ou status)",
                                         "comando desconocido: %1 (install, upgrade o status)",
                                         "unknown command: %1 (install, upgrade or status)")
                             .arg(positional.join(QLatin1Char(' '))));
    // Errors from opening the session and from the commands arrive here as DbError and give code
    // 1. Usage errors don't pass through, since usageError ends the process itself.
    try {
        return run(positional.first(), parser);
    } catch (const dbe::DbError& e) {
        cli::printError(kProgram, e.message());
        return 1;
    }
}
