/*
 * Checks the five lists that map dataset columns to JSON keys and field types, and the FieldList
 * container that holds them. buildFieldMap() creates the lists and releaseFieldMap() drops them;
 * in between, the Campos functions return pointers to them, and after a release they return null.
 * The fixture rebuilds the lists for each test, while the last test works on a FieldList of its
 * own.
 */
#include "services/UDeDadosParaJSON.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

using namespace kavro::services::UDeDadosParaJSON;

namespace {

class ServicesFieldMap : public ::testing::Test {
protected:
    // Releases first because buildFieldMap() does nothing when the lists already exist, so each
    // test starts from newly built ones.
    void SetUp() override {
        releaseFieldMap();
        buildFieldMap();
    }
    void TearDown() override { releaseFieldMap(); }

    struct Named {
        const char* name;
        const FieldList* list;
    };
    // Reads the pointers at the time of the call, so call it again after a release or a build
    // instead of keeping the result. The order matters: the table of expected counts is matched to
    // it by index.
    static std::vector<Named> lists() {
        return {{"CamposTitulo", CamposTitulo()},
                {"CamposImpressao", CamposImpressao()},
                {"CamposCedente", CamposCedente()},
                {"CamposConta", CamposConta()},
                {"CamposConvenio", CamposConvenio()}};
    }
    // The JSON key an entry stands for: its API name, or the list key where the list is keyed by
    // the JSON key itself.
    static QString jsonKey(const FieldList& list, qsizetype i) {
        // An entry with column VALOR and API name TituloValor gives TituloValor; an entry of
        // CamposConta has no API name, so its list key, such as ContaCodigoBanco, is used.
        const QString api = list.object(i)->NomeColunaAPI();
        return api.isEmpty() ? list.key(i) : api;
    }
};

TEST_F(ServicesFieldMap, BuildsTheFiveListsWithEveryEntryInOrder) {
    struct Expected {
        qsizetype count;
        const char* first;
        const char* last;
    };
    const Expected expected[] = {
        {58, "TituloLocalPagamento", "TituloTipoCobranca"},
        {1, "TipoImpressao", "TipoImpressao"},
        {11, "CedenteRazaoSocial", "CedenteEmail"},
        {10, "ContaCodigoBanco", "ContaImpressaoAtualizada"},
        {15, "ConvenioNumero", "ConvenioNossoNumeroBanco"},
    };
    const auto all = lists();
    for (std::size_t l = 0; l < all.size(); ++l) {
        const FieldList* list = all[l].list;
        ASSERT_NE(list, nullptr) << all[l].name;
        // Fatal, because the lines below read the first and last entries and would go out of range
        // on a shorter list.
        ASSERT_EQ(list->count(), expected[l].count) << all[l].name;
        EXPECT_EQ(jsonKey(*list, 0), QString::fromLatin1(expected[l].first)) << all[l].name;
        EXPECT_EQ(jsonKey(*list, list->count() - 1), QString::fromLatin1(expected[l].last))
            << all[l].name;
        for (qsizetype i = 0; i < list->count(); ++i)
            ASSERT_NE(list->object(i), nullptr) << all[l].name << " " << i;
    }
}

TEST_F(ServicesFieldMap, TituloIsKeyedByTheColumnWithTwentySixEntriesWithoutOne) {
    const FieldList& titulo = *CamposTitulo();
    int empty = 0;
    for (qsizetype i = 0; i < titulo.count(); ++i) {
        const TDeDadosParaJSON& e = *titulo.object(i);
        // The key repeats the entry's own column name, so entries without a column share the empty
        // key and cannot be told apart by it.
        EXPECT_EQ(titulo.key(i), e.NomeColunaDataSet()) << i;
        EXPECT_FALSE(e.NomeColunaAPI().isEmpty()) << i;
        if (titulo.key(i).isEmpty()) {
            ++empty;
            EXPECT_EQ(e.TipoDoCampoJSON(), tpString) << e.NomeColunaAPI().toStdString();
        }
    }
    EXPECT_EQ(empty, 26);

    struct Expected {
        const char* column;
        const char* jsonKey;
    };
    const Expected spotChecks[] = {
        {"", "TituloCodDesconto2"},
        {"", "TituloSacadorAvalista"},
        {"VALOR", "TituloValor"},
        {"SacadoEnderecoPais", "SacadoEnderecoPais"},
        {"DIAS_PROTESTO", "TituloPrazoProtesto"},
    };
    for (const Expected& s : spotChecks) {
        // Searches entry by entry for the pair of column and JSON key, since looking up an empty
        // column by key would find the first such entry and no other.
        bool found = false;
        for (qsizetype i = 0; i < titulo.count() && !found; ++i) {
            found = titulo.object(i)->NomeColunaAPI() == QString::fromLatin1(s.jsonKey) &&
                    titulo.key(i) == QString::fromLatin1(s.column);
        }
        EXPECT_TRUE(found) << s.jsonKey;
    }
    // A null QString compares equal to an empty one, so this finds the first entry without a
    // column; index 25 counts from zero.
    EXPECT_EQ(titulo.indexOf(QString()), 25) << "first entry without a column is #26";
}

TEST_F(ServicesFieldMap, ListsKeyedByJsonKeyCarryOnlyTheType) {
    for (const FieldList* list : {CamposCedente(), CamposConta(), CamposConvenio()}) {
        for (qsizetype i = 0; i < list->count(); ++i) {
            EXPECT_FALSE(list->key(i).isEmpty());
            EXPECT_TRUE(list->object(i)->NomeColunaDataSet().isEmpty())
                << list->key(i).toStdString();
            EXPECT_TRUE(list->object(i)->NomeColunaAPI().isEmpty()) << list->key(i).toStdString();
        }
    }
    const TDeDadosParaJSON& impressao = *CamposImpressao()->object(0);
    // CamposImpressao is different: its one entry is keyed by the column and names the column
    // again, as the CamposTitulo entries do.
    EXPECT_EQ(CamposImpressao()->key(0), "TIPO_IMPRESSAO_PLUGBOLETO");
    EXPECT_EQ(impressao.NomeColunaDataSet(), "TIPO_IMPRESSAO_PLUGBOLETO");
}

TEST_F(ServicesFieldMap, OnlyTheListedKeysAreMoneyIntegerOrBoolean) {
    // Groups the JSON keys by type in the order of lists(), then by position, which is the order
    // the expected lists follow. Reading a type with no entries through operator[] gives an empty
    // list.
    std::map<TJSONTipoCampo, QStringList> byType;
    for (const auto& named : lists()) {
        for (qsizetype i = 0; i < named.list->count(); ++i)
            byType[named.list->object(i)->TipoDoCampoJSON()] << jsonKey(*named.list, i);
    }
    EXPECT_EQ(byType[tpMoney], QStringList{"TituloValor"});
    EXPECT_EQ(byType[tpInteger],
              (QStringList{"TipoImpressao", "Conta", "ConvenioDensidaDeRemessa"}));
    EXPECT_EQ(byType[tpBoolean], (QStringList{"ContaValidacaoAtiva", "ContaImpressaoAtualizada",
                                              "ConvenioReiniciarDiariamente", "ConvenioUtilizaVan",
                                              "ConvenioNossoNumeroBanco"}));
    EXPECT_TRUE(byType[tpNumeric].isEmpty());
    EXPECT_TRUE(byType[tpDate].isEmpty());
    EXPECT_TRUE(byType[tpDateTime].isEmpty());
    // The lists hold 58 + 1 + 11 + 10 + 15 = 95 entries; taking away 1 money, 3 integer and 5
    // boolean entries leaves these 86.
    EXPECT_EQ(byType[tpString].size(), 57 + 11 + 8 + 10);
}

TEST_F(ServicesFieldMap, ReleaseClearsEveryListAndABuildAfterwardsStartsAfresh) {
    buildFieldMap(); // already built: no second set of entries
    EXPECT_EQ(CamposTitulo()->count(), 58);

    releaseFieldMap();
    for (const auto& named : lists())
        EXPECT_EQ(named.list, nullptr) << named.name;
    // A second release in a row must be harmless, since the fixture also releases without checking
    // whether the lists exist.
    releaseFieldMap(); // nothing left to release

    buildFieldMap();
    // The count is 58 again and not 116, so nothing of the first build was carried over.
    EXPECT_EQ(CamposTitulo()->count(), 58);
    EXPECT_EQ(CamposConvenio()->count(), 15);
}

TEST(ServicesFieldList, FreeingSkipsEntriesWithoutAnObjectAndFreesTheRest) {
    FieldList list;
    for (const char* key : {"A", "", "A", "B"})
        list.add(QString::fromLatin1(key),
                 std::make_unique<TDeDadosParaJSON>(QString::fromLatin1(key), QString(), tpString));
    EXPECT_EQ(list.indexOf(QStringLiteral("A")), 0) << "duplicate keys are kept, first wins";
    // Moves ownership of the second entry's object to the test. The entry stays in the list with a
    // null object, which is the gap that freeObjects() has to skip.
    const std::unique_ptr<TDeDadosParaJSON> taken = list.takeObject(1);
    ASSERT_NE(taken, nullptr);

    // Four entries less the one taken gives 3 objects freed. Freeing empties the entries without
    // removing them, so the count stays 4 and a second call finds 0.
    EXPECT_EQ(list.freeObjects(), 3);
    EXPECT_EQ(list.count(), 4);
    for (qsizetype i = 0; i < list.count(); ++i)
        EXPECT_EQ(list.object(i), nullptr) << i;
    EXPECT_EQ(list.freeObjects(), 0);
    // Valid indexes are 0 to 3; one past the end throws, while a valid index without an object
    // returns null.
    EXPECT_THROW(list.object(4), std::out_of_range);
}

} // namespace
