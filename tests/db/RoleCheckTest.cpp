// The finance file behind the application role, however a statement reaches it, and the
// connection's set of attached files fixed once the suite attached its own.

#include "KavroTestDatabase.h"

#include <QFileInfo>
#include <dbe/DbError.h>
#include <gtest/gtest.h>

using kavro::test::KavroTestDatabase;

namespace {

// The text of the error a statement fails with; empty when it ran.
QString errorOf(dbe::HostConnection& c, const QString& sql) {
    try {
        c.execute(sql);
        return QString();
    } catch (const dbe::DbError& e) {
        return e.message().isEmpty() ? QStringLiteral("(empty message)") : e.message();
    }
}

class RoleCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owner = database.connect();
        owner->execute(QStringLiteral("INSERT INTO kavro_fin.banco (codigo_banco, nome_banco)"
                                      " VALUES (1, 'BANCO UM')"));
        // Statistics and a virtual table inside the finance file, as a maintenance job could
        // leave them.
        owner->execute(QStringLiteral("ANALYZE kavro_fin"));
        owner->execute(
            QStringLiteral("CREATE VIRTUAL TABLE kavro_fin.nota_busca USING fts5(texto)"));
        owner->execute(QStringLiteral("INSERT INTO kavro_fin.nota_busca (texto) VALUES ('x')"));
    }

    QString financeFile() const {
        return QFileInfo(database.folder() + QStringLiteral("/kavro_fin.db")).absoluteFilePath();
    }

    KavroTestDatabase database;
};

TEST_F(RoleCheckTest, EveryWayIntoTheFinanceFileNeedsTheRole) {
    const char* reads[] = {
        "SELECT nome_banco FROM banco",
        "SELECT count(*) FROM KAVRO_FIN.BANCO",
        "SELECT rowid FROM Kavro_Fin.Banco",
        "SELECT b.nome_banco FROM kavro_fin.banco AS b",
        "SELECT count(*) FROM dbstat('kavro_fin')",
        "SELECT count(*) FROM dbstat",
        "SELECT * FROM kavro_fin.sqlite_stat1",
        "SELECT * FROM sqlite_stat1",
        "SELECT count(*) FROM nota_busca",
        "SELECT count(*) FROM kavro_fin.nota_busca_data",
        "UPDATE banco SET nome_banco = 'Y'",
    };
    auto without = database.connect(QString(), false);
    without->execute(
        QStringLiteral("CREATE TEMP VIEW banco_visto AS SELECT * FROM kavro_fin.banco"));
    for (const char* sql : reads)
        EXPECT_FALSE(errorOf(*without, QString::fromLatin1(sql)).isEmpty()) << sql;
    EXPECT_FALSE(errorOf(*without, QStringLiteral("SELECT * FROM banco_visto")).isEmpty());

    auto with = database.connect();
    for (const char* sql : reads)
        EXPECT_EQ(errorOf(*with, QString::fromLatin1(sql)), QString()) << sql;
    EXPECT_EQ(kavro::test::scalar(*with, QStringLiteral("SELECT nome_banco FROM kavro_fin.banco")),
              QVariant(QStringLiteral("Y")));
}

TEST_F(RoleCheckTest, WhatSaysWhichTablesExistStaysReadable) {
    auto without = database.connect(QString(), false);
    for (const char* sql : {"SELECT count(*) FROM kavro_fin.sqlite_master",
                            "SELECT count(*) FROM kavro_fin.sqlite_schema",
                            "SELECT count(*) FROM pragma_table_info('banco', 'kavro_fin')",
                            "SELECT count(*) FROM kavro_fis.empresa"})
        EXPECT_EQ(errorOf(*without, QString::fromLatin1(sql)), QString()) << sql;
}

TEST_F(RoleCheckTest, NoFileIsAttachedOrDetachedAfterTheSuitesOwn) {
    const QString attach = QStringLiteral("ATTACH DATABASE '%1' AS fin2").arg(financeFile());
    for (const bool role : {false, true}) {
        auto c = database.connect(QString(), role);
        EXPECT_FALSE(errorOf(*c, attach).isEmpty()) << "role " << role;
        EXPECT_FALSE(errorOf(*c, QStringLiteral("ATTACH ':memory:' AS rascunho")).isEmpty());
        EXPECT_FALSE(errorOf(*c, QStringLiteral("DETACH DATABASE kavro_fin")).isEmpty());
        // Still attached and whole: the session goes on.
        EXPECT_EQ(kavro::test::scalar(*c, QStringLiteral("SELECT count(*) FROM pragma_database_list"
                                                         " WHERE name = 'kavro_fin'")),
                  QVariant(qint64(1)));
    }
    // The refused attach wrote nothing: without the role the finance rows stay closed.
    auto without = database.connect(QString(), false);
    EXPECT_FALSE(errorOf(*without, QStringLiteral("SELECT * FROM fin2.banco")).isEmpty());
}

} // namespace
