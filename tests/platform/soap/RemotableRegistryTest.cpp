/*
 * Registers contract classes and array types under XML names and namespaces and checks how they
 * are found, renamed and removed. Nota2 and Nota are registered under the same XML name, so a
 * lookup by XML name returns a list, while a lookup by internal name or descriptor returns one
 * entry. External property names hang on a registered class and disappear with it.
 */
#include "soap/RemotableRegistry.h"

#include "soap/DataContract.h"
#include "soap/RegistryError.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class Linha2 : public soap::Remotable {
    KAVRO_DATA_CONTRACT(Linha2, soap::Remotable, KAVRO_NO_PROPERTIES)
};
KAVRO_OBJECT_ARRAY(ArrayOfLinha, Linha2);

// Linhas is declared here for Nota2 only, so Nota has it by inheritance. The external name tests
// depend on that.
#define NOTA_PROPERTIES(P)                                                                         \
    P(QString, Numero, soap::Optional)                                                             \
    P(ArrayOfLinha, Linhas, soap::Optional | soap::Nillable)

class Nota2 : public soap::Remotable {
    KAVRO_DATA_CONTRACT(Nota2, soap::Remotable, NOTA_PROPERTIES)
};
// Shares its XML name with Nota2 in the fixture, while the internal names keep the two apart.
class Nota : public Nota2 {
    KAVRO_DATA_CONTRACT(Nota, Nota2, KAVRO_NO_PROPERTIES)
};

const QString ns = QStringLiteral("urn:notas");

class SoapRemotableRegistry : public ::testing::Test {
protected:
    // Order matters: Nota2 goes in before Nota, and lookups return the pair in that order. Linha2
    // comes first, so it is the front entry of classes().
    void SetUp() override {
        registry.registerClass(Linha2::staticClassDescriptor(), ns, {}, QStringLiteral("Linha"));
        registry.registerClass(Nota2::staticClassDescriptor(), ns, {}, QStringLiteral("Nota"));
        registry.registerClass(Nota::staticClassDescriptor(), ns, {}, QStringLiteral("Nota"));
        registry.registerType(ArrayOfLinha::staticTypeDescriptor(), ns);
    }

    soap::RemotableRegistry registry;
};

TEST_F(SoapRemotableRegistry, FindsBothClassesOfAPairUnderOneXmlNameInOrder) {
    const auto pair = registry.classesForXmlName(QStringLiteral("Nota"), ns);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0]->internalName, "Nota2");
    EXPECT_EQ(pair[1]->internalName, "Nota");
    // The namespace is part of the key, so the same XML name under another one gives an empty
    // list.
    EXPECT_TRUE(
        registry.classesForXmlName(QStringLiteral("Nota"), QStringLiteral("urn:x")).empty());

    ASSERT_NE(registry.findClass(QStringLiteral("Nota")), nullptr);
    EXPECT_EQ(registry.findClass(QStringLiteral("Nota"))->descriptor,
              &Nota::staticClassDescriptor());
    // Lookup by descriptor reaches the same registrations. The XML name is the "Linha" given at
    // registration, not the class name Linha2.
    EXPECT_EQ(registry.findClass(Linha2::staticClassDescriptor())->xmlName, "Linha");
    // Three classes only: the array type shares the namespace but is kept among the types.
    EXPECT_EQ(registry.classesInNamespace(ns).size(), 3u);
    EXPECT_FALSE(registry.classes().front().scalar);
    // The fixture passes neither of these settings, so this checks their defaults.
    EXPECT_EQ(registry.classes().front().multiRef, soap::MultiRefOption::Default);
}

TEST_F(SoapRemotableRegistry, NamesDefaultToTheDescriptorsName) {
    // The fixture registered this type without an XML name, so the name comes from its descriptor.
    const soap::TypeRegistration* array = registry.findType(QStringLiteral("ArrayOfLinha"));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->xmlName, "ArrayOfLinha");
    EXPECT_EQ(registry.typeForXmlName(QStringLiteral("ArrayOfLinha"), ns), array);
    EXPECT_EQ(array->descriptor->kind, soap::TypeKind::Array);
}

TEST_F(SoapRemotableRegistry, ExternalPropertyNamesNeedARegisteredClassAndAKnownProperty) {
    // The first option stays empty, so the text checked below holds the item name alone.
    const soap::ElementOptions itemName{{}, QStringLiteral("Linha1")};
    // Linhas is declared by Nota2, but the name is registered for Nota, so inherited properties
    // must be accepted.
    registry.registerExternalPropertyName(Nota::staticClassDescriptor(), QStringLiteral("Linhas"),
                                          {}, itemName);
    const soap::ExternalPropertyName* entry =
        registry.externalPropertyName(Nota::staticClassDescriptor(), QStringLiteral("Linhas"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->options.text(), "[ArrayItemName=\"Linha1\"]");

    // Has no classes at all. The descriptor does know Linhas, so the refusal can only come from
    // Nota not being registered there.
    soap::RemotableRegistry empty;
    // In order: a class that is not registered, a property that Nota2 lacks, a second name for the
    // same property, a class registered again, and a type registered again. The class is refused
    // even though its second namespace differs.
    const std::function<void()> rejected[] = {
        [&] {
            empty.registerExternalPropertyName(Nota::staticClassDescriptor(),
                                               QStringLiteral("Linhas"), {}, itemName);
        },
        [&] {
            registry.registerExternalPropertyName(Nota2::staticClassDescriptor(),
                                                  QStringLiteral("Total"), {}, itemName);
        },
        [&] {
            registry.registerExternalPropertyName(Nota::staticClassDescriptor(),
                                                  QStringLiteral("Linhas"), {}, itemName);
        },
        [&] { registry.registerClass(Nota2::staticClassDescriptor(), QStringLiteral("urn:y")); },
        [&] { registry.registerType(ArrayOfLinha::staticTypeDescriptor(), ns); },
    };
    // The lambdas carry no description, so the index in the failure output tells which one did not
    // throw.
    for (std::size_t i = 0; i < std::size(rejected); ++i)
        EXPECT_THROW(rejected[i](), soap::RegistryError) << i;
}

TEST_F(SoapRemotableRegistry, UnregisteringAClassDropsItsExternalNames) {
    registry.registerExternalPropertyName(Nota::staticClassDescriptor(), QStringLiteral("Linhas"),
                                          {}, {{}, QStringLiteral("Linha1")});
    EXPECT_TRUE(registry.unregisterClass(Nota::staticClassDescriptor()));
    // A second removal reports false, as the class is already gone.
    EXPECT_FALSE(registry.unregisterClass(Nota::staticClassDescriptor()));
    EXPECT_TRUE(registry.externalPropertyNames().empty());
    // Nota2 stays registered under the shared XML name, so one of the two entries is left.
    EXPECT_EQ(registry.classesForXmlName(QStringLiteral("Nota"), ns).size(), 1u);
    EXPECT_TRUE(registry.unregisterType(ArrayOfLinha::staticTypeDescriptor()));
    EXPECT_TRUE(registry.types().empty());
}

} // namespace
