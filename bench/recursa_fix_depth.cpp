// Deep fixed points: equality, printing, hashing and the recursion schemes, by depth.
//
// The value is a chain of n vector layers, `Fix [Fix [ … Fix [] … ]]`, the shape whose
// subtrees are expensive to copy. Equality, printing and hashing walk it with work lists of
// references; `cata` folds it with a post-order work stack. The peer is a hand-made chain of
// the same shape (a node holding a vector of nodes) walked by a raw loop that does the same
// work: compare the two chains node by node, print the same text, thread the same salt,
// count the levels. Each tenfold step in depth should cost at most twelve times as much.
//
// The pure schemes (cata, ana, hylo, the Mu and Nu folds) are also timed against the plain
// recursion they replace, written out here (one call per layer, the layer mapped with the
// recursive call), run on a thread with a 1 GiB stack so that it reaches 10^5 levels: at
// 10^3 levels a walk should cost at most 1.1 times the plain recursion. The monadic forms
// over Maybe and the fold through on-demand positions are timed at 10^3 levels.
#include <benchmark/benchmark.h>

#include "support/BigStack.hpp"
#include "support/Times.hpp"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <platform/Data/Lazy.hpp>
#include <recursa/Data/Fix.hpp>

using namespace recursa;
using platform::VectorTag;

namespace {

using Int = std::int64_t;
using V = Fix<VectorTag>;

// The coalgebra and algebra of the chain (function objects, as the schemes take them).
const auto down = [](Int n) { return n == 0 ? std::vector<Int>{} : std::vector<Int>{n - 1}; };
const auto depthOf = [](const std::vector<Int>& l) { return l.empty() ? Int(0) : l[0] + 1; };

V chain(Int n) {
  V x{};
  for (Int i = 0; i < n; ++i) {
    std::vector<V> kids;
    kids.push_back(std::move(x));
    x = V{std::move(kids)};
  }
  return x;
}

// The peer: the same chain, hand-made.
struct RawNode {
  std::vector<RawNode> kids;
};
RawNode rawChain(Int n) {
  RawNode x;
  for (Int i = 0; i < n; ++i) {
    RawNode up;
    up.kids.push_back(std::move(x));
    x = std::move(up);
  }
  return x;
}
void dropRaw(RawNode& x) {
  std::vector<RawNode> pending;
  pending.push_back(std::move(x));
  while (!pending.empty()) {
    RawNode n = std::move(pending.back());
    pending.pop_back();
    for (RawNode& k : n.kids) pending.push_back(std::move(k));
    n.kids.clear();
  }
}
bool rawEq(const RawNode* a, const RawNode* b) {
  for (;;) {
    if (a->kids.size() != b->kids.size()) return false;
    if (a->kids.empty()) return true;
    a = &a->kids[0];
    b = &b->kids[0];
  }
}
void rawShow(const RawNode* x, platform::String& out) {
  std::size_t open = 0;
  for (;; ++open) {
    out += U"Fix [";
    if (x->kids.empty()) break;
    x = &x->kids[0];
  }
  out.append(open + 1, U']');
}
Int rawHash(Int salt, const RawNode* x) {
  std::size_t n = 0;
  for (; !x->kids.empty(); x = &x->kids[0]) ++n;
  salt = platform::hashMix(salt, 0);
  for (std::size_t i = 0; i < n; ++i) salt = platform::hashMix(salt, 1);
  return salt;
}
Int rawDepth(const RawNode* x) {
  Int n = 0;
  for (; !x->kids.empty(); x = &x->kids[0]) ++n;
  return n;
}

// The plain recursion the schemes replace: one call per layer, nesting as deep as the value.
template <class Alg>
Int plainCata(const Alg& alg, const V& x) {
  return alg(platform::Functor<VectorTag>::fmap([&](const V& y) { return plainCata(alg, y); }, x.unFix));
}
template <class Coalg>
V plainAna(const Coalg& coalg, Int seed) {
  return V{platform::Functor<VectorTag>::fmap([&](Int s) { return plainAna(coalg, s); }, coalg(seed))};
}
template <class Alg, class Coalg>
Int plainHylo(const Alg& alg, const Coalg& coalg, Int seed) {
  return alg(platform::Functor<VectorTag>::fmap([&](Int s) { return plainHylo(alg, coalg, s); }, coalg(seed)));
}
template <class H, class Alg>
Int plainFoldHandle(const Alg& alg, const H& h) {
  return alg(platform::Functor<VectorTag>::fmap([&](const H& y) { return plainFoldHandle(alg, y); }, h.layer()));
}

void perLevel(benchmark::State& state) {
  state.counters["ns_per_level"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// ---- The walks by depth, and their raw peers ----

void BM_Eq(benchmark::State& state) {
  const V a = chain(state.range(0)), b = chain(state.range(0));
  for (auto _ : state) {
    if (!platform::Eq<V>::eq(a, b)) throw std::logic_error("unequal chains");
  }
  perLevel(state);
}
void BM_RawEq(benchmark::State& state) {
  RawNode a = rawChain(state.range(0)), b = rawChain(state.range(0));
  for (auto _ : state) {
    bool same = rawEq(&a, &b);
    benchmark::DoNotOptimize(same);
    if (!same) throw std::logic_error("unequal chains");
  }
  dropRaw(a);
  dropRaw(b);
  perLevel(state);
}
void BM_Show(benchmark::State& state) {
  const V a = chain(state.range(0));
  for (auto _ : state) {
    platform::String out;
    platform::Show<V>::showsPrec(0, a, out);
    benchmark::DoNotOptimize(out.data());
  }
  perLevel(state);
}
void BM_RawShow(benchmark::State& state) {
  RawNode a = rawChain(state.range(0));
  for (auto _ : state) {
    platform::String out;
    rawShow(&a, out);
    benchmark::DoNotOptimize(out.data());
  }
  dropRaw(a);
  perLevel(state);
}
void BM_Hash(benchmark::State& state) {
  const V a = chain(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(platform::Hashable<V>::hashWithSalt(7, a));
  perLevel(state);
}
void BM_RawHash(benchmark::State& state) {
  RawNode a = rawChain(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(rawHash(7, &a));
  dropRaw(a);
  perLevel(state);
}
void BM_Cata(benchmark::State& state) {
  const V a = chain(state.range(0));
  for (auto _ : state) {
    const Int d = cata(depthOf, a);
    if (d != state.range(0)) throw std::logic_error("wrong depth");
  }
  perLevel(state);
}
void BM_RawCata(benchmark::State& state) {
  RawNode a = rawChain(state.range(0));
  for (auto _ : state) {
    const Int d = rawDepth(&a);
    benchmark::DoNotOptimize(d);
    if (d != state.range(0)) throw std::logic_error("wrong depth");
  }
  dropRaw(a);
  perLevel(state);
}
#define BY_DEPTH(bm) BENCHMARK(bm)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
BY_DEPTH(BM_Eq);
BY_DEPTH(BM_RawEq);
BY_DEPTH(BM_Show);
BY_DEPTH(BM_RawShow);
BY_DEPTH(BM_Hash);
BY_DEPTH(BM_RawHash);
BY_DEPTH(BM_Cata);
BY_DEPTH(BM_RawCata);

// ---- The other schemes at 10^3 levels ----

// A natural-number layer with an on-demand position, so that cata over it goes from layer to
// layer through the forcing of each position.
template <class R>
struct NatF {
  std::optional<platform::Lazy<R>> next;
};
struct NatTag {
  template <class R>
  using apply = NatF<R>;
};

}  // namespace

template <>
struct platform::Functor<NatTag> : platform::FunctorBase<NatTag, platform::Functor<NatTag>> {
  template <class Fn, class R>
  static auto fmap(Fn&& f, const NatF<R>& l) {
    using S = platform::ResultOf<Fn&, const R&>;
    if (!l.next) return NatF<S>{};
    return NatF<S>{platform::Lazy<S>::delay([f = std::decay_t<Fn>(f), r = *l.next] { return f(r.force()); })};
  }
};

namespace {

void BM_CataLazy(benchmark::State& state) {
  using N = Fix<NatTag>;
  N x{};
  for (Int i = 0; i < state.range(0); ++i) x = N{NatF<N>{platform::Lazy<N>::ready(std::move(x))}};
  for (auto _ : state) {
    const Int d = cata([](const NatF<Int>& l) { return l.next ? l.next->force() + 1 : Int(0); }, x);
    if (d != state.range(0)) throw std::logic_error("wrong depth");
  }
  perLevel(state);
}
void BM_Ana(benchmark::State& state) {
  for (auto _ : state) {
    V x = ana<VectorTag>(down, state.range(0));
    benchmark::DoNotOptimize(x.unFix.data());
  }
  perLevel(state);
}
void BM_Hylo(benchmark::State& state) {
  for (auto _ : state) {
    const Int d = hylo<VectorTag>(depthOf, down, state.range(0));
    if (d != state.range(0)) throw std::logic_error("wrong depth");
  }
  perLevel(state);
}
void BM_FoldMu(benchmark::State& state) {
  const Mu<VectorTag> m = unfoldMu<VectorTag>(down, state.range(0));
  for (auto _ : state) {
    const Int d = foldMu(depthOf, m);
    if (d != state.range(0)) throw std::logic_error("wrong depth");
  }
  perLevel(state);
}
void BM_FoldNu(benchmark::State& state) {
  const Nu<VectorTag> v = unfoldNu<VectorTag>(down, state.range(0));
  for (auto _ : state) {
    const Int d = foldNu(depthOf, v);
    if (d != state.range(0)) throw std::logic_error("wrong depth");
  }
  perLevel(state);
}
void BM_CataM(benchmark::State& state) {
  const V a = chain(state.range(0));
  for (auto _ : state) {
    auto d = cataM<platform::MaybeTag>([](const std::vector<Int>& l) { return std::optional<Int>(depthOf(l)); }, a);
    if (d != std::optional<Int>(state.range(0))) throw std::logic_error("wrong depth");
  }
  perLevel(state);
}
void BM_AnaM(benchmark::State& state) {
  for (auto _ : state) {
    auto x = anaM<platform::MaybeTag, VectorTag>([](Int n) { return std::optional<std::vector<Int>>(down(n)); }, state.range(0));
    benchmark::DoNotOptimize(x->unFix.data());
  }
  perLevel(state);
}
void BM_HyloM(benchmark::State& state) {
  for (auto _ : state) {
    auto d = hyloM<platform::MaybeTag, VectorTag>([](const std::vector<Int>& l) { return std::optional<Int>(depthOf(l)); },
                                                  [](Int n) { return std::optional<std::vector<Int>>(down(n)); }, state.range(0));
    if (d != std::optional<Int>(state.range(0))) throw std::logic_error("wrong depth");
  }
  perLevel(state);
}
// The plain recursion, on a thread whose stack holds the whole depth.
template <class Body>
void onPlainStack(benchmark::State& state, Body body) {
  strata_bench::onBigStack([&] {
    for (auto _ : state) body(state.range(0));
  });
  perLevel(state);
}
void BM_PlainCata(benchmark::State& state) {
  const V a = chain(state.range(0));
  onPlainStack(state, [&](Int n) {
    if (plainCata(depthOf, a) != n) throw std::logic_error("wrong depth");
  });
}
void BM_PlainAna(benchmark::State& state) {
  onPlainStack(state, [&](Int n) {
    V x = plainAna(down, n);
    benchmark::DoNotOptimize(x.unFix.data());
  });
}
void BM_PlainHylo(benchmark::State& state) {
  onPlainStack(state, [&](Int n) {
    if (plainHylo(depthOf, down, n) != n) throw std::logic_error("wrong depth");
  });
}
void BM_PlainFoldMu(benchmark::State& state) {
  const Mu<VectorTag> m = unfoldMu<VectorTag>(down, state.range(0));
  onPlainStack(state, [&](Int n) {
    if (plainFoldHandle(depthOf, m) != n) throw std::logic_error("wrong depth");
  });
}
void BM_PlainFoldNu(benchmark::State& state) {
  const Nu<VectorTag> v = unfoldNu<VectorTag>(down, state.range(0));
  onPlainStack(state, [&](Int n) {
    if (plainFoldHandle(depthOf, v) != n) throw std::logic_error("wrong depth");
  });
}
BY_DEPTH(BM_PlainCata);
BY_DEPTH(BM_Ana);
BY_DEPTH(BM_PlainAna);
BY_DEPTH(BM_Hylo);
BY_DEPTH(BM_PlainHylo);
BY_DEPTH(BM_FoldMu);
BY_DEPTH(BM_PlainFoldMu);
BY_DEPTH(BM_FoldNu);
BY_DEPTH(BM_PlainFoldNu);
#define AT_1000(bm) BENCHMARK(bm)->Arg(1000)->Unit(benchmark::kMicrosecond)
AT_1000(BM_CataLazy);
AT_1000(BM_CataM);
AT_1000(BM_AnaM);
AT_1000(BM_HyloM);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    const char* walks[] = {"Eq", "Show", "Hash", "Cata"};
    for (const char* size : {"1000", "10000", "100000"}) {
      const std::string at = std::string("/") + size;
      for (const char* w : walks)
        t.line(std::string(w) + " / raw loop, n = " + size, "BM_" + std::string(w) + at, "BM_Raw" + std::string(w) + at);
    }
    // The schemes against the plain recursion they replace: at most 1.1 times at 10^3.
    for (const char* w : {"Cata", "Ana", "Hylo", "FoldMu", "FoldNu"}) {
      const std::string ours = "BM_" + std::string(w), plain = "BM_Plain" + std::string(w);
      t.goal(std::string(w) + " / plain recursion, n = 1000", ours + "/1000", plain + "/1000", 1.1);
      for (const char* size : {"10000", "100000"})
        t.line(std::string(w) + " / plain recursion, n = " + size, ours + "/" + size, plain + "/" + size);
    }
    // Each tenfold step in depth may cost at most twelve times as much.
    for (const char* w : walks) {
      const std::string base = "BM_" + std::string(w);
      t.goal(base + ": time at 10^4 / at 10^3", base + "/10000", base + "/1000", 12.0);
      t.goal(base + ": time at 10^5 / at 10^4", base + "/100000", base + "/10000", 12.0);
    }
  });
}
