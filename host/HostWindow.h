#pragma once

#include "HostSession.h"
#include "ModuleLoader.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QActionGroup;

namespace host {

// The suite's stand-in: a main window whose menus call the report module's exports.
class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    // Non-interactive windows report failures on stderr instead of in message boxes.
    HostWindow(std::unique_ptr<HostSession> session, std::unique_ptr<ModuleLoader> module,
               int language, bool interactive = true);
    ~HostWindow() override;

    // Calls LibExit and unloads the module; the window can then only close.
    void shutDownModule();
    bool moduleLoaded() const { return module_ != nullptr; }
    bool anyCallFailed() const { return failed_; }

    void openReport(bool modal);
    void switchLanguage(int language);

private:
    // Runs a call into the module, showing any failure instead of letting it escape.
    bool callModule(const std::function<void()>& call);
    void buildMenus();

    std::unique_ptr<HostSession> session_;
    std::unique_ptr<ModuleLoader> module_;
    int language_;
    bool interactive_;
    bool failed_ = false;
};

} // namespace host
