// Generic representations derived from the one type declaration, and the order-reversing
// wrappers Backwards and Reverse.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include <platform/Control/Applicative/Backwards.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Functor/Reverse.hpp>
#include <platform/Data/Generic.hpp>
#include <platform/Data/Traversable.hpp>

using namespace platform;

namespace gd {
// The three fields are declared below with different strictness (owner plain, balance strict, open
// unpacked), so one record covers each case of the selector metadata. The defaulted equality lets
// a round trip be compared as a whole value.
struct Account {
  std::string owner;
  Int balance;
  bool open;
  friend bool operator==(const Account&, const Account&) = default;
};
// Five alternatives: A | B Int | C | D Int double | Int :& Int
struct Op {
  // Holds the alternative's position, 0 to 4, in the order the constructors are declared below.
  // The sum test compares it directly with sumIndex, so reordering the constructors means
  // renumbering the tags.
  int tag;
  // Alternatives that do not carry a or b leave them at zero. Equality compares all three members,
  // so a value of C must be {2, 0, 0} for the rebuilt T{2} to equal it.
  Int a = 0;
  double b = 0;
  friend bool operator==(const Op&, const Op&) = default;
};
// The enumerators take the values 0, 1 and 2, which the test casts and compares with the position
// in the sum.
enum class Dir { North, East, South };
}  // namespace gd

template <>
struct platform::Declare<gd::Account> {
  // A product needs only its member pointers, with no builder or predicate. Their order fixes the
  // places in the representation: owner is left, balance is right.left and open is right.right.
  static constexpr auto value = decl::dataType<gd::Account>(
      "Account", "Bank.Account", "bank",
      decl::product<gd::Account>("Account", decl::field<&gd::Account::owner>("owner"),
                                 decl::field<&gd::Account::balance>("balance", Strictness::Strict),
                                 decl::field<&gd::Account::open>("open", Strictness::Unpacked)));
};
template <>
struct platform::Declare<gd::Op> {
  using T = gd::Op;
  // Each alternative gives a builder, a predicate that recognises it and the fields it carries;
  // the builder's parameters must follow the order of those fields. The predicates test different
  // tags, so exactly one holds for a tag from 0 to 4. For {3, -1, 2.5} it is D's: the fields are
  // -1 and 2.5, and the builder gives back T{3, -1, 2.5}.
  static constexpr auto value = decl::dataType<T>(
      "Op", "Calc.Op", "calc",
      decl::constructor<T>("A", [] { return T{0}; }, [](const T& o) { return o.tag == 0; }),
      decl::constructor<T>(
          "B", [](Int a) { return T{1, a}; }, [](const T& o) { return o.tag == 1; }, decl::field<&T::a>()),
      decl::constructor<T>("C", [] { return T{2}; }, [](const T& o) { return o.tag == 2; }),
      decl::constructor<T>(
          "D", [](Int a, double b) { return T{3, a, b}; }, [](const T& o) { return o.tag == 3; }, decl::field<&T::a>(),
          decl::field<&T::b>()),
      decl::infixConstructor<T>(
          ":&", Fixity{Associativity::RightAssociative, 5}, [](Int a, double b) { return T{4, a, b}; },
          [](const T& o) { return o.tag == 4; }, decl::field<&T::a>(), decl::field<&T::b>()));
};
template <>
struct platform::Declare<gd::Dir> {
  // The names are matched to the enumerators by position, so they must be listed in the order of
  // the enum.
  static constexpr auto value = decl::enumeration<gd::Dir>("Dir", "Compass", "compass", "North", "East", "South");
};

namespace {

using AccountRep = Generic<gd::Account>::Rep;
using OpSum = decltype(std::declval<Generic<gd::Op>::Rep>().unM1);
// Five constructors split 2 + 3, the right group 1 + 2; three fields split 1 + 2.
static_assert(SumSize<OpSum>::value == 5);
// The accessors appear only inside decltype, so no value is built. remove_cvref_t leaves the plain
// type for SumSize whatever reference or const the accessor yields.
static_assert(SumSize<std::remove_cvref_t<decltype(std::declval<OpSum>().l1())>>::value == 2);
// The inner right group, D and :&. With C before it, the whole right group has three.
static_assert(SumSize<std::remove_cvref_t<decltype(std::declval<OpSum>().r1().r1())>>::value == 2);
// What remains beside owner: balance and open. Here decltype names a member and gives its declared
// type, so nothing has to be stripped.
static_assert(detail::ProductSize<decltype(std::declval<AccountRep>().unM1.unM1.right)>::value == 2);

TEST(GenericDeclared, RecordRoundTripsAndCarriesTheDeclaredMetadata) {
  gd::Account acct{"Ada", -36, true};
  auto rep = from(acct);
  // One unM1 takes off the data type's metadata, the next the constructor's and a third the
  // field's; unK1 then reaches the stored value.
  EXPECT_EQ(rep.unM1.unM1.left.unM1.unK1, "Ada");
  EXPECT_EQ(rep.unM1.unM1.right.left.unM1.unK1, -36);
  EXPECT_EQ(rep.unM1.unM1.right.right.unM1.unK1, true);
  EXPECT_EQ(to<gd::Account>(rep), acct);

  using Meta = AccountRep::meta;
  // The metadata functions are static and belong to the type, so none of these checks needs a
  // value.
  EXPECT_EQ(Meta::datatypeName(), "Account");
  EXPECT_EQ(Meta::moduleName(), "Bank.Account");
  EXPECT_EQ(Meta::packageName(), "bank");
  EXPECT_FALSE(Meta::isNewtype());
  using Con = decltype(rep.unM1)::meta;
  EXPECT_EQ(Con::conName(), "Account");
  EXPECT_TRUE(Con::conIsRecord());
  EXPECT_FALSE(Con::conFixity().infix);

  using OwnerSel = decltype(rep.unM1.unM1.left)::meta;
  using BalanceSel = decltype(rep.unM1.unM1.right.left)::meta;
  using OpenSel = decltype(rep.unM1.unM1.right.right)::meta;
  EXPECT_EQ(OwnerSel::selName(), "owner");
  EXPECT_EQ(OwnerSel::selSourceStrictness(), SourceStrictness::NoSourceStrictness);
  // The decided strictness follows the declaration: a plain field is lazy, Strict gives strict and
  // Unpacked gives unpacked.
  EXPECT_EQ(OwnerSel::selDecidedStrictness(), DecidedStrictness::DecidedLazy);
  EXPECT_EQ(BalanceSel::selSourceStrictness(), SourceStrictness::SourceStrict);
  EXPECT_EQ(BalanceSel::selDecidedStrictness(), DecidedStrictness::DecidedStrict);
  EXPECT_EQ(OpenSel::selSourceUnpackedness(), SourceUnpackedness::SourceUnpack);
  EXPECT_EQ(OpenSel::selDecidedStrictness(), DecidedStrictness::DecidedUnpack);
}

TEST(GenericDeclared, SumOfFiveKeepsPositionsAndTheInfixFixity) {
  // One value for each alternative, with the unused members left at zero so that equality holds
  // after rebuilding.
  const gd::Op values[] = {{0}, {1, 7}, {2}, {3, -1, 2.5}, {4, 5, 0.5}};
  for (const gd::Op& o : values) {
    SCOPED_TRACE(o.tag);
    auto rep = from(o);
    // The index counts the alternatives to the left of the value through the nested groups. For
    // tag 3 these are the left pair (2) and C (1), so 2 + 1 = 3.
    EXPECT_EQ(sumIndex(rep.unM1), static_cast<std::size_t>(o.tag));
    EXPECT_EQ(to<gd::Op>(rep), o);
  }
  // Constructor 2 (C) is the right group's first: R1 (L1 ...).
  auto r2 = from(gd::Op{2}).unM1;
  // An ASSERT, because the next line calls r1(), which belongs to a value on the right side.
  ASSERT_FALSE(r2.isL1());
  EXPECT_TRUE(r2.r1().isL1());
  // Constructor 4 is the last at every split: the right group, its right part, and the right of
  // the final pair, hence three steps. The metadata is then read from the type of what is left.
  auto r4 = from(gd::Op{4, 1, 1}).unM1.r1().r1().r1();
  using InfixMeta = std::remove_cvref_t<decltype(r4)>::meta;
  EXPECT_EQ(InfixMeta::conName(), ":&");
  EXPECT_TRUE(InfixMeta::conFixity().infix);
  EXPECT_EQ(InfixMeta::conFixity().fixity.precedence, 5);
  EXPECT_FALSE(InfixMeta::conIsRecord());
}

TEST(GenericDeclared, EnumerationIsASumOfFieldlessConstructors) {
  for (gd::Dir d : {gd::Dir::North, gd::Dir::East, gd::Dir::South}) {
    auto rep = from(d);
    EXPECT_EQ(sumIndex(rep.unM1), static_cast<std::size_t>(d));
    EXPECT_EQ(to<gd::Dir>(rep), d);
  }
  // Three constructors split 1 + 2, so East is the first of the right group: R1 (L1 ...).
  auto east = from(gd::Dir::East).unM1.r1().l1();
  EXPECT_EQ(std::remove_cvref_t<decltype(east)>::meta::conName(), "East");
}

// The recording applicative: a pair whose first component logs every effect in order.
using Log = std::vector<int>;
// The result is ten times the logged number, so a log entry cannot be mistaken for a result.
std::pair<Log, int> record(int x) { return {Log{x}, x * 10}; }

TEST(OrderWrappers, BackwardsRunsEffectsInReverseAndKeepsResultsInPlace) {
  using B = Backwards<PairTag<Log>, int>;
  B first{record(1)};
  B second{record(2)};
  // Subtraction shows a swap of the arguments: 10 - 20 is -10, while 20 - 10 would be 10. The log
  // must be reversed and the result must not.
  B both = liftA2([](int a, int b) { return a - b; }, first, second);
  EXPECT_EQ(both.forwards.first, (Log{2, 1}));
  EXPECT_EQ(both.forwards.second, 10 - 20);

  // A whole traversal in the backwards applicative: the effects run last element first,
  // the result keeps the order of the elements.
  std::vector<int> v{3, 1, 2};
  // The input is neither ascending nor descending, so the expected log {2, 1, 3} differs from a
  // sorted one as well as from the input order.
  auto r = traverse([](int x) { return Backwards<PairTag<Log>, int>{record(x)}; }, v);
  EXPECT_EQ(r.forwards.first, (Log{2, 1, 3}));
  EXPECT_EQ(r.forwards.second, (std::vector<int>{30, 10, 20}));
  EXPECT_EQ(show(Backwards<MaybeTag, int>{std::optional<int>(4)}), U"Backwards (Just 4)");
}

TEST(OrderWrappers, ReverseFoldsAndTraversesFromTheEnd) {
  Reverse<VectorTag, int> r{{1, 2, 3}};
  EXPECT_EQ(toList(r), (std::vector<int>{3, 2, 1}));
  // The fold sees 3, 2, 1, and a right fold combines the last of them first. Appending therefore
  // builds "1", "12", "123".
  EXPECT_EQ(foldr([](int x, std::string acc) { return acc + std::to_string(x); }, std::string(), r), "123");
  // The left fold starts with 3 and appends in the order seen: "3", "32", "321".
  EXPECT_EQ(foldl([](std::string acc, int x) { return acc + std::to_string(x); }, std::string(), r), "321");
  // The plain pair applicative logs in the order of the calls, so the reversed log comes from
  // Reverse itself.
  auto t = traverse(record, r);
  EXPECT_EQ(t.first, (Log{3, 2, 1}));
  EXPECT_EQ(t.second.getReverse, (std::vector<int>{10, 20, 30}));  // the structure stays as it is
  EXPECT_EQ(fmap([](int x) { return x + 1; }, r).getReverse, (std::vector<int>{2, 3, 4}));
  // Printing shows the vector as stored, not in the order the folds visit it.
  EXPECT_EQ(show(r), U"Reverse [1,2,3]");
}

}  // namespace
