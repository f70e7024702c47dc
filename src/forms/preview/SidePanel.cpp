/*
 * Lists a viewer's pages as small pictures and its sections as a tree, and moves the viewer when
 * an entry is clicked. refresh() is the centre: it appends what has arrived since the last call,
 * or goes through rebuild() when the page set is another one. Three counters record how many
 * pages, sections and pictures are done, so work resumes where it stopped. Pictures are drawn
 * afterwards by a timer, a few at a time, which keeps the window responsive with long reports.
 */
#include "forms/preview/SidePanel.h"

#include "report/PageRenderer.h"
#include "report/Report.h"
#include "reportview/Viewer.h"

#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <vector>

namespace preview {

namespace {

constexpr int kPictureHeight = 150;
constexpr int kPicturesPerTick = 4;
// Holds the 0-based page number, in list items and tree items alike.
constexpr int kPageRole = Qt::UserRole;
constexpr int kTopRole = Qt::UserRole + 1;
constexpr int kLevelRole = Qt::UserRole + 2;

// For a page of 210 by 297 mm the scale is 150 / 297, about 0.505, and the picture is 106 by 150.
// The lower bound of 1 avoids dividing by a height of zero.
QPixmap blankPicture(const QSizeF& pageMm) {
    const double scale = kPictureHeight / std::max(pageMm.height(), 1.0);
    QPixmap picture(QSize(int(pageMm.width() * scale), kPictureHeight));
    picture.fill(Qt::white);
    return picture;
}

} // namespace

SidePanel::SidePanel(report::Viewer& viewer, QWidget* parent)
    : QTabWidget(parent)
    , viewer_(viewer) {
    setObjectName(QStringLiteral("PainelLateral"));
    setDocumentMode(true);

    thumbnails_ = new QListWidget(this);
    thumbnails_->setObjectName(QStringLiteral("lstPaginas"));
    thumbnails_->setViewMode(QListView::IconMode);
    thumbnails_->setFlow(QListView::TopToBottom);
    thumbnails_->setWrapping(false);
    thumbnails_->setMovement(QListView::Static);
    thumbnails_->setResizeMode(QListView::Adjust);
    thumbnails_->setIconSize(QSize(kPictureHeight, kPictureHeight));
    thumbnails_->setSpacing(6);
    thumbnails_->setUniformItemSizes(true);
    addTab(thumbnails_, tr("Páginas"));

    outline_ = new QTreeWidget(this);
    outline_->setObjectName(QStringLiteral("arvEstrutura"));
    outline_->setHeaderHidden(true);
    outline_->setColumnCount(1);
    addTab(outline_, tr("Estrutura"));

    painter_ = new QTimer(this);
    // An interval of 0 fires on each pass of the event loop, so input and repaints get their turn
    // between batches.
    painter_->setInterval(0);
    connect(painter_, &QTimer::timeout, this, [this] { renderSomeThumbnails(); });

    // gotoPage() counts from 1, hence the added 1; reveal() below takes the 0-based number as
    // stored. itemClicked comes from the mouse only, so selecting a row in followViewer() does not
    // move the viewer.
    connect(thumbnails_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { viewer_.gotoPage(item->data(kPageRole).toInt() + 1); });
    connect(outline_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        viewer_.reveal(item->data(0, kPageRole).toInt(),
                       QRectF(0, item->data(0, kTopRole).toDouble(), 0, 0));
    });
    connect(&viewer_, &report::Viewer::pageChanged, this, [this] { followViewer(); });
    setMinimumWidth(kPictureHeight + 50);
    setMaximumWidth(kPictureHeight * 2);
}

SidePanel::~SidePanel() = default;

// The panel already counts as visible here, so refresh() can start the picture timer.
void SidePanel::showEvent(QShowEvent* event) {
    QTabWidget::showEvent(event);
    refresh();
}

void SidePanel::refresh() {
    const auto pages = viewer_.pages();
    const int count = pages ? pages->pageCount() : 0;
    // The same set with more pages is extended: with 10 shown and 14 present, entries 10 to 13 are
    // added below. Another set, or fewer pages than shown, starts over.
    if (pages != shown_ || count < shownPages_) {
        rebuild();
        return;
    }
    shown_ = pages;
    // Pages that arrived since: their entries, their pictures drawn later. Until then they
    // share one blank picture per paper size.
    QSizeF blankSize;
    QIcon blank;
    for (int p = shownPages_; p < count; ++p) {
        // The blank is remade when the size differs from the page before. A default QSizeF is
        // invalid, so the first new page gets one too.
        if (pages->page(p).size != blankSize) {
            blankSize = pages->page(p).size;
            blank = QIcon(blankPicture(blankSize));
        }
        auto* item = new QListWidgetItem(blank, tr("Página %1").arg(p + 1), thumbnails_);
        item->setData(kPageRole, p);
        item->setTextAlignment(Qt::AlignHCenter);
    }
    shownPages_ = count;
    // Sections, nested by level: each goes under the nearest one of a lower level before it.
    if (pages) {
        const auto& sections = pages->outline();
        // The last entry and its ancestors, for the sections that come after them.
        std::vector<QTreeWidgetItem*> open;
        // Walks from the last top-level item down through the last children, so that sections
        // arriving now can nest under ones added by an earlier call.
        if (outline_->topLevelItemCount() > 0) {
            for (QTreeWidgetItem* at = outline_->topLevelItem(outline_->topLevelItemCount() - 1);
                 at; at = at->childCount() > 0 ? at->child(at->childCount() - 1) : nullptr)
                open.push_back(at);
        }
        for (size_t s = shownSections_; s < sections.size(); ++s) {
            const report::OutlineEntry& entry = sections[s];
            // shownSections_ stays at this entry, and a later refresh tries it again.
            if (entry.page >= count)
                break; // its page is not there yet
            // With levels 0, 1, 2 and then 1, the last one removes the 2 and the earlier 1 and
            // goes under the 0.
            while (!open.empty() && open.back()->data(0, kLevelRole).toInt() >= entry.level)
                open.pop_back();
            auto* item =
                open.empty() ? new QTreeWidgetItem(outline_) : new QTreeWidgetItem(open.back());
            item->setText(0, entry.text.isEmpty() ? tr("(sem descrição)") : entry.text);
            item->setToolTip(0, tr("Página %1").arg(entry.page + 1));
            item->setData(0, kPageRole, entry.page);
            item->setData(0, kTopRole, entry.top);
            item->setData(0, kLevelRole, entry.level);
            if (entry.level == 0)
                item->setExpanded(true);
            open.push_back(item);
            shownSections_ = s + 1;
        }
    }
    if (nextPicture_ < shownPages_ && isVisible())
        painter_->start();
    followViewer();
}

// shown_ and the counters must be set before refresh() is called; otherwise it would find a
// difference again and come back here without end.
void SidePanel::rebuild() {
    painter_->stop();
    thumbnails_->clear();
    outline_->clear();
    shown_ = viewer_.pages();
    shownPages_ = 0;
    shownSections_ = 0;
    nextPicture_ = 0;
    refresh();
}

// With 10 pages the ticks draw 4, 4 and 2 pictures, and the next one stops the timer. Hiding the
// panel stops it too; nextPicture_ keeps the place for the next showing.
void SidePanel::renderSomeThumbnails() {
    if (!shown_ || nextPicture_ >= shownPages_ || !isVisible()) {
        painter_->stop();
        return;
    }
    for (int n = 0; n < kPicturesPerTick && nextPicture_ < shownPages_; ++n, ++nextPicture_) {
        const QSizeF size = shown_->page(nextPicture_).size;
        const double dotsPerMm = kPictureHeight / std::max(size.height(), 1.0);
        QImage picture = report::renderPageImage(*shown_, nextPicture_, dotsPerMm);
        QPainter frame(&picture);
        frame.setPen(QColor(0x80, 0x80, 0x80));
        // A one-pixel outline falls one pixel beyond the rectangle's width and height, so the
        // rectangle is shrunk to keep the right and bottom lines inside the picture.
        frame.drawRect(picture.rect().adjusted(0, 0, -1, -1));
        frame.end();
        if (QListWidgetItem* item = thumbnails_->item(nextPicture_))
            item->setIcon(QIcon(QPixmap::fromImage(picture)));
    }
}

void SidePanel::followViewer() {
    // From the viewer's 1-based number to a row. A page without an entry yet is skipped; refresh()
    // calls this again after adding entries.
    const int page = viewer_.absolutePageNo() - 1;
    if (page < 0 || page >= thumbnails_->count())
        return;
    const QSignalBlocker quiet(thumbnails_);
    thumbnails_->setCurrentRow(page);
    thumbnails_->scrollToItem(thumbnails_->item(page));
}

} // namespace preview
