// Rows per second of the spreadsheet export (query -> typed cells -> .xlsx) on 100,000 rows,
// against libxlsxwriter writing the same cells straight from the same query, in one run; with
// each side's peak memory above what the process held before it started. The export streams its
// rows (libxlsxwriter's constant-memory mode), writes through a temporary file it syncs and
// renames, and reads the package back to check it whole; its targets: under 5 MiB of extra peak
// memory for 100,000 rows, and at least 0.9 times the speed of libxlsxwriter alone.
//
//   workbook_export_bench [rows] [repeats]

#include "base/OleDate.h"
#include "dbe/Database.h"
#include "dbe/Query.h"
#include "forms/U_ExportarExcel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>
#include <xlsxwriter.h>

namespace {

const QString kAlias = QStringLiteral("Data_Base");

// Peak resident memory since the last reset, in KiB (Linux).
long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

long currentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Makes the peak start again from what the process holds now.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Sample {
    double seconds = 0;
    long extraPeakKiB = 0;
};

Sample measure(const std::function<void()>& run) {
    const long before = currentKiB();
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    run();
    Sample s;
    s.seconds = double(timer.nsecsElapsed()) / 1e9;
    s.extraPeakKiB = peakKiB() - before;
    return s;
}

void fillTable(int rows) {
    dbe::Query q(kAlias);
    q.setSql(QStringLiteral("create table movimento (documento text, valor numeric, "
                            "quantidade integer, emissao date, historico text)"));
    q.execSql();
    q.setSql(QStringList{
        QStringLiteral("insert into movimento"),
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                       ":rows)"),
        QStringLiteral("select printf('%06d', i), round(i * 1.37, 2), i % 97,"),
        QStringLiteral("       date('2026-01-01', '+' || (i % 365) || ' day'),"),
        QStringLiteral("       'Pagamento de fornecedor ' || (i % 500) from n")});
    q.paramByName(QStringLiteral("rows")).setInteger(rows);
    q.execSql();
}

// The same cells written straight through libxlsxwriter, as a hand-written export would.
void writeDirectly(dbe::Query& query, const QString& path) {
    lxw_workbook_options options{};
    options.constant_memory = 1;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Relatório");
    workbook_add_worksheet(book, nullptr);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    const int fields = query.fieldCount();
    for (int c = 0; c < fields; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), query.field(c).name().toUtf8().constData(),
                               nullptr);
    lxw_row_t row = 0;
    for (query.first(); !query.eof(); query.next()) {
        ++row;
        for (int c = 0; c < fields; ++c) {
            const dbe::Field f = query.field(c);
            switch (f.type()) {
            case dbe::FieldType::Float:
            case dbe::FieldType::Integer:
                worksheet_write_number(sheet, row, lxw_col_t(c), f.asFloat(), nullptr);
                break;
            case dbe::FieldType::Date:
            case dbe::FieldType::DateTime:
                worksheet_write_number(
                    sheet, row, lxw_col_t(c),
                    f.isNull() ? 0.0 : base::toOleDate(QDateTime(f.asDate(), QTime(0, 0))), date);
                break;
            default:
                worksheet_write_string(sheet, row, lxw_col_t(c),
                                       f.displayText().toUtf8().constData(), nullptr);
            }
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        std::fprintf(stderr, "direct write failed\n");
}

// Says No to the export's closing question, so nothing is opened.
void answerNoToTheQuestion() {
    auto* timer = new QTimer(qApp);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    timer->start();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;

    QTemporaryDir dir;
    dbe::Database database;
    database.setDatabaseName(kAlias);
    database.setDriverName(QStringLiteral("SQLITE"));
    database.setParams(
        dbe::ParamList({QStringLiteral("DATABASE=") + dir.filePath(QStringLiteral("bench.db")),
                        QStringLiteral("CREATE=TRUE")}));
    fillTable(rows);
    dbe::Query query(kAlias);
    query.setSql(QStringLiteral("select * from movimento order by documento"));
    query.open();
    answerNoToTheQuestion();

    const QString exported = dir.filePath(QStringLiteral("exportar_excel2.xlsx"));
    const QString direct = dir.filePath(QStringLiteral("direct.xlsx"));
    // Once each before measuring: what the first run sets up for the whole process (the closing
    // question's window, fonts, the library's formats) is no cost of the rows.
    {
        SpreadsheetExporter warmUp;
        warmUp.exportar_excel2(query, exported);
        writeDirectly(query, direct);
    }
    std::vector<double> exportTimes, directTimes;
    long exportPeak = 0, directPeak = 0;
    for (int i = 0; i < repeats; ++i) {
        SpreadsheetExporter exporter;
        const Sample e = measure([&] { exporter.exportar_excel2(query, exported); });
        const Sample d = measure([&] { writeDirectly(query, direct); });
        exportTimes.push_back(e.seconds);
        directTimes.push_back(d.seconds);
        exportPeak = std::max(exportPeak, e.extraPeakKiB);
        directPeak = std::max(directPeak, d.extraPeakKiB);
    }
    if (!QFileInfo::exists(exported) || !QFileInfo::exists(direct)) {
        std::fprintf(stderr, "an export did not write its file\n");
        return 1;
    }

    const double exportRate = rows / median(exportTimes);
    const double directRate = rows / median(directTimes);
    QTextStream out(stdout);
    out << "rows: " << rows << " x " << query.fieldCount() << " fields, median of " << repeats
        << " runs, libxlsxwriter " << LXW_VERSION << "\n";
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(QStringLiteral("writer"), -18)
               .arg(QStringLiteral("rows/s"), 12)
               .arg(QStringLiteral("peak MiB"), 10)
               .arg(QStringLiteral("file KiB"), 10);
    const auto line = [&](const QString& name, double rate, long peak, const QString& path) {
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(name, -18)
                   .arg(rate, 12, 'f', 0)
                   .arg(peak / 1024.0, 10, 'f', 1)
                   .arg(QFileInfo(path).size() / 1024, 10);
    };
    line(QStringLiteral("exportar_excel2"), exportRate, exportPeak, exported);
    line(QStringLiteral("libxlsxwriter"), directRate, directPeak, direct);
    const double speed = exportRate / directRate;
    out << "export / direct speed: " << QString::number(speed, 'f', 2) << "\n";
    const bool memoryMet = exportPeak < 5 * 1024;
    const bool speedMet = speed >= 0.9;
    out << "targets: extra peak under 5 MiB " << (memoryMet ? "met" : "MISSED")
        << ", speed at least 0.9x " << (speedMet ? "met" : "MISSED") << "\n";
    return 0;
}
