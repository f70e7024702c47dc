#pragma once

#include "DriverTest.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

class QTableView;
class QWidget;

namespace dbe {
class HostConnection;
}

namespace kavro::test {

class LibraryFixture;
class PostgresTestDatabase;

using LookupBackend = TestDriver;

// The embedded database always; PostgreSQL when the test command started a server.
inline std::vector<LookupBackend> lookupBackends() {
    return testDrivers();
}

// A small Kavro database with the library's data module bound to it:
//   lookup_item (codigo, descricao, ativo): 1 Parafuso 1, 2 Porca 1, 3 Arruela 0, 4 Rebite 0,
//       5 <null> 1, 6 Chave D'Agua 1
//   lookup_nome (codigo, nome): 1 Comércio Geral, 2 SÃO PAULO, 3 são josé, 4 Maçã & Cia,
//       5 AÇÚCAR UNIÃO, 6 C:\dados\caixa, 7 C:\temp\, 8 50% de desconto, 9 conta_corrente,
//       10 Contas
//   companies 1 Matriz Kavro, 2 Filial Campinas, 3 Filial Rio (not permitted), 4 D'Avila
//       Comercio, 5 Filial Santos
//   species 1 Duplicata, 2 Boleto, 3 Cheque, 4 Nota Promissoria
class LookupDatabase {
public:
    explicit LookupDatabase(LookupBackend backend);
    ~LookupDatabase();

    bool isPostgres() const { return backend_ == LookupBackend::Postgres; }
    dbe::HostConnection& host() { return *host_; }
    // The statement that picks one of the statement's variants for this database.
    QString pick(const QString& sqlite, const QString& postgres) const {
        return isPostgres() ? postgres : sqlite;
    }
    // The companies' lookup statement of the cash-flow window.
    QString companyStatement() const;

private:
    void seed(const QString& userName);

    LookupBackend backend_;
    std::unique_ptr<LibraryFixture> sqlite_;
    std::unique_ptr<PostgresTestDatabase> postgres_;
    std::unique_ptr<dbe::HostConnection> host_;
};

// Runs `action` once `dialog` is the active modal window, that is inside its modal loop.
class WhenShown {
public:
    WhenShown(QWidget* dialog, std::function<void()> action);
    bool ran() const { return ran_; }

private:
    QPointer<QWidget> dialog_;
    std::function<void()> action_;
    QTimer timer_;
    bool ran_ = false;
};

// Answers every message box that shows while it lives and keeps their texts.
class MessageBoxes {
public:
    MessageBoxes();
    const QStringList& texts() const { return texts_; }

private:
    QTimer timer_;
    QStringList texts_;
};

// The display texts of one column, top to bottom.
QStringList columnTexts(const QTableView& grid, int column);
// The titles of the visible columns, left to right.
QStringList visibleTitles(const QTableView& grid);
// With KAVRO_LOOKUP_SCREENSHOTS naming a folder, saves the window there as <name>-<backend>.png.
void saveScreenshot(QWidget& window, const char* name);
void clickTitle(QTableView& grid, int column);
void doubleClickCell(QTableView& grid, int row, int column);

} // namespace kavro::test
