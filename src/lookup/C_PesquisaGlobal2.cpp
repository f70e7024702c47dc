#include "C_PesquisaGlobal2.h"

#include "LookupGridModel.h"
#include "LookupWidgets.h"
#include "MenuKeyRouter.h"
#include "QueryValues.h"
#include "app/Application.h"
#include "app/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : PredicateLookupDialog({QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                             QStringLiteral("Finalizado"), QStringLiteral("="), QStringLiteral("<"),
                             QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                             QStringLiteral("<>")},
                            QStringLiteral("&Pesquisar"), parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    resize(705, 440);

    B_Pesquisa = lookup::makeSpeedButton(Panel1, QStringLiteral("&Pesquisar"));
    searchRow()->addWidget(B_Pesquisa);
    Localizar1->setText(QStringLiteral("&Localizar"));

    keys()->addMenu(this, PopupMenu1);
    keys()->addMenu(Panel1, PopupMenu2);
    keys()->watch();

    connect(B_Pesquisa, &QToolButton::clicked, this,
            app::guarded(this, [this] { B_PesquisaClick(); }));
    connect(Localizar1, &QAction::triggered, this,
            app::guarded(this, [this] { Localizar1Click(); }));
    connect(Pesquisar1, &QAction::triggered, this,
            app::guarded(this, [this] { Pesquisar1Click(); }));
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style) {
    const lookup::CloseOnExit closeQuery(*DataSource1);
    buildStatement(SQL, QString());
    openQuery();

    if (Style == pgWordSearch) {
        Panel1->show();
        Pesquisar1->setEnabled(true);
        fillColumnChooser();
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    } else {
        Panel1->hide();
        Pesquisar1->setEnabled(false);
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (exec() != QDialog::Accepted)
        return {};
    return acceptedValue(ResultField);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event) {
    PredicateLookupDialog::showEvent(event);
    app::Application::instance().runGuarded(this, [this] { FormShow(); });
}

void TF_PesquisaGlobal2::FormShow() {
    if (!Panel1->isHidden() && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick() {
    const app::WaitCursor wait;
    search();
}

void TF_PesquisaGlobal2::Localizar1Click() {
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::Pesquisar1Click() {
    B_PesquisaClick();
}
