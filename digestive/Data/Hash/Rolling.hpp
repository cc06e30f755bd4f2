#pragma once
// A rolling hash over a window of the last n values fed: the window's hash is the xor of
// the element hashes, each rotated left by its distance from the newest, updated in
// constant time as a value enters and the oldest leaves.
//
// A new record holds one pseudo-element, combine(h0, hashInt(n)); while places are free an
// addition combines into the current hash and appends; once the window is full every
// addition rotates the current hash, cancels the oldest element (rotated by the window's
// length mod 64) and appends the newest. Records are immutable values; every addition
// returns a new one. A negative window size behaves as a window of one while `windowSize`
// keeps reporting it; size 0 stops with "rollingHash: invalid window size 0".
//
// The window is kept in the platform's sequence, whose append at the back and removal at
// the front cost amortised constant time: so does an addition, whatever the window size.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Seq.hpp>
#include <platform/Text/Show.hpp>
#include <digestive/Data/Hash/Base.hpp>
#include <digestive/Data/Hash/Instances.hpp>

namespace digestive {

template <class A>
struct RollingHash {
  using Transition = std::function<RollingHash(const RollingHash&, Hash)>;
  Hash currentHash;
  Int windowSize;
  platform::Seq<Hash> hseq;
  Transition addHashImpl;
};

// The transition with k places still free before this addition.
template <class A>
RollingHash<A> accumulateNext(Int k, const RollingHash<A>& rh, Hash h) {
  if (k > 0) {
    return RollingHash<A>{combine(rh.currentHash, h), rh.windowSize, rh.hseq.snoc(h),
                          [k](const RollingHash<A>& r, Hash x) { return accumulateNext<A>(k - 1, r, x); }};
  }
  const Hash oldest = rh.hseq.index(0);
  const auto length = static_cast<int>(rh.hseq.length() % 64);
  return RollingHash<A>{Hash(std::rotl(rh.currentHash.word, 1) ^ std::rotl(oldest.word, length) ^ h.word),
                        rh.windowSize, rh.hseq.tail().snoc(h), rh.addHashImpl};
}

template <class A>
RollingHash<A> rollingHash(Int n) {
  if (n == 0) platform::error("rollingHash: invalid window size " + std::to_string(n));
  const Hash h = combine(h0, hashInt(n));
  const Int k = n - 1;
  return RollingHash<A>{h, n, platform::Seq<Hash>::singleton(h),
                        [k](const RollingHash<A>& r, Hash x) { return accumulateNext<A>(k, r, x); }};
}

template <HashableInstance A>
RollingHash<A> addAndRoll(const RollingHash<A>& rh, const A& value) {
  return rh.addHashImpl(rh, hash(value));
}

template <class A>
std::vector<Hash> lastHashes(const RollingHash<A>& rh) {
  return rh.hseq.toVector();
}

namespace detail {
// Stands for a function field in the printed form.
struct FunctionField {};
}  // namespace detail

}  // namespace digestive

template <>
struct platform::Show<digestive::detail::FunctionField> : platform::ShowDefaults<digestive::detail::FunctionField> {
  static void showsPrec(int, digestive::detail::FunctionField, String& out) { showString("<function>", out); }
};

// "RH {currentHash = …, windowSize = n, hseq = …, addHashImpl = <function>}".
template <class A>
struct platform::Show<digestive::RollingHash<A>> : platform::ShowDefaults<digestive::RollingHash<A>> {
  static void showsPrec(int precedence, const digestive::RollingHash<A>& r, String& out) {
    const digestive::detail::FunctionField fn;
    showRecord(precedence, out, "RH", field("currentHash", r.currentHash), field("windowSize", r.windowSize),
               field("hseq", r.hseq), field("addHashImpl", fn));
  }
};
