/*
 * Exercises registerAll() and releaseAll() against the process-wide interface and class
 * registries. The fixture empties those registries, fills them with known settings before each
 * test and empties them again afterwards, so the tests can compare names, namespaces, operations
 * and data contracts by exact position and count. The later tests release and register again
 * themselves, to try other settings, a repeated call and a registration that fails half way.
 * Because the registries are shared state, a test that adds an interface of its own has to remove
 * it before it ends.
 */
#include "services/ServiceRegistration.h"

#include "services/UDeDadosParaJSON.h"
#include "services/WSCargas.h"
#include "services/WS_PamCard.h"
#include "soap/InvokableRegistry.h"
#include "soap/RegistryError.h"
#include "soap/RemotableRegistry.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace kavro::services;

namespace {

// Ends in a slash, so expected actions append to it directly; ravexAddress has no final slash, so
// expectations built from it add one, as in "/Autenticar".
const QString tempuri = QStringLiteral("http://tempuri.org/");
const QString sgt = QStringLiteral("http://schemas.datacontract.org/2004/07/SGT.WebService");
const QString ravexAddress = QStringLiteral("https://ravex.test/SiviraFullWebService.asmx");
// This namespace and the PamCard one differ from each other, so a mix-up of the two settings shows
// as a wrong namespace in the tables below.
const QString safeTraceNs = QStringLiteral("urn:test:safetrace");
const QString pamCardNs = QStringLiteral("urn:test:pamcard");

// Sets the three vendor keys explicitly, so the expected tables do not depend on the built-in
// defaults.
ServiceSettings testSettings() {
    ServiceSettings settings;
    settings.setValue(ServiceSettings::RavexAddressKey, ravexAddress);
    settings.setValue(ServiceSettings::SafeTraceNamespaceKey, safeTraceNs);
    settings.setValue(ServiceSettings::PamCardNamespaceKey, pamCardNs);
    return settings;
}

// Returns the shared registry by reference: whatever a test registers through it is seen by the
// code under test and by the next test, until someone removes it.
soap::InvokableRegistry& interfaces() {
    return soap::InvokableRegistry::global();
}

soap::RemotableRegistry& classes() {
    return soap::RemotableRegistry::global();
}

// Throws for an unknown name instead of returning null, so callers can chain on the result and a
// missing interface ends the test with its name in the message. The reference points at the
// registry's own entry, so look the name up again after a release instead of keeping it.
const soap::InterfaceRegistration& registered(const char* name) {
    const soap::InterfaceRegistration* r = interfaces().find(QString::fromLatin1(name));
    if (!r)
        throw std::runtime_error(std::string("not registered: ") + name);
    return *r;
}

// Keeps declaration order and any repeated names; the order and uniqueness checks below depend on
// both.
QStringList operationNames(const soap::InterfaceRegistration& r) {
    QStringList names;
    for (const auto& op : r.declaration.operations)
        names << op.name;
    return names;
}

// Gives each test a complete registration made from testSettings(). Tests that need an empty
// registry call releaseAll() first.
class ServicesRegistration : public ::testing::Test {
protected:
    // The release comes first because registerAll() adds nothing while a registration is in place.
    // releaseAll() leaves entries made by others, so the count check catches an interface that an
    // earlier test left behind; as a fatal failure in SetUp(), it also keeps the test body from
    // running.
    void SetUp() override {
        releaseAll();
        ASSERT_EQ(interfaces().count(), 0);
        registerAll(testSettings());
    }
    // GoogleTest runs this even when an assertion ended the test body early, so a failed test
    // still withdraws what registerAll() added.
    void TearDown() override { releaseAll(); }
};

// Compares the registry with the table by position, so a new or moved interface needs its row at
// the same place.
TEST_F(ServicesRegistration, RegistersTheInterfacesInUnitOrder) {
    using Style = soap::InvokeStyle;
    struct Expected {
        const char* name;
        QString nameSpace;
        const char* encoding;
        Style style;
        int operations;
    };
    // Encodings are compared exactly, including case: "utf-8" and "UTF-8" are different values
    // here, and WSTransacional has an empty one.
    const Expected expected[] = {
        {"ISDMCep", QStringLiteral("urn:U_SDM-ISDMCep"), "utf-8", Style::Rpc, 9},
        {"SiviraFullWebServiceSoap", ravexAddress, "utf-8", Style::DocumentLiteral, 27},
        {"SiviraFullWebServiceHttpGet", ravexAddress, "utf-8", Style::Rpc, 11},
        {"SiviraFullWebServiceHttpPost", ravexAddress, "utf-8", Style::Rpc, 11},
        {"LeitorCarnesWS", safeTraceNs, "UTF-8", Style::DocumentLiteral, 1},
        {"ICargas", tempuri, "utf-8", Style::DocumentLiteral, 101},
        {"INFe", tempuri, "utf-8", Style::DocumentLiteral, 34},
        {"ICTe", tempuri, "utf-8", Style::DocumentLiteral, 42},
        {"IMDFe", tempuri, "utf-8", Style::DocumentLiteral, 11},
        {"InvoiceCareServicesSoap", tempuri, "utf-8", Style::DocumentLiteral, 2},
        {"ISDM", QStringLiteral("urn:U_SDM-ISDM"), "utf-8", Style::Rpc, 9},
        {"VisiLog_Rotas_PRO_WSSoap", tempuri, "utf-8", Style::DocumentLiteral, 3},
        {"WSTransacional", pamCardNs, "", Style::DocumentLiteral, 1},
        {"ATMWebSvrPortType", QStringLiteral("urn:ATMWebSvr"), "ISO-8859-1", Style::Rpc, 7},
    };
    const auto all = interfaces().interfaces();
    // Has to be fatal: the loop runs up to the registry's size and uses the same index in the
    // table, so a longer registry would read past the table's end.
    ASSERT_EQ(all.size(), std::size(expected));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Expected& e = expected[i];
        const soap::InterfaceRegistration& r = *all[i];
        // Reports the index, since the name itself may be the wrong value; the checks after it
        // report the expected name.
        EXPECT_EQ(r.name(), QString::fromLatin1(e.name)) << i;
        EXPECT_EQ(r.nameSpace, e.nameSpace) << e.name;
        EXPECT_EQ(r.wsdlEncoding, QString::fromLatin1(e.encoding)) << e.name;
        EXPECT_EQ(r.style, e.style) << e.name;
        EXPECT_EQ(r.declaration.operations.size(), std::size_t(e.operations)) << e.name;
        // Removing duplicates must leave the count unchanged: 9 operations with one name used
        // twice would leave 8 and fail.
        QStringList names = operationNames(r);
        names.removeDuplicates();
        EXPECT_EQ(names.size(), e.operations) << e.name << ": operation names repeat";
    }
}

// Spot-checks the first, second and last operation of each listed interface, which shows up a
// reordering that the counts alone would miss. SiviraFullWebServiceHttpPost has no row because its
// whole list is compared with the HttpGet one further down.
TEST_F(ServicesRegistration, DeclaresOperationsInDeclarationOrder) {
    struct Expected {
        const char* interfaceName;
        const char* first;
        // Null for an interface with a single operation, where names.at(1) would be out of range.
        // With two operations, as in InvoiceCareServicesSoap, the second and the last are the same
        // name.
        const char* second;
        const char* last;
    };
    const Expected expected[] = {
        {"ISDMCep", "AS_ApplyUpdates", "AS_GetRecords", "ConsultaEndereco"},
        {"SiviraFullWebServiceSoap", "sgrImportarProgramacao", "sgrAdicionarProgramacao",
         "CancelarViagemPlanejada"},
        {"SiviraFullWebServiceHttpGet", "sgrCancelaProgramacao", "sgrRetornaReservasCliente",
         "CancelarViagemPlanejada"},
        {"LeitorCarnesWS", "xml", nullptr, "xml"},
        {"ICargas", "GerarEncaixeRetira", "AtualizarPLPeObejtoPostalCorreios",
         "AtualizarPrevisaoEntrega"},
        {"INFe", "BuscarNotasFiscaisVinculadas", "EnviarStreamImagemCanhoto", "VincularNotaFiscal"},
        {"ICTe", "BuscarAverbacaoCTes", "BuscarCTes", "EnviarCTe"},
        {"IMDFe", "BuscarMDFes", "BuscarMDFesPorCarga", "AtualizarSituacaoMDFeAquaviario"},
        {"InvoiceCareServicesSoap", "ObterDadosNFe", "ObterListagemNFe", "ObterListagemNFe"},
        {"ISDM", "AS_ApplyUpdates", "AS_GetRecords", "ConsultaNotasDestinadas"},
        {"VisiLog_Rotas_PRO_WSSoap", "getRotas", "deletePedidosLote", "getRotasPer"},
        {"WSTransacional", "execute", nullptr, "execute"},
        {"ATMWebSvrPortType", "averbaCTe", "averbaCTe20", "AddBackMail"},
    };
    for (const Expected& e : expected) {
        const QStringList names = operationNames(registered(e.interfaceName));
        // Fatal because first() and last() must not be called on an empty list.
        ASSERT_FALSE(names.isEmpty()) << e.interfaceName;
        EXPECT_EQ(names.first(), QString::fromLatin1(e.first)) << e.interfaceName;
        if (e.second) {
            EXPECT_EQ(names.at(1), QString::fromLatin1(e.second)) << e.interfaceName;
        }
        EXPECT_EQ(names.last(), QString::fromLatin1(e.last)) << e.interfaceName;
    }

    // The two HTTP bindings offer the same operations, a subset of the SOAP binding's in its order.
    const QStringList get = operationNames(registered("SiviraFullWebServiceHttpGet"));
    EXPECT_EQ(get, operationNames(registered("SiviraFullWebServiceHttpPost")));
    const QStringList soapBinding = operationNames(registered("SiviraFullWebServiceSoap"));
    // Each search starts where the previous name was found, so an operation that comes earlier in
    // the SOAP binding than its predecessor is not found and gives -1. After such a miss the next
    // search starts from the last element, because Qt counts a negative start from the end, so one
    // misplaced name can bring further failures with it.
    qsizetype from = 0;
    for (const QString& op : get) {
        from = soapBinding.indexOf(op, from);
        EXPECT_GE(from, 0) << op.toStdString();
    }
    // Both application-server services begin with the same seven data-provider operations.
    EXPECT_EQ(operationNames(registered("ISDM")).mid(0, 7),
              operationNames(registered("ISDMCep")).mid(0, 7));
}

// Covers the forms an action takes: namespace, interface and operation for the freight services,
// namespace and operation for the other document services that have one, and "#" before the
// operation for the urn services. For example, ISDM with XmlArmazenado gives
// "urn:U_SDM-ISDM#XmlArmazenado".
TEST_F(ServicesRegistration, BuildsSoapActionsForNamedOperations) {
    struct Case {
        const char* interfaceName;
        const char* operation;
        // Empty optional means the operation has no SOAP action at all, which is a different
        // result from an action that is an empty string.
        std::optional<QString> action;
    };
    const Case cases[] = {
        {"ICargas", "GerarEncaixeRetira", tempuri + "ICargas/GerarEncaixeRetira"},
        {"INFe", "VincularNotaFiscal", tempuri + "INFe/VincularNotaFiscal"},
        {"ICTe", "BuscarCTePorChave", tempuri + "ICTe/BuscarCTePorChave"},
        {"IMDFe", "SolicitarEmissaoMDFe", tempuri + "IMDFe/SolicitarEmissaoMDFe"},
        {"ISDMCep", "ConsultaCep", QStringLiteral("urn:U_SDM-ISDMCep#ConsultaCep")},
        {"ISDM", "XmlArmazenado", QStringLiteral("urn:U_SDM-ISDM#XmlArmazenado")},
        {"SiviraFullWebServiceSoap", "Autenticar", ravexAddress + "/Autenticar"},
        {"InvoiceCareServicesSoap", "ObterDadosNFe", tempuri + "ObterDadosNFe"},
        {"VisiLog_Rotas_PRO_WSSoap", "getRotasPer", tempuri + "getRotasPer"},
        {"ATMWebSvrPortType", "averbaNFe20", QStringLiteral("urn:ATMWebSvr#averbaNFe20")},
        {"SiviraFullWebServiceHttpGet", "Autenticar", std::nullopt},
        {"SiviraFullWebServiceHttpPost", "GravarLog", std::nullopt},
        {"LeitorCarnesWS", "xml", std::nullopt},
        {"WSTransacional", "execute", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registered(c.interfaceName).soapAction(QString::fromLatin1(c.operation)),
                  c.action)
            << c.interfaceName << "." << c.operation;
    }
    // BuscarCTes is declared by ICTe. Asking another interface for it must throw instead of
    // returning nullopt, since nullopt already means a known operation without an action.
    EXPECT_THROW(registered("ICargas").soapAction(QStringLiteral("BuscarCTes")),
                 soap::RegistryError);
}

// The freight interfaces hold one method entry and one parameter entry per operation, at the
// operation's own index, so the three lists can be walked together.
TEST_F(ServicesRegistration, DescribesEveryFreightOperationsResult) {
    int total = 0;
    for (const char* name : {"ICargas", "INFe", "ICTe", "IMDFe"}) {
        const soap::InterfaceRegistration& r = registered(name);
        const QStringList ops = operationNames(r);
        // Both size checks are fatal because the loop uses the operation's index in methodInfos
        // and parameterInfos.
        ASSERT_EQ(r.methodInfos.size(), std::size_t(ops.size())) << name;
        ASSERT_EQ(r.parameterInfos.size(), std::size_t(ops.size())) << name;
        for (qsizetype i = 0; i < ops.size(); ++i) {
            const soap::MethodInfo& method = r.methodInfos[std::size_t(i)];
            const soap::ParameterInfo& result = r.parameterInfos[std::size_t(i)];
            EXPECT_EQ(method.operation, ops[i]) << name << " out of declaration order";
            EXPECT_EQ(method.returnName, ops[i] + "Result");
            // The method entry is optional and nillable, while the parameter entry for the same
            // result is nillable alone; below, the same two values appear as the numbers 5 and 4.
            EXPECT_EQ(method.flags, soap::Optional | soap::Nillable);
            EXPECT_EQ(result.operation, ops[i]);
            EXPECT_EQ(result.parameter, method.returnName);
            EXPECT_EQ(result.options.nameSpace, sgt);
            EXPECT_EQ(result.flags, soap::ElementFlags(soap::Nillable));
        }
        total += int(ops.size());
    }
    // 101 for ICargas, 34 for INFe, 42 for ICTe and 11 for IMDFe, the same counts as in the
    // interface table; adding an operation means changing both places.
    EXPECT_EQ(total, 188);

    // One operation as the run time reads it.
    const soap::InterfaceRegistration& cargas = registered("ICargas");
    const soap::MethodInfo* method = cargas.methodInfo(QStringLiteral("GerarEncaixeRetira"));
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->returnName, "GerarEncaixeRetiraResult");
    // Pins the numeric value as well as the names: Optional is 1 and Nillable is 4, which together
    // make 5.
    EXPECT_EQ(method->flags.toInt(), 5);
    const auto params = cargas.parameterInfosOf(QStringLiteral("GerarEncaixeRetira"));
    // The result is the one parameter described; the operation's inputs have no entries here.
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0]->parameter, "GerarEncaixeRetiraResult");
    EXPECT_EQ(params[0]->options.text(), "[Namespace=\"" + sgt + "\"]");
    EXPECT_EQ(params[0]->flags.toInt(), 4);
}

// WSTransacional differs from the freight services: its operation carries a typed signature, and
// its input is described as well as its result.
TEST_F(ServicesRegistration, DescribesPamCardsExecute) {
    const soap::InterfaceRegistration& pamCard = registered("WSTransacional");
    const soap::OperationDeclaration* execute =
        pamCard.declaration.findOperation(QStringLiteral("execute"));
    ASSERT_NE(execute, nullptr);
    // Checked with a fatal assertion because the lines below read through the optional, which is
    // undefined when it holds no value.
    ASSERT_TRUE(execute->signature.has_value());
    ASSERT_EQ(execute->signature->parameters.size(), 1u);
    EXPECT_EQ(execute->signature->parameters[0].name, "arg0");
    EXPECT_EQ(execute->signature->parameters[0].typeName, "requestTO");
    EXPECT_EQ(execute->signature->returnTypeName, "responseTO");

    ASSERT_EQ(pamCard.methodInfos.size(), 1u);
    EXPECT_EQ(pamCard.methodInfos[0].returnName, "return");
    // Optional is 1 and unqualified is 8, which gives 9; the two parameter entries below carry the
    // 8 alone.
    EXPECT_EQ(pamCard.methodInfos[0].flags.toInt(), 9); // optional, unqualified

    const auto params = pamCard.parameterInfosOf(QStringLiteral("execute"));
    // Input first, then the result, so params[0] is arg0 and params[1] is the return value.
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0]->parameter, "arg0");
    EXPECT_EQ(params[0]->flags.toInt(), 8);
    EXPECT_TRUE(params[0]->options.isEmpty());
    EXPECT_EQ(params[1]->parameter, "return");
    EXPECT_EQ(params[1]->flags.toInt(), 8);
    EXPECT_EQ(params[1]->options.text(), "[ArrayItemName=\"fields\"]");

    // Only the freight interfaces and PamCard carry method information.
    for (const soap::InterfaceRegistration* r : interfaces().interfaces()) {
        static const QStringList described{"ICargas", "INFe", "ICTe", "IMDFe", "WSTransacional"};
        if (!described.contains(r->name())) {
            EXPECT_TRUE(r->methodInfos.empty() && r->parameterInfos.empty())
                << r->name().toStdString();
        }
    }
}

// Checks the class list by position, including repeats: the RetornoOfboolean pair appears once for
// each of the four freight units, so internal names are not unique in this registry.
TEST_F(ServicesRegistration, RegistersDataContractsAfterTheirUnitsInterfacesInUnitOrder) {
    struct Expected {
        const char* internalName;
        const char* xmlName;
        QString nameSpace;
    };
    const QString frete = QStringLiteral(
        "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Frete");
    const QString paginacao =
        QStringLiteral("http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService");
    const QString actionWs = QStringLiteral("urn:ActionWebService");
    // In a pair, the class with the suffix 2 comes first and shares its XML name with the plain
    // one: ICMS2 and ICMS are both written as "ICMS".
    const Expected expected[] = {
        {"CepStruct", "CepStruct", actionWs},
        {"RetornoOfboolean2", "RetornoOfboolean", sgt}, // WSCargas
        {"RetornoOfboolean", "RetornoOfboolean", sgt},
        {"PaginacaoOfint2", "PaginacaoOfint", paginacao},
        {"PaginacaoOfint", "PaginacaoOfint", paginacao},
        {"ComponenteAdicional2", "ComponenteAdicional", frete},
        {"ComponenteAdicional", "ComponenteAdicional", frete},
        {"ICMS2", "ICMS", frete},
        {"ICMS", "ICMS", frete},
        {"ISS2", "ISS", frete},
        {"ISS", "ISS", frete},
        {"FreteValor2", "FreteValor", frete},
        {"FreteValor", "FreteValor", frete},
        {"RetornoOfboolean2", "RetornoOfboolean", sgt}, // WSNFe
        {"RetornoOfboolean", "RetornoOfboolean", sgt},
        {"RetornoOfboolean2", "RetornoOfboolean", sgt}, // WSCTe
        {"RetornoOfboolean", "RetornoOfboolean", sgt},
        {"RetornoOfboolean2", "RetornoOfboolean", sgt}, // WSMDFe
        {"RetornoOfboolean", "RetornoOfboolean", sgt},
        {"NFeStruct", "NFeStruct", QStringLiteral("urn:U_SDM")},
        {"fieldTO", "fieldTO", pamCardNs},
        {"requestTO", "requestTO", pamCardNs},
    };
    const auto& all = classes().classes();
    // Fatal because the loop below indexes the table by the registry's size.
    ASSERT_EQ(all.size(), std::size(expected));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].internalName, QString::fromLatin1(expected[i].internalName)) << i;
        // The internal name has to match the class descriptor's own name, suffix included; the XML
        // name is the one that may differ from it.
        EXPECT_EQ(all[i].descriptor->name, all[i].internalName) << i;
        EXPECT_EQ(all[i].xmlName, QString::fromLatin1(expected[i].xmlName)) << i;
        EXPECT_EQ(all[i].nameSpace, expected[i].nameSpace) << i;
    }

    QStringList types;
    for (const soap::TypeRegistration& t : classes().types())
        types << t.internalName;
    // The parentheses around the braced list are needed: without them the preprocessor would split
    // the macro's arguments at the commas.
    EXPECT_EQ(types, (QStringList{"CepStructArray", "TipoTomador", "ArrayOfint",
                                  "ArrayOfComponenteAdicional", "ObterDadosNFeResult",
                                  "ObterListagemNFeResult", "NFeStructArray", "responseTO"}));
    EXPECT_EQ(classes().findType(QStringLiteral("ArrayOfint"))->nameSpace,
              "http://schemas.microsoft.com/2003/10/Serialization/Arrays");
    // The order matters as well as the names, because the two lists are compared element by
    // element.
    EXPECT_EQ(classes().findType(QStringLiteral("TipoTomador"))->descriptor->identifiers,
              (QStringList{"NaoInformado", "Remetente", "Expedidor", "Recebedor", "Destinatario",
                           "Intermediario", "Outros"}));

    // The lookup takes the class descriptor together with the property name, and this is the one
    // external property name that the whole registration adds.
    const soap::ExternalPropertyName* fields = classes().externalPropertyName(
        WS_PamCard::requestTO::staticClassDescriptor(), QStringLiteral("fields"));
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->options.arrayItemName, "fields");
    EXPECT_EQ(classes().externalPropertyNames().size(), 1u);
}

TEST_F(ServicesRegistration, RegistersBothClassesOfAPairUnderOneXmlNameComplexTypeFirst) {
    const QString frete = QStringLiteral(
        "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Frete");
    const auto freteValor = classes().classesForXmlName(QStringLiteral("FreteValor"), frete);
    ASSERT_EQ(freteValor.size(), 2u);
    // Compares descriptor addresses, not names, which proves that the entry is this unit's own
    // class and not a namesake.
    EXPECT_EQ(freteValor[0]->descriptor, &WSCargas::FreteValor2::staticClassDescriptor());
    EXPECT_EQ(freteValor[1]->descriptor, &WSCargas::FreteValor::staticClassDescriptor());

    // Every freight unit declares its own envelope pair: four pairs, complex type first in each.
    const auto envelopes = classes().classesForXmlName(QStringLiteral("RetornoOfboolean"), sgt);
    ASSERT_EQ(envelopes.size(), 8u);
    // Steps through the pairs 0/1, 2/3, 4/5 and 6/7; the fatal size check above keeps envelopes[i
    // + 1] in range.
    for (std::size_t i = 0; i < envelopes.size(); i += 2) {
        const soap::ClassDescriptor& complexType = *envelopes[i]->descriptor;
        const soap::ClassDescriptor& element = *envelopes[i + 1]->descriptor;
        EXPECT_EQ(complexType.name, "RetornoOfboolean2");
        EXPECT_EQ(element.name, "RetornoOfboolean");
        // The element class derives from the complex type and adds no properties of its own, so
        // its content comes from the base.
        EXPECT_EQ(element.base, &complexType);
        EXPECT_TRUE(element.properties.empty());
        // Compares with the previous pair's complex type, since equal names could otherwise hide
        // one descriptor being registered again.
        if (i > 0) {
            EXPECT_NE(&complexType, envelopes[i - 2]->descriptor);
        }
    }
}

TEST_F(ServicesRegistration, TakesVendorNamespacesFromTheSettings) {
    // Needed because the fixture has already registered with testSettings(), and registerAll()
    // would change nothing while that is in place.
    releaseAll();
    ServiceSettings other;
    other.setValue(ServiceSettings::RavexAddressKey, QStringLiteral("http://outro/ravex"));
    other.setValue(ServiceSettings::SafeTraceNamespaceKey, QStringLiteral("urn:outro:st"));
    other.setValue(ServiceSettings::PamCardNamespaceKey, QStringLiteral("urn:outro:pc"));
    registerAll(other);

    for (const char* name : {"SiviraFullWebServiceSoap", "SiviraFullWebServiceHttpGet",
                             "SiviraFullWebServiceHttpPost"})
        EXPECT_EQ(registered(name).nameSpace, "http://outro/ravex") << name;
    // The address feeds the SOAP action as well as the namespace, so both have to follow the
    // setting.
    EXPECT_EQ(registered("SiviraFullWebServiceSoap").soapAction(QStringLiteral("GravarLog")),
              "http://outro/ravex/GravarLog");
    EXPECT_EQ(registered("LeitorCarnesWS").nameSpace, "urn:outro:st");
    EXPECT_EQ(registered("WSTransacional").nameSpace, "urn:outro:pc");
    // The PamCard namespace reaches the data contracts too: requestTO as a class and responseTO as
    // a type must agree with the interface.
    EXPECT_EQ(classes().findClass(QStringLiteral("requestTO"))->nameSpace, "urn:outro:pc");
    EXPECT_EQ(classes().findType(QStringLiteral("responseTO"))->nameSpace, "urn:outro:pc");
}

TEST_F(ServicesRegistration, ReadsTheSettingsFromTheWebServicesGroup) {
    // Removes the directory and the file in it when the test ends, also after a failed assertion.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kavro.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[WebServices]\nRavexAddress=http://ini/ravex\nEndpoint/ICargas=https://ini/cargas\n"
               "[Other]\nPamCardNamespace=urn:not-here\n");
    // Closing flushes the buffered text to disk; fromIniFile() opens the file by its path and
    // could otherwise find it incomplete.
    file.close();

    const ServiceSettings settings = ServiceSettings::fromIniFile(path);
    EXPECT_EQ(settings.ravexAddress(), "http://ini/ravex");
    EXPECT_EQ(settings.endpoint(QStringLiteral("ICargas")), "https://ini/cargas");
    // The file sets this key under another group, so the value must be ignored and the default
    // returned.
    EXPECT_EQ(settings.pamCardNamespace(),
              ServiceSettings::defaultValue(ServiceSettings::PamCardNamespaceKey));
    // A file that does not exist gives settings without keys, not an error.
    EXPECT_EQ(ServiceSettings::fromIniFile(dir.filePath(QStringLiteral("absent.ini"))).keys(),
              QStringList());
}

TEST_F(ServicesRegistration, RegistersOnceAndReleasesEverythingItRegistered) {
    const qsizetype interfaceCount = interfaces().count();
    const std::size_t classCount = classes().classes().size();
    // Repeats the call while registered: the counts must stay as they were, with no duplicate
    // entries and no exception.
    registerAll(testSettings());
    EXPECT_EQ(interfaces().count(), interfaceCount);
    EXPECT_EQ(classes().classes().size(), classCount);
    EXPECT_TRUE(isRegistered());
    // registerAll() also builds the JSON field map, and releaseAll() drops it, so its lists are
    // null again further down.
    EXPECT_NE(UDeDadosParaJSON::CamposTitulo(), nullptr);

    // Something registered by someone else stays.
    interfaces().registerInterface({QStringLiteral("IOutro"), {}}, QStringLiteral("urn:outro"));
    releaseAll();
    EXPECT_FALSE(isRegistered());
    ASSERT_EQ(interfaces().count(), 1);
    EXPECT_EQ(interfaces().interfaces().front()->name(), "IOutro");
    EXPECT_TRUE(classes().classes().empty());
    EXPECT_TRUE(classes().types().empty());
    EXPECT_TRUE(classes().externalPropertyNames().empty());
    EXPECT_EQ(UDeDadosParaJSON::CamposTitulo(), nullptr);
    EXPECT_EQ(UDeDadosParaJSON::CamposConvenio(), nullptr);
    // releaseAll() leaves this entry alone, so it is removed by hand; left in place, it would fail
    // the zero count in the next test's SetUp().
    interfaces().unregisterInterface(QStringLiteral("IOutro"));

    // A release must leave nothing that blocks or doubles a later registration, so the same counts
    // have to come back.
    registerAll(testSettings());
    EXPECT_EQ(interfaces().count(), interfaceCount);
    EXPECT_EQ(classes().classes().size(), classCount);
}

TEST_F(ServicesRegistration, WithdrawsAPartialRegistrationWhenAUnitFails) {
    // Makes room for the clashing entry: with the fixture's registration in place, ICargas would
    // already be taken.
    releaseAll();
    // A clash in the fourth unit: the first three units' registrations must not stay behind.
    interfaces().registerInterface({QStringLiteral("ICargas"), {}}, QStringLiteral("urn:clash"));
    EXPECT_THROW(registerAll(testSettings()), soap::RegistryError);
    // The failed call must not leave the flag set, or the retry below would be treated as a repeat
    // and add nothing.
    EXPECT_FALSE(isRegistered());
    ASSERT_EQ(interfaces().count(), 1);
    // The entry that caused the clash belongs to someone else, so the withdrawal must keep it,
    // with its own namespace.
    EXPECT_EQ(interfaces().interfaces().front()->nameSpace, "urn:clash");
    EXPECT_TRUE(classes().classes().empty());
    EXPECT_TRUE(classes().types().empty());
    EXPECT_EQ(UDeDadosParaJSON::CamposTitulo(), nullptr);

    // With the clash gone the same call succeeds, which shows that the failure left no lasting
    // state.
    interfaces().unregisterInterface(QStringLiteral("ICargas"));
    registerAll(testSettings());
    EXPECT_TRUE(isRegistered());
    EXPECT_EQ(registered("ICargas").nameSpace, tempuri);
}

} // namespace
