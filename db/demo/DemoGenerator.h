#pragma once

#include "RowSink.h"

#include <QDate>
#include <functional>

namespace kavro::demo {

inline constexpr qint64 defaultMovements = 20000; // bank movements at scale 1

struct DemoOptions {
    quint64 seed = 1;
    qint64 movements = defaultMovements; // bank movements to write
    QDate lastDay;                       // last day of the realized movements
    int months = 12;                     // length of the realized history
};

struct DemoSummary {
    qint64 bankMovements = 0;
    qint64 payableTitles = 0;
    qint64 payments = 0;
    qint64 receivableTitles = 0;
    qint64 receipts = 0;
    qint64 cheques = 0;
    qint64 chequeMovements = 0;
};

// Generates a realistic, deterministic finance database: the same options give the same rows.
// Movements are written in date order, a few days beyond the last day included (scheduled
// movements that the base date leaves out).
class DemoGenerator {
public:
    using Progress = std::function<void(qint64 movementsDone, qint64 movementsTotal)>;

    DemoGenerator(DemoOptions options, RowSink& sink);
    ~DemoGenerator();

    void setProgress(Progress progress) { progress_ = std::move(progress); }
    DemoSummary run();

private:
    class Impl;
    DemoOptions options_;
    RowSink& sink_;
    Progress progress_;
};

} // namespace kavro::demo
