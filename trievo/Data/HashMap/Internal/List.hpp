#pragma once
// Order-insensitive list operations, used to compare the pairs of collision nodes (which
// hold their keys in no particular order). In every relation the element of the first
// list is the first argument.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <platform/Data/Ord.hpp>

namespace trievo {

// ys without its first element y with eq(x, y); empty when there is none.
template <class Eq, class A, class B>
std::optional<std::vector<B>> deleteBy(Eq&& eq, const A& x, const std::vector<B>& ys) {
  for (std::size_t i = 0; i < ys.size(); ++i) {
    if (eq(x, ys[i])) {
      std::vector<B> out;
      out.reserve(ys.size() - 1);
      out.insert(out.end(), ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(i));
      out.insert(out.end(), ys.begin() + static_cast<std::ptrdiff_t>(i) + 1, ys.end());
      return out;
    }
  }
  return std::nullopt;
}

// Whether every element of xs pairs with a distinct element of ys under f (heads first;
// on a mismatch, a partner for each head is searched in the other list's rest).
template <class F, class A, class B>
bool isPermutationBy(F&& f, std::vector<A> xs, std::vector<B> ys) {
  // Work from the back of reversed copies, so removing a head is O(1).
  std::reverse(xs.begin(), xs.end());
  std::reverse(ys.begin(), ys.end());
  for (;;) {
    if (xs.empty()) return ys.empty();
    if (ys.empty()) return false;
    A x = std::move(xs.back());
    B y = std::move(ys.back());
    xs.pop_back();
    ys.pop_back();
    if (f(x, y)) continue;
    // The first element x'' of xs' with f(x'', y): the last matching one of the reversed copy.
    std::size_t i = xs.size();
    while (i > 0 && !f(xs[i - 1], y)) --i;
    if (i == 0) return false;
    xs.erase(xs.begin() + static_cast<std::ptrdiff_t>(i) - 1);
    std::size_t j = ys.size();
    while (j > 0 && !f(x, ys[j - 1])) --j;
    if (j == 0) return false;
    ys.erase(ys.begin() + static_cast<std::ptrdiff_t>(j) - 1);
  }
}

// Compares two lists as unordered collections: both are sorted (stably) by a rank derived
// from c against the other list, then compared element by element.
template <class C, class A, class B>
platform::Ordering unorderedCompare(C&& c, const std::vector<A>& as, const std::vector<B>& bs) {
  using Rank = std::pair<std::int64_t, std::int64_t>;
  std::vector<Rank> ra(as.size()), rb(bs.size());
  for (std::size_t i = 0; i < bs.size(); ++i) {
    std::int64_t lt = 0, gt = 0;
    for (const A& a : as) {
      const platform::Ordering o = c(a, bs[i]);
      if (o == platform::Ordering::LT) ++lt;
      if (o == platform::Ordering::GT) ++gt;
    }
    rb[i] = {lt, -gt};
  }
  for (std::size_t i = 0; i < as.size(); ++i) {
    std::int64_t gt = 0, lt = 0;
    for (const B& b : bs) {
      const platform::Ordering o = c(as[i], b);
      if (o == platform::Ordering::GT) ++gt;
      if (o == platform::Ordering::LT) ++lt;
    }
    ra[i] = {gt, -lt};
  }
  auto order = [](const std::vector<Rank>& r) {
    std::vector<std::size_t> idx(r.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&r](std::size_t x, std::size_t y) { return r[x] < r[y]; });
    return idx;
  };
  const std::vector<std::size_t> ob = order(rb), oa = order(ra);
  for (std::size_t i = 0;; ++i) {
    if (i == oa.size()) return i == ob.size() ? platform::Ordering::EQ : platform::Ordering::LT;
    if (i == ob.size()) return platform::Ordering::GT;
    const platform::Ordering o = c(as[oa[i]], bs[ob[i]]);
    if (o != platform::Ordering::EQ) return o;
  }
}

}  // namespace trievo
