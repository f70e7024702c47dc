#pragma once

#include <QObject>

class QAction;
class QFrame;
class QLabel;
class QToolButton;
class TF_Preview;

namespace preview {

class FindBar;
class SidePanel;

// What the preview offers beyond its classic tool bar: finding a text or a figure, the side
// panel with page pictures and the report's outline, zoom steps, two pages side by side, and
// exporting the report on screen (PDF from the pages shown, spreadsheet from the rows read).
// Built once into a preview window, whose children its widgets become.
class PreviewTools : public QObject {
    Q_OBJECT
public:
    explicit PreviewTools(TF_Preview& window);
    ~PreviewTools() override;

    FindBar* findBar() const { return findBar_; }
    SidePanel* sidePanel() const { return sidePanel_; }
    QLabel* findStatus() const { return findStatus_; }

    QToolButton* B_Exportar = nullptr;
    QToolButton* B_Localizar = nullptr;
    QToolButton* B_Painel = nullptr;
    // Back and forward across jumps (a page by number, a found text, an outline entry).
    QToolButton* B_Voltar = nullptr;
    QToolButton* B_Avancar = nullptr;
    QFrame* Panel5 = nullptr; // view group: zoom steps and two pages
    QToolButton* B_ZoomMenos = nullptr;
    QToolButton* B_ZoomMais = nullptr;
    QToolButton* B_DuasPaginas = nullptr;

    QAction* Exportar1 = nullptr;
    QAction* Localizar1 = nullptr;
    QAction* AbrirArquivo1 = nullptr;
    QAction* Painel1 = nullptr;
    QAction* DuasPaginas1 = nullptr;
    QAction* ZoomMais1 = nullptr;
    QAction* ZoomMenos1 = nullptr;
    QAction* Voltar1 = nullptr;  // Alt+Left
    QAction* Avancar1 = nullptr; // Alt+Right

    // Esc closes the find bar before the window: true when there was a bar to close.
    bool closeFindBar();
    void openFindBar();
    void setSidePanelShown(bool shown);
    void setTwoPages(bool on);
    // Opens the export dialog for the report on screen.
    void exportReport();

private:
    void buildToolBar();
    void buildBody();
    void buildMenu();
    void zoomListFollowsViewer();
    void historyFollowsViewer();

    TF_Preview& window_;
    FindBar* findBar_ = nullptr;
    SidePanel* sidePanel_ = nullptr;
    QLabel* findStatus_ = nullptr;
};

} // namespace preview
