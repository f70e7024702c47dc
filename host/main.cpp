// The demo host: opens (or creates) the demo database, prepares its session, loads the report
// module and offers the report from its menus, as the suite's main program does.

#include "HostSession.h"
#include "HostWindow.h"
#include "ModuleLoader.h"
#include "SqliteDemoLoader.h"
#include "app/WorkstationLocale.h"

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

void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("Kavro report module demo host"));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("database"), QStringLiteral("Kavro SQLite database folder."),
         QStringLiteral("DIR"), defaultDatabaseFolder()},
        {QStringLiteral("pg"), QStringLiteral("PostgreSQL connection string."),
         QStringLiteral("conninfo")},
        {QStringLiteral("module"), QStringLiteral("Report module to load."), QStringLiteral("FILE"),
         host::ModuleLoader::defaultPath()},
        {QStringLiteral("user"), QStringLiteral("Database user."), QStringLiteral("NAME"),
         QStringLiteral("KAVRO")},
        {QStringLiteral("language"), QStringLiteral("1 Português, 2 Español, 3 English."),
         QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("create"), QStringLiteral("Create the demo database when it is missing.")},
        {QStringLiteral("smoke"),
         QStringLiteral("Load, bind and shut the module down, then exit (for checks).")},
    });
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
        fail(QStringLiteral("Defina KAVRO_ROLE_PASSWORD para criar o banco de demonstração."),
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavro-demo-host"));
    // Numbers with the workstation's separators, Brazilian ones where it names no locale: the
    // module applies the same rule, so host and report agree.
    app::useWorkstationNumberLocale();

    QCommandLineParser parser;
    addOptions(parser);
    parser.process(app);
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
        return runHost(app, options, parser.value(QStringLiteral("module")), *language,
                       interactive);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()), interactive);
        return 1;
    }
}
