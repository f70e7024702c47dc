/*
 * Finds a text in all pages of the viewer's report, marks every occurrence and steps through them.
 * search rebuilds the shared state: matches_ holds the occurrences, current_ the index of the
 * selected one or -1, and searched_ with searchedPages_ records which pages were covered. step
 * first lets refreshIfPagesChanged repeat the search if the viewer's pages are no longer those,
 * then moves current_ and calls showMatch and showCount. The viewer is held by reference and must
 * outlive the bar, whereas the status label is checked before each use.
 */
#include "forms/preview/FindBar.h"

#include "report/Report.h"
#include "reportview/Viewer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace preview {

namespace {

// The button shows its caption alone when the icon is null. It takes no focus, so after a click
// the keyboard stays in the search field and Enter goes on stepping.
QToolButton* barButton(QWidget* parent, const QString& name, const QString& caption,
                       const QString& hint, const QIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly
                                             : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FindBar::FindBar(report::Viewer& viewer, QLabel& status, QWidget* parent)
    : QFrame(parent)
    , viewer_(viewer)
    , status_(&status) {
    setObjectName(QStringLiteral("FindBar"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(6);
    auto* caption = new QLabel(tr("Localizar:"), this);
    caption->setObjectName(QStringLiteral("L_Localizar"));
    query_ = new QLineEdit(this);
    query_->setObjectName(QStringLiteral("edLocalizar"));
    query_->setPlaceholderText(tr("Texto ou valor (ex.: 1234,56)"));
    query_->setToolTip(tr("Enter: próxima ocorrência; Shift+Enter: anterior"));
    query_->setClearButtonEnabled(true);
    query_->setMinimumWidth(260);
    caption->setBuddy(query_);
    prior_ = barButton(this, QStringLiteral("B_Anterior"), tr("Anterior"),
                       tr("Ocorrência anterior (Shift+Enter)"),
                       style()->standardIcon(QStyle::SP_ArrowUp));
    next_ =
        barButton(this, QStringLiteral("B_Proxima"), tr("Próxima"),
                  tr("Próxima ocorrência (Enter)"), style()->standardIcon(QStyle::SP_ArrowDown));
    close_ =
        barButton(this, QStringLiteral("B_FecharBusca"), tr("Fechar"), tr("Fechar a busca (Esc)"),
                  style()->standardIcon(QStyle::SP_DialogCloseButton));
    layout->addWidget(caption);
    layout->addWidget(query_);
    layout->addWidget(prior_);
    layout->addWidget(next_);
    layout->addStretch(1);
    layout->addWidget(close_);

    // The filter lets the bar see Enter before the line edit handles it. The connection below
    // searches on every change of the text, so Enter only has to step.
    query_->installEventFilter(this);
    connect(query_, &QLineEdit::textChanged, this, [this] { search(); });
    connect(next_, &QToolButton::clicked, this, [this] { findNext(); });
    connect(prior_, &QToolButton::clicked, this, [this] { findPrior(); });
    connect(close_, &QToolButton::clicked, this, [this] { closeBar(); });
    hide();
}

FindBar::~FindBar() = default;

// closeBar keeps the text but drops matches and marks, so a text left from last time is searched
// again. Selecting it lets the user type a new one straight over it.
void FindBar::openBar() {
    show();
    query_->setFocus(Qt::ShortcutFocusReason);
    query_->selectAll();
    if (!query_->text().isEmpty())
        search();
}

// current_ goes back to -1 together with the clearing of matches_, since an index into the old
// list would point at nothing.
void FindBar::closeBar() {
    hide();
    matches_.clear();
    current_ = -1;
    viewer_.setMarks({});
    if (status_)
        status_->clear();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == query_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main Enter key and Key_Enter the one on the keypad; both step.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                findPrior();
            else
                findNext();
            return true; // not the dialog's default button
        }
    }
    return QFrame::eventFilter(watched, event);
}

void FindBar::search() {
    // A search covers the whole report: pages still being laid out are waited for, with the
    // progress in the status and Esc to stop the wait.
    viewer_.layOutAllPages();
    searched_ = viewer_.pages();
    // The page count is kept beside the pointer because the same page set can grow, which
    // comparing pointers would not reveal.
    searchedPages_ = searched_ ? searched_->pageCount() : 0;
    matches_ = searched_ ? report::findInPages(*searched_, query_->text())
                         : std::vector<report::SearchMatch>{};
    current_ = -1;
    if (!matches_.empty()) {
        // The first occurrence from the page being read on, as readers expect.
        const int from = viewer_.absolutePageNo() - 1;
        // Page numbers shown by the viewer start at 1, those in matches at 0. Reading page 5 gives
        // from = 4, so with matches on pages 0, 2 and 6 the third is selected. When none lies at
        // or after that page, the first match stays selected. The loop relies on the matches being
        // in page order.
        current_ = 0;
        for (size_t i = 0; i < matches_.size(); ++i) {
            if (matches_[i].page >= from) {
                current_ = int(i);
                break;
            }
        }
    }
    if (current_ >= 0)
        showMatch(current_);
    else
        viewer_.setMarks({});
    showCount();
}

// Repeats the search when the viewer has another page set or the same one with more pages. It only
// corrects current_ afterwards; step, its caller, then draws the mark and the count.
void FindBar::refreshIfPagesChanged() {
    const auto pages = viewer_.pages();
    if (pages == searched_ && (!pages || pages->pageCount() == searchedPages_))
        return;
    // The old occurrence means something only within the same page set; in a different one,
    // search's own choice stands.
    const report::SearchMatch* at =
        current_ >= 0 && pages == searched_ ? &matches_[size_t(current_)] : nullptr;
    // Page and item are copied out before search runs, because it replaces matches_ and the
    // pointer would then dangle.
    const int page = at ? at->page : -1;
    const int item = at ? at->item : -1;
    search();
    // Still on the occurrence the user was at, when the pages only grew.
    for (size_t i = 0; page >= 0 && i < matches_.size(); ++i) {
        if (matches_[i].page == page && matches_[i].item == item) {
            current_ = int(i);
            break;
        }
    }
}

void FindBar::findNext() {
    step(1);
}

void FindBar::findPrior() {
    step(-1);
}

void FindBar::step(int by) {
    refreshIfPagesChanged();
    if (matches_.empty()) {
        showCount();
        return;
    }
    const int count = int(matches_.size());
    // Wraps at both ends. With 3 matches, stepping on from 2 gives 3 % 3 = 0. Stepping back from 0
    // gives -1, which % leaves negative in C++, so adding 3 and reducing again yields 2. With
    // nothing selected, either direction starts at the first.
    current_ = current_ < 0 ? 0 : ((current_ + by) % count + count) % count;
    showMatch(current_);
    showCount();
}

// The index must be valid for matches_. Marks are built in the same order as the matches, so the
// one index picks both the highlighted mark and the rectangle to scroll to.
void FindBar::showMatch(int index) {
    std::vector<report::PageMark> marks;
    marks.reserve(matches_.size());
    for (const report::SearchMatch& match : matches_)
        marks.push_back({match.page, match.rect});
    viewer_.setMarks(std::move(marks), index);
    const report::SearchMatch& match = matches_[size_t(index)];
    viewer_.reveal(match.page, match.rect);
}

void FindBar::showCount() {
    if (!status_)
        return;
    // Blank text is tested before the empty result, so a cleared field leaves the status empty
    // instead of reporting no occurrence. The position is shown from 1: current_ 0 of 3 matches
    // reads "1 de 3".
    if (query_->text().trimmed().isEmpty())
        status_->clear();
    else if (matches_.empty())
        status_->setText(tr("Nenhuma ocorrência"));
    else
        status_->setText(tr("%1 de %2").arg(current_ + 1).arg(matches_.size()));
}

} // namespace preview
