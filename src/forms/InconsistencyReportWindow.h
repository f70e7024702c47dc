#pragma once

#include <functional>
#include <memory>

// What the error window needs of the accounting inconsistency report window: list the rows the
// server just recorded, and show them modally.
class InconsistencyReportWindow {
public:
    virtual ~InconsistencyReportWindow() = default;
    // Closes and reopens the list; returns its number of rows.
    virtual int refresh() = 0;
    virtual void showModal() = 0;
};

using InconsistencyReportFactory = std::function<std::unique_ptr<InconsistencyReportWindow>()>;

// The window's module registers how it is created; the error window only uses this.
void setInconsistencyReportFactory(InconsistencyReportFactory factory);
const InconsistencyReportFactory& inconsistencyReportFactory();
