#pragma once
// The one type declaration: a type states once its name, module, package, constructors,
// field labels, fixity, strictness and whether it is a newtype, by specialising
// `Declare<T>` with a constexpr `value`:
//
//   template <> struct platform::Declare<SystemTime> {
//     static constexpr auto value = decl::dataType<SystemTime>(
//         "SystemTime", "Data.Time.Clock.System", "horolo",
//         decl::product<SystemTime>("MkSystemTime",
//             decl::field<&SystemTime::systemSeconds>("systemSeconds", Strictness::Strict),
//             decl::field<&SystemTime::systemNanoseconds>("systemNanoseconds", Strictness::Strict)));
//   };
//
// A sum type lists one `decl::constructor` per alternative, each with a builder (from the
// fields, in order) and a test (does this value use the alternative); an enumeration uses
// `decl::enumeration` with its constructor names in declaration order (the enum's values
// must be 0, 1, ... in that order). A type template may add `using Arguments =
// std::tuple<A, ...>` for its type arguments.
//
// Everything descriptive is derived from it: the data-type descriptor and child access
// (Data/Data.hpp), the type representation (Data/Typeable.hpp), the derived enumeration,
// bounds, index, printing and reading of enumerations (PLATFORM_DERIVE_ENUM in
// Data/Enum.hpp), and, elsewhere, the generic representation and the default code lifting.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <platform/Text/Show.hpp>

namespace platform {

// How a field is evaluated when the value is built.
enum class Strictness : std::uint8_t { Lazy, Strict, Unpacked };

namespace decl {

// One field: its label (empty for a positional field), its accessor and strictness.
template <class T, class F>
struct Field {
  using owner = T;
  using type = F;
  std::string_view label;
  const F& (*get)(const T&);
  Strictness strictness;
};

namespace detail {
template <class>
struct MemberTraits;
template <class T, class F>
struct MemberTraits<F T::*> {
  using owner = T;
  using type = F;
};
template <auto Member>
const typename MemberTraits<decltype(Member)>::type& getMember(const typename MemberTraits<decltype(Member)>::owner& x) {
  return x.*Member;
}
}  // namespace detail

// A field read through a data member.
template <auto Member>
constexpr auto field(std::string_view label = {}, Strictness strictness = Strictness::Lazy) {
  using M = detail::MemberTraits<decltype(Member)>;
  return Field<typename M::owner, typename M::type>{label, &detail::getMember<Member>, strictness};
}
// A field read through an accessor function.
template <class T, class F>
constexpr Field<T, F> fieldBy(std::string_view label, const F& (*get)(const T&),
                              Strictness strictness = Strictness::Lazy) {
  return {label, get, strictness};
}

// One constructor: name, fixity (infix constructors have an operator name), builder, test
// and fields in order.
template <class T, class Make, class Is, class... Fs>
struct Constructor {
  using type = T;
  static constexpr std::size_t arity = sizeof...(Fs);
  std::string_view name;
  bool infix;
  Fixity fixity;
  Make make;
  Is is;
  std::tuple<Field<T, Fs>...> fields;

  constexpr bool hasLabels() const {
    if constexpr (arity == 0) {
      return false;
    } else {
      return !std::get<0>(fields).label.empty();
    }
  }
};

template <class T, class Make, class Is, class... Fs>
constexpr auto constructor(std::string_view name, Make make, Is is, Field<T, Fs>... fields) {
  return Constructor<T, Make, Is, Fs...>{name, false, Fixity{}, make, is, std::tuple<Field<T, Fs>...>(fields...)};
}
template <class T, class Make, class Is, class A, class B>
constexpr auto infixConstructor(std::string_view op, Fixity fixity, Make make, Is is, Field<T, A> left,
                                Field<T, B> right) {
  return Constructor<T, Make, Is, A, B>{op, true, fixity, make, is, std::tuple<Field<T, A>, Field<T, B>>(left, right)};
}

struct Always {
  template <class T>
  constexpr bool operator()(const T&) const {
    return true;
  }
};
template <class T>
struct BraceBuild {
  // Fields handed over as rvalues are moved in: a recursive value built level by level is
  // never copied.
  template <class... Xs>
  T operator()(Xs&&... xs) const {
    return T{std::forward<Xs>(xs)...};
  }
};

// The one constructor of a product type, built by aggregate initialisation from the fields.
template <class T, class... Fs>
constexpr auto product(std::string_view name, Field<T, Fs>... fields) {
  return constructor<T>(name, BraceBuild<T>{}, Always{}, fields...);
}

// A declared algebraic type.
template <class T, class... Cs>
struct DataDecl {
  using type = T;
  static constexpr std::size_t constructorCount = sizeof...(Cs);
  std::string_view name;
  std::string_view module;
  std::string_view package;
  bool isNewtype;
  std::tuple<Cs...> constructors;
};

template <class T, class... Cs>
constexpr DataDecl<T, Cs...> dataType(std::string_view name, std::string_view module, std::string_view package,
                                      Cs... constructors) {
  return {name, module, package, false, std::tuple<Cs...>(constructors...)};
}
template <class T, class C>
constexpr DataDecl<T, C> newtype(std::string_view name, std::string_view module, std::string_view package,
                                 C constructor) {
  static_assert(C::arity == 1, "a newtype has exactly one field");
  return {name, module, package, true, std::tuple<C>(constructor)};
}

// A declared enumeration: nullary constructors whose positions are the enum's values.
template <class T, std::size_t N>
struct EnumDecl {
  using type = T;
  static constexpr std::size_t constructorCount = N;
  std::string_view name;
  std::string_view module;
  std::string_view package;
  std::array<std::string_view, N> names;
  static constexpr bool isNewtype = false;
};

template <class T, class... Names>
constexpr EnumDecl<T, sizeof...(Names)> enumeration(std::string_view name, std::string_view module,
                                                    std::string_view package, Names... names) {
  return {name, module, package, {std::string_view(names)...}};
}

template <class>
struct IsEnumDecl : std::false_type {};
template <class T, std::size_t N>
struct IsEnumDecl<EnumDecl<T, N>> : std::true_type {};

}  // namespace decl

template <class T>
struct Declare;  // specialised per type

template <class T>
concept Declared = requires { Declare<T>::value; };

template <class T>
concept DeclaredEnum = Declared<T> && decl::IsEnumDecl<std::remove_cvref_t<decltype(Declare<T>::value)>>::value;

template <class T>
concept DeclaredData = Declared<T> && !DeclaredEnum<T>;

// Calls f(constructor, index) for the constructor that x uses (index from 0).
template <DeclaredData T, class F>
void withConstructorOf(const T& x, F&& f) {
  std::apply(
      [&](const auto&... cs) {
        std::size_t i = 0;
        bool done = false;
        auto one = [&](const auto& c) {
          if (!done && c.is(x)) {
            done = true;
            f(c, i);
          }
          ++i;
        };
        (one(cs), ...);
      },
      Declare<T>::value.constructors);
}

// Calls f(constructor) for the constructor at an index (from 0); false when there is none.
template <DeclaredData T, class F>
bool withConstructorAt(std::size_t index, F&& f) {
  bool found = false;
  std::apply(
      [&](const auto&... cs) {
        std::size_t i = 0;
        auto one = [&](const auto& c) {
          if (i++ == index) {
            found = true;
            f(c);
          }
        };
        (one(cs), ...);
      },
      Declare<T>::value.constructors);
  return found;
}

}  // namespace platform
