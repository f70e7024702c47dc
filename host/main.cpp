// The demo host: opens (or creates) the demo database, prepares its session, loads the report
// module and offers the report from its menus, as the suite's main program does.

#include "HostSession.h"
#include "HostWindow.h"
#include "ModuleLoader.h"
#include "SqliteDemoLoader.h"
#include "app/WorkstationLocale.h"
#include "base/MessageLanguage.h"
#include "cli/ProgramHelp.h"
#include "cli/ProgramLanguage.h"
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

// GenericDataLocation does not depend on the application's name, so the folder is the same whether
// programHelp asks for it before or after main creates the QApplication.
QString defaultDatabaseFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("kavro/demo"));
}

// Writes to stderr in both modes; interactive adds a message box before it. The box needs a
// QApplication, so callers that may pass true run after main has created one.
void fail(const QString& message, bool interactive) {
    if (interactive)
        QMessageBox::critical(nullptr, QStringLiteral("Kavro"), message);
    std::fprintf(stderr, "kavro-demo-host: %s\n", message.toLocal8Bit().constData());
}

// Builds the option table that both the early help pass and main declare to their parsers. The
// texts are chosen while the table is being built, so the program language has to be set first; a
// table built earlier would keep the former language.
cli::ProgramHelp programHelp() {
    const auto said = base::localized;
    cli::ProgramHelp help;
    help.program = QStringLiteral("kavro-demo-host");
    help.synopsis = said("[--database PASTA | --pg CONNINFO] [opções]",
                         "[--database CARPETA | --pg CONNINFO] [opciones]",
                         "[--database FOLDER | --pg CONNINFO] [options]");
    help.description = said(
        "Hospedeiro de demonstração do módulo do Relatório Fluxo de Caixa Realizado: abre o "
        "banco, prepara a sessão, carrega o módulo e oferece o relatório nos seus menus, como o "
        "programa principal da suíte.",
        "Anfitrión de demostración del módulo del Informe de Flujo de Caja Realizado: abre la "
        "base, prepara la sesión, carga el módulo y ofrece el informe en sus menús, como el "
        "programa principal de la suite.",
        "Demonstration host of the Realized Cash Flow Report module: opens the database, "
        "prepares the session, loads the module and offers the report in its menus, as the "
        "suite's main program does.");
    // Each entry gives the option's name, the name of its value, its description and its default.
    // An empty value name marks a plain switch, which main tests with isSet. Two of the empty
    // defaults carry a meaning: no pg text selects the embedded database, and no module text
    // selects ModuleLoader::defaultPath.
    help.options = {
        {QStringLiteral("database"), said("PASTA", "CARPETA", "FOLDER"),
         said("Pasta do banco Kavro SQLite.", "Carpeta de la base Kavro SQLite.",
              "Folder of the Kavro SQLite database."),
         defaultDatabaseFolder()},
        {QStringLiteral("pg"),
         QStringLiteral("CONNINFO"),
         said("Conexão PostgreSQL (conninfo da libpq) em vez do banco SQLite.",
              "Conexión PostgreSQL (conninfo de libpq) en lugar de la base SQLite.",
              "PostgreSQL connection (libpq conninfo) instead of the SQLite database."),
         {}},
        {QStringLiteral("module"),
         said("ARQUIVO", "ARCHIVO", "FILE"),
         said("Módulo do relatório a carregar (padrão: libkavro_report_module.so ao lado do "
              "programa ou na pasta de bibliotecas instalada).",
              "Módulo del informe a cargar (predeterminado: libkavro_report_module.so junto al "
              "programa o en la carpeta de bibliotecas instalada).",
              "Report module to load (default: libkavro_report_module.so beside the program or "
              "in the installed library folder)."),
         {}},
        {QStringLiteral("user"), said("NOME", "NOMBRE", "NAME"),
         said("Usuário da sessão no banco SQLite.", "Usuario de la sesión en la base SQLite.",
              "The session's user on the SQLite database."),
         QStringLiteral("KAVRO")},
        {QStringLiteral("language"),
         QStringLiteral("N"),
         said("Idioma do módulo e destas mensagens: 1 Português, 2 Español, 3 English (padrão: o "
              "do ambiente, LANGUAGE, LC_ALL, LC_MESSAGES ou LANG; sem ele, 1).",
              "Idioma del módulo y de estos mensajes: 1 Português, 2 Español, 3 English "
              "(predeterminado: el del entorno, LANGUAGE, LC_ALL, LC_MESSAGES o LANG; sin él, 1).",
              "Language of the module and of these messages: 1 Português, 2 Español, 3 English "
              "(default: the environment's, LANGUAGE, LC_ALL, LC_MESSAGES or LANG; without one, "
              "1)."),
         {}},
        {QStringLiteral("create"),
         {},
         said("Cria o banco de demonstração quando ele não existe.",
              "Crea la base de demostración cuando no existe.",
              "Creates the demonstration database when there is none."),
         {}},
        {QStringLiteral("smoke"),
         {},
         said("Carrega, liga e libera o módulo, abre um relatório e sai, sem janela principal "
              "(para verificações).",
              "Carga, enlaza y libera el módulo, abre un informe y sale, sin ventana principal "
              "(para verificaciones).",
              "Loads, binds and releases the module, opens a report and exits, without a main "
              "window (for checks)."),
         {}},
    };
    help.epilogue = cli::rolePasswordNote() +
                    said("Saída: 0 normal; 1 falha (o motivo é dito); 2 parâmetros inválidos.",
                         "Salida: 0 normal; 1 error (se dice el motivo); 2 parámetros no válidos.",
                         "Exit: 0 normal; 1 failure (the reason is told); 2 invalid parameters.");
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
        // No application object exists yet, so the arguments are converted by hand from the local
        // encoding. The program name stays in the list because the parser expects it first, but it
        // is not compared with the options.
        arguments << QString::fromLocal8Bit(argv[i]);
        asked = asked || (i > 0 && answered.contains(arguments.last()));
    }
    if (!asked)
        return std::nullopt;
    cli::useProgramLanguage(arguments, true);
    QCommandLineParser parser;
    const cli::ProgramHelp help = programHelp();
    cli::declareOptions(parser, help);
    // A number ends the program with that exit code; an empty result lets main continue and parse
    // the line again.
    return cli::parseCommandLine(parser, help, arguments);
}

// The language number 1 to 3 (the environment's when the line names none); nothing (the reason
// told) for anything else.
std::optional<int> languageOf(const QCommandLineParser& parser, bool interactive) {
    // isSet tells an option that was not given from one given with an empty value: --language=
    // reaches the check below and is refused, since an empty text is no number.
    if (!parser.isSet(QStringLiteral("language")))
        return cli::languageFromEnvironment();
    const QString text = parser.value(QStringLiteral("language"));
    bool isNumber = false;
    // For text such as en, toInt yields 0 and sets isNumber to false. The number 4 converts but
    // fails the range test, while 2 passes both and is returned.
    const int language = text.toInt(&isNumber);
    if (!isNumber || language < 1 || language > 3) {
        fail(base::localized("Idioma inválido: %1 (use 1 Português, 2 Español ou 3 English).",
                             "Idioma no válido: %1 (use 1 Português, 2 Español o 3 English).",
                             "Invalid language: %1 (use 1 Português, 2 Español or 3 English).")
                 .arg(text),
             interactive);
        return std::nullopt;
    }
    return language;
}

// The embedded demo database exists, or is created now when the user wants it. False (the
// reason told) when there is none to open.
bool ensureDemoDatabase(const host::HostOptions& options, bool createAsked, bool interactive) {
    // Only the presence of kavro.db is tested, not its contents. With a PostgreSQL connection the
    // file is not looked at, and the function returns true even where the folder is missing.
    const QString mainFile = QDir(options.sqliteFolder).filePath(QStringLiteral("kavro.db"));
    if (!options.pgConninfo.isEmpty() || QFileInfo::exists(mainFile))
        return true;
    // The order of the tests decides who is asked. With --create nobody is; without it an
    // interactive run shows the question, and a smoke run gets false at once, so no question can
    // block an unattended check.
    const bool create =
        createAsked || (interactive && QMessageBox::question(
                                           nullptr, QStringLiteral("Kavro"),
                                           base::localized("O banco de demonstração não existe em "
                                                           "%1.\nCriar agora?",
                                                           "La base de demostración no existe en "
                                                           "%1.\n¿Crearla ahora?",
                                                           "There is no demonstration database in "
                                                           "%1.\nCreate it now?")
                                               .arg(options.sqliteFolder)) == QMessageBox::Yes);
    if (!create) {
        // This goes to stderr alone, even in an interactive run: there the user has just declined
        // the question and needs no second box.
        fail(base::localized("Banco de dados não encontrado em %1",
                             "Base de datos no encontrada en %1", "No database found in %1")
                 .arg(options.sqliteFolder),
             false);
        return false;
    }
    // Tested before the loader starts, so that a missing password leaves the folder as it was.
    if (options.rolePassword.isEmpty()) {
        fail(base::localized("Falta a senha do papel KAVRO_USER para criar o banco de "
                             "demonstração: %1.",
                             "Falta la contraseña del rol KAVRO_USER para crear la base de "
                             "demostración: %1.",
                             "The password of the role KAVRO_USER is missing to create the "
                             "demonstration database: %1.")
                 .arg(cli::rolePasswordHint()),
             interactive);
        return false;
    }
    // The empty cancel text leaves the dialog without a cancel button; the callback below returns
    // nothing that could stop the loader halfway.
    QProgressDialog progress(base::localized("Gerando dados de demonstração...",
                                             "Generando datos de demostración...",
                                             "Generating demonstration data..."),
                             QString(), 0, 100);
    progress.setMinimumDuration(500);
    kavro::demo::loadSqliteDemo(options.sqliteFolder, kavro::demo::DemoOptions{},
                                options.rolePassword, [&](qint64 done, qint64 total) {
                                    // The multiplication comes before the division: 250 of 1000
                                    // gives 25, where dividing first would give 0. A total of 0
                                    // shows 0 instead of dividing by zero.
                                    progress.setValue(total ? int(done * 100 / total) : 0);
                                    // The event loop in runHost has not started yet, so pending
                                    // events are handled here to let the dialog appear and repaint
                                    // during the load.
                                    QCoreApplication::processEvents();
                                });
    return true;
}

// Opens the session, loads the module and runs the window; without the user (smoke), opens one
// modeless report and shuts the module down again.
int runHost(QApplication& app, const host::HostOptions& options, const QString& modulePath,
            int language, bool interactive) {
    // The session comes first: if the database cannot be opened, the exception leaves before the
    // module is loaded. The window then takes both over, and its constructor already writes the
    // session rows and calls dbSync.
    auto session = std::make_unique<host::HostSession>(options);
    auto module = std::make_unique<host::ModuleLoader>(modulePath);
    host::HostWindow window(std::move(session), std::move(module), language, interactive);
    if (!interactive) {
        window.openReport(false); // a modeless report window, left to the module
        // Done before the failure test so that an error from LibExit counts as well.
        window.shutDownModule();
        // The process has one message language, which the module's LibExit puts back to its
        // default; the host goes on speaking the one it was asked for.
        base::setMessageLanguage(language);
        // callModule does not pass exceptions on, so this flag is how they reach the exit code. It
        // covers the binding in the window's constructor, the report and LibExit; the reasons have
        // already gone to stderr.
        if (window.anyCallFailed())
            return 1;
        std::printf("%s\n", base::localized("módulo carregado, ligado, relatório aberto e módulo "
                                            "liberado",
                                            "módulo cargado, enlazado, informe abierto y módulo "
                                            "liberado",
                                            "module loaded, bound, report opened and module "
                                            "released")
                                .toLocal8Bit()
                                .constData());
        return 0;
    }
    window.show();
    const int rc = app.exec();
    // Shutting down here, rather than leaving it to the window's destructor, puts LibExit before
    // the language is restored. The destructor's own call then finds no module and does nothing.
    window.shutDownModule();
    base::setMessageLanguage(language);
    return rc;
}

} // namespace

// The order of the steps matters: help and version come before the display is opened, the
// QApplication must exist before a message box, the language must be set before programHelp builds
// its texts, and the database must exist before runHost opens the session.
int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = answerWithoutDisplay(argc, argv))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavro-demo-host"));
    // Numbers with the workstation's separators, Brazilian ones where it names no locale: the
    // module applies the same rule, so host and report agree.
    app::useWorkstationNumberLocale();

    cli::useProgramLanguage(QCoreApplication::arguments(), true);
    QCommandLineParser parser;
    const cli::ProgramHelp help = programHelp();
    cli::declareOptions(parser, help);
    if (const std::optional<int> exitCode =
            cli::parseCommandLine(parser, help, QCoreApplication::arguments()))
        return *exitCode;
    // The smoke switch decides the mode for what follows: message boxes, the creation question and
    // the main window appear only without it.
    const bool interactive = !parser.isSet(QStringLiteral("smoke"));
    const std::optional<int> language = languageOf(parser, interactive);
    if (!language)
        return 1;

    host::HostOptions options;
    options.sqliteFolder = parser.value(QStringLiteral("database"));
    options.pgConninfo = parser.value(QStringLiteral("pg"));
    // Folded to upper case, so --user kavro gives KAVRO, the same as the default.
    options.userName = parser.value(QStringLiteral("user")).toUpper();
    options.rolePassword = host::demoRolePassword();
    // Covers creating the database, opening the session and loading the module, so an exception
    // from one of them becomes a message and exit code 1. Errors from calls into the module do not
    // arrive here, because callModule reports them itself.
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
