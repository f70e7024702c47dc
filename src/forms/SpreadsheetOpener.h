#pragma once

#include <QString>
#include <memory>

// Starts an office application on a written spreadsheet. The exports reach it through this
// interface so that tests can stand in for the desktop.
class SpreadsheetOpener {
public:
    virtual ~SpreadsheetOpener() = default;
    // The desktop's default application for Excel 2007 workbooks; throws when there is none or
    // it cannot be started.
    virtual void openWithDesktopDefault(const QString& fileName) = 0;
    // LibreOffice Calc; throws when it cannot be started.
    virtual void openWithLibreOffice(const QString& fileName) = 0;
};

// The real desktop: xdg-open for the default application, soffice --calc for LibreOffice.
class DesktopSpreadsheetOpener final : public SpreadsheetOpener {
public:
    void openWithDesktopDefault(const QString& fileName) override;
    void openWithLibreOffice(const QString& fileName) override;
};

std::shared_ptr<SpreadsheetOpener> desktopSpreadsheetOpener();
