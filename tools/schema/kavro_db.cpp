// kavro-db: installs the Kavro server objects into an empty database, upgrades an existing one
// through the recorded migrations, and says which version a database has.

#include "SchemaCommands.h"
#include "cli/ProgramHelp.h"
#include "cli/RolePasswordLookup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <dbe/DbError.h>
#include <kavro/sqlite_server/SqliteServer.h>

namespace {

const QString kProgram = QStringLiteral("kavro-db");

cli::ProgramHelp programHelp() {
    cli::ProgramHelp help;
    help.program = kProgram;
    help.synopsis = QStringLiteral("install|upgrade|status (--database PASTA | --pg CONNINFO) "
                                   "[opções]");
    help.description = QStringLiteral(
        "Objetos de servidor do Kavro. install: instala-os num banco vazio (no PostgreSQL também "
        "o papel kavro_user e as permissões; conecte como dono do banco ou superusuário). "
        "upgrade: aplica as migrações que o banco ainda não tem, cada uma numa transação com o "
        "seu registro no próprio banco. status: mostra a versão e as migrações pendentes.");
    help.options = {
        {QStringLiteral("database"),
         QStringLiteral("PASTA"),
         QStringLiteral("Pasta de um banco Kavro SQLite."),
         {}},
        {QStringLiteral("pg"),
         QStringLiteral("CONNINFO"),
         QStringLiteral("Conexão PostgreSQL (conninfo da libpq) de um login dono do banco "
                        "(padrão: $KAVRO_PG_CONNINFO). A senha fica melhor em ~/.pgpass ou "
                        "PGPASSWORD."),
         {}},
        {QStringLiteral("user"), QStringLiteral("NOME"),
         QStringLiteral("Usuário da sessão no banco SQLite."), QStringLiteral("KAVRO")},
        {QStringLiteral("replace"),
         {},
         QStringLiteral("install: substitui uma instalação Kavro existente (apaga os seus "
                        "dados)."),
         {}},
    };
    help.epilogue = QStringLiteral(
        "Senha do papel KAVRO_USER (banco SQLite): da variável KAVRO_ROLE_PASSWORD ou, sem ela,\n"
        "do arquivo ${XDG_CONFIG_HOME:-~/.config}/kavro/role-password; nunca da linha de comando.\n"
        "\n"
        "Saída: 0 pronto (status: nada pendente); 1 o banco recusou (o motivo é dito);\n"
        "2 parâmetros inválidos; 3 status: há migrações pendentes ou nada instalado.");
    return help;
}

void say(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

[[noreturn]] void usageError(const QString& text) {
    cli::printUsageError(kProgram, text);
    std::exit(2);
}

schema_tool::Target targetOf(const QCommandLineParser& parser) {
    schema_tool::Target target;
    target.sqliteFolder = parser.value(QStringLiteral("database"));
    target.pgConninfo = parser.value(QStringLiteral("pg"));
    target.userName = parser.value(QStringLiteral("user"));
    if (target.sqliteFolder.isEmpty() && target.pgConninfo.isEmpty())
        target.pgConninfo = qEnvironmentVariable("KAVRO_PG_CONNINFO");
    if (target.sqliteFolder.isEmpty() == target.pgConninfo.isEmpty())
        usageError(QStringLiteral("informe o banco com --database PASTA ou --pg CONNINFO (um dos "
                                  "dois)"));
    return target;
}

int run(const QString& command, const QCommandLineParser& parser) {
    const schema_tool::Target target = targetOf(parser);
    const bool replace = parser.isSet(QStringLiteral("replace"));
    if (replace && command != QStringLiteral("install"))
        usageError(QStringLiteral("--replace vale só para install"));
    if (command == QStringLiteral("install")) {
        QString password;
        if (!target.isPostgres()) {
            password = cli::findRolePassword();
            if (password.isEmpty())
                usageError(QStringLiteral("falta a senha do papel KAVRO_USER: ") +
                           cli::rolePasswordHint());
        }
        schema_tool::install(target, replace, password, say);
        return 0;
    }
    if (command == QStringLiteral("upgrade")) {
        schema_tool::upgrade(target, say);
        return 0;
    }
    return schema_tool::status(target, say) == 0 ? 0 : 3;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kProgram);
    kavro::sqlite_server::registerConnectionSetup();

    const cli::ProgramHelp help = programHelp();
    QCommandLineParser parser;
    cli::declareOptions(parser, help);
    parser.addPositionalArgument(QStringLiteral("comando"),
                                 QStringLiteral("install|upgrade|status"));
    if (const std::optional<int> exitCode =
            cli::parseCommandLine(parser, help, QCoreApplication::arguments()))
        return *exitCode;
    const QStringList positional = parser.positionalArguments();
    static const QStringList commands = {QStringLiteral("install"), QStringLiteral("upgrade"),
                                         QStringLiteral("status")};
    if (positional.size() != 1 || !commands.contains(positional.first()))
        usageError(positional.isEmpty()
                       ? QStringLiteral("informe o comando: install, upgrade ou status")
                       : QStringLiteral("comando desconhecido: %1 (install, upgrade ou status)")
                             .arg(positional.join(QLatin1Char(' '))));
    try {
        return run(positional.first(), parser);
    } catch (const dbe::DbError& e) {
        cli::printError(kProgram, e.message());
        return 1;
    }
}
