// Peano naturals: walks that stop, on-demand arithmetic, enumeration, ranges, text forms.
#include <gtest/gtest.h>

#include <string>

#include <platform/Control/Exception.hpp>
#include <platform/Text/Read/Nested.hpp>
#include <succnum/Data/Peano.hpp>

using namespace succnum;
using platform::ErrorCall;

namespace {
Peano N(Int k) { return toEnum(k); }
std::string text(const platform::String& s) { return platform::toUtf8(s); }
std::string shown(const Peano& n, int d = 0) {
  platform::String out;
  showsPrec(d, n, out);
  return text(out);
}
// The message of the ErrorCall that f raises.
template <class F>
std::string stopMessage(F&& f) {
  // Only ErrorCall is turned into text; another kind of exception passes through and fails the
  // test by itself.
  try {
    f();
  } catch (const ErrorCall& e) {
    return text(e.message());
  }
  // Reached when f returns normally, so a stop that fails to happen shows up as a readable
  // mismatch.
  return "<no error>";
}
// The first k levels of n exist: walk them.
bool hasLevels(const Peano& n, int k) {
  // The pointer stays inside the chain held by n, so n must outlive the walk; a temporary argument
  // does, until its full expression ends.
  const Peano* x = &n;
  for (int i = 0; i < k; ++i) {
    // Tested before each step, so Zero is never asked for a predecessor; the result is true when
    // at least k Succ levels exist.
    if (x->isZero()) return false;
    x = &x->predecessor().force();
  }
  return true;
}
const std::string underflow = "Data.Peano.(-): underflow (negative)";
const std::string negative = "fromInteger n | n < 0";
}  // namespace

TEST(Peano, InfinityIsOneCellAndComparesAgainstFiniteNumbers) {
  const Peano& inf = infinity();
  // Infinity is its own predecessor, hence the comparison of addresses.
  EXPECT_EQ(&inf.predecessor().force(), &inf);
  EXPECT_FALSE(inf == N(2));
  EXPECT_EQ(compare(inf, N(5)), Ordering::GT);
  EXPECT_EQ(compare(N(5), inf), Ordering::LT);
  // Two endless chains walked in step would never reach a Zero, so equality here has to come from
  // cell identity.
  EXPECT_TRUE(inf == infinity());  // the same cells
  EXPECT_EQ(toInteger(min(inf, N(3))), Integer(3));
  EXPECT_EQ(&max(N(3), inf), &inf);
  Peano a = N(2), b = N(2);
  // On a tie min yields its first argument and max its second; the addresses tell the two equal
  // values apart.
  EXPECT_EQ(&min(a, b), &a);
  EXPECT_EQ(&max(a, b), &b);
}

TEST(Peano, Subtraction) {
  Peano r = infinity() - N(5);
  // The difference shares infinity's own cell instead of building a new endless chain.
  EXPECT_TRUE(r.predecessor().sameCell(infinity().predecessor()));
  // The finite left side runs out after five levels, which ends the walk with the underflow.
  EXPECT_EQ(stopMessage([] { (void)(N(5) - infinity()); }), underflow);
  EXPECT_TRUE((N(3) - N(3)).isZero());
  EXPECT_EQ(toInteger(N(7) - N(3)), Integer(4));
  EXPECT_EQ(stopMessage([] { (void)negate(N(1)); }), underflow);
  EXPECT_TRUE(negate(Zero()).isZero());
}

TEST(Peano, SumsAndProductsAreBuiltOnDemand) {
  EXPECT_TRUE((Zero() * infinity()).isZero());
  // The signum of a finite and of an infinite number share one and the same predecessor object.
  EXPECT_EQ(&signum(infinity()).predecessor().force(), &signum(N(4)).predecessor().force());
  EXPECT_EQ(toInteger(signum(infinity())), Integer(1));
  // These sums and the product below have no end, so only their first ten levels are forced.
  EXPECT_TRUE(hasLevels(infinity() + N(1), 10));
  EXPECT_TRUE(hasLevels(N(1) + infinity(), 10));
  EXPECT_TRUE(hasLevels(infinity() * N(2), 10));
  EXPECT_EQ(toInteger(N(6) * N(7)), Integer(42));
  EXPECT_EQ(toInteger(N(6) + N(7)), Integer(13));
  EXPECT_TRUE((N(100000) * Zero()).isZero());
  // A successor never looks at its predecessor.
  Peano s = succ(Lazy<Peano>::delay([]() -> Peano { platform::error("bad"); }));
  // Asking for the constructor must not run the delayed predecessor, which raises when forced on
  // the next line.
  EXPECT_TRUE(s.isSucc());
  EXPECT_THROW(s.predecessor().force(), ErrorCall);
  EXPECT_TRUE(abs(N(3)) == N(3));
}

TEST(Peano, ConversionsAndTheirStops) {
  EXPECT_EQ(stopMessage([] { (void)fromInteger(Integer(-1)); }), negative);
  EXPECT_EQ(stopMessage([] { (void)toEnum(-1); }), negative);
  EXPECT_TRUE(fromInteger(Integer(0)).isZero());
  EXPECT_EQ(shown(fromInteger(Integer(3))), "Succ (Succ (Succ Zero))");
  EXPECT_EQ(stopMessage([] { (void)pred(Zero()); }), "Data.Peano.pred Zero");
  EXPECT_TRUE(pred(N(1)).isZero());
  EXPECT_EQ(toRational(N(3)), platform::Rational(Integer(3)));
  EXPECT_EQ(fromEnum(N(12)), 12);
  EXPECT_TRUE(platform::Bounded<Peano>::minBound().isZero());
  // This ends only because maxBound and infinity share their cells.
  EXPECT_TRUE(platform::Bounded<Peano>::maxBound() == infinity());
}

TEST(Peano, DivisionByRepeatedSubtraction) {
  EXPECT_EQ(stopMessage([] { (void)quotRem(Zero(), Zero()); }), "Data.Peano.quotRem: zero divided by zero");
  EXPECT_EQ(stopMessage([] { (void)rem(Zero(), Zero()); }), "Data.Peano.quotRem: zero divided by zero");
  auto [q0, r0] = quotRem(Zero(), N(4));
  EXPECT_TRUE(q0.isZero());
  // The remainder comes back delayed, so the quotient can be used without it.
  EXPECT_TRUE(r0.force().isZero());
  auto [q, r] = quotRem(N(7), N(2));
  EXPECT_EQ(toInteger(q), Integer(3));
  EXPECT_EQ(toInteger(r.force()), Integer(1));
  EXPECT_EQ(toInteger(div(N(7), N(2))), Integer(3));
  EXPECT_EQ(toInteger(mod(N(7), N(2))), Integer(1));
  // Dividing 5 by 0 gives a quotient without end, and the comparison needs just enough of it to
  // pass 1000; only zero by zero stops at once.
  EXPECT_GT(quot(N(5), Zero()), N(1000));
  // A remainder that has no value stops instead of running forever.
  auto [qz, rz] = quotRem(N(5), Zero());
  EXPECT_THROW(rz.force(), ErrorCall);
  auto [qi, ri] = quotRem(infinity(), N(3));
  EXPECT_TRUE(hasLevels(qi, 20));
  EXPECT_THROW(ri.force(), ErrorCall);
}

TEST(Peano, PrintsAndReadsTheConstructorForm) {
  EXPECT_EQ(shown(N(2)), "Succ (Succ Zero)");
  EXPECT_EQ(shown(Zero()), "Zero");
  // Precedence 11 is the position of a constructor argument: an applied Succ needs parentheses
  // there, a bare Zero does not.
  EXPECT_EQ(shown(N(1), 11), "(Succ Zero)");
  EXPECT_EQ(shown(Zero(), 11), "Zero");
  // Each level opens with the six characters "Succ (", so a limit of 12 cuts after two levels and
  // the endless text is never built whole.
  EXPECT_EQ(text(showPrefix(0, infinity(), 12)), "Succ (Succ (");
  EXPECT_EQ(text(showPrefix(0, N(1), 100)), "Succ Zero");
  EXPECT_TRUE(platform::read<Peano>(U" ( Succ ( Succ Zero ) ) ") == N(2));
  EXPECT_TRUE(platform::read<Peano>(U"((Zero))").isZero());
  EXPECT_FALSE(platform::readMaybe<Peano>(U"2"));
  // At precedence 11 an application without parentheses gives no reading at all, rather than an
  // error.
  EXPECT_EQ(platform::Read<Peano>::readsPrec(11, U"Succ Zero").size(), 0u);
  EXPECT_EQ(platform::Read<Peano>::readsPrec(11, U"Zero").size(), 1u);
  auto xs = platform::read<std::vector<Peano>>(U"[Zero,Succ Zero]");
  // An ASSERT, because the next line indexes the vector.
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_TRUE(xs[1] == N(1));
}

// Hostile text: each `Succ` reads its predecessor by a nested run, which runs with stack room
// and gives no reading beyond the nesting limit (the installed build crashed on 100,000
// levels with an 8 MB stack).
TEST(Peano, ReadingDeepTextNeedsNoStackAndStopsAtTheNestingLimit) {
  constexpr int limit = platform::readprec::maxNestingDepth;
  struct Case {
    int depth;
    bool parenthesised;  // "Succ (Succ (… Zero))" or "Succ(…)" with the whole in extra parentheses
    bool reads;
  };
  // At the limit the text still reads, even inside two extra outer pairs of parentheses; one more
  // level gives no reading, and neither does a million.
  const Case cases[] = {{limit, false, true}, {limit, true, true}, {limit + 1, false, false}, {1000000, false, false}};
  for (const Case& c : cases) {
    std::u32string in = c.parenthesised ? U"((" : U"";
    // The form without a space checks that an opening parenthesis ends the constructor name.
    for (int i = 0; i < c.depth; ++i) in += c.parenthesised ? U"Succ(" : U"Succ (";
    in += U"Zero";
    in.append(static_cast<std::size_t>(c.depth), U')');
    if (c.parenthesised) in += U"))";
    std::optional<Peano> r = platform::readMaybe<Peano>(in);
    ASSERT_EQ(r.has_value(), c.reads) << c.depth;
    if (r) {
      // Each level of the text is one Succ, so the value equals the depth.
      EXPECT_EQ(toInteger(*r), Integer(c.depth));
    }
  }
  EXPECT_TRUE(platform::read<Peano>(U"Succ Zero") == N(1));
}

TEST(Peano, Enumerations) {
  auto values = [](const platform::List<Peano>& l, std::size_t k) {
    std::vector<Int> out;
    // The take bounds the walk, so endless enumerations can be passed; a list that ends early
    // gives fewer than k values.
    for (const auto& p : l.take(static_cast<Int>(k))) out.push_back(fromEnum(p));
    return out;
  };
  auto down = enumFromThen(N(1), N(0));
  EXPECT_EQ(values(down, 2), (std::vector<Int>{1, 0}));
  // The list 1, 0 would go on with -1, and the stop comes only when that third element is needed.
  EXPECT_EQ(stopMessage([&] { (void)values(down, 3); }), negative);
  EXPECT_TRUE(enumFromTo(N(3), N(1)).null());
  EXPECT_EQ(values(enumFromThenTo(N(1), N(3), N(6)), 10), (std::vector<Int>{1, 3, 5}));
  // A step of 0 repeats the start for ever, so the four values come from the take.
  EXPECT_EQ(values(enumFromThenTo(N(2), N(2), N(5)), 4), (std::vector<Int>{2, 2, 2, 2}));
  // The step is -2, so the limit 4 is a lower bound: 5 is kept and 3 falls below it.
  EXPECT_EQ(values(enumFromThenTo(N(5), N(3), N(4)), 10), (std::vector<Int>{5}));
  // Rising from 5, the start is already past the limit 4, so even the first element is missing.
  EXPECT_EQ(values(enumFromThenTo(N(5), N(7), N(4)), 10), (std::vector<Int>{}));
  EXPECT_EQ(values(enumFromThenTo(N(1), N(7), N(4)), 10), (std::vector<Int>{1}));
  EXPECT_EQ(values(enumFrom(N(4)), 3), (std::vector<Int>{4, 5, 6}));
}

TEST(Peano, IndexRanges) {
  using Ix = platform::Ix<Peano>;
  // The index is the plain difference 7 - 2 = 5; the upper bound is not checked, though inRange
  // rejects the same value.
  EXPECT_EQ(Ix::index({N(2), N(4)}, N(7)), 5);
  EXPECT_FALSE(Ix::inRange({N(2), N(4)}, N(7)));
  EXPECT_TRUE(Ix::inRange({N(2), N(4)}, N(4)));
  EXPECT_EQ(stopMessage([] { (void)Ix::index({N(2), N(4)}, N(1)); }), underflow);
  EXPECT_EQ(Ix::rangeSize({N(2), N(4)}), 3);
  // The results fit adding one to the upper bound before subtracting: 3 - 3 is 0 here, while 3 - 5
  // on the next line underflows.
  EXPECT_EQ(Ix::rangeSize({N(3), N(2)}), 0);
  EXPECT_EQ(stopMessage([] { (void)Ix::rangeSize({N(5), N(2)}); }), underflow);
  EXPECT_EQ(Ix::unsafeRangeSize({N(2), N(4)}), 3);
  EXPECT_EQ(Ix::range({N(2), N(4)}).size(), 3u);
}

TEST(Peano, LongChainsAreWalkedAndDroppedWithoutRecursion) {
  // Long enough that one stack frame per cell would be a danger, both in the walks and when a and
  // b are dropped at the end of the test.
  const Int k = 300000;
  Peano a = N(k);
  Peano b = N(k);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(toInteger(a), Integer(k));
  EXPECT_EQ(compare(a, b + N(1)), Ordering::LT);
  EXPECT_TRUE((a - b).isZero());
  platform::String out;
  showsPrec(0, N(100000), out);
  // Each level adds "Succ " and a pair of parentheses, 7 characters, except that the innermost has
  // no pair; "Zero" adds 4, so the total is 7n - 2 + 4 = 7n + 2.
  EXPECT_EQ(out.size(), 100000u * 7 + 2);
  EXPECT_EQ(toInteger(N(300000) * N(3)), Integer(900000));
}

TEST(Peano, DataReflection) {
  using D = platform::Data<Peano>;
  EXPECT_EQ(D::dataTypeOf().name(), "Data.Peano.Peano");
  EXPECT_EQ(D::toConstr(Zero()).name(), "Zero");
  // Constructor indices count from 1, and indexConstr below takes the same numbers.
  EXPECT_EQ(D::toConstr(Zero()).index(), 1);
  EXPECT_EQ(D::toConstr(N(3)).name(), "Succ");
  EXPECT_EQ(D::toConstr(N(3)).index(), 2);
  // The one child of Succ is its predecessor, so the query on 3 sees 2; Zero has no child and
  // gives an empty list.
  EXPECT_EQ(D::gmapQ<Int>(N(3), [](const Peano& p) { return fromEnum(p); }), (std::vector<Int>{2}));
  EXPECT_TRUE(D::gmapQ<Int>(Zero(), [](const Peano& p) { return fromEnum(p); }).empty());
  auto child = [](std::type_identity<Peano>) { return N(4); };
  // Constructor 2 asks for one child, so Succ of 4 gives 5; constructor 1 takes none and the 4 is
  // not used.
  EXPECT_TRUE(D::gunfold(D::dataTypeOf().indexConstr(2), child) == N(5));
  EXPECT_TRUE(D::gunfold(D::dataTypeOf().indexConstr(1), child).isZero());
  // The function is applied to the child only: the predecessor 2 becomes 3, and the Succ around it
  // makes 4.
  EXPECT_TRUE(D::gmapT(N(3), [](const Peano& p) { return p + N(1); }) == N(4));
}
