// kavro-fluxo-caixa: the daily realized cash-flow report as a PDF file, from the command line,
// through the same run as the report window and without showing anything.

#include "RowsSpreadsheet.h"
#include "RunnerOptions.h"
#include "RunnerSession.h"
#include "SignalCancel.h"
#include "app/WorkstationLocale.h"
#include "base/MessageLanguage.h"
#include "cli/ProgramHelp.h"
#include "cli/ProgramLanguage.h"
#include "data/SqlDialect.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/HostConnection.h"
#include "dbe/Query.h"
#include "io/SafeFileWriter.h"
#include "report/Report.h"
#include "reports/CashFlowRun.h"
#include "reports/CashFlowWorkbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <csignal>
#include <cstdio>
#include <exception>
#include <kavro/sqlite_server/SqliteServer.h>
#include <memory>

namespace {

using runner::ExitCode;
using runner::RunnerOptions;

void say(const QString& text) {
    std::fprintf(stderr, "kavro-fluxo-caixa: %s\n", qPrintable(text));
}

// The session as the suite's main program prepares it, and the library's alias on it.
class Session {
public:
    Session(const RunnerOptions& o, runner::SignalCancel& interrupts)
        : interrupts_(interrupts)
        , connection_(runner::openRunnerSession(o)) {
        alias_.setDatabaseName(data::libraryAlias);
        alias_.setDriverName(connection_->driverName());
        alias_.adopt(connection_->handle());
        interrupts_.setTarget(alias_.connection());
    }
    ~Session() {
        interrupts_.setTarget(nullptr);
        alias_.release();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    runner::SignalCancel& interrupts_;
    std::unique_ptr<dbe::HostConnection> connection_;
    dbe::Database alias_;
};

// A progress line on stderr once a run has taken more than a second.
class Progress {
public:
    explicit Progress(bool quiet)
        : quiet_(quiet) {
        clock_.start();
    }
    void step(const QString& what) {
        if (quiet_ || clock_.elapsed() < 1000 || clock_.elapsed() - last_ < 500)
            return;
        last_ = clock_.elapsed();
        std::fprintf(stderr, "\rkavro-fluxo-caixa: %s (%.1f s)   ", qPrintable(what),
                     double(clock_.elapsed()) / 1000.0);
        shown_ = true;
    }
    void done(const QString& what) {
        if (shown_)
            std::fprintf(stderr, "\rkavro-fluxo-caixa: %s (%.1f s)   \n", qPrintable(what),
                         double(clock_.elapsed()) / 1000.0);
    }

private:
    bool quiet_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    bool shown_ = false;
};

// The local company's text as the window's choice shows it; none when the code is not offered.
std::optional<QString> localCompanyText(CashFlowRun& run, int code) {
    run.dataSets().openLocalCompanies();
    dbe::Query& list = *run.dataSets().Q_EmpresaLocal;
    for (list.first(); !list.eof(); list.next()) {
        if (list.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger() == code)
            return list.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    }
    return std::nullopt;
}

int runReport(const RunnerOptions& o, runner::SignalCancel& interrupts) {
    const CashFlowPeriodProblem period = checkCashFlowPeriod(o.dataInicial, o.dataFinal);
    if (period != CashFlowPeriodProblem::None) {
        say(cashFlowPeriodMessage(period));
        return ExitCode::BadParameters;
    }

    Session session(o, interrupts);
    CashFlowRun run;
    Progress progress(o.quiet);

    const std::optional<QString> species = cashFlowSpeciesCaption(o.species);
    if (!species) {
        say(kInvalidSpeciesMessage + QStringLiteral(" (") + o.species + QLatin1Char(')'));
        return ExitCode::BadParameters;
    }
    const std::optional<QString> local = localCompanyText(run, o.localCompany);
    if (!local) {
        say(QStringLiteral("Empresa local (%1) não cadastrada!").arg(o.localCompany));
        return ExitCode::BadParameters;
    }

    CashFlowRunParameters p;
    p.dataInicial = o.dataInicial;
    p.dataFinal = o.dataFinal;
    p.dataBase = o.dataBase;
    p.empresas = o.companies.join(QLatin1Char('\n'));
    p.empresaLocal = o.localCompany;
    p.empresaLocalText = *local;
    p.especie = o.species;
    p.especieCaption = *species;
    p.format = o.format;
    p.showDayColumns = o.dayColumns;

    const CashFlowRun::Preparation prepared = run.prepare(p);
    if (prepared.outcome == CashFlowRun::Outcome::UnknownCompany ||
        prepared.outcome == CashFlowRun::Outcome::InvalidSpecies) {
        say(prepared.message);
        return ExitCode::BadParameters;
    }
    if (prepared.outcome == CashFlowRun::Outcome::NoData) {
        say(prepared.message);
        return ExitCode::NoData;
    }
    progress.step(base::localized("%1 linhas de movimento lidas", "%1 líneas de movimiento leídas",
                                  "%1 movement rows read")
                      .arg(run.dataSets().Q_Relatorio->recordCount()));

    if (!o.xlsx.isEmpty())
        runner::writeRowsSpreadsheet(*run.dataSets().Q_Relatorio, o.xlsx);

    if (!o.xlsxReport.isEmpty()) {
        CashFlowWorkbookOptions workbook;
        workbook.oneSheet = o.xlsxReportOneSheet;
        workbook.progress = [&](int quinzena) {
            progress.step(base::localized("planilha: quinzena %1", "hoja de cálculo: quincena %1",
                                          "workbook: fortnight %1")
                              .arg(quinzena + 1));
        };
        exportCashFlowWorkbook(run, o.xlsxReport, workbook);
        progress.done(o.xlsxReport);
    }

    if (!o.output.isEmpty()) {
        int pages = 0;
        QObject::connect(&run.ppReport(), &report::Report::pageGenerated, [&](int count) {
            pages = count;
            progress.step(base::localized("página %1", "página %1", "page %1").arg(count));
        });
        run.layout().setClosingChartPage(o.closingChart);
        run.writePdf(o.output);
        progress.done(base::localized("%1: %2 páginas", "%1: %2 páginas", "%1: %2 pages")
                          .arg(o.output)
                          .arg(pages));
    }
    run.finish();
    return ExitCode::Success;
}

} // namespace

int main(int argc, char** argv) {
    // Before QApplication starts threads of its own, which must not take the signals.
    runner::SignalCancel interrupts;
    // Nothing is shown: without a display the report still renders its fonts off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavro-fluxo-caixa"));
    // The report prints numbers with the workstation's separators; a shell without a locale
    // (C/POSIX) gets the Brazilian ones, as the module and the demo host do.
    app::useWorkstationNumberLocale();
    kavro::sqlite_server::registerConnectionSetup();
    // A file outgrowing `ulimit -f` is a write error reported with exit code 1, not a signal.
    io::reportFileSizeLimitAsError();

    cli::useProgramLanguage(application.arguments());
    QString error;
    const std::optional<RunnerOptions> options =
        runner::parseOptions(application.arguments(), error);
    if (!options) {
        say(error);
        say(cli::seeHelpText());
        return ExitCode::BadParameters;
    }
    int status = ExitCode::Failure;
    try {
        status = runReport(*options, interrupts);
    } catch (const dbe::DbError& e) {
        // A refused or missing role password already says where the password goes.
        say(e.message());
    } catch (const std::exception& e) {
        say(QString::fromUtf8(e.what()));
    }
    // Interrupted: the shell's convention, whatever the run got to.
    if (const int signal = interrupts.received()) {
        say(base::localized("interrompido pelo sinal %1", "interrumpido por la señal %1",
                            "interrupted by the signal %1")
                .arg(signal == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM")));
        return 128 + signal;
    }
    return status;
}
