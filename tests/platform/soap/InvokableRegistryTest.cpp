/*
 * Registers interfaces with their operations and checks lookups, SOAP actions, method and
 * parameter details, refusals and removal. Each test starts from three interfaces that the fixture
 * registers in a fixed order, two of them in one namespace. Further details are attached to an
 * interface by name, and are read back through the InterfaceRegistration pointer that find()
 * returns. Contradictory calls must throw RegistryError and leave the set of interfaces as it was.
 */
#include "soap/InvokableRegistry.h"

#include "soap/RegistryError.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace soap;

namespace {

// Criar has a signature, with one string parameter "cliente" and an int result, while Cancelar has
// none. Parameter checks can therefore only be tried on Criar.
InterfaceDeclaration pedidos() {
    return {QStringLiteral("IPedidos"),
            {{QStringLiteral("Criar"),
              Signature{{{QStringLiteral("cliente"), QStringLiteral("string")}},
                        QStringLiteral("int")}},
             {QStringLiteral("Cancelar"), std::nullopt}}};
}

// IPedidos and IFaturas share a namespace with IEstoque registered between them, so a namespace
// lookup has to skip one entry and still keep the order.
class SoapInvokableRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        registry.registerInterface(pedidos(), QStringLiteral("urn:pedidos"),
                                   QStringLiteral("utf-8"));
        registry.registerInterface({QStringLiteral("IEstoque"), {{QStringLiteral("Saldo"), {}}}},
                                   QStringLiteral("urn:estoque"));
        registry.registerInterface({QStringLiteral("IFaturas"), {{QStringLiteral("Emitir"), {}}}},
                                   QStringLiteral("urn:pedidos"));
    }

    InvokableRegistry registry;
};

TEST_F(SoapInvokableRegistry, KeepsRegistrationOrderAndFindsByNameAndNamespace) {
    QStringList names;
    for (const InterfaceRegistration* r : registry.interfaces())
        names << r->name();
    EXPECT_EQ(names, (QStringList{"IPedidos", "IEstoque", "IFaturas"}));

    ASSERT_NE(registry.find(QStringLiteral("IEstoque")), nullptr);
    EXPECT_EQ(registry.find(QStringLiteral("IEstoque"))->nameSpace, "urn:estoque");
    EXPECT_NE(registry.find(QStringLiteral("IEstoque"), QStringLiteral("urn:estoque")), nullptr);
    // When a namespace is given, both it and the name must match. The right name in another
    // interface's namespace finds nothing.
    EXPECT_EQ(registry.find(QStringLiteral("IEstoque"), QStringLiteral("urn:pedidos")), nullptr);
    EXPECT_EQ(registry.find(QStringLiteral("iestoque")), nullptr) << "names are case-sensitive";

    const auto inPedidos = registry.inNamespace(QStringLiteral("urn:pedidos"));
    // Guards the two index accesses below.
    ASSERT_EQ(inPedidos.size(), 2u);
    EXPECT_EQ(inPedidos[0]->name(), "IPedidos");
    EXPECT_EQ(inPedidos[1]->name(), "IFaturas");
}

TEST_F(SoapInvokableRegistry, BuildsSoapActionsFromTheDefaultPattern) {
    struct Case {
        const char* pattern;
        const char* operation;
        const char* expected;
    };
    // Each occurrence of the placeholder is replaced, so "%operationName%/%operationName%" with
    // Criar gives "Criar/Criar". A pattern without the placeholder is returned as it stands.
    const Case cases[] = {
        {"http://tempuri.org/IPedidos/%operationName%", "Criar",
         "http://tempuri.org/IPedidos/Criar"},
        {"urn:pedidos#%operationName%", "Cancelar", "urn:pedidos#Cancelar"},
        {"%operationName%/%operationName%", "Criar", "Criar/Criar"},
        {"urn:fixed-action", "Criar", "urn:fixed-action"},
    };
    for (const Case& c : cases) {
        // Every pass registers a pattern for the same interface, so a later pattern has to replace
        // the earlier one. Method and parameter information, by contrast, is refused the second
        // time.
        registry.registerDefaultSoapAction(QStringLiteral("IPedidos"),
                                           QString::fromLatin1(c.pattern));
        const auto action =
            registry.find(QStringLiteral("IPedidos"))->soapAction(QString::fromLatin1(c.operation));
        ASSERT_TRUE(action.has_value()) << c.pattern;
        EXPECT_EQ(*action, QString::fromLatin1(c.expected)) << c.pattern;
    }
}

TEST_F(SoapInvokableRegistry, HasNoSoapActionWithoutAPatternAndRejectsUnknownOperations) {
    const InterfaceRegistration* estoque = registry.find(QStringLiteral("IEstoque"));
    // A known operation without a pattern yields an empty optional and no error.
    EXPECT_FALSE(estoque->soapAction(QStringLiteral("Saldo")).has_value());
    // The operation name is checked even when the interface has no pattern, so an unknown one
    // throws instead of giving an empty result.
    EXPECT_THROW(estoque->soapAction(QStringLiteral("Criar")), RegistryError);
}

TEST_F(SoapInvokableRegistry, StoresMethodAndParameterInformationInOrder) {
    const QString name = QStringLiteral("IPedidos");
    registry.registerInvokeOptions(name, InvokeStyle::DocumentLiteral);
    registry.registerMethodInfo(name, QStringLiteral("Criar"), {}, QStringLiteral("CriarResult"),
                                Optional | Nillable);
    registry.registerParamInfo(name, QStringLiteral("Criar"), QStringLiteral("cliente"), {},
                               {QStringLiteral("urn:tipos"), {}}, Nillable);
    // The signature of Criar lists only "cliente". CriarResult is accepted because it is the
    // return name given to registerMethodInfo above, so details of the result are stored like
    // those of a parameter.
    registry.registerParamInfo(name, QStringLiteral("Criar"), QStringLiteral("CriarResult"), {},
                               {{}, QStringLiteral("int")}, Nillable);

    const InterfaceRegistration* r = registry.find(name);
    EXPECT_EQ(r->style, InvokeStyle::DocumentLiteral);
    // The style belongs to one interface: IEstoque keeps the default Rpc after IPedidos has
    // changed.
    EXPECT_EQ(registry.find(QStringLiteral("IEstoque"))->style, InvokeStyle::Rpc);
    ASSERT_NE(r->methodInfo(QStringLiteral("Criar")), nullptr);
    EXPECT_EQ(r->methodInfo(QStringLiteral("Criar"))->returnName, "CriarResult");
    // Optional is 1 and Nillable is 4, so together they give 5.
    EXPECT_EQ(r->methodInfo(QStringLiteral("Criar"))->flags.toInt(), 5);
    // Cancelar is a declared operation, but nothing was registered about it, so the lookup returns
    // null.
    EXPECT_EQ(r->methodInfo(QStringLiteral("Cancelar")), nullptr);

    const auto params = r->parameterInfosOf(QStringLiteral("Criar"));
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0]->parameter, "cliente");
    // Only the options that were filled in appear in the text. The item name was left empty here,
    // and the namespace is the empty one in the second parameter.
    EXPECT_EQ(params[0]->options.text(), "[Namespace=\"urn:tipos\"]");
    EXPECT_EQ(params[1]->parameter, "CriarResult");
    EXPECT_EQ(params[1]->options.text(), "[ArrayItemName=\"int\"]");
}

TEST_F(SoapInvokableRegistry, RejectsContradictoryRegistrations) {
    const QString name = QStringLiteral("IPedidos");
    // These first registrations succeed, and they are what makes the "twice" cases below
    // duplicates.
    registry.registerMethodInfo(name, QStringLiteral("Criar"), {}, QStringLiteral("CriarResult"),
                                Optional);
    registry.registerParamInfo(name, QStringLiteral("Criar"), QStringLiteral("cliente"), {}, {},
                               Nillable);
    struct Case {
        const char* what;
        // Wrapping each call delays it until EXPECT_THROW runs it, so the table can be built
        // without throwing.
        std::function<void()> call;
    };
    const Case cases[] = {
        {"interface twice",
         [&] { registry.registerInterface(pedidos(), QStringLiteral("urn:x")); }},
        {"operation declared twice",
         [&] {
             // The same operation name appears twice within one declaration, so the refusal cannot
             // depend on an earlier registration.
             registry.registerInterface(
                 {QStringLiteral("IDup"), {{QStringLiteral("A"), {}}, {QStringLiteral("A"), {}}}},
                 {});
         }},
        {"interface without a name", [&] { registry.registerInterface({}, {}); }},
        {"action of an unknown interface",
         [&] { registry.registerDefaultSoapAction(QStringLiteral("INada"), QStringLiteral("x")); }},
        {"method of an unknown operation",
         [&] { registry.registerMethodInfo(name, QStringLiteral("Apagar"), {}, {}, {}); }},
        {"method information twice",
         [&] { registry.registerMethodInfo(name, QStringLiteral("Criar"), {}, {}, {}); }},
        {"parameter the signature lacks",
         [&] {
             // "valor" is neither in the signature nor the return name of Criar, so nothing can
             // accept it.
             registry.registerParamInfo(name, QStringLiteral("Criar"), QStringLiteral("valor"), {},
                                        {}, {});
         }},
        {"parameter information twice",
         [&] {
             registry.registerParamInfo(name, QStringLiteral("Criar"), QStringLiteral("cliente"),
                                        {}, {}, {});
         }},
    };
    for (const Case& c : cases)
        EXPECT_THROW(c.call(), RegistryError) << c.what;
    // All cases ran on one registry, which must still hold just the three interfaces of the
    // fixture. Neither IDup nor the nameless interface may remain half registered.
    EXPECT_EQ(registry.count(), 3);
}

TEST_F(SoapInvokableRegistry, UnregistersOneInterfaceAndAcceptsItAgain) {
    EXPECT_TRUE(registry.unregisterInterface(QStringLiteral("IEstoque")));
    // Removing an interface that is no longer there reports false and does not throw.
    EXPECT_FALSE(registry.unregisterInterface(QStringLiteral("IEstoque")));
    EXPECT_EQ(registry.find(QStringLiteral("IEstoque")), nullptr);
    EXPECT_NE(registry.find(QStringLiteral("IFaturas")), nullptr);

    // The name is free again after the removal, and an interface without operations is accepted.
    // IEstoque was second before, but now goes to the end of the list, where back() finds it.
    registry.registerInterface({QStringLiteral("IEstoque"), {}}, QStringLiteral("urn:novo"));
    EXPECT_EQ(registry.interfaces().back()->nameSpace, "urn:novo");
}

} // namespace
