/*
 * Tests the free database functions: company name, single-value lookup, logo and the selection
 * lists. SetUp fills the tables through the host's session and lets the library adopt that same
 * session, so rows and the current company set on one side are seen by the other. The tests change
 * the company or release the session to reach the special cases, and read the selection table back
 * directly.
 */
#include "data/DatabaseRoutines.h"

#include "LibraryFixture.h"
#include "dbe/Database.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using kavro::test::LibraryFixture;

namespace {

class DatabaseRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three logo cases: company 5 has a readable bitmap, 7 has null, and 9 has bytes that
        // begin with the BMP signature but hold no image.
        fixture.host().execute(
            QStringLiteral(
                "insert into kavro_fis.empresa (codigo_empresa, razao_social, uf, logotipo) values "
                "(5, 'Comércio de Grãos São João ltda', 'SP', :logo), (7, 'Sem Logo SA', 'RJ', "
                "null), "
                "(9, 'Logo Quebrado', 'MG', :broken)"),
            {{QStringLiteral("logo"), bmp()}, {QStringLiteral("broken"), QByteArray("BMnope")}});
        fixture.host().execute(QStringLiteral(
            "insert into kavro_fin.especie_titulo (codigo_especie, descricao) values "
            "(12, 'Duplicata'), (13, 'Boleto')"));
        library().adopt(fixture.host().handle());
    }

    // Encodes the picture in memory. Its sides differ, 8 by 4, so exchanged width and height would
    // show in the size check.
    static QByteArray bmp() {
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    }
    static dbe::Database& library() { return *DataModule_Library->Database1; }
    void setCompany(int code) {
        fixture.host().execute(QStringLiteral("select kavro_set_empresa(:c)"),
                               {{QStringLiteral("c"), code}});
    }
    // Sorting by rowid returns the rows in the order of insertion, so rows[n] belongs to the n-th
    // call. The second index picks the column: 0 chave, 1 numero, 2 data, 3 caracter.
    QList<QVariantList> clauseRows() {
        const dbe::ResultSet rows = fixture.host().execute(QStringLiteral(
            "select chave, numero, data, caracter from kavro.clausula_in order by rowid"));
        QList<QVariantList> out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out.append({rows.value(r, 0), rows.value(r, 1), rows.value(r, 2), rows.value(r, 3)});
        return out;
    }

    LibraryFixture fixture;
};

TEST_F(DatabaseRoutinesTest, NomeEmpresa) {
    library().release(); // codes of 0 or less never reach the database
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-5), QStringLiteral("<Todas>"));
    // The next two lookups do read the table, so the session is needed again.
    library().adopt(fixture.host().handle());
    // Only the letters a to z are raised; é and ã stay as stored.
    EXPECT_EQ(NomeEmpresa(5), QStringLiteral("COMéRCIO DE GRãOS SãO JOãO LTDA"));
    // An unknown code gives an empty name and not the text for all companies.
    EXPECT_EQ(NomeEmpresa(404), QString());
}

TEST_F(DatabaseRoutinesTest, BuscaValorBindsTheKeyAsTextAndAddsTheCondition) {
    const auto lookup = [](const QVariant& key, const QString& condition) {
        // The arguments are table, result column, key column, extra condition and key. Their mixed
        // case must not matter, since the table was filled under lower-case names.
        return BuscaValor(QStringLiteral("KAVRO_FIN.Especie_Titulo"), QStringLiteral("Descricao"),
                          QStringLiteral("codigo_especie"), condition, key);
    };
    EXPECT_EQ(lookup(QStringLiteral("12"), {}), QVariant(QStringLiteral("Duplicata")));
    // A key passed as a number finds its row just like one passed as text.
    EXPECT_EQ(lookup(13, {}), QVariant(QStringLiteral("Boleto")));
    EXPECT_TRUE(lookup(QStringLiteral("99"), {}).isNull());
    EXPECT_EQ(lookup(QStringLiteral("12"), QStringLiteral("descricao like 'Dup%'")),
              QVariant(QStringLiteral("Duplicata")));
    // Row 12 exists but is a Duplicata, so key and condition must both hold.
    EXPECT_TRUE(lookup(QStringLiteral("12"), QStringLiteral("descricao = 'Boleto'")).isNull());
    // A key holding statement text is only ever a value.
    EXPECT_TRUE(lookup(QStringLiteral("12 or 1=1"), {}).isNull());
}

TEST_F(DatabaseRoutinesTest, CurrentCompanyUserAndLogo) {
    // Zero is the answer for a session without a company, not an error.
    EXPECT_EQ(EmpresaAtual(), QVariant(0)) << "no company set in the session";
    EXPECT_FALSE(LogotipoEmpresa().has_value());
    EXPECT_EQ(UsuarioBanco(), QStringLiteral("FINANCEIRO"));

    setCompany(5);
    EXPECT_EQ(EmpresaAtual(), QVariant(5));
    const std::optional<QImage> logo = LogotipoEmpresa();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(8, 4));

    setCompany(7);
    EXPECT_FALSE(LogotipoEmpresa().has_value()) << "no logo";
    setCompany(9);
    EXPECT_FALSE(LogotipoEmpresa().has_value()) << "an unreadable logo is no error";
    library().release();
    EXPECT_FALSE(LogotipoEmpresa().has_value()) << "even a failing statement is swallowed";
}

TEST_F(DatabaseRoutinesTest, SelectionListsTakeTheColumnOfTheValuesType) {
    LimpaClausulaIn(1); // an empty list is no error
    // The first argument is the list's key. int, double and short values land in numero, both date
    // types in data and strings in caracter.
    InsereClausulaIn(1, 10);
    InsereClausulaIn(1, 10.5);
    InsereClausulaIn(1, QDate(2026, 12, 14));
    InsereClausulaIn(1, QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    InsereClausulaIn(1, QStringLiteral("texto"));
    // A second list, so that clearing list 1 has something to leave behind.
    InsereClausulaIn(2, short(3));
    const QList<QVariantList> rows = clauseRows();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0][1].toDouble(), 10.0);
    EXPECT_EQ(rows[1][1].toDouble(), 10.5) << "decimal comma converted by the session";
    EXPECT_EQ(rows[2][2].toDate(), QDate(2026, 12, 14)) << "dd/mm/yyyy converted by the session";
    EXPECT_EQ(rows[3][2].toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    EXPECT_EQ(rows[4][3].toString(), QStringLiteral("texto"));
    // The columns of the other types stay null.
    EXPECT_TRUE(rows[4][1].isNull() && rows[4][2].isNull());

    LimpaClausulaIn(1);
    ASSERT_EQ(clauseRows().size(), 1) << "only list 1 is cleared";
}

TEST_F(DatabaseRoutinesTest, UnsupportedValueTypesInsertNothing) {
    // The type decides, not the value: 10 would fit an int, yet as qint64 or quint32 it is
    // refused. Callers must convert such values before inserting them.
    const QVariant unsupported[] = {QVariant(), QVariant(true), QVariant(qint64(10)),
                                    QVariant(quint32(10)), QVariant(QStringList{"a"})};
    for (const QVariant& value : unsupported) {
        try {
            InsereClausulaIn(1, value);
            // Records the failure without leaving the loop, so the remaining types are still
            // tried.
            ADD_FAILURE() << "accepted " << value.typeName();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
    }
    // The refusal comes before anything is written, so no partial row remains.
    EXPECT_TRUE(clauseRows().isEmpty());
}

} // namespace
