#pragma once

#include "reportview/ViewerSearch.h"

#include <QFrame>
#include <QPointer>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;

namespace report {
class PageSet;
class Viewer;
} // namespace report

namespace preview {

// The preview's find bar: finds a text or a figure on every page the viewer has, marks every
// occurrence and steps through them (Enter next, Shift+Enter previous, both wrapping). The
// count shows on a label of the window's status strip as "n de m".
class FindBar : public QFrame {
    Q_OBJECT
public:
    FindBar(report::Viewer& viewer, QLabel& status, QWidget* parent = nullptr);
    ~FindBar() override;

    // Shows the bar with the query selected, ready for typing.
    void openBar();
    // Hides the bar and takes the marks away.
    void closeBar();

    QLineEdit* queryEdit() const { return query_; }
    QToolButton* nextButton() const { return next_; }
    QToolButton* priorButton() const { return prior_; }

    void findNext();
    void findPrior();
    int matchCount() const { return int(matches_.size()); }
    // 0-based; -1 when nothing is found.
    int currentMatch() const { return current_; }
    const std::vector<report::SearchMatch>& matches() const { return matches_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    // Pages arrive or are replaced while the bar is open: the search covers what is there now.
    void refreshIfPagesChanged();
    void step(int by);
    void showMatch(int index);
    void showCount();

    report::Viewer& viewer_;
    QPointer<QLabel> status_;
    QLineEdit* query_ = nullptr;
    QToolButton* prior_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* close_ = nullptr;
    std::vector<report::SearchMatch> matches_;
    int current_ = -1;
    // What the matches were found in.
    std::shared_ptr<const report::PageSet> searched_;
    int searchedPages_ = 0;
};

} // namespace preview
