#pragma once

#include "dbe/ParamList.h"

#include <QDate>
#include <QString>
#include <functional>

// The whole report beside its statements: the time to the first page a preview shows (and its
// share of the whole report) and to the whole PDF file, in the analytical format (every day
// column, one row per item).
void registerCashFlowReportBenchmarks(const QString& label, const QString& driver,
                                      std::function<dbe::ParamList()> params, const QDate& lastDay);
