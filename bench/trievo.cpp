// Persistent hash maps against the hash maps a C++ user would otherwise pick, each with its
// own default hash: std::unordered_map (std::hash), absl::flat_hash_map (absl::Hash, when
// built with absl) and boost's unordered map (boost::hash; its flat map when the installed
// boost has one).
//
// Measured for 10^3, 10^5 and 10^6 keys, int64 keys and 24-byte string keys:
//   lookup_hit, lookup_miss   one lookup of a present / absent key
//   insert, delete            one persistent update (the old map stays usable); the
//                             unordered_map peer is copy-on-write: copy, then update
//   build                     a map of n entries from a list
//   build_insert              a map of n entries by successive inserts (the trie through
//                             the form of `insert` that takes the map over)
//   iterate                   a pass over all entries
// and for two maps of 10^5 keys (half shared): union against inserting one map into the
// other key by key; == of two equal 10^5 maps built in different orders (against
// unordered_map's ==) and their hash; the strict left fold against iterating the
// unordered_map; traversal in the identity applicative against copying the unordered_map;
// set insert and member against the map's insert and lookup; the platform's hash of a
// 24-byte std::string and ByteString against std::hash and against the mixing function run
// over the three words and the length. After the run every goal is printed with its ratio.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/Hashable.hpp>
#include <trievo/Data/HashMap/Lazy.hpp>
#include <trievo/Data/HashSet.hpp>

#if defined(TRIEVO_BENCH_ABSL) && __has_include(<absl/container/flat_hash_map.h>)
#include <absl/container/flat_hash_map.h>
// Defined as 0 or 1 in either branch, because main also tests it in an ordinary if, where an
// undefined name would not compile.
#define HAVE_ABSL 1
#else
#define HAVE_ABSL 0
#endif
#if defined(TRIEVO_BENCH_BOOST) && __has_include(<boost/unordered/unordered_flat_map.hpp>)
#include <boost/unordered/unordered_flat_map.hpp>
// 2 selects the flat map, 1 the older unordered_map and 0 no boost rows at all. The flat map
// header is tried first, so it wins when both headers are installed.
#define HAVE_BOOST 2
#elif defined(TRIEVO_BENCH_BOOST) && __has_include(<boost/unordered_map.hpp>)
#include <boost/unordered_map.hpp>
#define HAVE_BOOST 1
#else
#define HAVE_BOOST 0
#endif

namespace {

using Str = std::string;

template <class K>
using Trie = trievo::HashMap<K, std::int64_t>;
template <class K>
using Std = std::unordered_map<K, std::int64_t>;
#if HAVE_ABSL
template <class K>
using Absl = absl::flat_hash_map<K, std::int64_t>;
#endif
#if HAVE_BOOST == 2
template <class K>
using Boost = boost::unordered_flat_map<K, std::int64_t>;
#elif HAVE_BOOST == 1
template <class K>
using Boost = boost::unordered_map<K, std::int64_t>;
#endif

// Declared without a body: a new key type needs its own specialization, otherwise the program
// fails to link. Distinct i must give distinct keys, since Data relies on that to keep its absent
// keys absent.
template <class K>
K makeKey(std::uint64_t i);
template <>
std::int64_t makeKey<std::int64_t>(std::uint64_t i) {
  // Multiplying by an odd constant modulo 2^64 is one-to-one, so no two indices share a key,
  // although neighbouring indices land far apart. Index 0 gives key 0.
  return static_cast<std::int64_t>(i * 0x9E3779B97F4A7C15ULL);
}
template <>
Str makeKey<Str>(std::uint64_t i) {
  char buf[32];
  // The prefix takes 4 characters and the zero-padded number 19, and with the terminating null
  // that makes the 24 bytes copied below. The largest index used here is below 2 * 10^6, whose
  // product has 16 digits, so the width never grows.
  std::snprintf(buf, sizeof buf, "key-%019llu", static_cast<unsigned long long>(i * 2654435761ULL));
  return Str(buf, 24);
}

// Keys 0..n-1 are present; keys n..2n-1 are absent. Both are shuffled; the present keys are
// probed in an order of their own (`probes`), not the order they were inserted in, so that
// a node-based peer does not walk its nodes in the order it allocated them.
template <class K>
struct Data {
  std::vector<K> present, absent, probes;
  // The fixed seed gives the same keys in the same order on each run with the same standard
  // library. All three shuffles draw from one generator, so adding or reordering a shuffle changes
  // the later orders too.
  explicit Data(std::size_t n) {
    std::mt19937_64 rng(42);
    for (std::size_t i = 0; i < n; ++i) present.push_back(makeKey<K>(i));
    // The offset n keeps the two sets disjoint: for n = 1000 the present keys come from indices 0
    // to 999 and the absent ones from 1000 to 1999.
    for (std::size_t i = 0; i < n; ++i) absent.push_back(makeKey<K>(i + n));
    std::shuffle(present.begin(), present.end(), rng);
    std::shuffle(absent.begin(), absent.end(), rng);
    probes = present;
    std::shuffle(probes.begin(), probes.end(), rng);
  }
  // Builds the data for a size on first request and keeps it until the program ends, so benchmarks
  // of the same key type and size share identical keys. There is one cache per K. It has no lock
  // around its lookups and insertions, so it expects calls from one thread at a time.
  static const Data& get(std::size_t n) {
    static std::map<std::size_t, std::unique_ptr<Data>> cache;
    auto& d = cache[n];
    if (!d) d = std::make_unique<Data>(n);
    return *d;
  }
};

// Each value is the key's position in the list, so the same keys in another order give a map with
// different values; trieEqual has to undo that.
template <class K>
Trie<K> trieOf(const std::vector<K>& ks) {
  std::vector<std::pair<K, std::int64_t>> xs;
  for (std::size_t i = 0; i < ks.size(); ++i) xs.emplace_back(ks[i], static_cast<std::int64_t>(i));
  return trievo::fromList(xs);
}
// Fills a peer map with the same key and position pairs as trieOf. Reserving first avoids
// rehashing during setup, and M must offer reserve and emplace.
template <class M, class K>
M peerOf(const std::vector<K>& ks) {
  M m;
  m.reserve(ks.size());
  for (std::size_t i = 0; i < ks.size(); ++i) m.emplace(ks[i], static_cast<std::int64_t>(i));
  return m;
}

// ---- Lookups -----------------------------------------------------------------------------

template <class K>
void trieLookup(benchmark::State& st, bool hit) {
  // Everything before the loop over st is setup and is not timed: fetching the keys and building
  // the map of st.range(0) entries.
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  Trie<K> m = trieOf(d.present);
  // Both lists hold n keys, so hits and misses cycle through equally many probes.
  const auto& probes = hit ? d.probes : d.absent;
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(trievo::lookupRaw(probes[i], m));
    // Wrapping with a comparison keeps a division out of the timed loop. The peer loops step the
    // same way, so this overhead is equal on both sides.
    if (++i == probes.size()) i = 0;
  }
}
// The counterpart of trieLookup for any map with a standard find. It takes the same probes in the
// same order, so only the container differs.
template <class M, class K>
void peerLookup(benchmark::State& st, bool hit) {
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  M m = peerOf<M>(d.present);
  const auto& probes = hit ? d.probes : d.absent;
  std::size_t i = 0;
  for (auto _ : st) {
    auto it = m.find(probes[i]);
    // The iterator itself is kept alive, found or not; it is never dereferenced, so a miss
    // returning end() is fine.
    benchmark::DoNotOptimize(it);
    if (++i == probes.size()) i = 0;
  }
}

// ---- Persistent updates ------------------------------------------------------------------

template <class K>
void trieInsert(benchmark::State& st) {
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  Trie<K> m = trieOf(d.present);
  std::size_t i = 0;
  for (auto _ : st) {
    // m is passed as an lvalue and stays as it was, so each iteration inserts one absent key into
    // the same n-entry map instead of a growing one. r dies at the end of the iteration, which
    // puts its release inside the measured time.
    Trie<K> r = trievo::insert(d.absent[i], std::int64_t{1}, m);
    benchmark::DoNotOptimize(r.root().raw());
    if (++i == d.absent.size()) i = 0;
  }
}
// Deletes one present key per iteration from the unchanged full map, so the key is still there
// when the index wraps round and no iteration becomes a delete of a missing key.
template <class K>
void trieDelete(benchmark::State& st) {
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  Trie<K> m = trieOf(d.present);
  std::size_t i = 0;
  for (auto _ : st) {
    Trie<K> r = trievo::delete_(d.present[i], m);
    benchmark::DoNotOptimize(r.root().raw());
    if (++i == d.present.size()) i = 0;
  }
}
// Gives unordered_map the same guarantee as the persistent insert, that the old map stays usable,
// by copying it whole before the update. The cost is therefore linear in n, dominated by the copy
// and its destruction.
template <class K>
void cowInsert(benchmark::State& st) {
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  // The pointer to const ensures the loop cannot alter the shared original; each update goes to
  // the fresh copy.
  auto m = std::make_shared<const Std<K>>(peerOf<Std<K>>(d.present));
  std::size_t i = 0;
  for (auto _ : st) {
    auto r = std::make_shared<Std<K>>(*m);
    r->emplace(d.absent[i], 1);
    benchmark::DoNotOptimize(r.get());
    if (++i == d.absent.size()) i = 0;
  }
}
// As cowInsert, but erases from the copy. Since the original keeps all its keys, each erase finds
// its key.
template <class K>
void cowDelete(benchmark::State& st) {
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  auto m = std::make_shared<const Std<K>>(peerOf<Std<K>>(d.present));
  std::size_t i = 0;
  for (auto _ : st) {
    auto r = std::make_shared<Std<K>>(*m);
    r->erase(d.present[i]);
    benchmark::DoNotOptimize(r.get());
    if (++i == d.present.size()) i = 0;
  }
}

// ---- Bulk build and iteration --------------------------------------------------------------

template <class K>
void trieBuild(benchmark::State& st) {
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  // The input pairs are prepared outside the loop, so the timing covers fromList and the
  // destruction of its result, not the copying of keys into the list.
  std::vector<std::pair<K, std::int64_t>> xs;
  for (std::size_t i = 0; i < d.present.size(); ++i) xs.emplace_back(d.present[i], static_cast<std::int64_t>(i));
  for (auto _ : st) {
    auto m = trievo::fromList(xs);
    benchmark::DoNotOptimize(m.root().raw());
  }
}
// Uses the range constructor of M on the same pairs as trieBuild, without an explicit reserve.
template <class M, class K>
void peerBuild(benchmark::State& st) {
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  std::vector<std::pair<K, std::int64_t>> xs;
  for (std::size_t i = 0; i < d.present.size(); ++i) xs.emplace_back(d.present[i], static_cast<std::int64_t>(i));
  for (auto _ : st) {
    M m(xs.begin(), xs.end());
    benchmark::DoNotOptimize(m.size());
  }
}
// Builds the whole map once per iteration, starting from empty, so the reported time is for n
// inserts and not for one.
template <class K>
void trieBuildInsert(benchmark::State& st) {
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  for (auto _ : st) {
    Trie<K> m;
    // Moving m in gives insert ownership of the map, and the result is assigned back before m is
    // used again. Passing m as an lvalue would select the persistent form that trieInsert
    // measures.
    for (std::size_t i = 0; i < d.present.size(); ++i) m = trievo::insert(d.present[i], static_cast<std::int64_t>(i), std::move(m));
    benchmark::DoNotOptimize(m.root().raw());
  }
}
// There is no reserve here, unlike in peerOf, so the rehashing while the map grows counts towards
// the time.
template <class M, class K>
void peerBuildInsert(benchmark::State& st) {
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  for (auto _ : st) {
    M m;
    for (std::size_t i = 0; i < d.present.size(); ++i) m.emplace(d.present[i], static_cast<std::int64_t>(i));
    benchmark::DoNotOptimize(m.size());
  }
}
// Adds up the values of all entries. The sum starts afresh on each pass and is handed to
// DoNotOptimize, as otherwise the compiler could drop the walk. For n = 1000 it is 0 + 1 + ... +
// 999 = 499500.
template <class K>
void trieIterate(benchmark::State& st) {
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  Trie<K> m = trieOf(d.present);
  for (auto _ : st) {
    std::int64_t sum = 0;
    auto f = [&](const K&, const std::int64_t& v) { sum += v; };
    trievo::detail::forEachEntry<K, std::int64_t>(m.root().raw(), f);
    benchmark::DoNotOptimize(sum);
  }
}
// The same sum with a range-for over the peer. It is also registered as the peer of the trie's
// left fold.
template <class M, class K>
void peerIterate(benchmark::State& st) {
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  M m = peerOf<M>(d.present);
  for (auto _ : st) {
    std::int64_t sum = 0;
    for (const auto& [k, v] : m) sum += v;
    benchmark::DoNotOptimize(sum);
  }
}

// ---- Union of two maps ------------------------------------------------------------------

template <class K>
std::pair<Trie<K>, Trie<K>> unionInputs() {
  // Both lists passed on hold 100000 keys. Values are positions within each list, so a key found
  // in both maps will usually carry a different value in each.
  const auto& d = Data<K>::get(100000);
  const auto& e = Data<K>::get(150000);  // its first keys overlap half of d's
  std::vector<K> b(e.present.begin(), e.present.begin() + 100000);
  return {trieOf(d.present), trieOf(b)};
}
// The inputs are built once, before timing, and serve every iteration; only the union and the
// release of its result are measured.
template <class K>
void trieUnion(benchmark::State& st) {
  auto [a, b] = unionInputs<K>();
  for (auto _ : st) {
    auto r = trievo::union_(a, b);
    benchmark::DoNotOptimize(r.root().raw());
  }
}
// The baseline for union_: starts from a and adds the entries of b one at a time.
template <class K>
void trieUnionByInsert(benchmark::State& st) {
  auto [a, b] = unionInputs<K>();
  for (auto _ : st) {
    Trie<K> r = a;
    auto f = [&](const K& k, const std::int64_t& v) {
      // The member test keeps a's value for a key in both maps. It costs a second descent for each
      // key that is added. Passing r as an lvalue uses the persistent insert, so each step builds
      // a new map.
      if (!trievo::member(k, r)) r = trievo::insert(k, v, r);
    };
    trievo::detail::forEachEntry<K, std::int64_t>(b.root().raw(), f);
    benchmark::DoNotOptimize(r.root().raw());
  }
}

// ---- Whole-map comparison, hashing, folds and traversal -----------------------------------

// Two equal maps of 10^5 keys built in different orders: == and hash walk them once,
// without hashing a key.
template <class K>
void trieEqual(benchmark::State& st) {
  const auto& d = Data<K>::get(100000);
  std::vector<K> rev(d.present.rbegin(), d.present.rend());
  Trie<K> a = trieOf(d.present), b = trieOf(rev);
  // Values are list positions, so the first key of one map has 0 there and 99999 in the other.
  // Setting them all to 0 makes the maps equal; otherwise == could stop at the first difference
  // and the benchmark would not time a full comparison.
  b = trievo::map([](std::int64_t) { return std::int64_t{0}; }, b);
  a = trievo::map([](std::int64_t) { return std::int64_t{0}; }, a);
  for (auto _ : st) benchmark::DoNotOptimize(a == b);
}
// The same two insertion orders for unordered_map. The value 0 is stored directly, so the maps are
// equal without a further step.
template <class K>
void peerEqual(benchmark::State& st) {
  const auto& d = Data<K>::get(100000);
  std::vector<K> rev(d.present.rbegin(), d.present.rend());
  Std<K> a, b;
  for (const K& k : d.present) a.emplace(k, 0);
  for (const K& k : rev) b.emplace(k, 0);
  for (auto _ : st) benchmark::DoNotOptimize(a == b);
}
// Hashes one unchanged map again and again. No peer is registered for it, so it gets no row in the
// ratio list.
template <class K>
void trieHash(benchmark::State& st) {
  Trie<K> a = trieOf(Data<K>::get(100000).present);
  for (auto _ : st) benchmark::DoNotOptimize(platform::hash(a));
}
// Sums the values through the library's strict fold, the same result as trieIterate reaches with a
// callback.
template <class K>
void trieFoldl(benchmark::State& st) {
  Trie<K> m = trieOf(Data<K>::get(static_cast<std::size_t>(st.range(0))).present);
  for (auto _ : st) benchmark::DoNotOptimize(trievo::foldlPrime([](std::int64_t acc, std::int64_t v) { return acc + v; }, std::int64_t{0}, m));
}
// Adding 1 to each value makes the traversal produce a result that differs from its input.
// Identity adds no effect of its own, so what is timed is mainly the walk and the building of the
// result.
template <class K>
void trieTraverse(benchmark::State& st) {
  Trie<K> m = trieOf(Data<K>::get(static_cast<std::size_t>(st.range(0))).present);
  for (auto _ : st) {
    auto r = trievo::traverseWithKey([](const K&, std::int64_t v) { return platform::Identity<std::int64_t>{v + 1}; }, m);
    benchmark::DoNotOptimize(r.runIdentity.root().raw());
  }
}
// The peer for trieTraverse: both end with a second map of n entries. The copy is destroyed within
// the iteration, so that is timed too.
template <class K>
void peerCopy(benchmark::State& st) {
  Std<K> m = peerOf<Std<K>>(Data<K>::get(static_cast<std::size_t>(st.range(0))).present);
  for (auto _ : st) {
    Std<K> c(m);
    benchmark::DoNotOptimize(c.size());
  }
}

// ---- Sets against the map ----------------------------------------------------------------------

template <class K>
void setInsert(benchmark::State& st) {
  // Mirrors trieInsert with the same keys in the same order, so the difference between the two is
  // the cost of the set over the map.
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  auto s = trievo::hashset::fromList(d.present);
  std::size_t i = 0;
  for (auto _ : st) {
    auto r = trievo::hashset::insert(d.absent[i], s);
    // The set is observed through the root of its underlying map, as the map benchmarks do.
    benchmark::DoNotOptimize(r.asMap().root().raw());
    if (++i == d.absent.size()) i = 0;
  }
}
// Uses the probe order of the trie's hit benchmark, so the goals can compare the two times
// directly.
template <class K>
void setMember(benchmark::State& st) {
  const auto& d = Data<K>::get(static_cast<std::size_t>(st.range(0)));
  auto s = trievo::hashset::fromList(d.present);
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(trievo::hashset::member(d.probes[i], s));
    if (++i == d.probes.size()) i = 0;
  }
}

// ---- Hashing of string keys -----------------------------------------------------------------

const Str& hashKey() {
  // One fixed key, built on first use, is shared by all the hash benchmarks, so they work on the
  // same 24 bytes.
  static const Str k = makeKey<Str>(12345);
  return k;
}
void hashStringPlatform(benchmark::State& st) {
  const Str& k = hashKey();
  for (auto _ : st) {
    // Passing the pointer to DoNotOptimize makes the compiler assume the bytes may have changed.
    // Without it the hash of a constant key could be computed once and moved out of the loop.
    benchmark::DoNotOptimize(k.data());
    benchmark::DoNotOptimize(platform::hash(k));
  }
}
void hashStringStd(benchmark::State& st) {
  const Str& k = hashKey();
  for (auto _ : st) {
    benchmark::DoNotOptimize(k.data());
    benchmark::DoNotOptimize(std::hash<Str>{}(k));
  }
}
void hashBytesPlatform(benchmark::State& st) {
  // Packed once outside the loop, so the conversion from std::string is not measured.
  const platform::ByteString b = platform::ByteString::pack(hashKey());
  for (auto _ : st) {
    benchmark::DoNotOptimize(b.data());
    benchmark::DoNotOptimize(platform::hash(b));
  }
}
// The mixing function alone over the key's three words and its length: the floor of a
// word-at-a-time hash of 24 bytes.
void hashWordsMix(benchmark::State& st) {
  const Str& k = hashKey();
  for (auto _ : st) {
    benchmark::DoNotOptimize(k.data());
    std::uint64_t w[3];
    // memcpy reads the bytes as words without alignment or aliasing trouble. It always takes 24
    // bytes, so the key must not be shorter.
    std::memcpy(w, k.data(), sizeof w);
    platform::Int s = platform::defaultSalt;
    // Each step feeds the previous result back in, so the calls depend on one another and cannot
    // overlap freely. With the length mixed in last, one iteration makes four hashMix calls.
    for (std::uint64_t x : w) s = platform::hashMix(s, x);
    benchmark::DoNotOptimize(platform::hashMix(s, k.size()));
  }
}

// ---- Registration and ratios ---------------------------------------------------------------

template <class K>
void registerAll(const char* kname) {
  const std::vector<long> sizes{1000, 100000, 1000000};
  // Registers fn under "op/kname" once per size; the library appends the argument, giving names
  // such as "lookup_hit.trie/int64/1000". main splits names at the first slash and the last dot,
  // so op must keep the form operation.implementation. Returning the benchmark lets callers chain
  // further settings.
  auto reg = [&](std::string op, auto fn) {
    auto* b = benchmark::RegisterBenchmark((op + "/" + kname).c_str(), fn);
    for (long n : sizes) b->Arg(n);
    return b;
  };
  reg("lookup_hit.trie", [](benchmark::State& s) { trieLookup<K>(s, true); });
  reg("lookup_hit.std", [](benchmark::State& s) { peerLookup<Std<K>, K>(s, true); });
  reg("lookup_miss.trie", [](benchmark::State& s) { trieLookup<K>(s, false); });
  reg("lookup_miss.std", [](benchmark::State& s) { peerLookup<Std<K>, K>(s, false); });
  reg("insert.trie", [](benchmark::State& s) { trieInsert<K>(s); });
  // A fixed count bounds the run, since each iteration copies the whole map, up to 10^6 entries.
  // It also stays far below the 1000 keys of the smallest list.
  reg("insert.cow", [](benchmark::State& s) { cowInsert<K>(s); })->Iterations(20);
  reg("delete.trie", [](benchmark::State& s) { trieDelete<K>(s); });
  reg("delete.cow", [](benchmark::State& s) { cowDelete<K>(s); })->Iterations(20);
  reg("build.trie", [](benchmark::State& s) { trieBuild<K>(s); })->Unit(benchmark::kMicrosecond);
  reg("build.std", [](benchmark::State& s) { peerBuild<Std<K>, K>(s); })->Unit(benchmark::kMicrosecond);
  reg("build_insert.trie", [](benchmark::State& s) { trieBuildInsert<K>(s); })->Unit(benchmark::kMicrosecond);
  reg("build_insert.std", [](benchmark::State& s) { peerBuildInsert<Std<K>, K>(s); })->Unit(benchmark::kMicrosecond);
  reg("iterate.trie", [](benchmark::State& s) { trieIterate<K>(s); })->Unit(benchmark::kMicrosecond);
  reg("iterate.std", [](benchmark::State& s) { peerIterate<Std<K>, K>(s); })->Unit(benchmark::kMicrosecond);
#if HAVE_ABSL
  // The same peer templates with another container, so these rows run the very loops used for
  // std::unordered_map.
  reg("lookup_hit.absl", [](benchmark::State& s) { peerLookup<Absl<K>, K>(s, true); });
  reg("lookup_miss.absl", [](benchmark::State& s) { peerLookup<Absl<K>, K>(s, false); });
  reg("build.absl", [](benchmark::State& s) { peerBuild<Absl<K>, K>(s); })->Unit(benchmark::kMicrosecond);
  reg("iterate.absl", [](benchmark::State& s) { peerIterate<Absl<K>, K>(s); })->Unit(benchmark::kMicrosecond);
  reg("build_insert.absl", [](benchmark::State& s) { peerBuildInsert<Absl<K>, K>(s); })->Unit(benchmark::kMicrosecond);
#endif
#if HAVE_BOOST
  reg("lookup_hit.boost", [](benchmark::State& s) { peerLookup<Boost<K>, K>(s, true); });
  reg("lookup_miss.boost", [](benchmark::State& s) { peerLookup<Boost<K>, K>(s, false); });
  reg("build.boost", [](benchmark::State& s) { peerBuild<Boost<K>, K>(s); })->Unit(benchmark::kMicrosecond);
  reg("build_insert.boost", [](benchmark::State& s) { peerBuildInsert<Boost<K>, K>(s); })->Unit(benchmark::kMicrosecond);
  reg("iterate.boost", [](benchmark::State& s) { peerIterate<Boost<K>, K>(s); })->Unit(benchmark::kMicrosecond);
#endif
  reg("foldl.trie", [](benchmark::State& s) { trieFoldl<K>(s); })->Unit(benchmark::kMicrosecond);
  // peerIterate is registered a second time because main pairs rows by the text before the dot:
  // foldl.std needs the prefix of foldl.trie to get a ratio.
  reg("foldl.std", [](benchmark::State& s) { peerIterate<Std<K>, K>(s); })->Unit(benchmark::kMicrosecond);
  reg("traverse_identity.trie", [](benchmark::State& s) { trieTraverse<K>(s); })->Unit(benchmark::kMicrosecond);
  reg("traverse_identity.stdcopy", [](benchmark::State& s) { peerCopy<K>(s); })->Unit(benchmark::kMicrosecond);
  reg("set_insert.set", [](benchmark::State& s) { setInsert<K>(s); });
  // The map's own insert again, under the set's prefix, so that set_insert.set has a trie row to
  // be divided by. The set_member rows work the same way.
  reg("set_insert.trie", [](benchmark::State& s) { trieInsert<K>(s); });
  reg("set_member.set", [](benchmark::State& s) { setMember<K>(s); });
  reg("set_member.trie", [](benchmark::State& s) { trieLookup<K>(s, true); });
  // These functions fix their size at 100000 and read no argument, so the size is written into the
  // name by hand to match the shape of the other names.
  benchmark::RegisterBenchmark((std::string("equal.trie/") + kname + "/100000").c_str(), trieEqual<K>)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark((std::string("equal.std/") + kname + "/100000").c_str(), peerEqual<K>)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark((std::string("hash.trie/") + kname + "/100000").c_str(), trieHash<K>)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark((std::string("union.trie/") + kname + "/100000").c_str(), trieUnion<K>)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((std::string("union.byinsert/") + kname + "/100000").c_str(), trieUnionByInsert<K>)
      ->Unit(benchmark::kMillisecond);
}


// Every goal, at 10^6 int64 keys unless it says otherwise.
void goals(const strata_bench::Times& t) {
  std::printf("\nGoals (ours / peer, at most the goal)\n");
  // The goals look times up by exact name, so renaming a benchmark or dropping the size 1000000 in
  // registerAll leaves them without data.
  const std::string n6 = "/int64/1000000";
  t.goal("trievo lookup hit vs std::unordered_map, 10^6", "lookup_hit.trie" + n6, "lookup_hit.std" + n6, 3.0);
  t.goal("trievo lookup miss vs std::unordered_map, 10^6", "lookup_miss.trie" + n6, "lookup_miss.std" + n6, 2.0);
  t.goal("trievo build by inserts vs std::unordered_map, 10^6", "build_insert.trie" + n6, "build_insert.std" + n6, 2.0);
  t.goal("trievo fromList vs std::unordered_map(range), 10^6", "build.trie" + n6, "build.std" + n6, 2.0);
  // Persistent updates against a fixed 1 us.
  if (double ns = t["insert.trie" + n6]; ns > 0) strata_bench::Times::record("trievo persistent insert, 10^6 (vs 1 us)", ns / 1000.0, 1.0);
  // Times are taken as nanoseconds, so dividing by 1000 gives microseconds: 1500 ns is recorded as
  // 1.5 against the limit 1.0. The test for a positive time skips the row when there is no
  // measurement.
  if (double ns = t["delete.trie" + n6]; ns > 0) strata_bench::Times::record("trievo persistent delete, 10^6 (vs 1 us)", ns / 1000.0, 1.0);
  // Iteration cost per entry: 10^6 against 10^3.
  if (double a = t["iterate.trie/int64/1000000"], b = t["iterate.trie/int64/1000"]; a > 0 && b > 0)
    strata_bench::Times::record("trievo iterate per entry, growth 10^3 -> 10^6", (a / 1e6) / (b / 1e3), 2.0);
  t.goal("trievo HashSet::member vs the map's lookup, 10^6", "set_member.set" + n6, "set_member.trie" + n6, 1.2);
  t.goal("trievo HashSet::member vs the map's lookup, 10^3", "set_member.set/int64/1000", "set_member.trie/int64/1000", 1.2);
  // The hash rows are registered without key type or size, so their names have no suffix here.
  t.goal("platform hash of 24-byte ByteString vs the word mix", "hash_bytes.platform", "hash_words.mix", 1.3);
  t.goal("platform hash of 24-byte std::string vs the word mix", "hash_str.platform", "hash_words.mix", 1.3);
}

}  // namespace

int main(int argc, char** argv) {
  // The first lambda reads the measured times; the second registers the benchmarks, so it has to
  // run before any of them can be measured.
  return strata_bench::run(
      argc, argv,
      [](const strata_bench::Times& t) {
        std::printf("\nRatio of each peer's time to the trie's (above 1: the trie is faster)\n");
        for (const auto& [name, time] : t.entries()) {
          const auto slash = name.find('/');
          // Names without a slash, such as hash_words.mix, have no size to match on and are left
          // to the goals.
          if (slash == std::string::npos) continue;
          // For "lookup_hit.std/int64/1000", op is "lookup_hit.std" and rest is "/int64/1000", so
          // the trie row sought below is "lookup_hit.trie/int64/1000".
          const std::string op = name.substr(0, slash), rest = name.substr(slash);
          const auto dot = op.rfind('.');
          // The trie's own rows are the divisor, so they get no line.
          if (dot == std::string::npos || op.substr(dot + 1) == "trie") continue;
          // A row is printed only if its trie counterpart has a time, which also avoids dividing
          // by zero. With 90 ns for the peer and 60 ns for the trie it shows 1.50.
          if (double trie = t[op.substr(0, dot) + ".trie" + rest]; trie > 0) std::printf("  %-40s %8.2f\n", name.c_str(), time / trie);
        }
        goals(t);
      },
      [] {
        if (!HAVE_ABSL) std::printf("absl::flat_hash_map not available: its rows are skipped\n");
        if (HAVE_BOOST == 1) std::printf("boost has no unordered_flat_map here: the boost rows use boost::unordered_map\n");
        if (!HAVE_BOOST) std::printf("boost not available: its rows are skipped\n");
        // Each key type gets the full set of rows, told apart only by this label. The goals spell
        // out "int64", so the label must stay in step with them.
        registerAll<std::int64_t>("int64");
        registerAll<Str>("str24");
        benchmark::RegisterBenchmark("hash_str.platform", hashStringPlatform);
        benchmark::RegisterBenchmark("hash_str.std", hashStringStd);
        benchmark::RegisterBenchmark("hash_bytes.platform", hashBytesPlatform);
        benchmark::RegisterBenchmark("hash_words.mix", hashWordsMix);
      });
}
