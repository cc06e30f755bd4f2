#pragma once
// `Swap<P>`: exchanging the two parameters of a two-parameter type constructor P.
//
// The class has the one operation `swap` (P a b -> P b a) and no superclass, so its
// implementation for a tag is that operation: the specialisation `Swap<P>` holds only the
// static `swap`. `regroup::swap(x)` finds the tag from the argument (`TagOf2`, or for the
// tuples of three to seven components the tag `TupleTag` below).
//
// Implementations here: pairs, `Either`, and the tuples of three to seven components, whose
// two parameters are their last two component types (the leading components stay in place).
// Components are copied, never looked into.
#include <cstddef>
#include <tuple>
#include <utility>

#include <platform/Data/Either.hpp>
#include <platform/Data/Kind.hpp>

namespace regroup {

template <class P>
struct Swap {};

// The tuple (x1, …, xk, a, b) as a two-parameter constructor of a and b, the leading
// component types Xs fixed.
template <class... Xs>
struct TupleTag {
  template <class A, class B>
  using apply2 = std::tuple<Xs..., A, B>;
};

namespace detail {
template <class T>
struct SwapTagOf {
  using type = platform::tagOf2<T>;
};
template <class Seq, class Tuple>
struct TupleInitTag;
template <std::size_t... I, class Tuple>
struct TupleInitTag<std::index_sequence<I...>, Tuple> {
  using type = TupleTag<std::tuple_element_t<I, Tuple>...>;
};
template <class... Ts>
  requires(sizeof...(Ts) >= 3 && sizeof...(Ts) <= 7)
struct SwapTagOf<std::tuple<Ts...>> {
  using type = typename TupleInitTag<std::make_index_sequence<sizeof...(Ts) - 2>, std::tuple<Ts...>>::type;
};
}  // namespace detail

template <class T>
auto swap(const T& t) {
  return Swap<typename detail::SwapTagOf<std::remove_cvref_t<T>>::type>::swap(t);
}

// (a, b) -> (b, a)
template <>
struct Swap<platform::Pair2Tag> {
  template <class A, class B>
  static std::pair<B, A> swap(const std::pair<A, B>& p) {
    return {p.second, p.first};
  }
};

// Left a -> Right a, Right b -> Left b
template <>
struct Swap<platform::Either2Tag> {
  template <class A, class B>
  static platform::Either<B, A> swap(const platform::Either<A, B>& e) {
    using R = platform::Either<B, A>;
    return e.isLeft() ? R::right(e.leftValue()) : R::left(e.rightValue());
  }
};

// (x1, …, xk, a, b) -> (x1, …, xk, b, a), for k from 1 to 5
template <class... Xs>
  requires(sizeof...(Xs) >= 1 && sizeof...(Xs) <= 5)
struct Swap<TupleTag<Xs...>> {
  template <class A, class B>
  static std::tuple<Xs..., B, A> swap(const std::tuple<Xs..., A, B>& t) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return std::tuple<Xs..., B, A>(std::get<I>(t)..., std::get<sizeof...(Xs) + 1>(t), std::get<sizeof...(Xs)>(t));
    }(std::index_sequence_for<Xs...>{});
  }
};

}  // namespace regroup
