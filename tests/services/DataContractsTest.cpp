/*
 * Checks the data classes of several SOAP service units through their runtime descriptors and
 * through live objects. Descriptor tests compare each class's property list, by position, with a
 * literal table. The instance test shows that setters decide which optional elements count as
 * stored. The ownership test assigns parts to a freight value and compares the order in which they
 * are destroyed with a recorded list of addresses, using an observer registered for all remotable
 * objects.
 */
#include "services/WSCTe.h"
#include "services/WSCargas.h"
#include "services/WS_CEP.h"
#include "services/WS_MDE.h"
#include "services/WS_PamCard.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

using namespace kavro::services;

namespace {

// One expected row of a descriptor: property name, type name and raw flag value. Rows are listed
// in the order the descriptor must hold them.
struct ExpectedProperty {
    const char* name;
    const char* typeName;
    unsigned flags;
};

// Compares row i of the table with property i of the class, so a reordered property fails just as
// a renamed one does. Failures name the class or the property, since many classes go through this
// one helper.
void expectProperties(const soap::ClassDescriptor& cls,
                      const std::vector<ExpectedProperty>& expected) {
    // The sizes must match before the loop indexes both lists with the same i. A fatal failure
    // here leaves only this helper; the calling test goes on to its next class.
    ASSERT_EQ(cls.properties.size(), expected.size()) << cls.name.toStdString();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const soap::PropertyDescriptor& p = cls.properties[i];
        EXPECT_EQ(p.name, QString::fromLatin1(expected[i].name)) << cls.name.toStdString();
        EXPECT_EQ(p.typeName, QString::fromLatin1(expected[i].typeName)) << expected[i].name;
        // The flags are compared as a whole number, so an extra flag fails as well as a lacking
        // one. The cast keeps both sides signed.
        EXPECT_EQ(p.flags.toInt(), int(expected[i].flags)) << expected[i].name;
    }
}

TEST(ServicesDataContracts, DeclareThePublishedPropertiesWithTheirFlags) {
    expectProperties(WSCargas::RetornoOfboolean2::staticClassDescriptor(),
                     {{"CodigoMensagem", "int", 1},
                      {"DataRetorno", "string", 5},
                      {"Mensagem", "string", 5},
                      {"Objeto", "boolean", 1},
                      {"Status", "boolean", 1}});
    expectProperties(WSCargas::PaginacaoOfint2::staticClassDescriptor(),
                     {{"Itens", "ArrayOfint", 5}, {"NumeroTotalDeRegistro", "int", 1}});
    expectProperties(WSCargas::FreteValor2::staticClassDescriptor(),
                     {{"ComponentesAdicionais", "ArrayOfComponenteAdicional", 5},
                      {"FreteFilialEmissora", "TXSDecimal", 1},
                      {"FreteProprio", "TXSDecimal", 1},
                      {"ICMS", "ICMS2", 5},
                      {"ISS", "ISS2", 5},
                      {"ValorAReceberSemImpostoIncluso", "TXSDecimal", 1},
                      {"ValorPrestacaoServico", "TXSDecimal", 1},
                      {"ValorTotalAReceber", "TXSDecimal", 1}});
    expectProperties(WS_PamCard::requestTO::staticClassDescriptor(),
                     {{"context", "string", 9}, {"fields", "responseTO", 15}});
    expectProperties(WS_PamCard::fieldTO::staticClassDescriptor(),
                     {{"key", "string", 9}, {"value", "string", 9}});
    expectProperties(WS_CEP::CepStruct::staticClassDescriptor(), {{"cod_munic", "string", 0},
                                                                  {"cep", "string", 0},
                                                                  {"endereco", "string", 0},
                                                                  {"uf", "string", 0},
                                                                  {"nome_munic", "string", 0},
                                                                  {"bairro", "string", 0}});
    expectProperties(WS_MDE::NFeStruct::staticClassDescriptor(), {{"chave", "string", 0},
                                                                  {"situacao", "string", 0},
                                                                  {"serie", "string", 0},
                                                                  {"dtautorizacao", "string", 0},
                                                                  {"dtemissao", "string", 0},
                                                                  {"dtcancelamento", "string", 0},
                                                                  {"docdestinatario", "string", 0},
                                                                  {"nomedestinatario", "string", 0},
                                                                  {"cnpj", "string", 0},
                                                                  {"nnf", "int", 0},
                                                                  {"codnf", "int", 0},
                                                                  {"xmldestinatario", "string", 0},
                                                                  {"eventos", "int", 0},
                                                                  {"email", "string", 0}});
    // Links the "fields" property of requestTO, declared above with type responseTO, to the
    // fieldTO class whose two properties were just checked.
    EXPECT_EQ(WS_PamCard::responseTO::staticTypeDescriptor().baseTypeName, "fieldTO");
    EXPECT_EQ(WSCargas::ArrayOfComponenteAdicional::staticTypeDescriptor().baseTypeName,
              "ComponenteAdicional2");
}

// Each freight unit has its own envelope classes with the same shape.
TEST(ServicesDataContracts, EachFreightUnitDeclaresItsOwnEnvelope) {
    const soap::ClassDescriptor& cargas = WSCargas::RetornoOfboolean2::staticClassDescriptor();
    const soap::ClassDescriptor& cte = WSCTe::RetornoOfboolean2::staticClassDescriptor();
    // Compares addresses, not contents: two units sharing one descriptor object would fail here
    // even though the shapes agree.
    EXPECT_NE(&cargas, &cte);
    ASSERT_EQ(cargas.properties.size(), cte.properties.size());
    // Only the names are compared, position by position; type names and flags may differ between
    // the units without failing this test.
    for (std::size_t i = 0; i < cargas.properties.size(); ++i)
        EXPECT_EQ(cargas.properties[i].name, cte.properties[i].name);
}

// Follows one object from untouched to partly set, checking the generated _Specified getters and
// the descriptor's isStored side by side.
TEST(ServicesDataContracts, OptionalElementsAreWrittenOnlyAfterTheSetter) {
    WSCargas::RetornoOfboolean retorno;
    const soap::ClassDescriptor& cls = retorno.classDescriptor();
    // On a fresh object no property counts as stored, whatever default value its field holds.
    for (const soap::PropertyDescriptor* p : cls.allProperties())
        EXPECT_FALSE(p->isStored(retorno)) << p->name.toStdString();

    retorno.setStatus(false); // a value equal to the default still is a value
    // A null string counts as set too: the call to the setter matters, not the content.
    retorno.setMensagem(QString());
    EXPECT_TRUE(retorno.Status_Specified());
    EXPECT_TRUE(retorno.Mensagem_Specified());
    EXPECT_FALSE(retorno.Objeto_Specified());
    EXPECT_FALSE(retorno.CodigoMensagem_Specified());
    EXPECT_TRUE(cls.findProperty(QStringLiteral("Status"))->isStored(retorno));
    EXPECT_FALSE(cls.findProperty(QStringLiteral("DataRetorno"))->isStored(retorno));

    // Structures without the optional flag are always written.
    WS_CEP::CepStruct cep;
    // No setter has run on this object yet, so its six properties are stored while still at their
    // defaults.
    for (const soap::PropertyDescriptor* p : cep.classDescriptor().allProperties())
        EXPECT_TRUE(p->isStored(cep)) << p->name.toStdString();
    cep.setcep(QStringLiteral("01310-100"));
    EXPECT_EQ(cep.cep(), "01310-100");
}

// Records the address of each remotable object as it is destroyed, for as long as the log lives.
// The observer is a single static slot, and the destructor clears it rather than restoring an
// earlier one, so two logs must not overlap.
class DestructionLog : public soap::Remotable::LifetimeObserver {
public:
    DestructionLog() { soap::Remotable::setLifetimeObserver(this); }
    ~DestructionLog() override { soap::Remotable::setLifetimeObserver(nullptr); }
    void destroyed(const soap::Remotable* object) override { order.push_back(object); }

    // Kept as plain addresses for comparison only: the objects are gone by the time the list is
    // read, so entries must not be dereferenced.
    std::vector<const void*> order;
};

// Expects 3 components, then 7 objects, then the owner itself: 11 addresses in that order. The log
// is declared outside the inner block so that it is still registered when the block's end destroys
// the freight value.
TEST(ServicesDataContracts, FreteValorFreesItsComponentsThenItsSevenObjectsInOrder) {
    DestructionLog log;
    std::vector<const void*> expected;
    {
        auto frete = std::make_unique<WSCargas::FreteValor>();
        WSCargas::ArrayOfComponenteAdicional componentes;
        for (int i = 0; i < 3; ++i) {
            componentes.append(std::make_unique<WSCargas::ComponenteAdicional2>());
            // Addresses are noted before ownership moves, because a moved-from unique_ptr holds
            // null.
            expected.push_back(componentes.at(i));
        }

        // The seven objects in declaration order.
        auto filial = std::make_unique<soap::TXSDecimal>(QStringLiteral("1.00"));
        auto proprio = std::make_unique<soap::TXSDecimal>(QStringLiteral("2.00"));
        auto icms = std::make_unique<WSCargas::ICMS2>();
        auto iss = std::make_unique<WSCargas::ISS>(); // an element class where ISS2 is expected
        auto semImposto = std::make_unique<soap::TXSDecimal>(QStringLiteral("3.00"));
        auto prestacao = std::make_unique<soap::TXSDecimal>(QStringLiteral("4.00"));
        auto total = std::make_unique<soap::TXSDecimal>(QStringLiteral("5.00"));
        // Going through the common base gives the list one element type and yields the same base
        // addresses that the observer receives.
        for (const soap::Remotable* object : std::initializer_list<const soap::Remotable*>{
                 filial.get(), proprio.get(), icms.get(), iss.get(), semImposto.get(),
                 prestacao.get(), total.get()})
            expected.push_back(object);
        // The owner is reported last, after the parts it frees.
        expected.push_back(frete.get());

        // Assigned in another order: release follows the declaration, not the assignment.
        frete->setValorTotalAReceber(std::move(total));
        frete->setISS(std::move(iss));
        frete->setFreteProprio(std::move(proprio));
        frete->setComponentesAdicionais(std::move(componentes));
        frete->setValorPrestacaoServico(std::move(prestacao));
        frete->setICMS(std::move(icms));
        frete->setValorAReceberSemImpostoIncluso(std::move(semImposto));
        frete->setFreteFilialEmissora(std::move(filial));
        // The setters only take ownership; nothing may be destroyed before the block ends, or the
        // order below would mix in earlier entries.
        ASSERT_TRUE(log.order.empty());
    }
    // Comparing whole lists also catches a part that is never freed or is reported twice.
    EXPECT_EQ(log.order, expected);
}

} // namespace
