// The invariant checker: every rule, positions, the order of checks and the text forms.
#include "support.hpp"

using namespace trievo;
using namespace trievo_test;

namespace {

using N = Node<CK, int>;
using P = L<CK, int>;

// h is the hash stored in the leaf and keyHash the one its key carries; different values build a
// leaf that breaks INV7.
N leaf(int id, Hash h, Hash keyHash) { return Leaf<CK, int>(h, ck(id, keyHash), id); }
N leaf(int id, Hash h) { return leaf(id, h, h); }
Array<N> arr(std::vector<N> xs) { return array::fromList(static_cast<std::int64_t>(xs.size()), xs); }
// Bitmap and children are taken as given and need not agree in count, which lets the cases build
// nodes that break the rules.
N bi(Bitmap b, std::vector<N> xs) { return BitmapIndexed(b, arr(std::move(xs))); }
N coll(Hash h, std::vector<P> ps) {
  return Collision(h, array::fromList(static_cast<std::int64_t>(ps.size()), ps));
}
P pr(int id, Hash keyHash) { return P(ck(id, keyHash), id); }
std::string check(const N& root) { return validText(CMap(root)); }
// Leaf i has hash i, so directly under the root it belongs in slot i, for i below 32.
std::vector<N> leavesAt(int n, int skip = -1) {
  std::vector<N> xs;
  for (int i = 0; i < n + (skip >= 0); ++i)
    if (i != skip) xs.push_back(leaf(i, static_cast<Hash>(i)));
  return xs;
}
// The low n bits, to go with leavesAt(n): bitsUpTo(30) is 2^30 - 1 = 1073741823, the bitmap in the
// size mismatch text.
Bitmap bitsUpTo(int n, int skip = -1) {
  Bitmap b = 0;
  for (int i = 0; i < n + (skip >= 0); ++i)
    if (i != skip) b |= Bitmap{1} << i;
  return b;
}
// A chain of one-child nodes at slot 0 from the root down to the node at `depthBits`.
N chainTo(int depthBits, N bottom) {
  // Each wrapper adds five bits of depth: chainTo(60, x) makes 12 of them, for l = 55 down to 0.
  // Slot 0 adds nothing to the partial hash, so it is still 0 at the bottom node.
  for (int l = depthBits - 5; l >= 0; l -= 5) bottom = bi(1, {bottom});
  return bottom;
}

}  // namespace

struct Case {
  const char* name;
  // A function rather than a node, so the trie is built when the test runs, not while the cases
  // are registered.
  std::function<N()> root;
  const char* text;
};

class CheckerRules : public ::testing::TestWithParam<Case> {};

// The whole text is compared, so a case fixes the rule, its arguments and the position. Some roots
// break several rules to fix the order of checks: a bitmap with bit 32 set also disagrees with its
// one child, yet INV2 is reported, and a misplaced one-pair collision gives INV6, not INV9.
TEST_P(CheckerRules, ReportsTheFirstViolation) { EXPECT_EQ(check(GetParam().root()), GetParam().text) << GetParam().name; }

// A position's partialHash combines slot << depth over the levels. In the grandchild case slot 3,
// then slot 1, give 3 + 1 * 32 = 35 at 10 bits, while hash 67 is 3 + 2 * 32 and belongs in slot 2.
// At 60 bits slot 1 gives 2^60, and 2^60 + 4 fails on its low bits. At 65 bits the shift is 65 mod
// 64 = 1, so slot 2 gives 4, which hash 5 does not match. A node with 32 children must be Full, so
// 32 is too many for BitmapIndexed and 31 too few for Full.
INSTANTIATE_TEST_SUITE_P(
    Debug, CheckerRules,
    ::testing::Values(
        Case{"empty map", [] { return N(); }, "Valid"},
        Case{"root leaf of any hash", [] { return leaf(1, 0xDEADBEEF); }, "Valid"},
        Case{"empty child", [] { return bi(0b1010, {leaf(1, 1), N()}); },
             "Invalid INV1_internal_Empty (SubHashPath {partialHash = 3, lengthInBits = 5})"},
        Case{"misplaced leaf", [] { return bi(0b101000, {leaf(1, 100), leaf(2, 5)}); },
             "Invalid (INV6_misplaced_hash 100) (SubHashPath {partialHash = 3, lengthInBits = 5})"},
        Case{"key hash mismatch", [] { return leaf(7, 3, 4); }, "Invalid (INV7_key_hash_mismatch 7 3) (SubHashPath {partialHash = 0, lengthInBits = 0})"},
        Case{"grandchild position", [] { return bi(0b1001, {leaf(1, 0), bi(0b110, {leaf(2, 3 + 32 * 2), leaf(3, 3 + 32 * 2)})}); },
             "Invalid (INV6_misplaced_hash 67) (SubHashPath {partialHash = 35, lengthInBits = 10})"},
        Case{"upper bitmap bit first", [] { return bi((Bitmap{1} << 32) | 1, {leaf(1, 0)}); },
             "Invalid (INV2_Bitmap_unexpected_1_bits 4294967297) (SubHashPath {partialHash = 0, lengthInBits = 0})"},
        Case{"32-child branch", [] { return bi(fullBitmap, leavesAt(32)); },
             "Invalid (INV3_bad_BitmapIndexed_size 32) (SubHashPath {partialHash = 0, lengthInBits = 0})"},
        Case{"bitmap and length disagree", [] { return bi(bitsUpTo(30), leavesAt(31)); },
             "Invalid (INV4_bitmap_array_size_mismatch 1073741823 31) (SubHashPath {partialHash = 0, lengthInBits = 0})"},
        Case{"lone leaf child", [] { return bi(0b10, {bi(0b1, {leaf(1, 1)})}); },
             "Invalid INV5_BitmapIndexed_invalid_single_subtree (SubHashPath {partialHash = 1, lengthInBits = 5})"},
        Case{"lone collision child", [] { return bi(0b1, {coll(0, {pr(1, 0), pr(2, 0)})}); },
             "Invalid INV5_BitmapIndexed_invalid_single_subtree (SubHashPath {partialHash = 0, lengthInBits = 0})"},
        Case{"lone branch child", [] { return bi(0b1, {bi(0b11, {leaf(1, 0), leaf(2, 32)})}); }, "Valid"},
        Case{"31-child Full", [] { return Full(arr(leavesAt(31))); },
             "Invalid (INV8_bad_Full_size 31) (SubHashPath {partialHash = 0, lengthInBits = 0})"},
        Case{"one-pair collision", [] { return coll(5, {pr(1, 5)}); },
             "Invalid (INV9_Collision_size 1) (SubHashPath {partialHash = 0, lengthInBits = 0})"},
        Case{"misplaced one-pair collision", [] { return bi(0b11, {leaf(1, 0), coll(5, {pr(2, 5)})}); },
             "Invalid (INV6_misplaced_hash 5) (SubHashPath {partialHash = 1, lengthInBits = 5})"},
        Case{"key hashes before duplicates", [] { return coll(5, {pr(1, 5), pr(2, 6), pr(1, 5)}); },
             "Invalid (INV7_key_hash_mismatch 2 5) (SubHashPath {partialHash = 0, lengthInBits = 0})"},
        Case{"duplicate key", [] { return coll(5, {pr(1, 5), pr(2, 5), pr(1, 5)}); },
             "Invalid (INV10_Collision_duplicate_key 1 5) (SubHashPath {partialHash = 0, lengthInBits = 0})"},
        Case{"first violation in trie order", [] { return bi(0b11, {bi(0b11, {leaf(1, 0), N()}), coll(1, {pr(2, 1)})}); },
             "Invalid INV1_internal_Empty (SubHashPath {partialHash = 32, lengthInBits = 10})"},
        Case{"deepest level tests all bits", [] { return chainTo(60, bi(0b11, {leaf(1, 0), leaf(2, 1ULL << 60 | 4)})); },
             "Invalid (INV6_misplaced_hash 1152921504606846980) (SubHashPath {partialHash = 1152921504606846976, lengthInBits = 65})"},
        Case{"slot shift wraps modulo 64",
             [] { return chainTo(65, bi(0b1100, {leaf(1, 5), leaf(2, 6)})); },
             "Invalid (INV6_misplaced_hash 5) (SubHashPath {partialHash = 4, lengthInBits = 70})"},
        // The rules do not depend on the level: slot 16 at 60 bits shifts out of the word, so
        // a hash-0 leaf there sits at its position; in a Full node there, slot 1 is 2^60.
        Case{"high slot at the deepest level", [] { return chainTo(60, bi((Bitmap{1} << 16) | 1, {leaf(1, 0), leaf(2, 0)})); },
             "Valid"},
        Case{"Full at the deepest level", [] { return chainTo(60, Full(arr(leavesAt(32)))); },
             "Invalid (INV6_misplaced_hash 1) (SubHashPath {partialHash = 1152921504606846976, lengthInBits = 65})"}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest allows only letters, digits and underscores here, so "32-child branch" becomes
      // 32_child_branch. Names must stay distinct after the replacement. The cast is needed
      // because isalnum is undefined for negative char values.
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(Checker, OperationsProduceValidTries) {
  CMap m;
  // Shifts of 0 to 60 bits put the varying bits at different levels, and multiples of 40 all hash
  // to 0, so the map gets deep paths as well as a collision.
  for (int i = 0; i < 300; ++i) m = insert(ck(i, static_cast<Hash>(i % 40) << (i % 13 * 5)), i, m);
  EXPECT_TRIE_VALID(m);
  // 3 << 15 is the hash the loop gave key 3, so the delete finds it; the union then merges m with
  // a map lacking that key.
  EXPECT_TRIE_VALID(union_(m, delete_(ck(3, 3 << 15), m)));
}

TEST(Checker, FillerIsReadAsAnError) {
  // Neither slot is written, so both hold the filler. The two bitmap bits match the length, which
  // takes the checker past the size rules to the children, where it throws instead of returning
  // Invalid.
  N root = BitmapIndexed<CK, int>(0b11, array::unsafeFreeze(array::new_<N>(2)));
  try {
    (void)valid(CMap(root));
    FAIL() << "no error";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(platform::toUtf8(e.message()), "Data.HashMap.Internal.Array: Undefined element");
  }
}

TEST(Checker, ResultsCombineAndCompare) {
  using Vd = Validity<int>;
  Vd bad = Vd::Invalid(Error<int>::INV9_Collision_size(1), SubHashPath{3, 5});
  Vd other = Vd::Invalid(Error<int>::INV1_internal_Empty(), SubHashPath{0, 0});
  // The first Invalid wins and Valid changes nothing, so results combined in trie order yield the
  // first violation.
  EXPECT_EQ(platform::sappend(bad, other), bad);
  EXPECT_EQ(platform::sappend(Vd::Valid(), other), other);
  EXPECT_EQ(platform::mconcat(std::vector<Vd>{}), Vd::Valid());
  EXPECT_EQ(platform::mconcat(std::vector<Vd>{Vd::Valid(), other, bad}), other);
  EXPECT_EQ(platform::Semigroup<Vd>::sconcat(platform::NonEmpty<Vd>(Vd::Valid(), {bad, other})), bad);
  EXPECT_EQ(platform::stimes(3, bad), bad);
  EXPECT_FALSE(bad == other);
  EXPECT_FALSE(bad == Vd::Valid());
  // Only the length differs, 6 against 5, so the position takes part in equality.
  EXPECT_TRUE(Vd::Invalid(Error<int>::INV9_Collision_size(1), SubHashPath{3, 6}) != bad);
  EXPECT_EQ(Error<int>::INV7_key_hash_mismatch(1, 2), Error<int>::INV7_key_hash_mismatch(1, 2));
  EXPECT_NE(Error<int>::INV7_key_hash_mismatch(1, 2), Error<int>::INV10_Collision_duplicate_key(1, 2));
  EXPECT_NE(Error<int>::INV7_key_hash_mismatch(1, 2), Error<int>::INV7_key_hash_mismatch(3, 2));
}

TEST(Checker, TextForms) {
  // d is the surrounding precedence: 0 for a value on its own, 11 for a constructor's argument,
  // where forms with fields get parentheses.
  auto txt = [](const auto& x, int d = 0) {
    platform::String out;
    platform::showsPrec(d, x, out);
    return platform::toUtf8(out);
  };
  EXPECT_EQ(txt(Validity<int>::Valid()), "Valid");
  EXPECT_EQ(txt(SubHashPath{0, 0}), "SubHashPath {partialHash = 0, lengthInBits = 0}");
  EXPECT_EQ(txt(SubHashPath{1, -5}, 11), "(SubHashPath {partialHash = 1, lengthInBits = -5})");
  // A negative argument gets parentheses even at precedence 0; a record field, like the -5 above,
  // does not.
  EXPECT_EQ(txt(Error<int>::INV3_bad_BitmapIndexed_size(-1)), "INV3_bad_BitmapIndexed_size (-1)");
  EXPECT_EQ(txt(Error<int>::INV8_bad_Full_size(31), 11), "(INV8_bad_Full_size 31)");
  EXPECT_EQ(txt(Error<int>::INV1_internal_Empty(), 11), "INV1_internal_Empty");
  EXPECT_EQ(txt(Error<int>::INV5_BitmapIndexed_invalid_single_subtree(), 11), "INV5_BitmapIndexed_invalid_single_subtree");
  EXPECT_EQ(txt(Error<int>::INV4_bitmap_array_size_mismatch(7, 2)), "INV4_bitmap_array_size_mismatch 7 2");
  // The hash prints as unsigned, 2^64 - 1 and not -1.
  EXPECT_EQ(txt(Error<int>::INV7_key_hash_mismatch(-3, 18446744073709551615ULL)), "INV7_key_hash_mismatch (-3) 18446744073709551615");
  // A string key is shown as a quoted literal with its inner quote escaped.
  EXPECT_EQ(txt(Error<std::string>::INV10_Collision_duplicate_key("a\"b", 2)), "INV10_Collision_duplicate_key \"a\\\"b\" 2");
  auto inv = Validity<int>::Invalid(Error<int>::INV2_Bitmap_unexpected_1_bits(4294967296ULL), SubHashPath{0, 0});
  EXPECT_EQ(txt(inv, 11), "(Invalid (INV2_Bitmap_unexpected_1_bits 4294967296) (SubHashPath {partialHash = 0, lengthInBits = 0}))");
  // List elements print at precedence 0, so inv loses its outer parentheses while its two
  // arguments keep theirs.
  EXPECT_EQ(platform::showUtf8(std::vector<Validity<int>>{Validity<int>::Valid(), inv}),
            "[Valid,Invalid (INV2_Bitmap_unexpected_1_bits 4294967296) (SubHashPath {partialHash = 0, lengthInBits = 0})]");
  EXPECT_EQ(platform::showUtf8(std::vector<SubHashPath>{}), "[]");
}
