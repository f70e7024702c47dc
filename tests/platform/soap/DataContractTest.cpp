/*
 * Declares a small family of data contract classes through the macros and checks what those macros
 * generate: descriptors, assigned flags, ownership and decimal text. Pedido2 carries the
 * properties and Pedido derives from it without adding any, so the tests can compare own and
 * inherited members. Properties own the objects moved into them, and DestructionLog records the
 * order in which those objects die. The tests compare addresses taken before the moves with that
 * record.
 */
#include "soap/DataContract.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// Has no properties of its own, since the tests only need its type name and the address of each
// instance.
class Item2 : public soap::Remotable {
    KAVRO_DATA_CONTRACT(Item2, soap::Remotable, KAVRO_NO_PROPERTIES)
};
// The two array macros yield different property kinds: ObjectArray for items that are owned
// objects, ScalarArray for plain values such as QString.
KAVRO_OBJECT_ARRAY(ArrayOfItem, Item2);
KAVRO_SCALAR_ARRAY(ArrayOfstring, QString);

// Objects and arrays interleaved, so that the release order is not the declaration order.
#define PEDIDO_PROPERTIES(P)                                                                       \
    P(QString, Codigo, soap::NoFlags)                                                              \
    P(Item2, Principal, soap::Optional | soap::Nillable)                                           \
    P(ArrayOfItem, Itens, soap::Optional | soap::Nillable)                                         \
    P(soap::TXSDecimal, Valor, soap::Optional)                                                     \
    P(ArrayOfItem, Brindes, soap::Optional)                                                        \
    P(ArrayOfstring, Observacoes, soap::Optional | soap::Unbounded)                                \
    P(qint32, Quantidade, soap::Optional)                                                          \
    P(bool, Urgente, soap::Unqualified)

class Pedido2 : public soap::Remotable {
    KAVRO_DATA_CONTRACT(Pedido2, soap::Remotable, PEDIDO_PROPERTIES)
};
// Adds nothing to Pedido2, yet has a descriptor of its own whose base is the descriptor of
// Pedido2.
class Pedido : public Pedido2 {
    KAVRO_DATA_CONTRACT(Pedido, Pedido2, KAVRO_NO_PROPERTIES)
};

// Records the address of each Remotable as it is destroyed. The observer is installed through a
// static call and cleared with null, so keep one log at a time and declare it before the objects
// it watches, so that it outlives them.
class DestructionLog : public soap::Remotable::LifetimeObserver {
public:
    DestructionLog() { soap::Remotable::setLifetimeObserver(this); }
    ~DestructionLog() override { soap::Remotable::setLifetimeObserver(nullptr); }
    void destroyed(const soap::Remotable* object) override { order.push_back(object); }

    // Addresses serve for comparison only. The objects are gone by the time the list is read, so
    // an entry must not be dereferenced.
    std::vector<const void*> order;
};

TEST(SoapDataContract, DescribesPropertiesInDeclarationOrder) {
    struct Expected {
        const char* name;
        const char* typeName;
        // Plain numbers pin the flag bits themselves: Optional is 1, Unbounded 2, Nillable 4 and
        // Unqualified 8. Optional with Nillable therefore gives 5, and Optional with Unbounded
        // gives 3.
        unsigned flags;
        soap::PropertyKind kind;
    };
    // Type names are the schema ones, so qint32 appears as "int" and bool as "boolean". TXSDecimal
    // holds a single value but counts as Object, because it is a class that the property owns.
    const Expected expected[] = {
        {"Codigo", "string", 0, soap::PropertyKind::Scalar},
        {"Principal", "Item2", 5, soap::PropertyKind::Object},
        {"Itens", "ArrayOfItem", 5, soap::PropertyKind::ObjectArray},
        {"Valor", "TXSDecimal", 1, soap::PropertyKind::Object},
        {"Brindes", "ArrayOfItem", 1, soap::PropertyKind::ObjectArray},
        {"Observacoes", "ArrayOfstring", 3, soap::PropertyKind::ScalarArray},
        {"Quantidade", "int", 1, soap::PropertyKind::Scalar},
        {"Urgente", "boolean", 8, soap::PropertyKind::Scalar},
    };
    const soap::ClassDescriptor& descriptor = Pedido2::staticClassDescriptor();
    // Must stop the test on a mismatch, since the loop indexes the descriptor's list by the length
    // of this table.
    ASSERT_EQ(descriptor.properties.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const soap::PropertyDescriptor& p = descriptor.properties[i];
        EXPECT_EQ(p.name, QString::fromLatin1(expected[i].name)) << i;
        EXPECT_EQ(p.typeName, QString::fromLatin1(expected[i].typeName)) << expected[i].name;
        EXPECT_EQ(p.flags.toInt(), int(expected[i].flags)) << expected[i].name;
        EXPECT_EQ(p.kind, expected[i].kind) << expected[i].name;
    }
    EXPECT_EQ(ArrayOfItem::staticTypeDescriptor().baseTypeName, "Item2");
    EXPECT_EQ(ArrayOfstring::staticTypeDescriptor().baseTypeName, "string");
}

TEST(SoapDataContract, ElementClassAddsNothingToItsComplexType) {
    const soap::ClassDescriptor& element = Pedido::staticClassDescriptor();
    // Descriptors are compared by address, so the base has to be the very object that Pedido2
    // returns, not an equal copy.
    EXPECT_EQ(element.base, &Pedido2::staticClassDescriptor());
    EXPECT_TRUE(element.properties.empty());
    // properties holds only what a class declares itself, while allProperties() adds the inherited
    // ones: here 0 own and 8 from Pedido2.
    EXPECT_EQ(element.allProperties().size(), Pedido2::staticClassDescriptor().properties.size());
    EXPECT_NE(element.findProperty(QStringLiteral("Valor")), nullptr);

    const std::unique_ptr<soap::Remotable> made = element.create();
    // Asked through a Remotable pointer, the object must still answer with the descriptor that
    // created it.
    EXPECT_EQ(&made->classDescriptor(), &element);
    EXPECT_NE(dynamic_cast<Pedido2*>(made.get()), nullptr);
}

TEST(SoapDataContract, OptionalPropertiesAreWrittenOnlyOnceAssigned) {
    Pedido2 pedido;
    // Looks at pedido by reference, so each call sees its current state. The result of
    // findProperty is dereferenced unchecked, so the name must be a declared property.
    const auto stored = [&](const char* name) {
        return Pedido2::staticClassDescriptor()
            .findProperty(QString::fromLatin1(name))
            ->isStored(pedido);
    };
    // On a fresh object only Codigo and Urgente are stored, as the other six properties carry
    // Optional.
    for (const soap::PropertyDescriptor& p : Pedido2::staticClassDescriptor().properties) {
        const bool optional = p.flags.testFlag(soap::Optional);
        EXPECT_EQ(p.isStored(pedido), !optional) << p.name.toStdString();
    }

    // Assigning the type's default value still counts as assigned.
    pedido.setQuantidade(0);
    // Assigning null counts as well: a null that was set differs from a property that was never
    // touched.
    pedido.setPrincipal(nullptr);
    pedido.setCodigo(QStringLiteral("P-1"));
    EXPECT_TRUE(stored("Quantidade"));
    EXPECT_TRUE(pedido.Quantidade_Specified());
    EXPECT_TRUE(stored("Principal"));
    EXPECT_FALSE(stored("Valor"));
    EXPECT_FALSE(pedido.Itens_Specified());
    EXPECT_EQ(pedido.Codigo(), "P-1");
    // Never assigned here, but stored all the same because it lacks Optional.
    EXPECT_TRUE(stored("Urgente"));
}

TEST(SoapDataContract, DestructorFreesArrayItemsThenObjectsInDeclarationOrder) {
    // Stands outside the block below so that it is still observing when pedido is destroyed at the
    // closing brace.
    DestructionLog log;
    std::vector<const void*> expected;
    {
        auto pedido = std::make_unique<Pedido>();
        auto principal = std::make_unique<Item2>();
        auto valor = std::make_unique<soap::TXSDecimal>(QStringLiteral("10.50"));
        ArrayOfItem itens;
        ArrayOfItem brindes;
        // Builds the expected order: both items of itens, the item of brindes, then principal,
        // valor and finally pedido itself. Principal is declared before Itens, yet the array items
        // go first.
        for (int i = 0; i < 2; ++i) {
            itens.append(std::make_unique<Item2>());
            expected.push_back(itens.at(i));
        }
        brindes.append(std::make_unique<Item2>());
        expected.push_back(brindes.at(0));
        // The addresses must be taken before the moves below, which leave these pointers null.
        expected.push_back(principal.get());
        expected.push_back(valor.get());
        expected.push_back(pedido.get());

        pedido->setPrincipal(std::move(principal));
        pedido->setItens(std::move(itens));
        pedido->setValor(std::move(valor));
        pedido->setBrindes(std::move(brindes));
        ASSERT_TRUE(log.order.empty()) << "moving into properties frees nothing";
    }
    EXPECT_EQ(log.order, expected);
}

TEST(SoapDataContract, AssigningAnObjectPropertyFreesTheObjectItReplaces) {
    DestructionLog log;
    Pedido2 pedido;
    auto first = std::make_unique<Item2>();
    const void* firstAddress = first.get();
    pedido.setPrincipal(std::move(first));
    pedido.setPrincipal(std::make_unique<Item2>());
    // Only the replaced object may be gone, as pedido still owns the second one. The assertion
    // also guards front(), which is undefined on an empty vector.
    ASSERT_EQ(log.order.size(), 1u);
    EXPECT_EQ(log.order.front(), firstAddress);
    EXPECT_NE(pedido.Principal(), nullptr);
}

TEST(SoapDataContract, DecimalKeepsItsExactTextAndRejectsOtherText) {
    struct Case {
        const char* text;
        bool valid;
    };
    // A valid text has at most one sign, at most one point and a digit on at least one side of it.
    // The text comes back unchanged, so "+.5" does not turn into "0.5".
    const Case cases[] = {{"0", true},   {"-12.50", true}, {"+.5", true},   {"7.", true},
                          {"", false},   {"1e3", false},   {"1,5", false},  {"--1", false},
                          {" 1", false}, {".", false},     {"1.2.3", false}};
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        if (c.valid)
            EXPECT_EQ(soap::TXSDecimal(text).decimalString(), text) << c.text;
        else
            EXPECT_THROW(soap::TXSDecimal{text}, std::invalid_argument) << c.text;
    }
}

} // namespace
