#pragma once

#include <QTabWidget>
#include <memory>

class QListWidget;
class QTimer;
class QTreeWidget;

namespace report {
class PageSet;
class Viewer;
} // namespace report

namespace preview {

// The preview's side panel: small pictures of the pages and the outline of the report's
// sections (fortnights, then type and origin). A click takes the viewer there. It shows what
// the viewer has, and catches up when pages arrive or are replaced.
class SidePanel : public QTabWidget {
    Q_OBJECT
public:
    explicit SidePanel(report::Viewer& viewer, QWidget* parent = nullptr);
    ~SidePanel() override;

    QListWidget* thumbnails() const { return thumbnails_; }
    QTreeWidget* outline() const { return outline_; }

    // Brings the lists up to the viewer's pages.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void renderSomeThumbnails();
    void followViewer();

    report::Viewer& viewer_;
    QListWidget* thumbnails_ = nullptr;
    QTreeWidget* outline_ = nullptr;
    QTimer* painter_ = nullptr; // draws the pictures a few at a time, so the window stays live
    std::shared_ptr<const report::PageSet> shown_;
    int shownPages_ = 0;
    size_t shownSections_ = 0;
    int nextPicture_ = 0;
};

} // namespace preview
