/*
 * Checks that a pair of SQL texts yields the one written for the database's driver, and that a
 * driver name or dialect value outside the known ones ends in a DbError instead of a text.
 */
#include "data/SqlDialect.h"

#include "dbe/Database.h"
#include "dbe/DbError.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

const data::DialectSql both{QStringLiteral("SELECT 'sqlite'"), QStringLiteral("SELECT 'pg'")};

TEST(SqlDialectTest, EachServerGetsItsOwnTextAndAnyOtherNone) {
    struct Case {
        const char* driver;
        std::optional<QString> text; // none: refused
    };
    const Case cases[] = {
        {"SQLITE", both.sqlite},     {"sqlite", both.sqlite},  {"POSTGRES", both.postgres},
        {"postgres", both.postgres}, {"ORACLE", std::nullopt}, {"MYSQL", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        dbe::Database database;
        // The driver name is all that is set; the database is not opened here.
        database.setDriverName(QString::fromLatin1(c.driver));
        if (c.text) {
            EXPECT_EQ(both.in(data::dialectOf(database)), *c.text);
            continue;
        }
        // Never the SQLite text for a server that does not speak it.
        try {
            const QString& text = both.in(data::dialectOf(database));
            ADD_FAILURE() << "got " << text.toStdString();
        } catch (const dbe::DbError& refused) {
            // The refusal has to name the driver as it was given.
            EXPECT_TRUE(refused.message().contains(QString::fromLatin1(c.driver)))
                << refused.message().toStdString();
        }
    }
}

TEST(SqlDialectTest, ADialectOutsideTheKnownOnesIsRefused) {
    // The cast goes round dialectOf(), so in() itself has to refuse the value.
    const auto unknown = static_cast<data::Dialect>(7);
    EXPECT_THROW(both.in(unknown), dbe::DbError);
}

} // namespace
