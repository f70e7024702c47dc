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

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavro-demo-host"));
    // Numbers with the workstation's separators, Brazilian ones where it names no locale: the
    // module applies the same rule, so host and report agree.
    app::useWorkstationNumberLocale();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kavro report module demo host"));
    parser.addHelpOption();
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("Kavro SQLite database folder."),
                                            QStringLiteral("DIR"), defaultDatabaseFolder());
    const QCommandLineOption pgOption(QStringLiteral("pg"),
                                      QStringLiteral("PostgreSQL connection string."),
                                      QStringLiteral("conninfo"));
    const QCommandLineOption moduleOption(
        QStringLiteral("module"), QStringLiteral("Report module to load."), QStringLiteral("FILE"),
        host::ModuleLoader::defaultPath());
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("Database user."),
                                        QStringLiteral("NAME"), QStringLiteral("KAVRO"));
    const QCommandLineOption languageOption(QStringLiteral("language"),
                                            QStringLiteral("1 Português, 2 Español, 3 English."),
                                            QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption createOption(
        QStringLiteral("create"), QStringLiteral("Create the demo database when it is missing."));
    const QCommandLineOption smokeOption(
        QStringLiteral("smoke"),
        QStringLiteral("Load, bind and shut the module down, then exit (for checks)."));
    parser.addOptions({databaseOption, pgOption, moduleOption, userOption, languageOption,
                       createOption, smokeOption});
    parser.process(app);
    const bool interactive = !parser.isSet(smokeOption);

    bool languageIsNumber = false;
    const int language = parser.value(languageOption).toInt(&languageIsNumber);
    if (!languageIsNumber || language < 1 || language > 3) {
        fail(QStringLiteral("Idioma inválido: %1 (use 1 Português, 2 Español ou 3 English).")
                 .arg(parser.value(languageOption)),
             interactive);
        return 1;
    }

    host::HostOptions options;
    options.sqliteFolder = parser.value(databaseOption);
    options.pgConninfo = parser.value(pgOption);
    options.userName = parser.value(userOption).toUpper();
    options.rolePassword = host::demoRolePassword();

    try {
        const QString mainFile = QDir(options.sqliteFolder).filePath(QStringLiteral("kavro.db"));
        if (options.pgConninfo.isEmpty() && !QFileInfo::exists(mainFile)) {
            const bool create =
                parser.isSet(createOption) ||
                (interactive &&
                 QMessageBox::question(nullptr, QStringLiteral("Kavro"),
                                       QStringLiteral("O banco de demonstração não existe em %1.\n"
                                                      "Criar agora?")
                                           .arg(options.sqliteFolder)) == QMessageBox::Yes);
            if (!create) {
                fail(
                    QStringLiteral("Banco de dados não encontrado em %1").arg(options.sqliteFolder),
                    false);
                return 1;
            }
            if (options.rolePassword.isEmpty()) {
                fail(QStringLiteral(
                         "Defina KAVRO_ROLE_PASSWORD para criar o banco de demonstração."),
                     interactive);
                return 1;
            }
            QProgressDialog progress(QStringLiteral("Gerando dados de demonstração..."), QString(),
                                     0, 100);
            progress.setMinimumDuration(500);
            kavro::demo::loadSqliteDemo(options.sqliteFolder, kavro::demo::DemoOptions{},
                                        options.rolePassword, [&](qint64 done, qint64 total) {
                                            progress.setValue(total ? int(done * 100 / total) : 0);
                                            QCoreApplication::processEvents();
                                        });
        }

        auto session = std::make_unique<host::HostSession>(options);
        auto module = std::make_unique<host::ModuleLoader>(parser.value(moduleOption));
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
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()), interactive);
        return 1;
    }
}
