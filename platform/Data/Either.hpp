#pragma once
// A value of one of two types: `Left` with an L or `Right` with an R.
//
// Construction works also when both sides have the same type:
//   Either<int, int>::left(1), Either<int, int>::right(2),
//   Either<int, std::string> e = Left(1);   // Left(x) and Right(x) convert to any Either
// Ordering puts every Left before every Right, then compares the values held.
#include <compare>
#include <concepts>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

namespace detail {
// Stops with ErrorCall when the side asked for is not the one held.
[[noreturn]] void eitherWrongSide(bool wantedLeft);
}  // namespace detail

// The results of the free constructors Left(x) and Right(x), before they meet their Either.
template <class T>
struct LeftValue {
  T value;
};
template <class T>
struct RightValue {
  T value;
};

template <class T>
LeftValue<std::decay_t<T>> Left(T&& x) {
  return {std::forward<T>(x)};
}
template <class T>
RightValue<std::decay_t<T>> Right(T&& x) {
  return {std::forward<T>(x)};
}

template <class L, class R>
class Either {
 public:
  using left_type = L;
  using right_type = R;

  static Either left(L x) { return Either(std::in_place_index<0>, std::move(x)); }
  static Either right(R x) { return Either(std::in_place_index<1>, std::move(x)); }

  template <class T>
    requires std::constructible_from<L, T&&>
  Either(LeftValue<T> x) : v_(std::in_place_index<0>, std::move(x.value)) {}
  template <class T>
    requires std::constructible_from<R, T&&>
  Either(RightValue<T> x) : v_(std::in_place_index<1>, std::move(x.value)) {}

  bool isLeft() const noexcept { return v_.index() == 0; }
  bool isRight() const noexcept { return v_.index() == 1; }

  // The value held on each side; asking for the other side stops with ErrorCall.
  // Of a temporary, the value is moved out, so `f().leftValue()` never refers into a
  // dropped value.
  const L& leftValue() const& {
    if (!isLeft()) detail::eitherWrongSide(true);
    return *std::get_if<0>(&v_);
  }
  const R& rightValue() const& {
    if (!isRight()) detail::eitherWrongSide(false);
    return *std::get_if<1>(&v_);
  }
  L leftValue() && {
    if (!isLeft()) detail::eitherWrongSide(true);
    return std::move(*std::get_if<0>(&v_));
  }
  R rightValue() && {
    if (!isRight()) detail::eitherWrongSide(false);
    return std::move(*std::get_if<1>(&v_));
  }

  friend bool operator==(const Either& a, const Either& b)
    requires std::equality_comparable<L> && std::equality_comparable<R>
  {
    if (a.v_.index() != b.v_.index()) return false;
    return a.isLeft() ? *std::get_if<0>(&a.v_) == *std::get_if<0>(&b.v_)
                      : *std::get_if<1>(&a.v_) == *std::get_if<1>(&b.v_);
  }
  friend auto operator<=>(const Either& a, const Either& b)
    requires std::three_way_comparable<L> && std::three_way_comparable<R>
  {
    using Cat = std::common_comparison_category_t<std::compare_three_way_result_t<L>,
                                                  std::compare_three_way_result_t<R>, std::strong_ordering>;
    if (a.v_.index() != b.v_.index()) return Cat(a.v_.index() <=> b.v_.index());
    if (a.isLeft()) return Cat(*std::get_if<0>(&a.v_) <=> *std::get_if<0>(&b.v_));
    return Cat(*std::get_if<1>(&a.v_) <=> *std::get_if<1>(&b.v_));
  }

 private:
  template <std::size_t I, class T>
  Either(std::in_place_index_t<I> tag, T&& x) : v_(tag, std::forward<T>(x)) {}
  std::variant<L, R> v_;
};

template <class L, class R>
bool isLeft(const Either<L, R>& e) noexcept {
  return e.isLeft();
}
template <class L, class R>
bool isRight(const Either<L, R>& e) noexcept {
  return e.isRight();
}

// f of a Left's value or g of a Right's value.
template <class F, class G, class L, class R>
decltype(auto) either(F&& f, G&& g, const Either<L, R>& e) {
  if (e.isLeft()) return std::forward<F>(f)(e.leftValue());
  return std::forward<G>(g)(e.rightValue());
}

// The Left's value, or the default.
template <class L, class R>
L fromLeft(std::type_identity_t<L> def, const Either<L, R>& e) {
  return e.isLeft() ? e.leftValue() : std::move(def);
}
// The Right's value, or the default.
template <class L, class R>
R fromRight(std::type_identity_t<R> def, const Either<L, R>& e) {
  return e.isRight() ? e.rightValue() : std::move(def);
}

template <class L, class R>
std::vector<L> lefts(const std::vector<Either<L, R>>& xs) {
  std::vector<L> out;
  for (const auto& x : xs)
    if (x.isLeft()) out.push_back(x.leftValue());
  return out;
}
template <class L, class R>
std::vector<R> rights(const std::vector<Either<L, R>>& xs) {
  std::vector<R> out;
  for (const auto& x : xs)
    if (x.isRight()) out.push_back(x.rightValue());
  return out;
}
// The Left values and the Right values, each in their order.
template <class L, class R>
std::pair<std::vector<L>, std::vector<R>> partitionEithers(const std::vector<Either<L, R>>& xs) {
  std::pair<std::vector<L>, std::vector<R>> out;
  for (const auto& x : xs) {
    if (x.isLeft()) {
      out.first.push_back(x.leftValue());
    } else {
      out.second.push_back(x.rightValue());
    }
  }
  return out;
}

}  // namespace platform
