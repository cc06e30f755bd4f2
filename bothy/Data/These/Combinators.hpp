#pragma once
// Small operations over `These<A, B>`: projections to an optional value, list filters
// over them, constructor tests, mappings of one alternative, and names for the mapping,
// traversal, swap and association instances. A mapping that does not touch the value's
// alternative gives the value back unchanged and never calls its function.
//
// The list filters over the platform's `List` are on demand (they work on endless lists);
// those over `std::vector` walk the whole input.
#include <optional>
#include <utility>
#include <vector>

#include <platform/Data/Maybe.hpp>
#include <bothy/Data/These.hpp>

namespace bothy {

// ---- Projections ----

template <class A, class B>
std::optional<A> justHere(const These<A, B>& t) {
  return t.here();
}
template <class A, class B>
std::optional<B> justThere(const These<A, B>& t) {
  return t.there();
}
template <class A, class B>
std::optional<A> justThis(const These<A, B>& t) {
  return t.isThis() ? t.here() : std::nullopt;
}
template <class A, class B>
std::optional<B> justThat(const These<A, B>& t) {
  return t.isThat() ? t.there() : std::nullopt;
}
template <class A, class B>
std::optional<std::pair<A, B>> justThese(const These<A, B>& t) {
  if (!t.isThese()) return std::nullopt;
  return std::pair<A, B>(*t.here(), *t.there());
}

// ---- List filters: the values the projection of the same name finds, in order ----

namespace detail {
template <class A, class B, class P>
auto catBy(const List<These<A, B>>& xs, P project) {
  using R = typename std::invoke_result_t<P&, const These<A, B>&>::value_type;
  return xs.filter([project](const These<A, B>& t) { return project(t).has_value(); })
      .map([project](const These<A, B>& t) { return R(*project(t)); });
}
template <class A, class B, class P>
auto catBy(const std::vector<These<A, B>>& xs, P project) {
  using R = typename std::invoke_result_t<P&, const These<A, B>&>::value_type;
  std::vector<R> out;
  for (const auto& t : xs)
    if (auto v = project(t)) out.push_back(std::move(*v));
  return out;
}
}  // namespace detail

#define BOTHY_CAT(name, projection)                                                  \
  template <class A, class B>                                                        \
  auto name(const List<These<A, B>>& xs) {                                           \
    return detail::catBy(xs, [](const These<A, B>& t) { return projection(t); });    \
  }                                                                                  \
  template <class A, class B>                                                        \
  auto name(const std::vector<These<A, B>>& xs) {                                    \
    return detail::catBy(xs, [](const These<A, B>& t) { return projection(t); });    \
  }
BOTHY_CAT(catHere, justHere)
BOTHY_CAT(catThere, justThere)
BOTHY_CAT(catThis, justThis)
BOTHY_CAT(catThat, justThat)
BOTHY_CAT(catThese, justThese)
#undef BOTHY_CAT

// ---- Constructor tests ----

template <class A, class B>
bool hasHere(const These<A, B>& t) noexcept {
  return t.here().has_value();
}
template <class A, class B>
bool hasThere(const These<A, B>& t) noexcept {
  return t.there().has_value();
}
template <class A, class B>
bool isThis(const These<A, B>& t) noexcept {
  return t.isThis();
}
template <class A, class B>
bool isThat(const These<A, B>& t) noexcept {
  return t.isThat();
}
template <class A, class B>
bool isThese(const These<A, B>& t) noexcept {
  return t.isThese();
}

// ---- Mappings of one alternative ----

template <class F, class A, class B>
These<A, B> mapThis(F&& f, const These<A, B>& t) {
  if (!t.isThis()) return t;
  return These<A, B>::mkThis(f(*t.here()));
}
template <class F, class A, class B>
These<A, B> mapThat(F&& f, const These<A, B>& t) {
  if (!t.isThat()) return t;
  return These<A, B>::mkThat(f(*t.there()));
}
// f of the pair (x, y), its two components the new fields.
template <class F, class A, class B>
These<A, B> mapThese(F&& f, const These<A, B>& t) {
  if (!t.isThese()) return t;
  std::pair<A, B> p = f(std::pair<A, B>(*t.here(), *t.there()));
  return These<A, B>(std::move(p.first), std::move(p.second));
}

// ---- Names for instance operations ----

template <class F, class G, class A, class B>
auto bimapThese(F&& f, G&& g, const These<A, B>& t) {
  return platform::Bifunctor<These2Tag>::bimap(std::forward<F>(f), std::forward<G>(g), t);
}
template <class F, class A, class B>
auto mapHere(F&& f, const These<A, B>& t) {
  return platform::Bifunctor<These2Tag>::first(std::forward<F>(f), t);
}
template <class G, class A, class B>
auto mapThere(G&& g, const These<A, B>& t) {
  return platform::Bifunctor<These2Tag>::second(std::forward<G>(g), t);
}
// The applicative is the one of f's result.
template <class F, class G, class A, class B>
auto bitraverseThese(F&& f, G&& g, const These<A, B>& t) {
  using H = platform::tagOf<platform::ResultOf<F&, const A&>>;
  return platform::Bitraversable<These2Tag>::bitraverse<H>(std::forward<F>(f), std::forward<G>(g), t);
}

template <class A, class B>
auto swapThese(const These<A, B>& t) {
  return regroup::Swap<These2Tag>::swap(t);
}
template <class A, class B, class C>
auto assocThese(const These<These<A, B>, C>& t) {
  return regroup::Assoc<These2Tag>::assoc(t);
}
template <class A, class B, class C>
auto unassocThese(const These<A, These<B, C>>& t) {
  return regroup::Assoc<These2Tag>::unassoc(t);
}

}  // namespace bothy
