/*
 * Gives report windows their preview, print and close buttons, texts in three languages and export
 * calls. The constructor binds preview, print and close to virtual methods; FormCreate then saves
 * the preview and print handlers it finds and puts guarded ones in their place. A click passes
 * through ExecutaVisualizaFilho or ExecutaImprimeFilho into runReportAction, which calls the saved
 * handler while BotaoClicado is set. A descendant that binds its own handlers must therefore do so
 * before FormCreate runs.
 */
#include "forms/C_Print_Form5.h"

#include "app/Application.h"
#include "app/SilentAbort.h"
#include "forms/FormStyle.h"
#include "forms/preview/PreviewWindow.h"
#include "l10n/LanguageDispatcher.h"
#include "l10n/TranslationTable.h"

#include <QAction>
#include <QCoreApplication>
#include <stdexcept>

namespace {

// Must equal the object name TDataModule_Library gives its dispatcher, because the translation
// table is linked to it by name.
const QString dispatcherName = QStringLiteral("siLangDispatcher_Main");

// Clears the running flag however the report action ends.
class ActionScope {
public:
    // Build it only after checking that the flag is clear: an inner scope would clear the flag on
    // leaving while the outer action still runs.
    explicit ActionScope(bool& running)
        : running_(running) {
        running_ = true;
    }
    ~ActionScope() { running_ = false; }
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

private:
    bool& running_;
};

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent)
    : forms::FormWindow(parent)
    , exports_(this) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setBorderStyle(BorderStyle::Single);
    setBorderIcons(false, false);
    setClientSize(481, 199);
    forms::setTextColour(this, Qt::black);
    setKeyPreview(true);

    PrintDialog1 = new forms::PrintDialog(this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1->setOptions(QAbstractPrintDialog::PrintPageRange);

    Panel_ToolBar = addToolStrip();
    Panel_TopToolBar = Panel_ToolBar->topSpacer();
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    ToolBar1 = Panel_ToolBar->toolBar();
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    Bevel_Panel = Panel_ToolBar->bottomLine();
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));

    B_Visualiza = ToolBar1->addSpeedButton(
        QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
        QStringLiteral("Exibir o relatório em vídeo"), forms::ToolGlyph::Preview);
    B_Imprime =
        ToolBar1->addSpeedButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                 QStringLiteral("Imprimir o relatório"), forms::ToolGlyph::Print);
    B_Exportar = ToolBar1->addSpeedButton(QStringLiteral("B_Exportar"), tr("E&xportar"),
                                          tr("Exportar"), forms::ToolGlyph::Export);
    // Neither this button nor B_Envia gets a click handler here, so both start hidden; a
    // descendant that shows one has to bind it as well.
    B_Exportar->setVisible(false);
    B_Envia = ToolBar1->addSpeedButton(QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                                       QStringLiteral("Enviar E-mail"), forms::ToolGlyph::Send);
    B_Envia->setVisible(false);
    B_Sair = ToolBar1->addSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a janela"), forms::ToolGlyph::Exit);
    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"));

    // Bound by name: a descendant's override is what runs.
    B_Visualiza->setOnClick([this](QObject* Sender) { B_VisualizaClick(Sender); });
    B_Imprime->setOnClick([this](QObject* Sender) { B_ImprimeClick(Sender); });
    B_Sair->setOnClick([this](QObject* Sender) { B_SairClick(Sender); });

    // Esc closes every base window through its close button.
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    addAction(escape);
    setEscapeAction(escape);
    connect(escape, &QAction::triggered, this, [this] { B_Sair->click(); });

    // Comes last because the table takes the buttons created above as its targets.
    buildTranslationTable();
}

TF_Print_Form5::~TF_Print_Form5() = default;

namespace {

// Serves both as the caption's translations and as the list of titles that may be replaced. Keep
// it one list: a translated caption missing from the check would stay in place at the next
// language switch.
const QStringList baseCaptions = {QStringLiteral("Relatorio"), QStringLiteral("Reporte"),
                                  QStringLiteral("Report")};

} // namespace

// Changes the title only while it is empty or still one of the base captions. "Relatorio" becomes
// "Reporte" in Spanish and can then become "Report" in English, but a descendant's own title such
// as "Vendas" stays as it is.
void TF_Print_Form5::setTranslatedCaption(const QString& caption) {
    if (windowTitle().isEmpty() || baseCaptions.contains(windowTitle()))
        setWindowTitle(caption);
}

// Registers, for each target and property, one text per language. The caption goes through
// translatedCaption rather than windowTitle, so that setTranslatedCaption can protect a
// descendant's title. B_Exportar is not registered; its texts come from tr().
void TF_Print_Form5::buildTranslationTable() {
    using l10n::MessageDialogText;
    siLang_F_Print_Form5 = new l10n::TranslationTable(
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}, this);
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    l10n::TranslationTable& table = *siLang_F_Print_Form5;

    // The order must match the language list given to the table: Portuguese, Spanish, English. The
    // literals hold accented letters, hence fromUtf8.
    const auto texts = [](const char* pt, const char* es, const char* en) {
        return QStringList{QString::fromUtf8(pt), QString::fromUtf8(es), QString::fromUtf8(en)};
    };
    table.addProperty(this, "translatedCaption", baseCaptions);
    table.addProperty(B_Visualiza, "text", texts("&Visualiza", "&Ver", "&View"));
    table.addProperty(B_Imprime, "text", texts("&Imprime", "&Imprime", "&Print"));
    table.addProperty(B_Envia, "text", texts("&Envia", "&Envia", "&Send"));
    table.addProperty(B_Sair, "text", texts("&Sair", "&Salir", "E&xit"));
    table.addProperty(B_Visualiza, "toolTip",
                      texts("Exibir o relatório em vídeo", "Vea el informe en video",
                            "View the report on video"));
    table.addProperty(B_Imprime, "toolTip",
                      texts("Imprimir o relatório", "Imprimir el informe", "Print the report"));
    table.addProperty(B_Envia, "toolTip", texts("Enviar E-mail", "Enviar correo", "Send E-mail"));
    table.addProperty(B_Sair, "toolTip",
                      texts("Fechar a janela", "Cierre la ventana", "Close the window"));

    // The standard message boxes. Portuguese takes the library's own Portuguese texts.
    const struct {
        MessageDialogText which;
        const char* pt;
        const char* es;
        const char* en;
    } dialogTexts[] = {
        {MessageDialogText::Warning, "Aviso", "Advertencia", "Warning"},
        {MessageDialogText::Error, "Erro", "Error", "Error"},
        {MessageDialogText::Information, "Informação", "Información", "Information"},
        {MessageDialogText::Confirm, "Confirmação", "Confirmar", "Confirm"},
        {MessageDialogText::Yes, "&Sim", "&Sí", "&Yes"},
        {MessageDialogText::No, "&Não", "&No", "&No"},
        {MessageDialogText::Ok, "OK", "OK", "OK"},
        {MessageDialogText::Cancel, "Cancelar", "Cancelar", "Cancel"},
        {MessageDialogText::Abort, "&Anular", "&Abortar", "&Abort"},
        {MessageDialogText::Retry, "&Repetir", "&Reintente", "&Retry"},
        {MessageDialogText::Ignore, "&Ignorar", "&Pasar por alto", "&Ignore"},
        {MessageDialogText::All, "&Todos", "&Todo", "&All"},
        {MessageDialogText::NoToAll, "N&ão para todos", "N&o a todo", "N&o to All"},
        {MessageDialogText::YesToAll, "Sim para &todos", "Sí &a todo", "Yes to &All"},
        {MessageDialogText::Help, "A&juda", "&Ayudar", "&Help"},
    };
    for (const auto& entry : dialogTexts)
        table.setMessageDialogText(entry.which, texts(entry.pt, entry.es, entry.en));

    // Without the data module (a window made on its own) the texts stay Portuguese.
    (void)table.setDispatcherName(dispatcherName);
}

// Puts the guard around whatever preview and print handlers are bound at this moment; a handler
// bound later would replace the guard. Must run only once: a second run would save the guarded
// handlers as the descendant's, and a click would then meet its own running flag and be aborted.
void TF_Print_Form5::FormCreate(QObject*) {
    // Lets pending repaints happen before the window's creation goes on.
    QCoreApplication::processEvents();
    EventoVisualizaFilho = B_Visualiza->onClick();
    EventoImprimeFilho = B_Imprime->onClick();
    B_Visualiza->setOnClick([this](QObject* Sender) { ExecutaVisualizaFilho(Sender); });
    B_Imprime->setOnClick([this](QObject* Sender) { ExecutaImprimeFilho(Sender); });
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow(QObject*) {}

void TF_Print_Form5::FormKeyPress(QObject*, QChar& Key) {
    applyEnterRule(Key);
}

// Does nothing by itself; a descendant overrides it or binds another handler to the button before
// FormCreate.
void TF_Print_Form5::B_VisualizaClick(QObject*) {}

void TF_Print_Form5::B_ImprimeClick(QObject*) {}

// Shows the print dialog on its own; no report is run afterwards.
void TF_Print_Form5::B_ConfiguraClick(QObject*) {
    PrintDialog1->execute(this);
}

void TF_Print_Form5::B_SairClick(QObject*) {
    close();
}

// Shares BotaoClicado with ExecutaImprimeFilho, so a running preview also blocks printing, and the
// other way round.
void TF_Print_Form5::ExecutaVisualizaFilho(QObject* Sender) {
    runReportAction(EventoVisualizaFilho, Sender);
}

void TF_Print_Form5::ExecutaImprimeFilho(QObject* Sender) {
    runReportAction(EventoImprimeFilho, Sender);
}

// The handler is taken by value, so the running copy survives even if the saved member is replaced
// meanwhile.
void TF_Print_Form5::runReportAction(forms::SpeedButton::ClickHandler handler, QObject* Sender) {
    // Leaving the edited field first lets its exit handling run, so the report starts from the
    // finished input.
    takeFocusAway();
    // A handler that processes events can let a second click in before it ends; that click is
    // given up without starting another report.
    if (BotaoClicado)
        app::abortSilently();
    // Set only after the check above and cleared when the scope ends, also when the handler
    // throws, so a failed report does not leave the buttons blocked.
    const ActionScope running(BotaoClicado);
    if (handler)
        handler(Sender);
}

// Gets the window from previewWindowFactory() and throws std::runtime_error when there is no
// factory or it returns no window.
void TF_Print_Form5::Preview(QObject*, report::Report& Report) {
    const PreviewWindowFactory& factory = previewWindowFactory();
    if (!factory)
        throw std::runtime_error("A visualização de relatórios não está disponível.");
    // Has no parent and is owned here alone, so it is destroyed on return or on an exception;
    // Execute must therefore not return before the preview is finished.
    const std::unique_ptr<PreviewWindow> F_Preview = factory(nullptr);
    if (!F_Preview)
        throw std::runtime_error("A janela de visualização não pôde ser criada.");
    F_Preview->Execute(Report);
}

// Like the other export methods, passes its arguments unchanged to exports_, which was constructed
// with this window.
void TF_Print_Form5::exportar_relatorio(dbe::Query& Q_Registro, report::Report& ppRelatorio,
                                        int NumeroTotalColunas) {
    exports_.exportar_relatorio(Q_Registro, ppRelatorio, NumeroTotalColunas);
}

void TF_Print_Form5::exportar_excel(dbe::Query& Q_Registro, const QString& caminho,
                                    int NumeroTotalColunas) {
    exports_.exportar_excel(Q_Registro, caminho, NumeroTotalColunas);
}

void TF_Print_Form5::exportar_excel2(dbe::Query& Q_Registro, const QString& caminho) {
    exports_.exportar_excel2(Q_Registro, caminho);
}

void TF_Print_Form5::exportar_pdf(report::Report& ppRelatorio, const QString& caminho) {
    exports_.exportar_pdf(ppRelatorio, caminho);
}
