#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

// What one run of the cash-flow report hands its layout, apart from the data: the window's
// texts, where the header's session facts come from, and the format chosen.

// Texts and dates of the parameter window that the report's events print.
struct CashFlowRunTexts {
    QString formatCaption;  // caption of the chosen format item: "Sintético" or "Analítico"
    QString localCompany;   // what the local-company combo box shows
    QDateTime baseDate;     // no movement after it is counted
    QString speciesCaption; // species description or "< Todas >"
    // First day of the period; the fortnights count from it. When not given, the period start
    // that the movements carry (P_DATA_INICIAL).
    QDateTime initialDate;
};

// Where the report header's session facts come from: the current company's logo and the
// database user. By default the library's database routines.
struct CashFlowSessionFacts {
    std::function<std::optional<QImage>()> logo;
    std::function<QString()> userName;
};

enum class CashFlowFormat { Sintetico = 0, Analitico = 1 };
