#pragma once

#include "report/PageModel.h"

#include <QDate>
#include <QString>
#include <optional>

// One printed figure of the cash-flow report: which row of which block, and which column. The
// layout writes it onto the values it prints; the drill-down reads it back to list what makes
// the figure up.
struct CashFlowFigure {
    enum class Kind {
        Item,       // a classification item's row
        ClassGroup, // a classification group's sum line
        Origin,     // an origin's sum bar
        Type,       // a type's sum bar
        Account,    // a bank account's balance row
        Banks,      // the sum of the bank block
        Closing     // the closing line
    };

    Kind kind = Kind::Item;
    int quinzena = 0;
    int coluna = 0; // day column 1..15; 0 for the row's total
    QString descricaoTipo;
    QString origem;
    QString descricaoGrupo;
    int codigoEmpenho = 0;
    QString descricao;   // the item's or the account's name
    QString numeroConta; // as the bank block prints it

    report::ItemSource toSource() const;
    // The same figure in another day column of its row (rows print many; keeps the rest shared).
    static report::ItemSource inColumn(report::ItemSource source, int coluna);
    // None when the source describes no figure of this report.
    static std::optional<CashFlowFigure> fromSource(const report::ItemSource& source);

    // What the figure is, for the drill-down window's title: the row and the day or the period.
    // A balance's period total names the day whose balance it is (the fortnight's last day
    // within a period that ends on dataFinal).
    QString caption(const QDate& dataInicial, const QDate& dataFinal = {}) const;
};
