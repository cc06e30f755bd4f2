#pragma once
// What each edit operation costs when two character strings are compared.
//
// - `Costs<A>` is the cost of one edit operation over an operand type A (a character for deletion
//   and insertion, a pair of characters for substitution and transposition): either
//   `ConstantCost` (one cost for every operand) or `VariableCost<A>` (a caller-supplied
//   function, called at every lookup, never cached).
// - `EditCosts` is the record of the four costs. Its fields are not strict: each holds a
//   `platform::Lazy` cell, produced only when it is first needed, so a field that is never
//   looked up is never produced. The constructor takes, for each field, a `Costs<A>`, one
//   of its two alternatives, or a `Lazy<Costs<A>>`.
// - Costs are not validated: zero, negative and very large costs are used unchanged.
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

#include <platform/Data/Int.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/String.hpp>

namespace levena {

using platform::Char;
using platform::Int;
using platform::String;

// The operand of substitution and transposition costs: (character of the first string,
// character of the second string).
using CharPair = std::pair<Char, Char>;

// The same cost for every operand.
struct ConstantCost {
  Int cost;
  constexpr explicit ConstantCost(Int c) noexcept : cost(c) {}
  friend bool operator==(const ConstantCost&, const ConstantCost&) = default;
};

// A cost computed by a function of the operand at each lookup.
template <class A>
struct VariableCost {
  std::function<Int(A)> cost;
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, VariableCost> && std::is_invocable_r_v<Int, F&, A>)
  explicit VariableCost(F&& f) : cost(std::forward<F>(f)) {}
};

namespace detail {
template <class Fn>
struct OperandOf;
template <class R, class A>
struct OperandOf<std::function<R(A)>> {
  using type = std::remove_cvref_t<A>;
};
}  // namespace detail

// `VariableCost([](Char c) -> Int { ... })` deduces the operand from the function.
template <class F>
VariableCost(F) -> VariableCost<typename detail::OperandOf<decltype(std::function{std::declval<F>()})>::type>;

// The cost of one edit operation: `ConstantCost` or `VariableCost<A>`, in this order.
template <class A>
using Costs = std::variant<ConstantCost, VariableCost<A>>;

// The cost of one operand under such a cost: the constant without looking at the
// operand, or the function's result.
template <class A>
Int costOf(const Costs<A>& c, const A& a) {
  if (const ConstantCost* k = std::get_if<ConstantCost>(&c)) return k->cost;
  return std::get<VariableCost<A>>(c).cost(a);
}

namespace detail {
template <class A, class X>
platform::Lazy<Costs<A>> costsField(X&& x) {
  using D = std::remove_cvref_t<X>;
  if constexpr (std::is_same_v<D, platform::Lazy<Costs<A>>>) return std::forward<X>(x);
  else return platform::Lazy<Costs<A>>::ready(Costs<A>(std::forward<X>(x)));
}
}  // namespace detail

// The four costs, in this order.
struct EditCosts {
  platform::Lazy<Costs<Char>> deletionCosts;
  platform::Lazy<Costs<Char>> insertionCosts;
  platform::Lazy<Costs<CharPair>> substitutionCosts;
  platform::Lazy<Costs<CharPair>> transpositionCosts;

  // Builds the record; evaluates nothing that was given as a lazy cell.
  template <class D, class I, class S, class T>
  EditCosts(D&& deletion, I&& insertion, S&& substitution, T&& transposition)
      : deletionCosts(detail::costsField<Char>(std::forward<D>(deletion))),
        insertionCosts(detail::costsField<Char>(std::forward<I>(insertion))),
        substitutionCosts(detail::costsField<CharPair>(std::forward<S>(substitution))),
        transpositionCosts(detail::costsField<CharPair>(std::forward<T>(transposition))) {}
};

// The fields, evaluated.
inline const Costs<Char>& deletionCosts(const EditCosts& e) { return e.deletionCosts.force(); }
inline const Costs<Char>& insertionCosts(const EditCosts& e) { return e.insertionCosts.force(); }
inline const Costs<CharPair>& substitutionCosts(const EditCosts& e) { return e.substitutionCosts.force(); }
inline const Costs<CharPair>& transpositionCosts(const EditCosts& e) { return e.transpositionCosts.force(); }

// The lookups: each evaluates only the field it reads.
inline Int deletionCost(const EditCosts& e, Char c) { return costOf(deletionCosts(e), c); }
inline Int insertionCost(const EditCosts& e, Char c) { return costOf(insertionCosts(e), c); }
// The pair handed to a function is (a, b), the first argument first.
inline Int substitutionCost(const EditCosts& e, Char a, Char b) { return costOf(substitutionCosts(e), CharPair(a, b)); }
inline Int transpositionCost(const EditCosts& e, Char a, Char b) { return costOf(transpositionCosts(e), CharPair(a, b)); }

// The unit-cost record: all four costs `ConstantCost` 1.
const EditCosts& defaultEditCosts();

// Whether every field is `ConstantCost` 1. The fields are examined in field order and the
// first that is not default ends the test, so later fields are not evaluated.
bool isDefaultEditCosts(const EditCosts& e);

namespace detail {
// One field's lookups inside a distance computation: the field is evaluated at the first
// lookup and kept for the rest of the call.
template <class A>
class CostLookup {
 public:
  explicit CostLookup(const platform::Lazy<Costs<A>>& field) noexcept : field_(&field) {}
  Int operator()(const A& a) {
    if (!costs_) [[unlikely]]
      resolve();
    if (constant_) return value_;
    return fn_->cost(a);
  }

 private:
  void resolve() {
    costs_ = &field_->force();
    if (const ConstantCost* k = std::get_if<ConstantCost>(costs_)) {
      constant_ = true;
      value_ = k->cost;
    } else {
      fn_ = &std::get<VariableCost<A>>(*costs_);
    }
  }
  const platform::Lazy<Costs<A>>* field_;
  const Costs<A>* costs_ = nullptr;
  const VariableCost<A>* fn_ = nullptr;
  bool constant_ = false;
  Int value_ = 0;
};

// The four lookups of one call.
struct Lookups {
  explicit Lookups(const EditCosts& e) noexcept
      : del(e.deletionCosts), ins(e.insertionCosts), sub(e.substitutionCosts), tra(e.transpositionCosts) {}
  CostLookup<Char> del;
  CostLookup<Char> ins;
  CostLookup<CharPair> sub;
  CostLookup<CharPair> tra;
  Int substitution(Char a, Char b) { return sub(CharPair(a, b)); }
  Int transposition(Char a, Char b) { return tra(CharPair(a, b)); }
};
}  // namespace detail

}  // namespace levena
