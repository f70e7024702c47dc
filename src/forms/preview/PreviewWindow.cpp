/*
 * Keeps one factory in a function-local static, built on first use; registering again replaces it.
 */
#include "forms/preview/PreviewWindow.h"

namespace {
PreviewWindowFactory& factory() {
    static PreviewWindowFactory f;
    return f;
}
} // namespace

void setPreviewWindowFactory(PreviewWindowFactory f) {
    factory() = std::move(f);
}

const PreviewWindowFactory& previewWindowFactory() {
    return factory();
}
