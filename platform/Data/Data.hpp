#pragma once
// Data-type descriptors and the non-monadic child access and rebuild of data reflection.
//
// A `DataType` names a type (qualified: "Module.Name") and, for an algebraic type, lists
// its constructors; a `Constr` is one constructor (name, index from 1, field labels,
// fixity) or, for primitive types, one value (an integer, floating or character
// constructor). `Data<T>` is the trait; its slots here are `dataTypeOf`, `toConstr`,
// `gmapT`, `gmapQ`, `gmapQi`, `gmapQl`, `gmapQr` and `gunfold` (the monadic traversals
// come with the functional core). Child functions are generic callables applied to each
// child: `f(child)` for queries, `f(child)` returning the child's type for `gmapT`, and
// `k(std::type_identity<C>{})` returning a C for `gunfold`. Every declared type
// (Data/Declare.hpp) gets its instance from its declaration.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/String.hpp>
#include <platform/Text/FixedTexts.hpp>

namespace platform {

class DataType;

enum class ConstrFixity : std::uint8_t { Prefix, Infix };
enum class DataRepKind : std::uint8_t { AlgRep, IntRep, FloatRep, CharRep, NoRep };

class Constr {
 public:
  enum class Kind : std::uint8_t { Alg, Int, Float, Char };

  Kind kind() const noexcept { return kind_; }
  // The constructor's name as printed ("Just", ":|", or the value's text for primitives).
  const std::string& name() const noexcept { return name_; }
  const std::vector<std::string>& fields() const noexcept { return fields_; }
  ConstrFixity fixity() const noexcept { return fixity_; }
  const DataType& dataType() const noexcept { return *dataType_; }
  // The index from 1 of an algebraic constructor; other kinds stop with the platform's
  // message for a type that is not algebraic.
  int index() const;
  // The value of a primitive constructor.
  std::int64_t intValue() const noexcept { return int_; }
  double floatValue() const noexcept { return float_; }
  Char charValue() const noexcept { return char_; }

  friend bool operator==(const Constr& a, const Constr& b);

  static Constr algebraic(const DataType& dt, int index, std::string name, std::vector<std::string> fields,
                          ConstrFixity fixity);
  static Constr integral(const DataType& dt, std::int64_t value);
  static Constr floating(const DataType& dt, double value);
  static Constr character(const DataType& dt, Char value);

 private:
  Kind kind_ = Kind::Alg;
  std::string name_;
  std::vector<std::string> fields_;
  ConstrFixity fixity_ = ConstrFixity::Prefix;
  int index_ = 0;
  std::int64_t int_ = 0;
  double float_ = 0;
  Char char_ = 0;
  const DataType* dataType_ = nullptr;
};

class DataType {
 public:
  DataType(std::string name, DataRepKind rep) : name_(std::move(name)), rep_(rep) {}
  DataType(const DataType&) = delete;
  DataType& operator=(const DataType&) = delete;

  // The qualified name, "Module.Name".
  const std::string& name() const noexcept { return name_; }
  DataRepKind rep() const noexcept { return rep_; }
  bool isAlgebraic() const noexcept { return rep_ == DataRepKind::AlgRep; }
  const std::vector<Constr>& constructors() const noexcept { return constrs_; }
  // The unqualified name (after the last dot that precedes the name).
  std::string tyconName() const;
  std::string tyconModule() const;

  // Constructor by index from 1; outside 1..count it stops with an error.
  const Constr& indexConstr(int index) const;
  int maxConstrIndex() const;
  // Constructor by its printed name (algebraic), or the value a text denotes (primitive).
  std::optional<Constr> readConstr(std::string_view name) const;

  // Builds an algebraic type's constructors (once, when the descriptor is made).
  void addConstructor(std::string name, std::vector<std::string> fields, ConstrFixity fixity);

 private:
  std::string name_;
  DataRepKind rep_;
  std::vector<Constr> constrs_;
};

std::string showConstr(const Constr& c);

template <class T, class = void>
struct Data;  // specialised per type

template <class T>
concept HasData = requires(const T& x) {
  Data<T>::dataTypeOf();
  Data<T>::toConstr(x);
};

template <HasData T>
const DataType& dataTypeOf() {
  return Data<T>::dataTypeOf();
}
template <HasData T>
const DataType& dataTypeOf(const T&) {
  return Data<T>::dataTypeOf();
}
template <HasData T>
Constr toConstr(const T& x) {
  return Data<T>::toConstr(x);
}

// Children defaults for types without children (primitives, enumerations).
template <class T>
struct DataLeaf {
  template <class U, class F>
  static std::vector<U> gmapQ(const T&, F&&) {
    return {};
  }
  template <class U, class F>
  [[noreturn]] static U gmapQi(std::size_t, const T&, F&&) {
    error(texts::gmapQiOutOfRange);
  }
  template <class F>
  static T gmapT(const T& x, F&&) {
    return x;
  }
  template <class R, class Combine, class F>
  static R gmapQl(const T&, Combine&&, R z, F&&) {
    return z;
  }
  template <class R, class Combine, class F>
  static R gmapQr(const T&, Combine&&, R z, F&&) {
    return z;
  }
};

namespace detail {
const DataType& intDataType();
const DataType& wordDataType();
const DataType& doubleDataType();
const DataType& floatDataType();
const DataType& charDataType();
const DataType& boolDataType();
std::string qualifiedName(std::string_view module, std::string_view name);
}  // namespace detail

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char32_t> &&
           !std::is_same_v<T, char> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
           !std::is_same_v<T, wchar_t>)
struct Data<T> : DataLeaf<T> {
  static const DataType& dataTypeOf() {
    return std::is_signed_v<T> ? detail::intDataType() : detail::wordDataType();
  }
  static Constr toConstr(T x) { return Constr::integral(dataTypeOf(), static_cast<std::int64_t>(x)); }
  template <class K>
  static T gunfold(const Constr& c, K&&) {
    return static_cast<T>(c.intValue());
  }
};
template <class F>
  requires std::is_floating_point_v<F>
struct Data<F> : DataLeaf<F> {
  static const DataType& dataTypeOf() {
    return std::is_same_v<F, float> ? detail::floatDataType() : detail::doubleDataType();
  }
  static Constr toConstr(F x) { return Constr::floating(dataTypeOf(), static_cast<double>(x)); }
  template <class K>
  static F gunfold(const Constr& c, K&&) {
    return static_cast<F>(c.floatValue());
  }
};
template <>
struct Data<Char> : DataLeaf<Char> {
  static const DataType& dataTypeOf() { return detail::charDataType(); }
  static Constr toConstr(Char x) { return Constr::character(dataTypeOf(), x); }
  template <class K>
  static Char gunfold(const Constr& c, K&&) {
    return c.charValue();
  }
};
template <>
struct Data<bool> : DataLeaf<bool> {
  static const DataType& dataTypeOf() { return detail::boolDataType(); }
  static Constr toConstr(bool x) { return dataTypeOf().indexConstr(x ? 2 : 1); }
  template <class K>
  static bool gunfold(const Constr& c, K&&) {
    return c.index() == 2;
  }
};

// Declared enumerations: nullary constructors in declaration order.
template <DeclaredEnum T>
struct Data<T> : DataLeaf<T> {
  static const DataType& dataTypeOf() {
    static const DataType* dt = [] {
      constexpr auto& d = Declare<T>::value;
      auto* t = new DataType(detail::qualifiedName(d.module, d.name), DataRepKind::AlgRep);
      for (auto n : d.names) t->addConstructor(std::string(n), {}, ConstrFixity::Prefix);
      return t;
    }();
    return *dt;
  }
  static Constr toConstr(T x) { return dataTypeOf().indexConstr(static_cast<int>(x) + 1); }
  template <class K>
  static T gunfold(const Constr& c, K&&) {
    return static_cast<T>(c.index() - 1);
  }
};

// Declared algebraic types: constructors, fields and children from the declaration.
template <DeclaredData T>
struct Data<T> {
  static const DataType& dataTypeOf() {
    static const DataType* dt = [] {
      constexpr auto& d = Declare<T>::value;
      auto* t = new DataType(detail::qualifiedName(d.module, d.name), DataRepKind::AlgRep);
      std::apply(
          [&](const auto&... cs) {
            auto one = [&](const auto& c) {
              std::vector<std::string> labels;
              if (c.hasLabels()) {
                std::apply([&](const auto&... fs) { (labels.emplace_back(fs.label), ...); }, c.fields);
              }
              t->addConstructor(std::string(c.name), std::move(labels),
                                c.infix ? ConstrFixity::Infix : ConstrFixity::Prefix);
            };
            (one(cs), ...);
          },
          d.constructors);
      return t;
    }();
    return *dt;
  }

  static Constr toConstr(const T& x) {
    int index = 0;
    withConstructorOf(x, [&](const auto&, std::size_t i) { index = static_cast<int>(i) + 1; });
    return dataTypeOf().indexConstr(index);
  }

  // f applied to every child, left to right.
  template <class U, class F>
  static std::vector<U> gmapQ(const T& x, F&& f) {
    std::vector<U> out;
    withConstructorOf(x, [&](const auto& c, std::size_t) {
      std::apply([&](const auto&... fs) { (out.push_back(f(fs.get(x))), ...); }, c.fields);
    });
    return out;
  }

  // f applied to child i (from 0); any other child number stops with an error.
  template <class U, class F>
  static U gmapQi(std::size_t i, const T& x, F&& f) {
    std::optional<U> result;
    withConstructorOf(x, [&](const auto& c, std::size_t) {
      std::size_t k = 0;
      std::apply(
          [&](const auto&... fs) {
            auto one = [&](const auto& fd) {
              if (k++ == i) result.emplace(f(fd.get(x)));
            };
            (one(fs), ...);
          },
          c.fields);
    });
    if (!result) error(texts::gmapQiOutOfRange);
    return std::move(*result);
  }

  // Every child replaced by f(child), the constructor kept.
  template <class F>
  static T gmapT(const T& x, F&& f) {
    std::optional<T> result;
    withConstructorOf(x, [&](const auto& c, std::size_t) {
      std::apply([&](const auto&... fs) { result.emplace(c.make(f(fs.get(x))...)); }, c.fields);
    });
    return std::move(*result);
  }

  // Left fold combine(combine(z, f(c1)), f(c2)) ... and the right fold over the children.
  template <class R, class Combine, class F>
  static R gmapQl(const T& x, Combine&& combine, R z, F&& f) {
    R acc = std::move(z);
    withConstructorOf(x, [&](const auto& c, std::size_t) {
      std::apply([&](const auto&... fs) { ((acc = combine(std::move(acc), f(fs.get(x)))), ...); }, c.fields);
    });
    return acc;
  }
  template <class R, class Combine, class F>
  static R gmapQr(const T& x, Combine&& combine, R z, F&& f) {
    R acc = std::move(z);
    withConstructorOf(x, [&](const auto& c, std::size_t) {
      std::apply(
          [&](const auto&... fs) {
            // fold from the right: f(c1) `combine` (f(c2) `combine` (... z))
            std::vector<std::function<void()>> steps;
            (steps.push_back([&, &fd = fs] { acc = combine(f(fd.get(x)), std::move(acc)); }), ...);
            for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)();
          },
          c.fields);
    });
    return acc;
  }

  // Builds the value of constructor c, each child produced by k(std::type_identity<C>{}).
  template <class K>
  static T gunfold(const Constr& c, K&& k) {
    std::optional<T> result;
    const bool found = withConstructorAt<T>(static_cast<std::size_t>(c.index() - 1), [&](const auto& con) {
      std::apply(
          [&](const auto&... fs) {
            // braced initialisation: children are produced left to right
            auto children = std::tuple{k(std::type_identity<typename std::decay_t<decltype(fs)>::type>{})...};
            result.emplace(std::apply(con.make, std::move(children)));
          },
          con.fields);
    });
    if (!found) error(ascii("Data.Data.gunfold: constructor index out of range"));
    return std::move(*result);
  }
};

}  // namespace platform
