// Generic representations: the balanced split of constructors and fields, metadata, and
// from/to round trips.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include <platform/Data/Generic.hpp>

using namespace platform;

namespace {

// The order name, age, active is repeated in PersonCon, in fields and in make; all four must
// agree, since they are matched by position.
struct Person {
  std::string name;
  Int age;
  bool active;
  friend bool operator==(const Person&, const Person&) = default;
};

using PersonMeta = MetaData<"Person", "Test.Generic", "main">;
using NameSel = MetaSel<"name">;
using AgeSel = MetaSel<"age", SourceUnpackedness::NoSourceUnpackedness, SourceStrictness::SourceStrict, DecidedStrictness::DecidedStrict>;
using ActiveSel = MetaSel<"active">;
using PersonCon = GenericCon<MetaCons<"Person", PrefixI, true>, GenericField<NameSel, std::string>, GenericField<AgeSel, Int>,
                             GenericField<ActiveSel, bool>>;

// Five constructors, the third and fifth with fields.
struct Shape {
  // The position of the constructor, 0 to 4. Only constructor 2 uses a, and only constructor 4
  // uses both a and b.
  int tag;
  Int a = 0;
  double b = 0;
  friend bool operator==(const Shape&, const Shape&) = default;
};
using C0 = GenericCon<MetaCons<"S0">>;
using C1 = GenericCon<MetaCons<"S1">>;
using C2 = GenericCon<MetaCons<"S2">, GenericField<MetaSel<"">, Int>>;
using C3 = GenericCon<MetaCons<"S3">>;
using C4 = GenericCon<MetaCons<"S4">, GenericField<MetaSel<"">, Int>, GenericField<MetaSel<"">, double>>;

}  // namespace

// The instance passes itself to GenericDecl and supplies three operations: conIndex selects the
// constructor, fields<I> yields its contents as a tuple, and make<I> rebuilds the value from such
// a tuple.
template <>
struct platform::Generic<Person> : GenericDecl<Person, Generic<Person>, PersonMeta, PersonCon> {
  // There is one constructor, so the index is 0 for any value.
  static std::size_t conIndex(const Person&) { return 0; }
  template <std::size_t I>
  static auto fields(const Person& p) {
    // make_tuple copies the members, so the tuple holds no reference to p.
    return std::make_tuple(p.name, p.age, p.active);
  }
  template <std::size_t I, class Tuple>
  static Person make(Tuple t) {
    return Person{std::get<0>(t), std::get<1>(t), std::get<2>(t)};
  }
};
template <>
struct platform::Generic<Shape> : GenericDecl<Shape, Generic<Shape>, MetaData<"Shape", "Test.Generic", "main">, C0, C1, C2, C3, C4> {
  // The tag is used as the index unchecked, so it must lie in 0 to 4; a negative one would become
  // a huge unsigned number.
  static std::size_t conIndex(const Shape& s) { return static_cast<std::size_t>(s.tag); }
  template <std::size_t I>
  static auto fields(const Shape& s) {
    // The branches return different tuple types, which a function with a deduced return type
    // allows only because if constexpr discards the branches not taken.
    if constexpr (I == 2) return std::make_tuple(s.a);
    else if constexpr (I == 4) return std::make_tuple(s.a, s.b);
    else return std::tuple<>{};
  }
  template <std::size_t I, class Tuple>
  static Shape make(Tuple t) {
    // Constructor 2 does not carry b and sets it to 0, so only a Shape with b equal to 0 comes
    // back unchanged, as {2, 7, 0} does. The discarded branches also keep std::get from being
    // applied to an empty tuple.
    if constexpr (I == 2) return Shape{2, std::get<0>(t), 0};
    else if constexpr (I == 4) return Shape{4, std::get<0>(t), std::get<1>(t)};
    else return Shape{static_cast<int>(I)};
  }
};

namespace {

// Three fields split 1 + 2: a × (b × c).
using PersonFields = decltype(std::declval<Generic<Person>::Rep>().unM1.unM1);
static_assert(std::is_same_v<PersonFields, Times<GenericField<NameSel, std::string>,
                                                 Times<GenericField<AgeSel, Int>, GenericField<ActiveSel, bool>>>>);
// Five constructors split 2 + 3, the right group 1 + 2.
using ShapeSum = decltype(std::declval<Generic<Shape>::Rep>().unM1);
// Comparing the exact type pins the nesting. The size below could not tell 2 + 3 from 3 + 2, since
// both give five.
static_assert(std::is_same_v<ShapeSum, Plus<Plus<C0::rep, C1::rep>, Plus<C2::rep, Plus<C3::rep, C4::rep>>>>);
static_assert(SumSize<ShapeSum>::value == 5);
// The two empty cases differ: no constructors gives V1, a type without values, while no fields
// gives U1, the contents of a constructor without arguments.
static_assert(std::is_same_v<BalancedSum<>, V1> && std::is_same_v<BalancedProduct<>, U1>);

TEST(FuncoreGeneric, RecordRoundTripAndMetadata) {
  Person p{"Ada", 36, true};
  auto rep = from(p);
  EXPECT_EQ(rep.unM1.unM1.left.unM1.unK1, "Ada");
  EXPECT_EQ(rep.unM1.unM1.right.left.unM1.unK1, 36);
  EXPECT_EQ(to<Person>(rep), p);
  using Meta = decltype(rep)::meta;
  EXPECT_EQ(Meta::datatypeName(), "Person");
  EXPECT_EQ(Meta::moduleName(), "Test.Generic");
  EXPECT_EQ(Meta::packageName(), "main");
  // The third argument of MetaCons in PersonCon, true, is what makes this a record.
  EXPECT_TRUE(PersonCon::meta::conIsRecord());
  EXPECT_EQ(AgeSel::selName(), "age");
  EXPECT_EQ(AgeSel::selDecidedStrictness(), DecidedStrictness::DecidedStrict);
}

TEST(FuncoreGeneric, FiveConstructorsKeepTheirPositions) {
  const Shape values[] = {{0}, {1}, {2, 7, 0}, {3}, {4, 5, 2.5}};
  for (const Shape& s : values) {
    auto rep = from(s);
    EXPECT_EQ(sumIndex(rep.unM1), static_cast<std::size_t>(s.tag));
    EXPECT_EQ(to<Shape>(rep), s);
  }
  // The path of constructor 3: right group, then its left part... of the inner right group.
  auto r3 = from(Shape{3}).unM1;
  // Constructor 3 lies past the left pair (3 - 2 = 1) and past constructor 2 (1 - 1 = 0), so it is
  // first in the innermost pair. The ASSERTs come before the accessors that rely on the side
  // checked.
  ASSERT_FALSE(r3.isL1());
  ASSERT_FALSE(r3.r1().isL1());
  EXPECT_TRUE(r3.r1().r1().isL1());
  auto r1 = from(Shape{1}).unM1;
  ASSERT_TRUE(r1.isL1());
  // Constructor 1 is the second of the left pair.
  EXPECT_FALSE(r1.l1().isL1());
}

}  // namespace
