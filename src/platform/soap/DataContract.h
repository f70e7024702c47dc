#pragma once

// Declarative data-contract classes.
//
// A class lists its published properties once, as (type, name, flags) entries of a list macro,
// and KAVRO_DATA_CONTRACT expands that list into everything the run time relies on:
//   - a backing field F<Name> per property, and for optional ones a Boolean F<Name>_Specified,
//     false at construction;
//   - a reader <Name>(), a setter set<Name>() that stores the value and marks it specified, and
//     the stored test <Name>_Specified() (true for a property without the optional flag);
//   - ownership: a property of a remotable class type holds its object, an object array holds
//     its items; the destructor frees the items of every object array (arrays in declaration
//     order) and then every referenced object in declaration order, before the base destructor;
//   - the class descriptor with the properties in declaration order.
//
//   #define FRETE_PROPERTIES(P) P(soap::TXSDecimal, FreteProprio, soap::Optional) P(...)
//   class FreteValor2 : public soap::Remotable {
//       KAVRO_DATA_CONTRACT(FreteValor2, soap::Remotable, FRETE_PROPERTIES)
//   };
//   class FreteValor : public FreteValor2 {  // element class of the pair: adds nothing
//       KAVRO_DATA_CONTRACT(FreteValor, FreteValor2, KAVRO_NO_PROPERTIES)
//   };
//
// Assigning an object property frees the object it replaces: the property owns it, and letting
// go of it without freeing it would leak it.

#include "Remotable.h"
#include "TypeDescriptor.h"
#include "XsTypes.h"

#include <QList>
#include <QMetaEnum>
#include <QString>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace soap {

// Array whose items are owned objects.
template <typename Item> class ObjectArray {
public:
    using ItemType = Item;

    ObjectArray() = default;
    ObjectArray(ObjectArray&&) noexcept = default;
    ObjectArray& operator=(ObjectArray&&) noexcept = default;
    ~ObjectArray() { freeAll(); }

    void append(std::unique_ptr<Item> item) { items_.push_back(std::move(item)); }
    qsizetype size() const { return static_cast<qsizetype>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    Item* at(qsizetype index) const { return items_.at(static_cast<std::size_t>(index)).get(); }

    // Frees the items first to last, then empties the array.
    void freeAll() {
        for (std::unique_ptr<Item>& item : items_)
            item.reset();
        items_.clear();
    }

private:
    std::vector<std::unique_ptr<Item>> items_;
};

// Array of simple values.
template <typename Item> class ScalarArray : public QList<Item> {
public:
    using ItemType = Item;
    using QList<Item>::QList;
};

namespace detail {

template <typename T> constexpr bool isRemotable = std::is_base_of_v<Remotable, T>;

template <typename T> struct StorageFor { using type = T; };
template <typename T>
requires isRemotable<T>
struct StorageFor<T> {
    using type = std::unique_ptr<T>;
};
template <typename T> using Storage = typename StorageFor<T>::type;

template <typename T> const T& view(const T& value) {
    return value;
}
template <typename T> T* view(const std::unique_ptr<T>& value) {
    return value.get();
}

template <bool Optional> struct SpecifiedFlag {
    bool value = false;
    void set() { value = true; }
    bool stored() const { return value; }
};
// A property without the optional flag has no flag and is always written.
template <> struct SpecifiedFlag<false> {
    void set() {}
    bool stored() const { return true; }
};

template <typename T> void freeArrayItems(T& field) {
    if constexpr (requires { field.freeAll(); })
        field.freeAll();
}

template <typename T> void freeObject(T& field) {
    if constexpr (requires { field.reset(); })
        field.reset();
}

template <typename T> QString typeNameOf() {
    if constexpr (isRemotable<T>)
        return T::staticClassDescriptor().name;
    else if constexpr (requires { T::staticTypeDescriptor(); })
        return T::staticTypeDescriptor().name;
    else if constexpr (std::is_enum_v<T>)
        return QString::fromLatin1(QMetaEnum::fromType<T>().enumName());
    else if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("string");
    else if constexpr (std::is_same_v<T, bool>)
        return QStringLiteral("boolean");
    else if constexpr (std::is_same_v<T, qint32>)
        return QStringLiteral("int");
    else if constexpr (std::is_same_v<T, qint64>)
        return QStringLiteral("long");
    else if constexpr (std::is_same_v<T, double>)
        return QStringLiteral("double");
    else
        static_assert(sizeof(T) == 0, "no XML type for this property type");
}

template <typename T>
requires requires {
    typename T::ItemType;
}
constexpr PropertyKind kindOfArray() {
    if constexpr (std::is_base_of_v<ObjectArray<typename T::ItemType>, T>)
        return PropertyKind::ObjectArray;
    else
        return PropertyKind::ScalarArray;
}

template <typename T> constexpr PropertyKind propertyKind() {
    if constexpr (requires { typename T::ItemType; })
        return kindOfArray<T>();
    else if constexpr (isRemotable<T>)
        return PropertyKind::Object;
    else if constexpr (std::is_enum_v<T>)
        return PropertyKind::Enumeration;
    else
        return PropertyKind::Scalar;
}

} // namespace detail

// Type descriptor of an enumeration declared with Q_ENUM_NS / Q_ENUM: the identifiers come from
// the declaration itself.
template <typename E> const TypeDescriptor& enumerationDescriptor() {
    static const TypeDescriptor descriptor = [] {
        const QMetaEnum meta = QMetaEnum::fromType<E>();
        QStringList identifiers;
        for (int i = 0; i < meta.keyCount(); ++i)
            identifiers << QString::fromLatin1(meta.key(i));
        return TypeDescriptor::enumeration(QString::fromLatin1(meta.enumName()), identifiers);
    }();
    return descriptor;
}

} // namespace soap

#define KAVRO_NO_PROPERTIES(P)

#define KAVRO_DC_MEMBER(Type, Name, Flags)                                                         \
private:                                                                                           \
    static constexpr ::soap::ElementFlags F##Name##_Flags = ::soap::ElementFlags(Flags);           \
    ::soap::detail::Storage<Type> F##Name{};                                                       \
    [[no_unique_address]] ::soap::detail::SpecifiedFlag<(F##Name##_Flags.toInt() &                 \
                                                         ::soap::Optional) != 0>                   \
        F##Name##_Specified;                                                                       \
                                                                                                   \
public:                                                                                            \
    decltype(auto) Name() const {                                                                  \
        return ::soap::detail::view(F##Name);                                                      \
    }                                                                                              \
    void set##Name(::soap::detail::Storage<Type> newValue_) {                                      \
        F##Name = std::move(newValue_);                                                            \
        F##Name##_Specified.set();                                                                 \
    }                                                                                              \
    bool Name##_Specified() const {                                                                \
        return F##Name##_Specified.stored();                                                       \
    }

#define KAVRO_DC_DESCRIBE(Type, Name, Flags)                                                       \
    ::soap::PropertyDescriptor{QStringLiteral(#Name), ::soap::detail::typeNameOf<Type>(),          \
                               ::soap::ElementFlags(Flags), ::soap::detail::propertyKind<Type>(),  \
                               [](const ::soap::Remotable& object) {                               \
                                   return static_cast<const Self&>(object).Name##_Specified();     \
                               }},

#define KAVRO_DC_FREE_ARRAY(Type, Name, Flags) ::soap::detail::freeArrayItems(F##Name);
#define KAVRO_DC_FREE_OBJECT(Type, Name, Flags) ::soap::detail::freeObject(F##Name);

#define KAVRO_DATA_CONTRACT(Class, Base, PROPERTIES)                                               \
public:                                                                                            \
    using Self = Class;                                                                            \
    Class() = default;                                                                             \
    ~Class() override {                                                                            \
        PROPERTIES(KAVRO_DC_FREE_ARRAY)                                                            \
        PROPERTIES(KAVRO_DC_FREE_OBJECT)                                                           \
    }                                                                                              \
    static const ::soap::ClassDescriptor& staticClassDescriptor() {                                \
        static const ::soap::ClassDescriptor descriptor{                                           \
            QStringLiteral(#Class),                                                                \
            &Base::staticClassDescriptor(),                                                        \
            {PROPERTIES(KAVRO_DC_DESCRIBE)},                                                       \
            []() -> std::unique_ptr<::soap::Remotable> { return std::make_unique<Class>(); }};     \
        return descriptor;                                                                         \
    }                                                                                              \
    const ::soap::ClassDescriptor& classDescriptor() const override {                              \
        return staticClassDescriptor();                                                            \
    }                                                                                              \
    PROPERTIES(KAVRO_DC_MEMBER)                                                                    \
public:

// A named array type whose items are owned objects of a data-contract class.
#define KAVRO_OBJECT_ARRAY(Name, Item)                                                             \
    class Name : public ::soap::ObjectArray<Item> {                                                \
    public:                                                                                        \
        static const ::soap::TypeDescriptor& staticTypeDescriptor() {                              \
            static const ::soap::TypeDescriptor descriptor = ::soap::TypeDescriptor::array(        \
                QStringLiteral(#Name), ::soap::detail::typeNameOf<Item>());                        \
            return descriptor;                                                                     \
        }                                                                                          \
    }

// A named array type of simple values.
#define KAVRO_SCALAR_ARRAY(Name, Item)                                                             \
    class Name : public ::soap::ScalarArray<Item> {                                                \
    public:                                                                                        \
        using ::soap::ScalarArray<Item>::ScalarArray;                                              \
        static const ::soap::TypeDescriptor& staticTypeDescriptor() {                              \
            static const ::soap::TypeDescriptor descriptor = ::soap::TypeDescriptor::array(        \
                QStringLiteral(#Name), ::soap::detail::typeNameOf<Item>());                        \
            return descriptor;                                                                     \
        }                                                                                          \
    }
