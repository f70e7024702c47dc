#pragma once

#include <QApplication>
#include <QCursor>

namespace app {

// The wait cursor over the whole application for as long as a database-bound task runs in the
// scope. restore() ends it early, before a message box, and the destructor then leaves the
// cursor stack alone.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void restore() {
        if (active_)
            QApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

} // namespace app
