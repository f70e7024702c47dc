// kavro-fluxo-caixa against a server that stops answering: its own backend frozen (SIGSTOP) in
// the middle of a statement. The run still ends within a bounded time, through its time limit
// or a signal, with a clear message and the usual exit code.
#include "FrozenBackend.h"
#include "PostgresTestDatabase.h"
#include "TempDir.h"
#include "dbe/HostConnection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace {

using kavro::test::FrozenBackend;

class CashFlowRunnerStallTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kavro::test::driverAvailable(kavro::test::TestDriver::Postgres))
            return;
        server_.emplace(*kavro::test::postgresConninfo());
        // The report's first reading of the companies waits on this lock, so the run is inside
        // a statement when its backend is frozen.
        holder_.emplace(QStringLiteral("POSTGRES"), server_->params());
        holder_->beginTransaction();
        holder_->execute(QStringLiteral("LOCK TABLE kavro_fis.empresa IN ACCESS EXCLUSIVE MODE"));
        observer_.emplace(QStringLiteral("POSTGRES"), server_->params());
    }
    void TearDown() override {
        frozen_.reset(); // thawed before anything else lets go
        if (holder_)
            holder_->rollback();
    }

    void start(const QStringList& extra) {
        const QStringList arguments{QStringLiteral("--pg"),
                                    *kavro::test::postgresConninfo() + QStringLiteral(" dbname=") +
                                        server_->name(),
                                    QStringLiteral("--from"),
                                    QStringLiteral("01/03/2026"),
                                    QStringLiteral("--to"),
                                    QStringLiteral("20/03/2026"),
                                    QStringLiteral("--output"),
                                    pdf()};
        // The messages checked below are the Portuguese ones, whatever the developer's locale.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LANGUAGE"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(KAVRO_FLUXO_CAIXA_PROGRAM), arguments + extra);
    }

    // Freezes the run's backend once it waits for the lock; the clock starts then.
    void freezeTheRunsBackend() {
        qint64 pid = 0;
        for (int i = 0; i < 600 && pid == 0; ++i) {
            pid = observer_
                      ->execute(QStringLiteral("select coalesce(max(pid), 0) from pg_stat_activity"
                                               " where datname = current_database()"
                                               " and pid <> pg_backend_pid()"
                                               " and wait_event_type = 'Lock'"))
                      .value(0, 0)
                      .toLongLong();
            if (pid == 0)
                QThread::msleep(50);
        }
        ASSERT_NE(pid, 0) << "the run never reached the locked table";
        frozen_.emplace(pid);
        ASSERT_TRUE(frozen_->frozen()) << "backend " << pid << " could not be stopped";
        clock_.start();
    }

    // Waits at most `seconds` from the freeze for the run to end.
    // The time it took goes to the test report (--gtest_output=xml) as ms_after_freeze.
    bool endsWithin(int seconds) {
        const qint64 left = qint64(seconds) * 1000 - clock_.elapsed();
        const bool ended = left > 0 && process_.waitForFinished(int(left));
        RecordProperty("ms_after_freeze", int(clock_.elapsed()));
        return ended;
    }

    QString errors() { return QString::fromUtf8(process_.readAllStandardError()); }
    QString pdf() const { return dir_.filePath(QStringLiteral("fluxo.pdf")); }

    kavro::test::TempDir dir_;
    std::optional<kavro::test::PostgresTestDatabase> server_;
    std::optional<dbe::HostConnection> holder_;
    std::optional<dbe::HostConnection> observer_;
    QProcess process_;
    std::optional<FrozenBackend> frozen_;
    QElapsedTimer clock_;
};

TEST_F(CashFlowRunnerStallTest, TheTimeLimitHoldsWhenTheServerStopsAnswering) {
    constexpr int timeout = 3;
    start({QStringLiteral("--timeout"), QString::number(timeout)});
    freezeTheRunsBackend();
    ASSERT_TRUE(endsWithin(timeout + 5)) << "still running " << clock_.elapsed() << " ms after "
                                         << "its backend froze";
    const QString said = errors();
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(
        QStringLiteral("não respondeu dentro do tempo limite de 3 s; a conexão foi encerrada")))
        << said.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(CashFlowRunnerStallTest, SigtermEndsTheRunWhenTheServerLeavesTheCancelUnanswered) {
    start({});
    freezeTheRunsBackend();
    process_.terminate(); // SIGTERM
    ASSERT_TRUE(endsWithin(5)) << "still running " << clock_.elapsed() << " ms after SIGTERM";
    const QString said = errors();
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_.exitCode(), 128 + SIGTERM) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("não atendeu ao pedido de cancelamento")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("interrompido pelo sinal SIGTERM")))
        << said.toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
}

} // namespace
