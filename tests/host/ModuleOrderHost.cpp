// A host that calls the report module's exports in one given order and then ends the way the
// scenario says, to show that every order a host may follow is safe. One scenario per run, so
// each ends its own process (a crash at exit is a failure too):
//
//   module_order_host <module.so> <scenario>
//
// Exit code 0: the scenario held; 1: a check failed (the reason on stderr); anything else, or a
// signal: the module crashed.

#include "HostSession.h"
#include "KavroTestDatabase.h"
#include "dbe/DbError.h"
#include "kavro/report_module.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error(why);
}

// One dlopen of the module with its exports; closing is the scenario's choice.
class Module {
public:
    explicit Module(const QString& path) {
        handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            fail(std::string("dlopen: ") + dlerror());
        dbSync_ = reinterpret_cast<DBSyncFunction>(dlsym(handle_, "DBSync"));
        openReport_ = reinterpret_cast<ExRFluxoCaixaDiarioRealizadoFunction>(
            dlsym(handle_, "Ex_RFluxoCaixaDiarioRealizado"));
        libExit_ = reinterpret_cast<LibExitFunction>(dlsym(handle_, "LibExit"));
        if (!dbSync_ || !openReport_ || !libExit_)
            fail("an export is missing");
    }
    void close() {
        if (dlclose(handle_) != 0)
            fail(std::string("dlclose: ") + dlerror());
    }

    void dbSync(host::HostSession& session, int language = 1) {
        session.writeModuleParameters(language);
        dbSync_(0, reinterpret_cast<KavroConnectionHandle>(session.handle()), 0);
    }
    // DBSync on the rows the session table holds now.
    void dbSyncWithoutRows(host::HostSession& session) {
        dbSync_(0, reinterpret_cast<KavroConnectionHandle>(session.handle()), 0);
    }
    void openModeless() { openReport_(0, 0); }
    void libExit() { libExit_(); }

private:
    void* handle_ = nullptr;
    DBSyncFunction dbSync_ = nullptr;
    ExRFluxoCaixaDiarioRealizadoFunction openReport_ = nullptr;
    LibExitFunction libExit_ = nullptr;
};

// The module's report windows on screen (the host itself shows none).
int visibleWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            ++count;
    return count;
}

// The report window opened last is shown and bound: its language is the session's.
void expectReportWindows(int expected) {
    QCoreApplication::processEvents();
    const int visible = visibleWindows();
    if (visible != expected)
        fail("expected " + std::to_string(expected) + " report windows on screen, found " +
             std::to_string(visible));
}

struct Context {
    QString modulePath;
    host::HostOptions options;
    host::HostSession& session;
};

using Scenario = std::function<void(Context&)>;

const std::map<std::string, Scenario>& scenarios() {
    static const std::map<std::string, Scenario> all = {
        // The documented order, ending the process without dlclose.
        {"exit-without-dlclose",
         [](Context& c) {
             Module m(c.modulePath);
             m.dbSync(c.session);
             m.openModeless();
             m.libExit();
         }},
        // A second dlopen keeps the module loaded past the first one's dlclose.
        {"exit-with-module-opened-twice",
         [](Context& c) {
             Module first(c.modulePath);
             Module second(c.modulePath);
             first.dbSync(c.session);
             first.openModeless();
             first.libExit();
             first.close();
         }},
        // A host that forgets LibExit and just ends.
        {"exit-without-libexit",
         [](Context& c) {
             Module m(c.modulePath);
             m.dbSync(c.session);
             m.openModeless();
         }},
        // After LibExit the next call starts the module again, as on its first load.
        {"calls-after-libexit",
         [](Context& c) {
             Module m(c.modulePath);
             m.dbSync(c.session);
             m.libExit();
             m.libExit();
             m.dbSync(c.session, 3);
             m.openModeless();
             expectReportWindows(1);
             m.dbSync(c.session);
             m.libExit();
             expectReportWindows(0);
             // Started again but not bound, as on a first load: the server clock cannot be
             // read, which the host gets as an error.
             bool raised = false;
             try {
                 m.openModeless();
             } catch (const std::exception&) {
                 raised = true;
             }
             if (!raised)
                 fail("a report opened without a database");
             m.libExit();
             m.close();
         }},
        // LibExit as the very first call, then the module is used.
        {"libexit-first",
         [](Context& c) {
             Module m(c.modulePath);
             m.libExit();
             m.dbSync(c.session);
             m.openModeless();
             m.libExit();
             m.close();
         }},
        // LibExit closes the module's windows, which would otherwise stay on screen dead.
        {"libexit-closes-windows",
         [](Context& c) {
             Module m(c.modulePath);
             m.dbSync(c.session);
             m.openModeless();
             m.openModeless();
             expectReportWindows(2);
             m.libExit();
             expectReportWindows(0);
             m.close();
         }},
        // Unloaded without LibExit, then loaded again: the new load binds and opens reports.
        // The first load is bound to a connection the host then closes.
        {"reload-without-libexit",
         [](Context& c) {
             {
                 host::HostSession earlier(c.options);
                 Module m(c.modulePath);
                 m.dbSync(earlier);
                 m.openModeless();
                 m.close();
             }
             Module again(c.modulePath);
             again.dbSync(c.session);
             again.openModeless();
             expectReportWindows(1);
             again.libExit();
             again.close();
         }},
        // A host that writes a LANGUAGE of its own making is told so by DBSync, in Portuguese
        // (nothing was bound in another language yet); it can then bind properly.
        {"bad-language",
         [](Context& c) {
             Module m(c.modulePath);
             const auto refusal = [&](const QString& value) {
                 c.session.writeModuleParameters(1);
                 c.session.connection().execute(
                     QStringLiteral("update kavro.kavro_session set c_value = :value"
                                    " where name = '*BDE*LANGUAGE'"),
                     {{QStringLiteral("value"), value}});
                 try {
                     m.dbSyncWithoutRows(c.session);
                 } catch (const dbe::DbError& e) {
                     return e.message();
                 }
                 return QString();
             };
             for (const QString& value : {QStringLiteral("7"), QStringLiteral("x")}) {
                 const QString message = refusal(value);
                 if (!message.startsWith(
                         QStringLiteral("Idioma inválido nos parâmetros da sessão: LANGUAGE=%1 (")
                             .arg(value)))
                     fail("LANGUAGE=" + value.toStdString() + " refused with \"" +
                          message.toStdString() + "\"");
             }
             bool raised = false;
             try {
                 m.openModeless();
             } catch (const std::exception&) {
                 raised = true;
             }
             if (!raised)
                 fail("a report opened after DBSync refused the session");
             m.dbSync(c.session, 2);
             m.openModeless();
             expectReportWindows(1);
             m.libExit();
             m.close();
         }},
        // The documented order twice in one process.
        {"reload-after-libexit",
         [](Context& c) {
             for (int round = 0; round < 2; ++round) {
                 Module m(c.modulePath);
                 m.dbSync(c.session);
                 m.openModeless();
                 m.libExit();
                 m.close();
             }
         }},
    };
    return all;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !scenarios().count(argv[2])) {
        std::fprintf(stderr, "usage: module_order_host <module.so> <scenario>; scenarios:");
        for (const auto& [name, scenario] : scenarios())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The module's own connection, used only before DBSync, leads nowhere.
    qputenv("KAVRO_DB_DRIVER", "SQLITE");
    qputenv("KAVRO_DB_DATABASE", "/nonexistent/kavro.db");
    qputenv("KAVRO_REPORT_CONFIG", "/nonexistent/report-module.ini");
    QApplication application(argc, argv);
    try {
        kavro::test::KavroTestDatabase database;
        host::HostOptions options;
        options.sqliteFolder = database.folder();
        options.rolePassword = database.rolePassword();
        host::HostSession session(options);
        Context context{QString::fromLocal8Bit(argv[1]), options, session};
        scenarios().at(argv[2])(context);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "FAIL %s: %s\n", argv[2], e.what());
        return 1;
    }
    std::printf("ok %s\n", argv[2]);
    return 0;
}
