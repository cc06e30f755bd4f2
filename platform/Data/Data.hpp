#pragma once
// Data-type descriptors and the non-monadic child access and rebuild of data reflection.
//
// A `DataType` names a type (qualified: "Module.Name") and, for an algebraic type, lists
// its constructors; a `Constr` is one constructor (name, index from 1, field labels,
// fixity) or, for primitive types, one value (an integer, floating or character
// constructor). `Data<T>` is the trait; its slots here are `dataTypeOf`, `toConstr`,
// `gfoldl`, `gmapT`, `gmapQ`, `gmapQi`, `gmapQl`, `gmapQr` and `gunfold`. Child functions are generic callables applied to each
// child: `f(child)` for queries, `f(child)` returning the child's type for `gmapT`, and
// `k(std::type_identity<C>{})` returning a C for `gunfold`. Every declared type
// (Data/Declare.hpp) gets its instance from its declaration.
//
// `gfoldl(x, k, z)` rebuilds x in a computation of the caller's choice: z receives the
// constructor's building function (curried: a callable taking the next child and
// returning the next stage, the value itself after the last) and k(c, child) combines the
// stage so far with the next child, left to right. The monadic traversals are written
// once over it, with the monad's tag given explicitly: `gmapM<M>(x, f)` runs f(child) for
// every child, left to right; over a `MonadPlus`, `gmapMp<M>` keeps the results in which
// at least one child was transformed and `gmapMo<M>` those in which exactly one was
// (the first whose f succeeds, for `Maybe`; every choice, for vectors); a value without
// children has none (`mzero`).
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
#include <platform/Control/Monad.hpp>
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

namespace detail {
// A constructor's building function applied to its first children, waiting for the rest:
// a plain copyable, assignable value, so that any computation can hold it.
template <class Make, std::size_t Remaining, class... Bound>
struct CurriedConstructor {
  Make make;
  std::tuple<Bound...> bound;
  template <class X>
  auto operator()(X&& x) const {
    using B = std::decay_t<X>;
    auto next = std::tuple_cat(bound, std::tuple<B>(std::forward<X>(x)));
    if constexpr (Remaining == 1) {
      return std::apply(make, std::move(next));
    } else {
      return CurriedConstructor<Make, Remaining - 1, Bound..., B>{make, std::move(next)};
    }
  }
};
template <std::size_t N, class Make>
auto curryConstructor(const Make& make) {
  if constexpr (N == 0) {
    return make();
  } else {
    return CurriedConstructor<Make, N>{make, {}};
  }
}
template <class K, class Acc>
auto foldChildren(K&, Acc acc) {
  return acc;
}
template <class K, class Acc, class C, class... Cs>
auto foldChildren(K& k, Acc acc, const C& child, const Cs&... rest) {
  return foldChildren(k, k(std::move(acc), child), rest...);
}
}  // namespace detail

// Children defaults for types without children (primitives, enumerations).
template <class T>
struct DataLeaf {
  template <class K, class Z>
  static auto gfoldl(const T& x, K&&, Z&& z) {
    return z(x);
  }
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

  template <class K, class Z>
  static auto gfoldl(const T& x, K&& k, Z&& z) {
    using R = std::decay_t<decltype(z(std::declval<const T&>()))>;
    std::optional<R> result;
    withConstructorOf(x, [&](const auto& c, std::size_t) {
      std::apply(
          [&](const auto&... fs) {
            result.emplace(
                detail::foldChildren(k, z(detail::curryConstructor<sizeof...(fs)>(c.make)), fs.get(x)...));
          },
          c.fields);
    });
    return std::move(*result);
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

// ---- the monadic traversals, over gfoldl ----
template <HasData T, class K, class Z>
auto gfoldl(const T& x, K&& k, Z&& z) {
  return Data<T>::gfoldl(x, k, z);
}

template <class M, HasData T, class F>
auto gmapM(const T& x, F f) {
  auto z = [](auto g) { return Monad<M>::return_(std::move(g)); };
  auto k = [&f](auto c, const auto& y) {
    return Monad<M>::bind(std::move(c), [f, y](const auto& h) {
      return Monad<M>::bind(f(y), [h](const auto& y2) { return Monad<M>::return_(h(y2)); });
    });
  };
  return gfoldl(x, k, z);
}

namespace detail {
// Shared by gmapMp and gmapMo: each stage carries whether a child was transformed yet;
// `once` keeps later children as they are after the first transformed one.
template <class M, bool once, HasData T, class F>
auto gmapMWithFlag(const T& x, F f) {
  auto z = [](auto g) { return Monad<M>::return_(std::pair<decltype(g), bool>(std::move(g), false)); };
  auto k = [&f](auto c, const auto& y) {
    return Monad<M>::bind(std::move(c), [f, y](const auto& hb) {
      const auto& h = hb.first;
      const bool done = hb.second;
      using Out = std::pair<std::decay_t<decltype(h(y))>, bool>;
      using MOut = decltype(Monad<M>::return_(std::declval<Out>()));
      if (once && done) return MOut(Monad<M>::return_(Out(h(y), true)));
      MOut changed = Monad<M>::bind(f(y), [h](const auto& y2) { return Monad<M>::return_(Out(h(y2), true)); });
      MOut kept = Monad<M>::return_(Out(h(y), done));
      return MOut(MonadPlus<M>::mplus(changed, kept));
    });
  };
  auto flagged = gfoldl(x, k, z);
  using MT = decltype(Monad<M>::return_(std::declval<T>()));
  return Monad<M>::bind(std::move(flagged), [](const auto& xb) {
    if (xb.second) return MT(Monad<M>::return_(xb.first));
    return MT(MonadPlus<M>::template mzero<T>());
  });
}
}  // namespace detail

template <class M, HasData T, class F>
auto gmapMp(const T& x, F f) {
  return detail::gmapMWithFlag<M, false>(x, std::move(f));
}
template <class M, HasData T, class F>
auto gmapMo(const T& x, F f) {
  return detail::gmapMWithFlag<M, true>(x, std::move(f));
}

}  // namespace platform
