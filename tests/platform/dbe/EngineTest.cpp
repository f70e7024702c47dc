/*
 * Tests the engine's driver registry: built-in drivers are found in any letter case, the first
 * driver under a name keeps it, and an unknown name gives an error that quotes it. The engine is a
 * process-wide singleton, so what a case registers is offered to the same registry the other cases
 * use.
 */
#include "dbe/Engine.h"

#include "dbe/DbError.h"

#include <gtest/gtest.h>

namespace {

// Stands in for a second driver that claims a name already taken.
class ImpostorDriver final : public dbe::Driver {
public:
    // Lower case, so the clash with SQLITE shows only if names are compared without regard to
    // case.
    QString name() const override { return QStringLiteral("sqlite"); }
    std::shared_ptr<dbe::Connection> connect(const dbe::ParamList&) override { return nullptr; }
};

TEST(EngineTest, TheBuiltInDriversRegisterThemselvesAndAreFoundWithoutRegardToCase) {
    dbe::Engine& engine = dbe::Engine::instance();
    for (const char* name : {"SQLITE", "sqlite", "POSTGRES", "Postgres"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(engine.hasDriver(QString::fromLatin1(name)));
        EXPECT_EQ(engine.driver(QString::fromLatin1(name)).name(),
                  QString::fromLatin1(name).toUpper());
    }
}

TEST(EngineTest, ASecondDriverOfTheSameNameLeavesTheFirstInPlace) {
    dbe::Engine& engine = dbe::Engine::instance();
    // The address is kept because the impostor has the same name; only identity tells the two
    // apart.
    const dbe::Driver* first = &engine.driver(QStringLiteral("SQLITE"));
    engine.registerDriver(std::make_unique<ImpostorDriver>());
    EXPECT_EQ(&engine.driver(QStringLiteral("sqlite")), first);
}

TEST(EngineTest, AnUnknownDriverIsRefusedByName) {
    const dbe::Engine& engine = dbe::Engine::instance();
    EXPECT_FALSE(engine.hasDriver(QStringLiteral("ORACLE")));
    try {
        engine.driver(QStringLiteral("ORACLE"));
        FAIL() << "expected an error";
    } catch (const dbe::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'ORACLE'"))) << e.what();
    }
}

} // namespace
