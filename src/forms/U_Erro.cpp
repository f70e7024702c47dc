/*
 * Turns an exception into what the user sees. Translate takes its text and picks one of two paths:
 * accounting errors are recorded, listed in the inconsistency report and reset, while others are
 * translated by a database function and shown modally. The accounting path falls back on the
 * normal one when a step fails. The window object is reused between errors, so normalPath
 * refreshes both the raw text and the memo before each showing, and the copy command reads those
 * two.
 */
#include "forms/U_Erro.h"

#include "app/Application.h"
#include "data/SqlDialect.h"
#include "dbe/DbError.h"
#include "dbe/Query.h"
#include "forms/ErrorPictures.h"
#include "forms/InconsistencyReportWindow.h"
#include "l10n/TranslatedTexts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

namespace {

using data::DialectSql;

const DialectSql recordInconsistencies{QStringLiteral("SELECT kavro_grava_inconsistencia()"),
                                       QStringLiteral("SELECT kavro_fis.grava_inconsistencia()")};
const DialectSql resetInconsistencies{
    QStringLiteral("SELECT kavro_zera_inconsistencia();"
                   "  DELETE FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;"),
    QStringLiteral("SELECT kavro_fis.zera_inconsistencia();"
                   "  DELETE FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;")};
// normalPath binds the parameter by the name "1" and reads the column "mensagem", so both
// dialects' texts must keep these names.
const DialectSql userMessage{QStringLiteral("select kavro_mensagem_erro(:1) mensagem"),
                             QStringLiteral("select kavro.mensagem_erro(:1) mensagem")};

// Runs one block on the library's connection in the current dialect's wording. Failures leave as
// exceptions, which accountingPath relies on to choose its next step.
void runBlock(const DialectSql& block) {
    dbe::Query query(data::libraryAlias);
    query.setSql(block.in(data::currentDialect()));
    query.execSql();
}

QFont sansSerif11(bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

} // namespace

// A DbError carries its text in message(), which is preferred; for other exceptions what() is read
// as UTF-8, so texts thrown with accents must be encoded that way.
QString exceptionMessage(const std::exception& e) {
    if (const auto* db = dynamic_cast<const dbe::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

TF_Erro::TF_Erro(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_Erro"));
    // Made at start-up, before the module's language is chosen: its texts follow later changes.
    auto* texts = new l10n::TranslatedTexts(this);
    texts->add(this, "windowTitle", "TF_Erro", QT_TRANSLATE_NOOP("TF_Erro", "Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setFont(sansSerif11());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    // The background fills the whole window and is created first, because later siblings are
    // stacked above earlier ones. Made after the others, it would cover them.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(errorWindowBackground());

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(errorWindowSign());
    Image2->setAlignment(Qt::AlignCenter);

    PopupMenu1 = new QMenu(this);
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    texts->add(Copiarinformaestcnicas1, "text", "TF_Erro",
               QT_TRANSLATE_NOOP("TF_Erro", "Copiar informações técnicas"));
    Fechar1 = PopupMenu1->addAction(QString());
    texts->add(Fechar1, "text", "TF_Erro", QT_TRANSLATE_NOOP("TF_Erro", "Fechar"));
    // Return is the main key and Enter the one on the numeric keypad; Qt treats them as different
    // keys.
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1); // Enter anywhere in the window closes it

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    Memo1->setFont(sansSerif11());
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPalette);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
    // Lets eventFilter see key presses before the read-only memo handles them.
    Memo1->installEventFilter(this);
    // Leaves the memo with one empty line, not none: the split gives two empty pieces and the last
    // is dropped, so memoText() returns a single CR LF.
    setMemoText(QStringLiteral("\n"));

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setFlat(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    // Clicking the button does not take the keyboard focus from the memo, where the user may have
    // selected text.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setFont(sansSerif11(true));
    QPalette buttonPalette = SpeedButton1->palette();
    buttonPalette.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
    SpeedButton1->setPalette(buttonPalette);

    connect(SpeedButton1, &QPushButton::clicked, this,
            app::guarded(this, [this] { SpeedButton1Click(); }));
    connect(Fechar1, &QAction::triggered, this,
            app::guarded(this, [this] { SpeedButton1Click(); }));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            app::guarded(this, [this] { Copiarinformaestcnicas1Click(); }));
}

bool TF_Erro::eventFilter(QObject* watched, QEvent* event) {
    // The memo holds the focus and carries the menu whose "Fechar" answers Enter.
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Fechar1->trigger();
            // Reporting the key as handled keeps it from also reaching the memo or the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Splits the text into memoLines_, the form memoText() rebuilds it from, and shows the same lines.
// For example "a\r\nb\r\n" splits into "a", "b" and an empty piece, which is dropped, leaving two
// lines.
void TF_Erro::setMemoText(const QString& text) {
    // The CR LF pair comes first in the pattern so that it counts as one break; tried after the
    // single characters, it would yield an extra empty line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    memoLines_ = text.split(lineBreak);
    // A text that ends with a line break has no further line after it.
    if (!memoLines_.isEmpty() && memoLines_.last().isEmpty() && text.size() > 0 &&
        memoLines_.size() > 1)
        memoLines_.removeLast();
    // Splitting an empty text still gives one empty piece; clearing it makes an empty text mean no
    // lines, so memoText() is empty too.
    if (text.isEmpty())
        memoLines_.clear();
    Memo1->setPlainText(memoLines_.join(QLatin1Char('\n')));
}

QString TF_Erro::memoText() const {
    QString text;
    for (const QString& line : memoLines_)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TF_Erro::Translate(QObject* /*Sender*/, const std::exception& E) {
    const QString message = exceptionMessage(E);
    // The marker is looked for anywhere in the message and with exact case, since the database may
    // wrap it in other text.
    if (message.contains(QLatin1String("CTB_ONLINE")))
        accountingPath();
    else
        normalPath(message);
}

// Records the inconsistencies, shows them, then resets them. The reset must come after the report,
// which would otherwise have nothing to list, and it runs even when the report failed. Of the
// failures in these two steps only the first is kept, and it is shown once both are over.
void TF_Erro::accountingPath() {
    try {
        runBlock(recordInconsistencies);
    } catch (const std::exception& e) {
        // Nothing was recorded, so there is nothing to list or to reset.
        normalPath(exceptionMessage(e));
        return;
    }

    QString reportFailure;
    try {
        const InconsistencyReportFactory& factory = inconsistencyReportFactory();
        // An empty factory means no report was registered; throwing sends that case through the
        // same catch as a failing report.
        if (!factory)
            throw std::runtime_error(
                "O relatório de inconsistências contábeis não está disponível.");
        std::unique_ptr<InconsistencyReportWindow> window = factory();
        // With no rows the window is not shown, and the reset below still runs. The window is
        // destroyed at the end of this block, before the reset.
        if (window->refresh() > 0)
            window->showModal();
    } catch (const std::exception& e) {
        reportFailure = exceptionMessage(e);
    }

    try {
        runBlock(resetInconsistencies);
    } catch (const std::exception& e) {
        // A report failure takes precedence over a reset failure, since it came first.
        if (reportFailure.isEmpty())
            reportFailure = exceptionMessage(e);
    }
    if (!reportFailure.isEmpty())
        normalPath(reportFailure);
}

// Asks the database for the user's wording of the message, then blocks in exec() until the window
// is closed. Exceptions from the lookup are caught here, so an error about the error cannot start
// another round.
void TF_Erro::normalPath(const QString& message) {
    // Stored before the lookup, so the copy command has the raw text whatever the database
    // answers.
    sMensagemTecnica = message;
    QString shown;
    try {
        dbe::Query query(data::libraryAlias);
        query.setSql(userMessage.in(data::currentDialect()));
        query.paramByName(QStringLiteral("1")).setText(message);
        query.open();
        // No row gives an empty memo; the raw message is then reachable only through the copy
        // command.
        shown =
            query.isEmpty() ? QString() : query.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (...) {
        // The translation itself failed (a lost connection, say): show the raw message.
        shown = message;
    }
    setMemoText(shown);
    // Centred anew at each showing, within the area free of task bars. With 1920 x 1040 available
    // from the origin the centre is (959, 519); less the window's own (239, 103), the window goes
    // to (720, 416).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

void TF_Erro::SpeedButton1Click() {
    // Ends the exec() in normalPath. The button, the menu's "Fechar" and the Enter keys all come
    // through here.
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    const QString crlf = QStringLiteral("\r\n");
    // memoText() ends its last line with CR LF, so the two added breaks leave two blank lines
    // before the technical heading.
    const QString text = QStringLiteral("****** Mensagem Exibida ******") + crlf + memoText() +
                         crlf + crlf + QStringLiteral("****** Mensagem Técnica ******") + crlf +
                         sMensagemTecnica + crlf;
    QGuiApplication::clipboard()->setText(text);
}
