#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace report {
class Report;
}

// What report windows need of the preview window: show a report modally. The preview window's
// module registers how it is made; report windows only use this.
class PreviewWindow {
public:
    virtual ~PreviewWindow() = default;
    // Shows the report on screen; returns when the user closes the window.
    virtual void Execute(report::Report& Report) = 0;
};

// Makes a preview window owned by `owner`, or by the application object when null.
using PreviewWindowFactory = std::function<std::unique_ptr<PreviewWindow>(QWidget* owner)>;

void setPreviewWindowFactory(PreviewWindowFactory factory);
const PreviewWindowFactory& previewWindowFactory();
