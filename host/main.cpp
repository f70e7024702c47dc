// The demo host: opens (or creates) the demo database, prepares its session, loads the report
// module and offers the report from its menus, as the suite's main program does.

#include "HostSession.h"
#include "HostWindow.h"
#include "ModuleLoader.h"
#include "SqliteDemoLoader.h"
#include "app/WorkstationLocale.h"
#include "cli/ProgramHelp.h"
#include "cli/RolePasswordLookup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

QString defaultDatabaseFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("kavro/demo"));
}

void fail(const QString& message, bool interactive) {
    if (interactive)
        QMessageBox::critical(nullptr, QStringLiteral("Kavro"), message);
    std::fprintf(stderr, "kavro-demo-host: %s\n", message.toLocal8Bit().constData());
}

cli::ProgramHelp programHelp() {
    cli::ProgramHelp help;
    help.program = QStringLiteral("kavro-demo-host");
    help.synopsis = QStringLiteral("[--database PASTA | --pg CONNINFO] [opções]");
    help.description = QStringLiteral(
        "Hospedeiro de demonstração do módulo do Relatório Fluxo de Caixa Realizado: abre o "
        "banco, prepara a sessão, carrega o módulo e oferece o relatório nos seus menus, como o "
        "programa principal da suíte.");
    help.options = {
        {QStringLiteral("database"), QStringLiteral("PASTA"),
         QStringLiteral("Pasta do banco Kavro SQLite."), defaultDatabaseFolder()},
        {QStringLiteral("pg"),
         QStringLiteral("CONNINFO"),
         QStringLiteral("Conexão PostgreSQL (conninfo da libpq) em vez do banco SQLite."),
         {}},
        {QStringLiteral("module"),
         QStringLiteral("ARQUIVO"),
         QStringLiteral("Módulo do relatório a carregar (padrão: libkavro_report_module.so ao "
                        "lado do programa ou na pasta de bibliotecas instalada)."),
         {}},
        {QStringLiteral("user"), QStringLiteral("NOME"),
         QStringLiteral("Usuário da sessão no banco SQLite."), QStringLiteral("KAVRO")},
        {QStringLiteral("language"), QStringLiteral("N"),
         QStringLiteral("Idioma: 1 Português, 2 Español, 3 English."), QStringLiteral("1")},
        {QStringLiteral("create"),
         {},
         QStringLiteral("Cria o banco de demonstração quando ele não existe."),
         {}},
        {QStringLiteral("smoke"),
         {},
         QStringLiteral("Carrega, liga e libera o módulo, abre um relatório e sai, sem "
                        "janela principal (para verificações)."),
         {}},
    };
    help.epilogue = QStringLiteral(
        "Senha do papel KAVRO_USER (banco SQLite): da variável KAVRO_ROLE_PASSWORD ou, sem ela,\n"
        "do arquivo ${XDG_CONFIG_HOME:-~/.config}/kavro/role-password; nunca da linha de comando.\n"
        "\n"
        "Saída: 0 normal; 1 falha (o motivo é dito); 2 parâmetros inválidos.");
    return help;
}

// --help and --version are answered before anything opens a display, so that they work on a
// terminal without one. Qt's own options (-platform ...) are read by QApplication afterwards.
std::optional<int> answerWithoutDisplay(int argc, char** argv) {
    static const QStringList answered = {QStringLiteral("-h"), QStringLiteral("--help"),
                                         QStringLiteral("-V"), QStringLiteral("--version")};
    QStringList arguments;
    bool asked = false;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
        asked = asked || (i > 0 && answered.contains(arguments.last()));
    }
    if (!asked)
        return std::nullopt;
    QCommandLineParser parser;
    const cli::ProgramHelp help = programHelp();
    cli::declareOptions(parser, help);
    return cli::parseCommandLine(parser, help, arguments);
}

// The language number 1 to 3; nothing (the reason told) for anything else.
std::optional<int> languageOf(const QCommandLineParser& parser, bool interactive) {
    const QString text = parser.value(QStringLiteral("language"));
    bool isNumber = false;
    const int language = text.toInt(&isNumber);
    if (!isNumber || language < 1 || language > 3) {
        fail(QStringLiteral("Idioma inválido: %1 (use 1 Português, 2 Español ou 3 English).")
                 .arg(text),
             interactive);
        return std::nullopt;
    }
    return language;
}

// The embedded demo database exists, or is created now when the user wants it. False (the
// reason told) when there is none to open.
bool ensureDemoDatabase(const host::HostOptions& options, bool createAsked, bool interactive) {
    const QString mainFile = QDir(options.sqliteFolder).filePath(QStringLiteral("kavro.db"));
    if (!options.pgConninfo.isEmpty() || QFileInfo::exists(mainFile))
        return true;
    const bool create =
        createAsked ||
        (interactive && QMessageBox::question(nullptr, QStringLiteral("Kavro"),
                                              QStringLiteral("O banco de demonstração não existe "
                                                             "em %1.\nCriar agora?")
                                                  .arg(options.sqliteFolder)) == QMessageBox::Yes);
    if (!create) {
        fail(QStringLiteral("Banco de dados não encontrado em %1").arg(options.sqliteFolder),
             false);
        return false;
    }
    if (options.rolePassword.isEmpty()) {
        fail(QStringLiteral("Falta a senha do papel KAVRO_USER para criar o banco de "
                            "demonstração: %1.")
                 .arg(cli::rolePasswordHint()),
             interactive);
        return false;
    }
    QProgressDialog progress(QStringLiteral("Gerando dados de demonstração..."), QString(), 0, 100);
    progress.setMinimumDuration(500);
    kavro::demo::loadSqliteDemo(options.sqliteFolder, kavro::demo::DemoOptions{},
                                options.rolePassword, [&](qint64 done, qint64 total) {
                                    progress.setValue(total ? int(done * 100 / total) : 0);
                                    QCoreApplication::processEvents();
                                });
    return true;
}

// Opens the session, loads the module and runs the window; without the user (smoke), opens one
// modeless report and shuts the module down again.
int runHost(QApplication& app, const host::HostOptions& options, const QString& modulePath,
            int language, bool interactive) {
    auto session = std::make_unique<host::HostSession>(options);
    auto module = std::make_unique<host::ModuleLoader>(modulePath);
    host::HostWindow window(std::move(session), std::move(module), language, interactive);
    if (!interactive) {
        window.openReport(false); // a modeless report window, left to the module
        window.shutDownModule();
        if (window.anyCallFailed())
            return 1;
        std::printf("module loaded, bound, report opened and module released\n");
        return 0;
    }
    window.show();
    const int rc = app.exec();
    window.shutDownModule();
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = answerWithoutDisplay(argc, argv))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavro-demo-host"));
    // Numbers with the workstation's separators, Brazilian ones where it names no locale: the
    // module applies the same rule, so host and report agree.
    app::useWorkstationNumberLocale();

    QCommandLineParser parser;
    const cli::ProgramHelp help = programHelp();
    cli::declareOptions(parser, help);
    if (const std::optional<int> exitCode =
            cli::parseCommandLine(parser, help, QCoreApplication::arguments()))
        return *exitCode;
    const bool interactive = !parser.isSet(QStringLiteral("smoke"));
    const std::optional<int> language = languageOf(parser, interactive);
    if (!language)
        return 1;

    host::HostOptions options;
    options.sqliteFolder = parser.value(QStringLiteral("database"));
    options.pgConninfo = parser.value(QStringLiteral("pg"));
    options.userName = parser.value(QStringLiteral("user")).toUpper();
    options.rolePassword = host::demoRolePassword();
    try {
        if (!ensureDemoDatabase(options, parser.isSet(QStringLiteral("create")), interactive))
            return 1;
        const QString module = parser.value(QStringLiteral("module"));
        return runHost(app, options, module.isEmpty() ? host::ModuleLoader::defaultPath() : module,
                       *language, interactive);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()), interactive);
        return 1;
    }
}
