/*
 * Builds a main window whose menu actions call into a report module through the function pointers
 * a ModuleLoader holds. The constructor writes the session rows and then hands the module the
 * connection, and a language change repeats both steps in that order. Calls into the module go
 * through callModule, which turns an exception into a message and a lasting failure flag. The
 * module is released before the session, since it was given the session's connection.
 */
#include "HostWindow.h"

#include "forms/preview/ArchivePreview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <cstdio>
#include <exception>

namespace host {

HostWindow::HostWindow(std::unique_ptr<HostSession> session, std::unique_ptr<ModuleLoader> module,
                       int language, bool interactive)
    : session_(std::move(session))
    , module_(std::move(module))
    , language_(language)
    , interactive_(interactive) {
    setWindowTitle(QStringLiteral("Kavro - Sistemas Corporativos (demonstração)"));
    resize(900, 600);
    auto* welcome =
        new QLabel(QStringLiteral("Financeiro\n\nRelatórios → Fluxo de Caixa Realizado"), this);
    welcome->setAlignment(Qt::AlignCenter);
    setCentralWidget(welcome);
    statusBar()->showMessage(session_->isPostgres() ? QStringLiteral("PostgreSQL")
                                                    : QStringLiteral("SQLite"));
    buildMenus();
    // A failure here does not stop the construction: the window still comes up, and anyCallFailed
    // tells of it.
    callModule([this] {
        session_->writeModuleParameters(language_);
        module_->dbSync()(0, reinterpret_cast<KavroConnectionHandle>(session_->handle()), 0);
    });
}

HostWindow::~HostWindow() {
    shutDownModule();
}

void HostWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    // Pages saved by the print dialog, shown again without the module or the database.
    file->addAction(QStringLiteral("&Abrir arquivo de relatório..."), this, [this] {
        // Exceptions must not escape from a slot into Qt's event loop. This action does not
        // involve the module, so a failure is shown without setting failed_.
        try {
            chooseAndOpenReportArchive(this);
        } catch (const std::exception& e) {
            QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
        }
    });
    file->addAction(QStringLiteral("&Sair"), this, &QWidget::close);

    QMenu* reports = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    reports->addAction(QStringLiteral("Fluxo de Caixa Realizado (&modal)..."), this,
                       [this] { openReport(true); });
    reports->addAction(QStringLiteral("Fluxo de Caixa Realizado (&não modal)"), this,
                       [this] { openReport(false); });

    QMenu* languages = menuBar()->addMenu(QStringLiteral("&Idioma"));
    auto* group = new QActionGroup(this);
    const QStringList names = {QStringLiteral("Português"), QStringLiteral("Español"),
                               QStringLiteral("English")};
    for (int i = 0; i < names.size(); ++i) {
        QAction* action = languages->addAction(names[i]);
        action->setCheckable(true);
        // Language numbers start at 1 and list positions at 0: Español is at position 1 and is
        // language 2. The group is exclusive, so checking one entry unchecks the former.
        action->setChecked(i + 1 == language_);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { switchLanguage(i + 1); });
    }
}

bool HostWindow::callModule(const std::function<void()>& call) {
    // After shutDownModule there is nothing to call; that gives false without a message and
    // without setting failed_.
    if (!module_)
        return false;
    QString error;
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("Erro desconhecido no módulo.");
    }
    failed_ = true;
    if (interactive_)
        QMessageBox::critical(this, windowTitle(), error);
    else
        std::fprintf(stderr, "kavro-demo-host: %s\n", error.toLocal8Bit().constData());
    return false;
}

void HostWindow::openReport(bool modal) {
    callModule([this, modal] { module_->openReport()(0, modal ? 1 : 0); });
}

void HostWindow::switchLanguage(int language) {
    language_ = language;
    callModule([this] {
        session_->writeModuleParameters(language_);
        module_->dbSync()(0, reinterpret_cast<KavroConnectionHandle>(session_->handle()), 0);
    });
}

void HostWindow::shutDownModule() {
    if (!module_)
        return;
    // An exception from LibExit is reported by callModule and does not keep the next line from
    // unloading the library. A second call, such as the destructor's, returns above.
    callModule([this] { module_->libExit()(); });
    module_.reset(); // unloads
}

} // namespace host
