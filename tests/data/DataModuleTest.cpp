/*
 * Tests how the library's data module gets its connection, company, role and message language.
 * Tests that need a database build a LibraryFixture first, then let Database1 either connect with
 * its own parameters or adopt the host's session. EmpresaAtual and DataServidor take no connection
 * argument, so the state of the global module decides what they see. The parameter tests at the
 * end only build lists from settings and need no database.
 */
#include "LibraryFixture.h"
#include "data/DatabaseRoutines.h"
#include "data/U_Datamodule_Library.h"
#include "dbe/Database.h"
#include "dbe/DbError.h"
#include "dbe/Query.h"
#include "l10n/LanguageDispatcher.h"

#include <QDateTime>
#include <gtest/gtest.h>

using kavro::test::LibraryFixture;

namespace {

struct DefaultCompanyCase {
    const char* line; // nullptr: no DEFAULT COMPANY line at all
    int expected;
};

void PrintTo(const DefaultCompanyCase& c, std::ostream* os) {
    *os << (c.line ? c.line : "(none)");
}

class OwnConnectionTest : public ::testing::TestWithParam<DefaultCompanyCase> {};

TEST_P(OwnConnectionTest, TheAfterConnectStatementsSetTheDefaultCompany) {
    LibraryFixture fixture;
    dbe::Database& database = *DataModule_Library->Database1;
    dbe::ParamList params = fixture.hostParams();
    // The line is appended to the fixture's own parameters; without one the list stays as it is
    // and the company has to fall back to 1.
    if (GetParam().line)
        params = dbe::ParamList(params.lines() + QStringList{QString::fromUtf8(GetParam().line)});
    // The parameters have to be in place before the first query, because that query opens the
    // connection.
    database.setParams(params);
    EXPECT_EQ(EmpresaAtual(), QVariant(GetParam().expected)); // connects on demand
    EXPECT_FALSE(database.isAdopted());
}

// Only the 7 shows that the line is read at all. A missing, non-numeric or empty value gives the
// fallback 1.
const DefaultCompanyCase defaultCompanyCases[] = {
    {nullptr, 1}, {"DEFAULT COMPANY=7", 7}, {"default company=abc", 1}, {"DEFAULT COMPANY=", 1}};

INSTANTIATE_TEST_SUITE_P(Parameters, OwnConnectionTest, ::testing::ValuesIn(defaultCompanyCases));

TEST(DataModuleTest, AdoptingTheHostsSessionRunsNoAfterConnectStatement) {
    LibraryFixture fixture;
    DataModule_Library->Database1->adopt(fixture.host().handle());
    // An own connection would have given at least the fallback 1, so 0 shows that the statements
    // did not run.
    EXPECT_EQ(EmpresaAtual(), QVariant(0)) << "the host set no company and the library none";
}

TEST(DataModuleTest, AWrongRolePasswordRefusesTheConnection) {
    LibraryFixture fixture;
    data::LibrarySettings settings = fixture.settings();
    settings.rolePassword = QStringLiteral("WRONG");
    // The settings go in through the constructor, so the module is rebuilt. The global must point
    // to the new one, as EmpresaAtual takes no module argument.
    delete DataModule_Library;
    DataModule_Library = new TDataModule_Library(nullptr, settings);
    // Building the module does not connect; the refusal surfaces at the first query.
    EXPECT_THROW(EmpresaAtual(), dbe::DbError);
    EXPECT_FALSE(DataModule_Library->Database1->isConnected());
}

TEST(DataModuleTest, TheEnginesMessagesFollowTheModulesLanguage) {
    LibraryFixture fixture;
    struct Case {
        int language;
        const char* unknownAlias;
    };
    const Case cases[] = {
        {3, "Database alias 'Nenhum' is not defined"},
        {2, "El alias de base de datos 'Nenhum' no está definido"},
        {1, "O apelido de banco de dados 'Nenhum' não está definido"},
    };
    // Returns the error text for an alias nobody defined. If the query opened after all, the empty
    // result would match none of the expected beginnings.
    const auto aliasError = [] {
        dbe::Query query(QStringLiteral("Nenhum"));
        query.setSql(QStringLiteral("select 1"));
        try {
            query.open();
            return QString();
        } catch (const dbe::DbError& e) {
            return e.message();
        }
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(DataModule_Library->siLangDispatcher_Main->setActiveLanguage(c.language));
        const QString message = aliasError();
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.unknownAlias))) << message.toStdString();
    }
    // The loop ends in Portuguese. Without this switch to English the last check would pass even
    // if deleting the module reset nothing.
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(3);
    delete DataModule_Library;
    DataModule_Library = nullptr;
    EXPECT_TRUE(aliasError().startsWith(QStringLiteral("O apelido")))
        << "the engine goes back to Portuguese with the module";
}

TEST(DataModuleTest, SetEmpresaChangesTheSharedSessionsCompany) {
    LibraryFixture fixture;
    DataModule_Library->Database1->adopt(fixture.host().handle());
    DataModule_Library->SetEmpresa(12);
    // Read through the host's handle and not the library's, which shows that both work on one
    // session.
    EXPECT_EQ(
        fixture.host().execute(QStringLiteral("select kavro_get_empresa()")).value(0, 0).toInt(),
        12);
}

TEST(DataModuleTest, DataServidorReadsTheServersClock) {
    LibraryFixture fixture;
    DataModule_Library->Database1->adopt(fixture.host().handle());
    const QDateTime server = DataServidor();
    // Either clock may be ahead, by five seconds at most, so the test machine and the database
    // server must agree on the time.
    EXPECT_LE(std::abs(server.secsTo(QDateTime::currentDateTime())), 5);
}

TEST(DataModuleTest, DesignTimeParametersCarryTheSettingsButNoSecretsOfTheirOwn) {
    data::LibrarySettings settings;
    settings.server = QStringLiteral("PROD");
    settings.user = QStringLiteral("FIN");
    settings.password = QStringLiteral("pw");
    settings.rolePassword = QStringLiteral("ROLE");
    const dbe::ParamList params = TDataModule_Library::designTimeParams(settings);
    EXPECT_EQ(params.value(QStringLiteral("SERVER NAME")), QStringLiteral("PROD"));
    EXPECT_EQ(params.value(QStringLiteral("USER NAME")), QStringLiteral("FIN"));
    EXPECT_EQ(params.value(QStringLiteral("PASSWORD")), QStringLiteral("pw"));
    // The settings above name no company; the 1 is the built-in default.
    EXPECT_EQ(params.value(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    EXPECT_FALSE(params.lines().join(QLatin1Char('\n')).contains(QStringLiteral("ROLE")))
        << "the role password is used by the after-connect statement only";
}

TEST(DataModuleTest, KeepalivesAreOnAndStatementsUnlimitedUnlessConfigured) {
    data::LibrarySettings settings;
    dbe::ParamList params = TDataModule_Library::designTimeParams(settings);
    EXPECT_EQ(params.value(QStringLiteral("KEEPALIVES")), QStringLiteral("TRUE"));
    // Without a configured limit the parameter is left out of the list, not written as zero or
    // empty.
    EXPECT_FALSE(params.value(QStringLiteral("STATEMENT TIMEOUT")));

    settings.keepalives = QStringLiteral("FALSE");
    settings.statementTimeout = QStringLiteral("600");
    params = TDataModule_Library::designTimeParams(settings);
    EXPECT_EQ(params.value(QStringLiteral("KEEPALIVES")), QStringLiteral("FALSE"));
    EXPECT_EQ(params.value(QStringLiteral("STATEMENT TIMEOUT")), QStringLiteral("600"));
}

} // namespace
