#pragma once

#include <QDialog>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class TNumEdit;

namespace preview {
class PreviewTools;
}
namespace report {
class Report;
class Viewer;
} // namespace report

// The report preview: a maximized modal window whose viewer shows a report's pages, with a tool
// bar for closing, printing, paging and zoom, and a status line. The report is generated the
// first time the page box takes the focus, which happens as the window opens; while the box has
// the focus, the paging and scrolling keys steer the viewer. Page 1 shows as soon as it is laid
// out and the rest follows between events; Esc while a page not yet laid out is awaited stops
// the generation, and closing the window stops it too.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Shows `Report` modally; returns when the window is closed. The report stays the caller's
    // and is let go by the viewer before this returns.
    void Execute(report::Report& Report);

    report::Viewer* ppViewer1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* L_Status = nullptr;
    QFrame* ToolBar1 = nullptr;
    QToolButton* B_Imprime = nullptr;
    QFrame* ToolButton7 = nullptr;
    QToolButton* B_Sair = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label3 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Irparapgina1 = nullptr;
    QAction* Zoom1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Sair1 = nullptr;
    // The shown report's own workbook writer, when it has one: the export dialog offers it as
    // the spreadsheet of a report whose rows no query holds.
    std::function<void(const QString& path)> exportarPastaTrabalho;
    QComboBox* AdrockComboBox1 = nullptr;

    // Event handlers; each takes the object that raised the event first.
    void FormShow(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void NumEdit1Enter(QObject* Sender);
    void NumEdit1Exit(QObject* Sender);
    void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange(QObject* Sender);
    void ppViewer1StatusChange(QObject* Sender);
    void AdrockComboBox1Change(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Irparapgina1Click(QObject* Sender);
    void Zoom1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);

    // The report has been generated into the viewer during this showing.
    bool executed() const { return Executed; }
    // Find bar, side panel, zoom steps, two pages and export.
    preview::PreviewTools* tools() const { return tools_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildPopupMenu();
    void connectHandlers();
    void enterPageBoxLater();
    void enterPageBox();

    bool Executed = false;
    // Set by a showing until the window is active and the page box has been entered.
    bool pendingEntry_ = false;
    preview::PreviewTools* tools_ = nullptr; // a child of the window
};

// Makes TF_Preview the preview window that report windows get through the preview hook
// (forms/PreviewWindow.h). Called once at start-up.
void registerPreviewWindow();
