// Printed and read forms, reflection, code lifting and deep evaluation of maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/Data/Lazy.hpp>

#include "support.hpp"

using namespace trievo;
using namespace trievo_test;

namespace {
using IMap = HashMap<std::int64_t, std::int64_t>;
using CharMap = HashMap<std::int64_t, platform::Char>;

// Prints x as it would appear at surrounding precedence d. Function application binds at 10, so 11
// asks for the form used as an argument, with parentheses, and 10 or less for the bare form.
std::string txt(const auto& x, int d = 0) {
  platform::String out;
  platform::showsPrec(d, x, out);
  return platform::toUtf8(out);
}
// Collects the values of the readings that use up the whole input. An empty result means the text
// was refused, and a size of 1 that it was read in exactly one way.
template <class T>
std::vector<T> readAll(std::string_view s, int d = 0) {
  std::vector<T> out;
  const platform::String input = platform::fromUtf8(s);
  // A reading may stop early and hand back the rest of the text. Trailing spaces are accepted;
  // with anything else left over the reading is dropped.
  for (auto& [v, rest] : platform::readsPrec<T>(d, input))
    if (rest.find_first_not_of(U" ") == std::u32string_view::npos) out.push_back(v);
  return out;
}
}  // namespace

TEST(TextForm, PrintsPairsInTrieOrder) {
  EXPECT_EQ(txt(IMap()), "fromList []");
  CharMap one = fromList(std::vector<std::pair<std::int64_t, platform::Char>>{{1, U'a'}});
  EXPECT_EQ(txt(one, 11), "(fromList [(1,'a')])");
  EXPECT_EQ(txt(one, 10), "fromList [(1,'a')]");
  IMap m = fromList(std::vector<std::pair<std::int64_t, std::int64_t>>{{1, -2}, {2, 3}, {3, 4}});
  std::string want = "fromList [";
  bool first = true;
  // The expected text takes its order from toList, so the test does not depend on how integers
  // hash. The value -2 is expected without parentheses, as (1,-2).
  for (auto& [k, v] : toList(m)) {
    want += (first ? "(" : ",(") + std::to_string(k) + "," + std::to_string(v) + ")";
    first = false;
  }
  EXPECT_EQ(txt(m), want + "]");
  // Colliding pairs print in their array order.
  EXPECT_EQ(txt(cmapOf({{ck(2, 5), 1}, {ck(1, 5), 2}})), "fromList [(2,1),(1,2)]");
  // The lifted printers.
  platform::String out;
  // The supplied printer stands in for the value's own, so 'a' comes out as x while the key still
  // prints as 1.
  liftShowsPrec([](int, platform::Char, platform::String& o) { o += U'x'; }, 0, 0, one, out);
  EXPECT_EQ(platform::toUtf8(out), "fromList [(1,x)]");
  // The printers append to out, so the earlier text has to go first.
  out.clear();
  // Here the key printer is replaced too: key 1 prints as 10, and precedence 11 adds the
  // parentheses.
  liftShowsPrec2([](int, std::int64_t k, platform::String& o) { o += platform::ascii(std::to_string(k * 10)); }, 0,
                 [](int, platform::Char, platform::String& o) { o += U'y'; }, 0, 11, one, out);
  EXPECT_EQ(platform::toUtf8(out), "(fromList [(10,y)])");
  EXPECT_EQ(platform::showUtf8(std::vector<IMap>{IMap(), IMap()}), "[fromList [],fromList []]");
}

TEST(TextForm, ReadsBackThroughFromList) {
  auto r = readAll<IMap>("fromList [(1,2),(1,3)]");
  ASSERT_EQ(r.size(), 1u);
  // Key 1 occurs twice in the text; the map keeps one entry, with the later value 3.
  EXPECT_EQ(size(r[0]), 1);
  EXPECT_EQ(at(r[0], std::int64_t{1}), 3);
  EXPECT_EQ(readAll<IMap>("  fromList  [ ( 1 , 2 ) ,( 3,4 ) ] ").size(), 1u);
  // At precedence 11 the bare form is refused, while one or more pairs of parentheses make it
  // readable.
  EXPECT_TRUE(readAll<IMap>("fromList []", 11).empty());
  EXPECT_EQ(readAll<IMap>("(fromList [])", 11).size(), 1u);
  EXPECT_EQ(readAll<IMap>("((fromList []))", 11).size(), 1u);
  // The name must match as a whole word and in its exact case.
  EXPECT_TRUE(readAll<IMap>("fromListX []").empty());
  EXPECT_TRUE(readAll<IMap>("fromlist []").empty());
  EXPECT_TRUE(readAll<IMap>("fromList [(1,2)").empty());
  // Printing then reading gives an equal map, for random maps with collisions too.
  std::mt19937_64 rng(20240611);
  for (int round = 0; round < 50; ++round) {
    IMap m;
    // Up to 39 inserts with keys from -500 to 499, repeats allowed. The cast comes before the
    // subtraction, so small draws turn negative instead of wrapping around as unsigned numbers.
    for (int i = 0, n = static_cast<int>(rng() % 40); i < n; ++i)
      m = insert(static_cast<std::int64_t>(rng() % 1000) - 500, static_cast<std::int64_t>(rng() % 7), m);
    IMap back = platform::read<IMap>(platform::show(m));
    EXPECT_TRUE(back == m) << "seed 20240611 round " << round << ": " << platform::showUtf8(m);
  }
  // Only the reader for values is passed in.
  auto lifted = liftReadPrec<IMap>(platform::Read<std::int64_t>::readPrec());
  EXPECT_EQ(platform::completeReadings(lifted, U"fromList [(5,6)]").size(), 1u);
}

TEST(TextForm, ListConversion) {
  std::vector<std::pair<std::int64_t, std::int64_t>> xs{{1, 1}, {2, 2}};
  // The count need not match the list: 100 is given for two pairs and the map is the same.
  EXPECT_TRUE(fromListN(100, xs) == fromList(xs));
}

// A result constructor that ignores its argument, and the map's constructors as tags.
struct ConstSize {
  template <class A>
  using apply = std::size_t;
};
// Fixes the key type and leaves one parameter open, as dataCast1 needs; MapTag2 leaves both open
// for dataCast2.
struct IntKeyMapTag {
  template <class V>
  using apply = HashMap<std::int64_t, V>;
};
struct MapTag2 {
  template <class K, class V>
  using apply2 = HashMap<K, V>;
};

TEST(Reflection, CastsThroughTheMapsConstructors) {
  const auto one = [](auto) -> std::size_t { return 1; };
  const auto two = [](auto, auto) -> std::size_t { return 2; };
  EXPECT_EQ((platform::dataCast1<IMap, IntKeyMapTag, ConstSize>(one)), std::optional<std::size_t>(1));
  // A tag that cannot form the map's type gives an empty result, and the function's 1 does not
  // appear.
  EXPECT_EQ((platform::dataCast1<IMap, platform::VectorTag, ConstSize>(one)), std::nullopt);
  EXPECT_EQ((platform::dataCast2<IMap, MapTag2, ConstSize>(two)), std::optional<std::size_t>(2));
  EXPECT_EQ((platform::dataCast2<IMap, platform::Pair2Tag, ConstSize>(two)), std::nullopt);
}

TEST(Reflection, OneConstructorOverThePairList) {
  IMap m = fromList(std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 10}, {2, 20}});
  EXPECT_EQ(platform::dataTypeOf(m).name(), "Data.HashMap.Internal.HashMap");
  EXPECT_EQ(platform::toConstr(m).name(), "fromList");
  EXPECT_EQ(platform::toConstr(m), fromListConstr());
  EXPECT_EQ(platform::toConstr(IMap()), fromListConstr());
  using D = platform::Data<IMap>;
  // The map has a single child, its pair list, so the query runs once and returns that list's
  // length, 2.
  auto q = D::gmapQ<std::size_t>(m, [](const std::vector<std::pair<std::int64_t, std::int64_t>>& xs) { return xs.size(); });
  EXPECT_EQ(q, (std::vector<std::size_t>{2}));
  // This size counts children, not entries: an empty map still has its one, empty, list.
  EXPECT_EQ(D::gmapQ<std::size_t>(IMap(), [](const auto& xs) { return xs.size(); }).size(), 1u);
  IMap back = D::gunfold(fromListConstr(), [&](auto) { return toList(m); });
  EXPECT_TRUE(back == m);
  // The second constructor of bool does not belong to the map, so gunfold raises an error.
  EXPECT_EQ(errorText([&] { D::gunfold(platform::dataTypeOf<bool>().indexConstr(2), [&](auto) { return toList(m); }); }), "gunfold");
  IMap doubled = D::gmapT(m, [](std::vector<std::pair<std::int64_t, std::int64_t>> xs) {
    for (auto& kv : xs) kv.second *= 2;
    return xs;
  });
  EXPECT_EQ(at(doubled, std::int64_t{2}), 40);
  EXPECT_EQ(platform::toUtf8(platform::showTypeRep(platform::typeRep<IMap>())), "HashMap Int Int");
}

TEST(Lifting, RebuildsTheSameTrie) {
  auto lifted = [](const auto& m) { return platform::runQ(platform::lift(m)); };
  EXPECT_EQ(platform::toUtf8(platform::showSyntax(lifted(IMap()))), platform::toUtf8(platform::showSyntax(platform::Exp(platform::ConE{detail::nodeConName("Empty")}))));
  IMap one = singleton(std::int64_t{1}, std::int64_t{2});
  platform::Exp e1 = lifted(one);
  const auto* app = e1.as<platform::AppE>();
  ASSERT_NE(app, nullptr);
  // A map with collisions, branches and a full node comes back node for node.
  using SMap = HashMap<std::int64_t, std::int64_t, CKHashInt>;
  std::vector<std::pair<std::int64_t, std::int64_t>> xs;
  for (std::int64_t i = 0; i < 40; ++i) xs.push_back({i, i * i});
  // CKHashInt keeps x & 31, so keys 0 to 31 fill all 32 root slots and 32 to 39 collide with 0 to
  // 7. Keys 100 and 132 both hash to 4 and join 4 and 36 in one collision of four pairs.
  xs.push_back({100, 1});
  xs.push_back({132, 2});  // 100 and 132 collide under CKHashInt
  SMap m = fromList<CKHashInt>(xs);
  SMap back = platform::evalExp<SMap>(lifted(m));
  EXPECT_TRUE(back == m);
  EXPECT_EQ(toList(back), toList(m));
  EXPECT_TRIE_VALID(back);
}

// The hash itself as the hash, so two keys can share any prefix of their hashes.
struct IdentityHash {
  std::uint64_t operator()(std::uint64_t x) const noexcept { return x; }
};

// A level consumes five hash bits, so hashes 0 and 1 << 63 agree at shifts 0 to 55 and part at
// shift 60, in slots 0 and 8. That makes twelve one-child branches above a two-child one.
TEST(Lifting, EvaluationTakesBranchesAsDeepAsAHashAndRefusesDeeperOnes) {
  using DMap = HashMap<std::uint64_t, std::int64_t, IdentityHash>;
  // Hashes that differ only in their top bits: a branch at every level down to the last.
  DMap deepest = fromList<IdentityHash>(std::vector<std::pair<std::uint64_t, std::int64_t>>{{0, 1}, {std::uint64_t{1} << 63, 2}});
  DMap back = platform::evalExp<DMap>(platform::runQ(platform::lift(deepest)));
  EXPECT_TRUE(back == deepest);
  EXPECT_TRIE_VALID(back);
  // A hundred thousand branches, each with one child: no trie, and refused without recursing.
  const platform::Exp name = platform::ConE{detail::nodeConName("BitmapIndexed")};
  const platform::Exp fromListName = platform::VarE{detail::arrayFromListName()};
  // Built from the innermost node outwards, so a loop is enough to nest the expression.
  platform::Exp e = platform::ConE{detail::nodeConName("Empty")};
  for (int i = 0; i < 100'000; ++i) {
    platform::Exp children = platform::AppE{platform::AppE{fromListName, detail::wordLitE(1)}, platform::ListE{{e}}};
    // Bitmap 1 has one bit set, matching the one-element child array, so a single node has
    // consistent counts and the depth is what is out of bounds.
    e = platform::AppE{platform::AppE{name, detail::wordLitE(1)}, children};
  }
  EXPECT_THROW(platform::evalExp<DMap>(e), platform::EvalError);
}

TEST(DeepEvaluation, ForcesEveryValue) {
  using LMap = HashMap<int, platform::Lazy<int>>;
  int runs = 0;
  // Each cell adds to the shared counter when its computation runs. v is captured by value because
  // the parameter is gone by then.
  auto cell = [&](int v) { return platform::Lazy<int>::delay([&runs, v] { return ++runs, v; }); };
  LMap m = insert(2, cell(2), insert(1, cell(1), LMap()));
  // Inserting must not force the values.
  EXPECT_EQ(runs, 0);
  platform::rnf(m);
  EXPECT_EQ(runs, 2);
  // The explicit int result is needed because the body returns nothing from which it could be
  // deduced.
  LMap bad = insert(3, platform::Lazy<int>::delay([]() -> int { platform::error("bad value"); }), m);
  EXPECT_EQ(errorText([&] { platform::rnf(bad); }), "bad value");
  // Inserting at key 3 replaces the failing cell without forcing it, so nothing raises and
  // errorText gives "".
  EXPECT_EQ(errorText([&] { platform::rnf(insert(3, cell(3), bad)); }), "");
  std::vector<int> seen;
  platform::NFData1<HashMapTag<int>>::liftRnf([&](const platform::Lazy<int>& v) { seen.push_back(v.force()); }, m);
  // Only the number of visits is checked, since their order follows the hashes.
  EXPECT_EQ(seen.size(), 2u);
}
