/*
 * Gives the lookup dialog tests a seeded database on either backend and the means to act on a
 * dialog while its modal loop blocks the test. LookupDatabase sets up the backend, fills it, opens
 * the host connection and lends its handle to Database1, and its destructor takes this apart
 * again. WhenShown and MessageBoxes poll with 5 ms timers, which fire from within whatever event
 * loop is running. The remaining functions read a grid, click in it or save a picture of a window.
 */
#include "LookupTestSupport.h"

#include "LibraryFixture.h"
#include "PostgresTestDatabase.h"
#include "data/U_Datamodule_Library.h"
#include "dbe/Database.h"
#include "dbe/HostConnection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace kavro::test {

// The order differs by backend. SQLite is seeded through a short-lived connection before host_
// opens; PostgreSQL opens host_ first, because the seed needs that session's user name.
LookupDatabase::LookupDatabase(LookupBackend backend)
    : backend_(backend) {
    if (backend == LookupBackend::Sqlite) {
        sqlite_ = std::make_unique<LibraryFixture>();
        // host_ is still null here, which makes seed open a connection of its own.
        seed(QStringLiteral("FINANCEIRO"));
        // A session copies its permitted companies when it opens: connect once they are in.
        host_ =
            std::make_unique<dbe::HostConnection>(QStringLiteral("SQLITE"), sqlite_->hostParams());
        // Enabled per connection: the call inside seed was for the connection opened there, not
        // for this one.
        enableApplicationRole(*host_, sqlite_->database().rolePassword());
    } else {
        if (!postgresConninfo())
            throw std::runtime_error("KAVRO_PG_CONNINFO is not set: the test command starts the "
                                     "PostgreSQL server these cases need");
        postgres_ = std::make_unique<PostgresTestDatabase>(*postgresConninfo());
        host_ =
            std::make_unique<dbe::HostConnection>(QStringLiteral("POSTGRES"), postgres_->params());
        // The permission rows are stored under the session user in upper case, so a login "tester"
        // is seeded as "TESTER".
        seed(host_->execute(QStringLiteral("select upper(session_user)")).value(0, 0).toString());
        data::LibrarySettings settings;
        settings.driver = QStringLiteral("POSTGRES");
        // Only this branch creates the data module itself, and the destructor deletes it under the
        // same condition.
        DataModule_Library = new TDataModule_Library(nullptr, settings);
    }
    DataModule_Library->Database1->adopt(host_->handle());
}

// Database1 has to let go of the handle while host_ still keeps the connection open. The global
// pointer is cleared after the delete so that it does not dangle, and host_ closes before the
// members holding the database are destroyed.
LookupDatabase::~LookupDatabase() {
    DataModule_Library->Database1->release();
    if (postgres_) {
        delete DataModule_Library;
        DataModule_Library = nullptr;
    }
    host_.reset();
}

void LookupDatabase::seed(const QString& userName) {
    dbe::HostConnection* connection = host_.get();
    std::unique_ptr<dbe::HostConnection> own;
    if (!connection) {
        own =
            std::make_unique<dbe::HostConnection>(QStringLiteral("SQLITE"), sqlite_->hostParams());
        enableApplicationRole(*own, sqlite_->database().rolePassword());
        connection = own.get();
    }
    // Runs in array order, each table being created before its rows. A doubled quote in the SQL
    // stores one quote and a doubled backslash in the literal is one backslash, so item 6 is Chave
    // D'Agua and name 7 is C:\temp\.
    const QString statements[] = {
        QStringLiteral("CREATE TABLE lookup_item (codigo INTEGER, descricao TEXT, ativo INTEGER)"),
        QStringLiteral("INSERT INTO lookup_item (codigo, descricao, ativo) VALUES (1, 'Parafuso', "
                       "1), (2, 'Porca', 1), (3, 'Arruela', 0), (4, 'Rebite', 0), (5, NULL, 1), "
                       "(6, 'Chave D''Agua', 1)"),
        QStringLiteral("CREATE TABLE lookup_nome (codigo INTEGER, nome TEXT)"),
        QStringLiteral("INSERT INTO lookup_nome (codigo, nome) VALUES (1, 'Comércio Geral'), "
                       "(2, 'SÃO PAULO'), (3, 'são josé'), (4, 'Maçã & Cia'), "
                       "(5, 'AÇÚCAR UNIÃO'), (6, 'C:\\dados\\caixa'), (7, 'C:\\temp\\'), "
                       "(8, '50% de desconto'), (9, 'conta_corrente'), (10, 'Contas')"),
        QStringLiteral("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, uf) VALUES "
                       "(1, 'Matriz Kavro', 'SP'), (2, 'Filial Campinas', 'SP'), "
                       "(3, 'Filial Rio', 'RJ'), (4, 'D''Avila Comercio', 'MG'), "
                       "(5, 'Filial Santos', 'SP')"),
        QStringLiteral("INSERT INTO kavro_fin.especie_titulo (codigo_especie, descricao) VALUES "
                       "(1, 'Duplicata'), (2, 'Boleto'), (3, 'Cheque'), (4, 'Nota Promissoria')"),
    };
    for (const QString& sql : statements)
        connection->execute(sql);
    // Company 3 gets no row, so a statement filtered by permission has one of the five to leave
    // out.
    for (const int company : {1, 2, 4, 5})
        connection->execute(QStringLiteral("INSERT INTO kavro_ger.usuario_empresa (usuario, "
                                           "codigo_empresa) VALUES (:u, :c)"),
                            {{QStringLiteral("u"), userName}, {QStringLiteral("c"), company}});
}

// Both variants show company 1 as " 01 - Matriz Kavro". SQLite's printf gives "01" and the blank
// is joined on by hand, while PostgreSQL's to_char brings it along.
QString LookupDatabase::companyStatement() const {
    // Oracle's to_char(x,'09') leaves a blank for the sign before the two digits.
    return pick(QStringLiteral("select * from (select e.codigo_empresa \"Código\", ' ' || "
                               "printf('%02d', e.codigo_empresa) || ' - ' || e.razao_social "
                               "\"Empresa\" from kavro_fis.empresa e where "
                               "kavro_permissao_empresa(e.codigo_empresa) = 1) order by "
                               "\"Empresa\""),
                QStringLiteral("select * from (select e.codigo_empresa \"Código\", "
                               "to_char(e.codigo_empresa,'09')||' - '||e.razao_social "
                               "\"Empresa\" from kavro_fis.empresa e where "
                               "kavro.permissao_empresa(e.codigo_empresa) = 1) x order by "
                               "\"Empresa\""));
}

// Has to be created before the dialog's modal loop starts and outlive it: the timer needs that
// loop to fire, and its lambda uses this object.
WhenShown::WhenShown(QWidget* dialog, std::function<void()> action)
    : dialog_(dialog)
    , action_(std::move(action)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // A message box over the dialog is then the active modal widget, so the action waits until
        // the box is gone. The QPointer turns null if the dialog is deleted first.
        if (!dialog_ || QApplication::activeModalWidget() != dialog_ || !dialog_->isVisible() ||
            QApplication::activeWindow() != dialog_)
            return;
        // Stopped before the action runs, since the action may enter a nested event loop, where
        // another tick would start it a second time.
        timer_.stop();
        ran_ = true;
        action_();
    });
    timer_.start();
}

// The timer is not stopped after an answer, so one object deals with several boxes in turn,
// including one raised by a click inside a WhenShown action.
MessageBoxes::MessageBoxes() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts_.append(box->text());
        // Clicks the first button in the box's list, whatever its role. A box without buttons is
        // rejected instead, so that its loop ends as well.
        const QList<QAbstractButton*> buttons = box->buttons();
        if (!buttons.isEmpty())
            buttons.first()->click();
        else
            box->reject();
    });
    timer_.start();
}

QStringList columnTexts(const QTableView& grid, int column) {
    QStringList texts;
    const QAbstractItemModel* model = grid.model();
    for (int r = 0; r < model->rowCount(); ++r)
        texts.append(model->index(r, column).data().toString());
    return texts;
}

QStringList visibleTitles(const QTableView& grid) {
    QStringList titles;
    const QAbstractItemModel* model = grid.model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (!grid.isColumnHidden(c))
            titles.append(model->headerData(c, Qt::Horizontal).toString());
    }
    return titles;
}

void saveScreenshot(QWidget& window, const char* name) {
    const QString folder = qEnvironmentVariable("KAVRO_LOOKUP_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // value_param is null in a test without a parameter, and the file name then has no suffix:
    // "multi-select" gives multi-select.png.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString suffix =
        info && info->value_param() ? QString::fromLatin1(info->value_param()) : QString();
    window.grab().save(
        QDir(folder).filePath(QStringLiteral("%1%2.png")
                                  .arg(QString::fromLatin1(name))
                                  .arg(suffix.isEmpty() ? QString() : QLatin1Char('-') + suffix)));
}

void clickTitle(QTableView& grid, int column) {
    QHeaderView* header = grid.horizontalHeader();
    // The middle of the title in viewport coordinates: a section starting at 100 and 80 wide is
    // clicked at x = 140. The event goes to the viewport to match.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void doubleClickCell(QTableView& grid, int row, int column) {
    // visualRect answers in viewport coordinates and is empty for a cell that is not shown, so the
    // row and column have to be visible.
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace kavro::test
