#pragma once
// Optional values: `Maybe<T>` is std::optional<T>, with the usual helpers.
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

template <class T>
using Maybe = std::optional<T>;

namespace detail {
// Stops with ErrorCall "Maybe.fromJust: Nothing".
[[noreturn]] void fromJustNothing();
}  // namespace detail

// f of the value, or the default for an absent one.
template <class B, class F, class T>
B maybe(B def, F&& f, const Maybe<T>& m) {
  if (m) return std::forward<F>(f)(*m);
  return def;
}

template <class T>
T fromMaybe(std::type_identity_t<T> def, const Maybe<T>& m) {
  return m ? *m : std::move(def);
}

template <class T>
bool isJust(const Maybe<T>& m) noexcept {
  return m.has_value();
}
template <class T>
bool isNothing(const Maybe<T>& m) noexcept {
  return !m.has_value();
}

// The value; an absent one stops with "Maybe.fromJust: Nothing".
template <class T>
const T& fromJust(const Maybe<T>& m) {
  if (!m) detail::fromJustNothing();
  return *m;
}

template <class T>
std::vector<T> catMaybes(const std::vector<Maybe<T>>& xs) {
  std::vector<T> out;
  for (const auto& x : xs)
    if (x) out.push_back(*x);
  return out;
}

// The present results of f over the list, in order.
template <class F, class A>
auto mapMaybe(F&& f, const std::vector<A>& xs) {
  using R = typename std::invoke_result_t<F&, const A&>::value_type;
  std::vector<R> out;
  for (const auto& x : xs) {
    auto r = f(x);
    if (r) out.push_back(std::move(*r));
  }
  return out;
}

// The first element, if any.
template <class T>
Maybe<T> listToMaybe(const std::vector<T>& xs) {
  if (xs.empty()) return std::nullopt;
  return xs.front();
}

template <class T>
std::vector<T> maybeToList(const Maybe<T>& m) {
  if (m) return {*m};
  return {};
}

}  // namespace platform
