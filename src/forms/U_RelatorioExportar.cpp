/*
 * Runs the export dialog, in which the chosen format and path decide which export is started. The
 * calling window has to set Q_Registro, ppRelatorio, paginas and pastaDeTrabalho before the dialog
 * is shown, because FormShow picks the starting format from them and B_LocalizaClick picks the
 * export. The exports object exists from FormCreate to FormDestroy, and saving outside that span
 * throws. Inputs the chosen export cannot do without are reported as std::logic_error, while
 * mistakes the user can correct get a message and the focus on the field concerned.
 */
#include "forms/U_RelatorioExportar.h"

#include "app/Application.h"
#include "forms/ExportMessages.h"
#include "forms/PdfExport.h"
#include "forms/ReportExports.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <stdexcept>

namespace {

// The tool strip takes the top 37 pixels of the client area; the designed positions count
// from the client area's top.
constexpr int kToolStripHeight = 37;

// Converts a designed position to one inside the body: a top of 78 becomes 41 below the 37-pixel
// strip. No layout manages these labels, so adjustSize has to give them the size of their text.
QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->adjustSize();
    label->move(left, top - kToolStripHeight);
    return label;
}

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent)
    : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(tr("Exportar"));
    setClientSize(489, 168);

    // The inherited search button serves as the save button, which is why the saving code is in
    // B_LocalizaClick.
    B_Localiza->setText(tr("&Salvar"));
    B_Localiza->setToolTip(tr("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);
    b_grafico->setVisible(false);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    // The body takes every pixel below the tool strip, so the designed positions hold.
    static_cast<QBoxLayout*>(layout())->addWidget(body, 1);

    Label1 = addLabel(body, QStringLiteral("Label1"), tr("Formato"), 24, 78);
    cxComboFormaExportar = new QComboBox(body);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // The order matters: FormShow and B_LocalizaClick go by the index, 0 for the spreadsheet and
    // anything else for PDF. The text cannot be used for this, since FormShow may reword item 0.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    cxComboFormaExportar->setGeometry(75, 74 - kToolStripHeight, 219, 21);

    Label11 = addLabel(body, QStringLiteral("Label11"), tr("Caminho"), 23, 108);
    caminho = new QLineEdit(body);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(75, 104 - kToolStripHeight, 331, 21);

    b_arquivo = new QToolButton(body);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b_arquivo->setGeometry(412, 103 - kToolStripHeight, 20, 22);
    connect(b_arquivo, &QToolButton::clicked, this,
            app::guarded(this, [this] { b_arquivoClick(b_arquivo); }));

    setTabOrder(cxComboFormaExportar, caminho);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    // Applies to names entered in the file dialog without an extension; a path typed straight into
    // the caminho field does not pass through here.
    SaveDialog1->setDefaultSuffix(QStringLiteral("xlsx"));
    // The export asks before it replaces a file, whichever format; the file dialog need not.
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::FormCreate(QObject* Sender) {
    TF_Consult_Form5::FormCreate(Sender);
    exports_ = std::make_unique<ReportExports>(this);
}

// The base class finishes first, then the exports are released together with the workbook they
// hold.
void TF_RelatorioExportar::FormDestroy(QObject* Sender) {
    TF_Consult_Form5::FormDestroy(Sender);
    exports_.reset();
}

void TF_RelatorioExportar::FormShow(QObject* Sender) {
    TF_Consult_Form5::FormShow(Sender);
    // A report whose rows no query holds is best exported as the PDF of its pages.
    cxComboFormaExportar->setCurrentIndex(Q_Registro ? 0 : 1);
    // The same condition makes B_LocalizaClick run pastaDeTrabalho, so the wording tells the user
    // that the report's own workbook will be written. The starting choice is still PDF in this
    // case.
    if (!Q_Registro && pastaDeTrabalho)
        cxComboFormaExportar->setItemText(0, tr("Excel (pasta de trabalho)"));
}

void TF_RelatorioExportar::b_arquivoClick(QObject*) {
    // Cancelling keeps the path already in the field.
    if (SaveDialog1->exec() == QDialog::Accepted && !SaveDialog1->selectedFiles().isEmpty())
        caminho->setText(SaveDialog1->selectedFiles().constFirst());
}

// Chooses the export from the format first, then from what the caller supplied. For PDF, ready
// pages win over running the report. For the spreadsheet, a query wins over pastaDeTrabalho, which
// is used only when Q_Registro is null. The PDF branches ask nothing here about an existing file,
// while both spreadsheet branches do.
void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender) {
    TF_Consult_Form5::B_LocalizaClick(Sender);
    // Blanks alone name no file: they would make a hidden-looking "   .pdf" in whatever folder
    // the program runs in.
    if (caminho->text().trimmed().isEmpty()) {
        exportMessage(app::MessageIcon::Information,
                      tr("Não foi informado o caminho para salvar o arquivo. Por "
                         "favor, verifique!"),
                      {app::MessageButton::Ok}, this);
        caminho->setFocus();
        return;
    }
    if (!exports_)
        throw std::logic_error("TF_RelatorioExportar: saving before the window was created");
    if (cxComboFormaExportar->currentIndex() != 0 && paginas) {
        exportar_pdf_paginas(*paginas, pathWithExtension(caminho->text(), QStringLiteral("pdf")),
                             this);
    } else if (cxComboFormaExportar->currentIndex() != 0) {
        // ppRelatorio is a QPointer, so this also catches a report that was destroyed while the
        // dialog was open.
        if (!ppRelatorio)
            throw std::logic_error("TF_RelatorioExportar: no report to export");
        exports_->exportar_pdf(*ppRelatorio,
                               pathWithExtension(caminho->text(), QStringLiteral("pdf")));
    } else if (!Q_Registro && pastaDeTrabalho) {
        // The extension is settled before the question, so the user is asked about the very file
        // that will be written.
        const QString path = pathWithExtension(caminho->text(), QStringLiteral("xlsx"));
        if (!confirmOverwrite(path, this))
            return;
        pastaDeTrabalho(path);
    } else if (!Q_Registro && paginas) {
        // A report shown from rows that no query holds has none to give a spreadsheet.
        exportMessage(app::MessageIcon::Information,
                      tr("Este relatório não tem linhas de consulta para exportar "
                         "como planilha. Escolha o formato PDF."),
                      {app::MessageButton::Ok}, this);
        cxComboFormaExportar->setFocus();
    } else {
        // Reached with a live query, or with none of query, pages and workbook writer; only the
        // second case throws.
        if (!Q_Registro)
            throw std::logic_error("TF_RelatorioExportar: no query to export");
        // The path goes to both calls exactly as typed, without pathWithExtension, so question and
        // export name the same file.
        if (!confirmOverwrite(caminho->text(), this))
            return;
        exports_->exportar_excel2(*Q_Registro, caminho->text());
    }
}
