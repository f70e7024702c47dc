#include "LibraryFixture.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "forms/InconsistencyReportWindow.h"
#include "forms/U_Erro.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

using kavro::test::LibraryFixture;

namespace {

// Stands in for the inconsistency report window and notes what the error window asked of it.
struct FakeReport : InconsistencyReportWindow {
    FakeReport(dbe::HostConnection& connection, QStringList& calls)
        : host(connection)
        , log(calls) {}
    int refresh() override {
        log << QStringLiteral("refresh");
        return host
            .execute(QStringLiteral("select count(*) from kavro_fis.inconsistencia_contabilizacao"))
            .value(0, 0)
            .toInt();
    }
    void showModal() override { log << QStringLiteral("show"); }
    dbe::HostConnection& host;
    QStringList& log;
};

class ErrorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataModule_Library->Database1->adopt(fixture.host().handle());
        setInconsistencyReportFactory([this] {
            log << QStringLiteral("create");
            if (failCreation)
                throw std::runtime_error("report window failed");
            return std::make_unique<FakeReport>(fixture.host(), log);
        });
    }
    void TearDown() override { setInconsistencyReportFactory({}); }

    // Runs Translate, closing the error window with Enter once it shows; says whether it showed.
    bool translate(const std::exception& error) {
        bool shown = false;
        // A timer of this call only: when the window never shows, it must not fire later, in
        // another test, on a window and a flag that no longer exist.
        QTimer closer;
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, &window, [&] {
            if (window.isVisible()) {
                shown = true;
                QTest::keyClick(window.Memo1, Qt::Key_Return);
            }
        });
        closer.start(0);
        window.Translate(nullptr, error);
        return shown;
    }
    int count(const char* table) {
        return fixture.host()
            .execute(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))
            .value(0, 0)
            .toInt();
    }
    void addPending(int rows) {
        for (int i = 0; i < rows; ++i)
            fixture.host().execute(QStringLiteral(
                "insert into kavro_fis.inconsistencia_pendente (codigo_empresa, data, chave, "
                "especie, documento, descricao_erro) values (1, '2026-12-14', 1, 'NF', '10', "
                "'x')"));
    }

    LibraryFixture fixture;
    TF_Erro window;
    QStringList log;
    bool failCreation = false;
};

TEST_F(ErrorWindowTest, ShowsTheDatabasesMessageAndKeepsTheRawOne) {
    const dbe::DbError raw(QStringLiteral("UNIQUE constraint failed: empresa.codigo_empresa"));
    EXPECT_TRUE(translate(raw));
    EXPECT_EQ(window.result(), QDialog::Accepted) << "Enter closes with OK";
    EXPECT_EQ(window.sMensagemTecnica, raw.message());
    EXPECT_FALSE(window.Memo1->toPlainText().isEmpty());
    EXPECT_NE(window.Memo1->toPlainText(), raw.message()) << "translated by the database";

    window.Copiarinformaestcnicas1Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\r\n") + window.memoText() +
                  QStringLiteral("\r\n\r\n****** Mensagem Técnica ******\r\n") + raw.message() +
                  QStringLiteral("\r\n"));
    EXPECT_TRUE(window.memoText().endsWith(QStringLiteral("\r\n")));
}

TEST_F(ErrorWindowTest, UnknownTextsComeBackAsTheyAreAndOnlyTheLastErrorIsKept) {
    translate(std::runtime_error("primeiro"));
    translate(std::runtime_error("Espécie inválida !"));
    EXPECT_EQ(window.Memo1->toPlainText(), QStringLiteral("Espécie inválida !"));
    EXPECT_EQ(window.sMensagemTecnica, QStringLiteral("Espécie inválida !"));
    window.Copiarinformaestcnicas1Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\r\nEspécie inválida !\r\n\r\n\r\n"
                             "****** Mensagem Técnica ******\r\nEspécie inválida !\r\n"));
}

TEST_F(ErrorWindowTest, ALostTranslationShowsTheRawMessageAndNothingEscapes) {
    DataModule_Library->Database1->release();
    fixture.host().close();
    EXPECT_TRUE(translate(std::runtime_error("ORA-03113: end-of-file on communication channel")));
    EXPECT_EQ(window.Memo1->toPlainText(),
              QStringLiteral("ORA-03113: end-of-file on communication channel"));
}

TEST_F(ErrorWindowTest, LowerCaseMarkerTakesTheNormalPath) {
    EXPECT_TRUE(translate(std::runtime_error("falha ctb_online")));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ErrorWindowTest, AccountingErrorsListTheRecordedInconsistenciesThenResetThem) {
    translate(std::runtime_error("anterior"));
    addPending(3);
    const bool errorWindowShown = translate(std::runtime_error("ORA-20001: CTB_ONLINE falhou"));
    EXPECT_FALSE(errorWindowShown);
    EXPECT_EQ(log, (QStringList{"create", "refresh", "show"}));
    EXPECT_EQ(count("kavro_fis.inconsistencia_contabilizacao"), 0);
    EXPECT_EQ(count("kavro_fis.inconsistencia_pendente"), 0);
    EXPECT_EQ(window.sMensagemTecnica, QStringLiteral("anterior")) << "kept from the last error";
}

TEST_F(ErrorWindowTest, NothingRecordedShowsNoWindowAndStillResets) {
    fixture.host().execute(QStringLiteral(
        "insert into kavro_fis.inconsistencia_contabilizacao (codigo_empresa) values (1)"));
    fixture.host().execute(QStringLiteral("delete from kavro_fis.inconsistencia_contabilizacao"));
    EXPECT_FALSE(translate(std::runtime_error("CTB_ONLINE")));
    EXPECT_EQ(log, (QStringList{"create", "refresh"}));
}

TEST_F(ErrorWindowTest, AReportWindowFailureStillResets) {
    failCreation = true;
    addPending(2);
    const bool shown = translate(std::runtime_error("CTB_ONLINE"));
    EXPECT_TRUE(shown) << "the failure is reported";
    EXPECT_EQ(window.sMensagemTecnica, QStringLiteral("report window failed"));
    EXPECT_EQ(count("kavro_fis.inconsistencia_contabilizacao"), 0);
    EXPECT_EQ(count("kavro_fis.inconsistencia_pendente"), 0);
}

TEST_F(ErrorWindowTest, AFailingRecordingBlockCreatesNoWindowAndSkipsTheReset) {
    fixture.host().execute(QStringLiteral(
        "insert into kavro_fis.inconsistencia_contabilizacao (codigo_empresa) values (1)"));
    fixture.host().execute(QStringLiteral("drop table kavro_fis.inconsistencia_pendente"));
    EXPECT_TRUE(translate(std::runtime_error("CTB_ONLINE")));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(count("kavro_fis.inconsistencia_contabilizacao"), 1) << "no reset ran";
}

} // namespace
