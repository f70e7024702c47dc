/*
 * Shows the rows of a statement the caller has prepared and hands back the accepted one. Open runs
 * the modal loop; the show event binds the search word when WordSearch is set and opens the query,
 * and after acceptance the row is copied into Results for GetResults. The button and both menu
 * actions share one path: bind the pattern, then reopen. OrdenaGridPorColuna works apart from the
 * dialog, on a grid whose model is a LookupGridModel.
 */
#include "C_PesquisaGlobal.h"

#include "LookupGridModel.h"
#include "LookupSql.h"
#include "LookupWidgets.h"
#include "MenuKeyRouter.h"
#include "QueryValues.h"
#include "app/Application.h"
#include "app/MessageBox.h"
#include "app/SilentAbort.h"
#include "app/WaitCursor.h"
#include "dbe/Query.h"
#include "l10n/TranslatedTexts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

void makeBoldNavy(QToolButton* button) {
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : LookupDialog(QStringLiteral("&Pesquisar"), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    resize(426, 336);
    styleToolbar();
    buildSearchPanel();
    texts().add(Pesquisar1, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "&Pesquisar"));
    Pesquisar2 = PopupMenu2->addAction(QString());
    texts().add(Pesquisar2, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "&Localizar"));
    Pesquisar2->setShortcut(Qt::Key_Return);
    routeKeys();
    connectSearchHandlers();
}

void TF_PesquisaGlobal::styleToolbar() {
    makeBoldNavy(B_OK);
    makeBoldNavy(B_Cancela);
}

void TF_PesquisaGlobal::buildSearchPanel() {
    Panel1->setFixedHeight(62);
    Label1 = new QLabel(Panel1);
    texts().add(Label1, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "Modo de Pesquisa:"));
    RadioButton1 = new QRadioButton(Panel1);
    texts().add(RadioButton1, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "Conteúdo"));
    texts().add(
        RadioButton1, "toolTip", "Lookup",
        QT_TRANSLATE_NOOP("Lookup", "Considera o conteúdo do campo para executar a pesquisa"));
    // The three buttons share Panel1 as parent, so Qt keeps them exclusive; checking one here
    // means a mode is always chosen, and bindSearchValue can treat the third as its else case.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(Panel1);
    texts().add(RadioButton2, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "Iniciado por"));
    texts().add(
        RadioButton2, "toolTip", "Lookup",
        QT_TRANSLATE_NOOP("Lookup", "Considera o início do campo para executar a pesquisa"));
    RadioButton3 = new QRadioButton(Panel1);
    texts().add(RadioButton3, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "Finalizado por"));
    texts().add(RadioButton3, "toolTip", "Lookup",
                QT_TRANSLATE_NOOP("Lookup", "Considera o final do campo para executar a pesquisa"));
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    B_Pesquisa = lookup::makeSpeedButton(Panel1, QString());
    texts().add(B_Pesquisa, "text", "Lookup", QT_TRANSLATE_NOOP("Lookup", "&Pesquisar"));
    auto* modes = new QHBoxLayout;
    modes->addWidget(Label1);
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    modes->addWidget(RadioButton3);
    modes->addStretch();
    auto* word = new QHBoxLayout;
    word->addWidget(Word_Search, 1);
    word->addWidget(B_Pesquisa);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->setSpacing(2);
    panelLayout->addLayout(modes);
    panelLayout->addLayout(word);
    // The grid was made first; the keyboard still goes from the search panel to the grid.
    setTabOrder(Word_Search, DBGrid1);
}

void TF_PesquisaGlobal::routeKeys() {
    keys()->addMenu(DBGrid1, PopupMenu1);
    keys()->addMenu(Panel1, PopupMenu2);
    keys()->watch();
}

void TF_PesquisaGlobal::connectSearchHandlers() {
    onSignal(B_Pesquisa, &QToolButton::clicked, &TF_PesquisaGlobal::B_PesquisaClick);
    onSignal(Pesquisar1, &QAction::triggered, &TF_PesquisaGlobal::Pesquisar1Click);
    onSignal(Pesquisar2, &QAction::triggered, &TF_PesquisaGlobal::Pesquisar2Click);
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

QVariant TF_PesquisaGlobal::Open() {
    // Declared first, so it is destroyed last: the accepted row is read before the guard acts, and
    // the guard also covers a cancel or an exception.
    const lookup::CloseOnExit closeQuery(*DataSource1);
    // Subtracts half the window's size from the screen's centre: with a free area of 1920 by 1040
    // at the origin, (959, 519) less (212, 167) puts a 426 by 336 window at (747, 352).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Cancelling leaves Results untouched, so GetResults still answers from the previous accepted
    // row.
    if (exec() != QDialog::Accepted)
        return {};
    // The values below are read from the query's current row, not from the grid, so the grid's row
    // has to be taken over first.
    lookup::takeGridRow(*DBGrid1);
    const QVariant result = lookup::currentValue(*Query, ResultField - 1);
    QVariantList row;
    for (int i = 0; i < Query->fieldCount(); ++i)
        row.append(lookup::currentValue(*Query, i));
    Results = row;
    return result;
}

// Results is empty until a row has been accepted, so any index throws before that. The message
// counts from zero: index 4 on a row of three fields reports 3.
QVariant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > Results.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index - 1) + ")");
    return Results[index - 1];
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    app::Application::instance().runGuarded(this, [this] { FormShow(); });
}

// The word is cleared at each showing, but the chosen mode is kept. With WordSearch set, the first
// pattern is therefore %% or %, which matches any value that is not null; otherwise nothing is
// bound, since the statement takes no search word.
void TF_PesquisaGlobal::FormShow() {
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->show();
        Word_Search->setFocus();
        bindSearchValue();
    } else {
        Panel1->hide();
        DBGrid1->setFocus();
    }
    reopenQuery();
}

// Typing 50% binds %50\%% for RadioButton1, 50\%% for RadioButton2 and %50\% for RadioButton3. The
// word is upper-cased here, so under a case-sensitive comparison the statement has to upper-case
// its own side as well.
void TF_PesquisaGlobal::bindSearchValue() {
    // What the user typed is matched literally; only the mode's own % is a wildcard.
    const QString word =
        lookup::escapeLikePattern(lookup::trimBlanks(Word_Search->text().toUpper()));
    QString value;
    if (RadioButton1->isChecked())
        value = QLatin1Char('%') + word + QLatin1Char('%');
    else if (RadioButton2->isChecked())
        value = word + QLatin1Char('%');
    else
        value = QLatin1Char('%') + word;
    Query->paramByName(QStringLiteral("WordSearch")).setText(value);
}

void TF_PesquisaGlobal::reopenQuery() {
    DataSource1->change([this] {
        Query->close();
        Query->open();
    });
    lookup::fitColumns(*DBGrid1);
    lookup::showQueryRow(*DBGrid1);
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    bindSearchValue();
    reopenQuery();
}

void TF_PesquisaGlobal::Pesquisar1Click() {
    B_PesquisaClick();
}

void TF_PesquisaGlobal::Pesquisar2Click() {
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column) {
    OrdenaGridPorColuna(*DBGrid1, column);
}

void OrdenaGridPorColuna(QTableView& grid, int column) {
    app::WaitCursor wait;
    auto* model = qobject_cast<lookup::LookupGridModel*>(grid.model());
    if (!model)
        return;
    dbe::Query& query = *model->query();
    const int field = model->fieldOfColumn(column);
    if (!query.isActive() || field < 0 || field >= query.fieldCount())
        return;

    // Both are copies taken before the statement changes: the text is needed to undo a failed
    // sort, the values to bind the parameters again after each setSql.
    const QStringList previous = query.sql();
    const std::vector<dbe::Param> values = query.params();
    // Values go back by parameter name; one that the new text lacks, or that was never bound, is
    // skipped.
    const auto restoreValues = [&] {
        for (const dbe::Param& p : values) {
            if (dbe::Param* kept = query.findParam(p.name()); kept && p.isBound())
                kept->setValue(p.value());
        }
    };
    const QString statement = lookup::resortedStatement(previous, query.field(field).name());
    try {
        model->change([&] {
            query.setSql(statement);
            restoreValues();
            query.open();
        });
    } catch (const std::exception&) {
        // The wait cursor is lifted before the message box, which waits for the user.
        wait.restore();
        app::showMessage(app::MessageIcon::Error,
                         QCoreApplication::translate("Lookup", "Erro no filtro!"),
                         {app::MessageButton::Ok}, grid.window());
        // This runs outside the try block, so a failure to reopen the old statement goes on to the
        // caller.
        model->change([&] {
            query.setSql(previous);
            restoreValues();
            query.open();
        });
        lookup::showQueryRow(grid);
        app::abortSilently();
    }
    lookup::showQueryRow(grid);
}
