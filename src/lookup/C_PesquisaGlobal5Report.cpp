#include "C_PesquisaGlobal5Report.h"

#include "LookupSearch.h"
#include "LookupSql.h"
#include "LookupWidgets.h"
#include "MenuKeyRouter.h"
#include "QueryTableModel.h"
#include "QueryValues.h"
#include "app/Application.h"
#include "app/MessageBox.h"
#include "app/SilentAbort.h"
#include "app/WaitCursor.h"
#include "data/SqlDialect.h"
#include "data/StatementMarkers.h"
#include "dbe/Query.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

Q_LOGGING_CATEGORY(lookupLog, "kavro.lookup")

const QString selName = QStringLiteral("SEL");
constexpr int checkColumnWidth = 41;
constexpr int firstDataColumnMinimum = 50;

QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        w->setParent(box);
        layout->addWidget(w);
    }
    layout->addStretch();
    return box;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(526, 380);

    Query = new dbe::Query(data::libraryAlias, this);
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new lookup::QueryTableModel(*Query, this);
    DataSource1->setRowTextColor([this](int r) { return rowTextColor(r); });

    QWidget* toolbar = lookup::makeToolbar(this, 37);
    B_OK = lookup::makeSpeedButton(toolbar, QStringLiteral("&OK"));
    B_Cancela = lookup::makeSpeedButton(toolbar, QStringLiteral("&Cancela"));
    B_Localiza = lookup::makeSpeedButton(toolbar, QStringLiteral("&Localizar"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    auto* toolbarRow = static_cast<QHBoxLayout*>(toolbar->layout());
    toolbarRow->addWidget(B_OK);
    toolbarRow->addWidget(B_Cancela);
    toolbarRow->addWidget(B_Localiza);
    toolbarRow->addStretch();

    Panel1 = new QWidget(this);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setMinimumWidth(140);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->addItems({QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                         QStringLiteral("Contendo"), QStringLiteral("="), QStringLiteral("<"),
                         QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                         QStringLiteral("<>")});
    Word_Search = new QLineEdit(Panel1);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"));
    pnlAtivo = row(Panel1, {chkAtivos, chkInativos});
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(ComboBox1);
    searchRow->addWidget(ComboBox2);
    searchRow->addWidget(Word_Search, 1);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(row(Panel1, {RadioMaiuscula, RadioMinuscula, RadioIdentico}));
    optionsRow->addStretch();
    optionsRow->addWidget(pnlAtivo);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->setSpacing(2);
    panelLayout->addLayout(searchRow);
    panelLayout->addLayout(optionsRow);

    cxGrid1DBTableView1 = lookup::makeGrid(this, DataSource1);
    QPalette selection = cxGrid1DBTableView1->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        selection.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        selection.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    cxGrid1DBTableView1->setPalette(selection);

    b_SelecionarTodos = lookup::makeSpeedButton(nullptr, QStringLiteral("Selecionar Todos"));
    b_SelecionarTodos->setToolTip(QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = lookup::makeSpeedButton(nullptr, QStringLiteral("Desmarcar Todos"));
    b_DesmarcarTodos->setToolTip(QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = lookup::makeSpeedButton(nullptr, QStringLiteral("Inverter Seleção"));
    b_InverterSelecao->setToolTip(QStringLiteral("Inverter Seleção"));
    pnlMultiplasSelecao = row(this, {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao});
    pnlMultiplasSelecao->layout()->setContentsMargins(4, 2, 4, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(Panel1);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addWidget(pnlMultiplasSelecao);

    PopupMenu1 = new QMenu(this);
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Pesquisar1->setShortcut(Qt::Key_F3);
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setShortcut(Qt::Key_Return);
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setShortcut(Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar"));
    Localizar1->setShortcut(Qt::Key_Return);
    auto* keys = new lookup::MenuKeyRouter(this);
    keys->addMenu(this, PopupMenu1);
    keys->addMenu(Word_Search, PopupMenu2);
    keys->watch();

    const auto on = [this](void (TF_PesquisaGlobal5Report::*method)()) {
        return app::guarded(this, [this, method] { (this->*method)(); });
    };
    using Self = TF_PesquisaGlobal5Report;
    connect(B_OK, &QToolButton::clicked, this, on(&Self::B_OKClick));
    connect(B_Cancela, &QToolButton::clicked, this, on(&Self::B_CancelaClick));
    connect(B_Localiza, &QToolButton::clicked, this, on(&Self::B_LocalizaClick));
    connect(chkAtivos, &QCheckBox::clicked, this, on(&Self::chkAtivosClick));
    connect(chkInativos, &QCheckBox::clicked, this, on(&Self::chkInativosClick));
    connect(Word_Search, &QLineEdit::textChanged, this, on(&Self::Word_SearchChange));
    connect(Localizar1, &QAction::triggered, this, on(&Self::Localizar1Click));
    connect(Pesquisar1, &QAction::triggered, this, on(&Self::Pesquisar1Click));
    connect(OK1, &QAction::triggered, this, on(&Self::OK1Click));
    connect(Cancela1, &QAction::triggered, this, on(&Self::Cancela1Click));
    connect(cxGrid1DBTableView1, &QTableView::doubleClicked, this,
            on(&Self::cxGrid1DBTableView1DblClick));
    connect(b_SelecionarTodos, &QToolButton::clicked, this, on(&Self::b_SelecionarTodosClick));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, on(&Self::b_DesmarcarTodosClick));
    connect(b_InverterSelecao, &QToolButton::clicked, this, on(&Self::b_InverterSelecaoClick));

    LimpaParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::LimpaParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::unique_ptr<QStringList> result;
    try {
        const lookup::CloseOnExit closeQuery(*DataSource1);
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setHidden(!multi);

        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QStringLiteral("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setHidden(p.nomeCampoAtivo.isEmpty());
        activeField_ = p.nomeCampoAtivo;

        MontaConsultaBase();
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);

        ComboBox1->clear();
        int activePosition = -1;
        int selPosition = -1;
        std::vector<int> columns(size_t(viewColumns), -1);
        for (int i = 0; i < Query->fieldCount(); ++i) {
            const QString name = Query->field(i).name();
            ComboBox1->addItem(name);
            if (!p.nomeCampoAtivo.isEmpty() && name.toUpper() == p.nomeCampoAtivo) {
                activePosition = i;
                activeField_ = name;
            }
            if (multi && name.toUpper() == selName)
                selPosition = i;
            const int column = multi ? i : i + 1;
            if (column >= viewColumns) {
                qCWarning(lookupLog, "A lookup statement has %d columns; the grid holds %d",
                          Query->fieldCount(), multi ? viewColumns : viewColumns - 1);
                throw std::length_error("more columns than the lookup grid holds");
            }
            columns[size_t(column)] = i;
        }
        if (activePosition >= 0)
            ComboBox1->removeItem(activePosition);
        const int n = ComboBox1->count();
        visibleColumns_ = multi ? n : n + 1;
        bestFit_ = n > 3;
        if (selPosition >= 0)
            ComboBox1->removeItem(selPosition -
                                  (activePosition >= 0 && activePosition < selPosition ? 1 : 0));
        ComboBox1->setCurrentIndex(p.DefaultField.toInt() - 1);
        ComboBox2->setCurrentIndex(p.DefaultOperator.toInt() - 1);
        Tag = 1;

        DataSource1->setColumnMap(columns);
        DataSource1->setCheckField(multi ? 0 : -1);
        DataSource1->setColumnTitle(grdColunSelecionado, QStringLiteral(""));
        applyColumnLayout();

        showFailure_ = nullptr;
        const int modalResult = exec();
        if (showFailure_)
            std::rethrow_exception(std::exchange(showFailure_, nullptr));

        if (modalResult == QDialog::Accepted) {
            auto list = std::make_unique<QStringList>();
            const int resultField = p.ResultField.toInt();
            if (multi) {
                const int sel = selField();
                if (Query->recordCount() == 1) {
                    Query->first();
                    lookup::currentValue(*Query, resultField); // a field outside the list fails
                    list->append(Query->field(resultField).asString());
                } else {
                    for (bool more = Query->first(); more; more = Query->next()) {
                        if (Query->field(sel).asString() == QStringLiteral("1")) {
                            lookup::currentValue(*Query, resultField);
                            list->append(Query->field(resultField).asString());
                        }
                    }
                }
            } else {
                lookup::takeGridRow(*cxGrid1DBTableView1);
                lookup::currentValue(*Query, resultField - 1);
                list->append(Query->isEmpty() ? QString()
                                              : Query->field(resultField - 1).asString());
            }
            result = std::move(list);
            LimpaParametros();
        }
    } catch (const std::exception& e) {
        // A failed Open tells the caller by returning no list; the user has nothing to act on.
        qCWarning(lookupLog, "Lookup failed: %s", e.what());
        result.reset();
        LimpaParametros();
    }
    return result;
}

void TF_PesquisaGlobal5Report::MontaConsultaBase() {
    DataSource1->change([this] {
        Query->close();
        Query->setSql(QStringList{QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                                  QStringLiteral(") T "), data::whereMarker, data::orderByMarker});
        Query->open();
    });
    applyColumnLayout();
}

void TF_PesquisaGlobal5Report::applyColumnLayout() {
    QTableView& view = *cxGrid1DBTableView1;
    const bool multi = DataSource1->checkField() >= 0;
    QHeaderView* titles = view.horizontalHeader();
    for (int c = 0; c < DataSource1->columnCount(); ++c) {
        const bool used = c == grdColunSelecionado ? multi : c < visibleColumns_ && c != grdAtivo;
        view.setColumnHidden(c, !used);
        titles->setSectionResizeMode(c, QHeaderView::Interactive);
    }
    if (DataSource1->columnCount() <= grdColunSelecionado)
        return;
    if (bestFit_) {
        lookup::fitColumns(view);
    } else {
        for (int c = 1; c < DataSource1->columnCount(); ++c)
            titles->setSectionResizeMode(c, QHeaderView::Stretch);
    }
    titles->setSectionResizeMode(grdColunSelecionado, QHeaderView::Fixed);
    view.setColumnWidth(grdColunSelecionado, checkColumnWidth);
    if (DataSource1->columnCount() > 1 && view.columnWidth(1) < firstDataColumnMinimum)
        view.setColumnWidth(1, firstDataColumnMinimum);
}

bool TF_PesquisaGlobal5Report::situationShown() const {
    return !pnlAtivo->isHidden();
}

int TF_PesquisaGlobal5Report::selField() const {
    return Query->fieldByName(selName).index();
}

QColor TF_PesquisaGlobal5Report::rowTextColor(int r) const {
    if (!situationShown())
        return QColor(Qt::black);
    const auto active = Query->findField(activeField_);
    const QString flag =
        active ? dbe::Field(Query->rows(), active->index(), r).displayText() : QString();
    return flag == QStringLiteral("1") ? QColor(Qt::black) : QColor(Qt::red);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A result found while showing can close the dialog only once its modal loop runs.
    showing_ = true;
    try {
        FormShow();
    } catch (const app::SilentAbort&) {
    } catch (...) {
        showFailure_ = std::current_exception();
        QMetaObject::invokeMethod(
            this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
    }
    showing_ = false;
}

void TF_PesquisaGlobal5Report::done(int result) {
    if (result != QDialog::Accepted)
        LimpaParametros();
    QDialog::done(result);
}

void TF_PesquisaGlobal5Report::FormShow() {
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        cxGrid1DBTableView1->setFocus();
    }
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    if (situationShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        app::showMessage(app::MessageIcon::Information,
                         QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                         {app::MessageButton::Ok}, this);
        return;
    }
    MontaConsultaBase();
    {
        const app::WaitCursor wait;
        const QString column =
            ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
        const QString operador =
            ComboBox2->currentIndex() >= 0 ? ComboBox2->currentText() : QString();
        DataSource1->change([&] {
            lookup::writeSearchCondition(*Query, column, operador,
                                         lookup::caseModeOf(*RadioMaiuscula, *RadioMinuscula),
                                         Word_Search->text());
            if (situationShown()) {
                const QString flag = data::quotedIdentifier(activeField_);
                QString situation;
                if (chkAtivos->isChecked() && !chkInativos->isChecked())
                    situation = QStringLiteral(" AND %1 = 1 ").arg(flag);
                else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                    situation = QStringLiteral(" AND %1 = 0 ").arg(flag);
                QStringList lines = Query->sql();
                lines.append(situation);
                Query->setSql(lines);
            }
            Query->open();
        });
        applyColumnLayout();
    }
    if (Query->isEmpty())
        return;
    if (Query->recordCount() == 1) {
        B_OKClick();
        return;
    }
    Query->first();
    lookup::showQueryRow(*cxGrid1DBTableView1);
    app::abortSilently();
}

void TF_PesquisaGlobal5Report::chkAtivosClick() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::Localizar1Click() {
    B_LocalizaClick();
    cxGrid1DBTableView1->setFocus();
}

void TF_PesquisaGlobal5Report::Pesquisar1Click() {
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::OK1Click() {
    B_OKClick();
}

void TF_PesquisaGlobal5Report::Cancela1Click() {
    B_CancelaClick();
}

void TF_PesquisaGlobal5Report::B_OKClick() {
    if (showing_)
        QMetaObject::invokeMethod(
            this, [this] { done(QDialog::Accepted); }, Qt::QueuedConnection);
    else
        done(QDialog::Accepted);
}

void TF_PesquisaGlobal5Report::B_CancelaClick() {
    done(QDialog::Rejected);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick() {
    if (!Query->isActive() || Query->isEmpty())
        return;
    if (DataSource1->checkField() >= 0) {
        lookup::takeGridRow(*cxGrid1DBTableView1);
        DataSource1->setLocalValue(Query->recNo(), selField(), 1);
    }
    B_OKClick();
}

void TF_PesquisaGlobal5Report::tickAll(Tick tick) {
    if (!Query->isActive() || Query->isEmpty())
        return;
    const int remembered = Query->recNo();
    const int sel = selField();
    for (int r = 0; r < Query->recordCount(); ++r) {
        Query->moveTo(r);
        int value = 0;
        switch (tick) {
        case Tick::Set:
            value = 1;
            break;
        case Tick::Clear:
            value = 0;
            break;
        case Tick::Flip:
            value = Query->field(sel).asString() == QStringLiteral("0") ? 1 : 0;
            break;
        }
        DataSource1->setLocalValue(r, sel, value);
    }
    Query->moveTo(std::max(0, remembered));
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() {
    tickAll(Tick::Set);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() {
    tickAll(Tick::Clear);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() {
    tickAll(Tick::Flip);
}
