// Descriptors and type representations of the platform's own types, printing and reading
// of on-demand lists and texts, and readEither's messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/Data/Data.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/Text/Read.hpp>

using namespace platform;

namespace dbi {
// Reads "x" in two ways.
struct Twice {
  // Records which alternative produced the value, so the two readings of the same input compare
  // unequal.
  int way;
  friend bool operator==(const Twice&, const Twice&) = default;
};
}  // namespace dbi
template <>
struct platform::Read<dbi::Twice> : platform::ReadDefaults<dbi::Twice> {
  // The remaining members of the reader come from ReadDefaults; only the parser itself is given
  // here.
  static ReadPrec<dbi::Twice> readPrec() {
    // Both alternatives accept the single token x, so a complete parse ends with two results, 1
    // and 2. That is what makes readEither answer with the ambiguous message instead of a value.
    return readprec::alt(readprec::nullary("x", dbi::Twice{1}), readprec::nullary("x", dbi::Twice{2}));
  }
};

namespace {

// Deduces T from the argument, which the static member of Data<T> cannot do, and keeps the
// expectations below short.
template <class T, class F>
T gmapT(const T& x, F f) {
  return Data<T>::gmapT(x, f);
}

template <class T>
std::string typeText() {
  return toUtf8(showTypeRep(typeRep<T>()));
}

TEST(BuiltinTypeRep, PrintedFormsOfThePlatformTypes) {
  EXPECT_EQ(typeText<Integer>(), "Integer");
  EXPECT_EQ(typeText<Natural>(), "Natural");
  // Rational prints as an application, Ratio applied to Integer, and not under its C++ name.
  EXPECT_EQ(typeText<Rational>(), "Ratio Integer");
  EXPECT_EQ(typeText<Fixed<2>>(), "Fixed E2");
  EXPECT_EQ(typeText<Unit>(), "()");
  EXPECT_EQ((typeText<Either<Int, std::vector<Integer>>>()), "Either Int [Integer]");
  // An argument that is itself an application gets parentheses, as Either does inside Maybe. The
  // unit's own () is a plain name and gets no second pair.
  EXPECT_EQ((typeText<std::optional<Either<Unit, bool>>>()), "Maybe (Either () Bool)");
  // Distinct types, distinct fingerprints; the unit and the empty tuple are one type.
  EXPECT_FALSE(typeRep<Fixed<2>>() == typeRep<Fixed<3>>());
  EXPECT_FALSE(typeRep<Integer>() == typeRep<Natural>());
  EXPECT_TRUE(typeRep<Unit>() == typeRep<std::tuple<>>());
}

TEST(BuiltinData, BigIntegersAreIntegralConstructorsWithTheirExactValue) {
  // Thirty digits do not fit a 64-bit integer, so a constructor that stored its value as an Int
  // would lose digits in the checks below.
  const Integer big = Integer::parseDecimal("-123456789012345678901234567890").value();
  Constr c = toConstr(big);
  EXPECT_EQ(c.kind(), Constr::Kind::Int);
  EXPECT_EQ(showConstr(c), "-123456789012345678901234567890");
  EXPECT_EQ(dataTypeOf<Integer>().name(), "Prelude.Integer");
  // Integral constructors have no children, so gunfold has nothing to ask a supplier for. The 0
  // merely fills that parameter; an int could not be called.
  EXPECT_EQ(Data<Integer>::gunfold(c, 0), big);
  auto back = dataTypeOf<Integer>().readConstr("-123456789012345678901234567890");
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(*back == c);
  // Equality of integral constructors compares the value, so a neighbouring number is a different
  // constructor.
  EXPECT_FALSE(toConstr(big + 1) == c);
  // Words beyond the signed range keep their value.
  EXPECT_EQ(showConstr(toConstr(Word{18446744073709551615ULL})), "18446744073709551615");
  EXPECT_EQ(Data<Word>::gunfold(toConstr(Word{18446744073709551615ULL}), 0), 18446744073709551615ULL);
  EXPECT_EQ(dataTypeOf<Natural>().name(), "Numeric.Natural.Natural");
  EXPECT_EQ(Data<Natural>::gunfold(toConstr(Natural(7)), 0), Natural(7));
  // A negative value rebuilt as a natural is the arithmetic underflow.
  EXPECT_THROW(Data<Natural>::gunfold(toConstr(Integer(-1)), 0), ArithException);
}

TEST(BuiltinData, AlgebraicPlatformTypesHaveConstructorsAndChildren) {
  struct Row {
    std::string type;
    std::string constr;
    // Constructor positions count from 1, in the order of declaration: Left is 1 and Right is 2.
    int index;
    std::vector<std::string> children;
  };
  auto childTexts = [](const auto& x) {
    using T = std::decay_t<decltype(x)>;
    // gmapQ visits the immediate children only and collects one text for each. The template
    // keyword is required because Data<T> depends on the lambda's argument type.
    return Data<T>::template gmapQ<std::string>(x, [](const auto& c) { return toUtf8(show(c)); });
  };
  auto row = [&](const auto& x) {
    Constr c = toConstr(x);
    return Row{dataTypeOf(x).name(), showConstr(c), c.index(), childTexts(x)};
  };
  auto check = [](const Row& got, const Row& want) {
    EXPECT_EQ(got.type, want.type);
    EXPECT_EQ(got.constr, want.constr);
    EXPECT_EQ(got.index, want.index);
    EXPECT_EQ(got.children, want.children);
  };
  // 6 / -4 is reduced to -3 / 2 when built: the common factor 2 goes and the sign moves to the
  // numerator. The children show that stored form.
  check(row(Rational(6, -4)), {"Data.Ratio.Ratio", ":%", 1, {"-3", "2"}});
  // The only child is the raw count of units, so -1.50 with two decimals appears as -150.
  check(row(Fixed<2>::fromUnits(Integer(-150))), {"Data.Fixed.Fixed", "MkFixed", 1, {"-150"}});
  check(row(Unit{}), {"Prelude.()", "()", 1, {}});
  check(row(Either<Int, bool>::left(3)), {"Prelude.Either", "Left", 1, {"3"}});
  check(row(Either<Int, bool>::right(true)), {"Prelude.Either", "Right", 2, {"True"}});
  check(row(std::vector<Int>{}), {"Prelude.[]", "[]", 1, {}});
  // A vector is viewed as a linked list: a non-empty one is a (:) cell with two children, the head
  // 1 and the whole remaining vector [2,3].
  check(row(std::vector<Int>{1, 2, 3}), {"Prelude.[]", "(:)", 2, {"1", "[2,3]"}});
  EXPECT_EQ(toConstr(Rational(1, 2)).fixity(), ConstrFixity::Infix);
  EXPECT_EQ(toConstr(std::vector<Int>{1}).fixity(), ConstrFixity::Infix);
}

// Doubles every Int child and leaves the rest as they are.
struct DoubleInts {
  // For an Int argument this overload wins over the equally good template, since a non-template is
  // preferred. Every other child type lands in the template and comes back unchanged.
  Int operator()(Int x) const { return 2 * x; }
  template <class T>
  T operator()(const T& x) const {
    return x;
  }
};

TEST(BuiltinData, RebuildingGoesThroughTheConstructors) {
  EXPECT_EQ((gmapT(Either<Int, bool>::left(4), DoubleInts{})), (Either<Int, bool>::left(8)));
  EXPECT_EQ(gmapT(std::vector<Int>{1, 2}, DoubleInts{}), (std::vector<Int>{2, 2}));  // the head only
  // A rational is rebuilt in lowest terms; a zero denominator is refused.
  auto halve = [](const Integer& x) { return x == Integer(2) ? Integer(4) : x; };
  // The children of 1/2 are 1 and 2; halve leaves the 1 alone and turns the 2 into 4, which gives
  // 1/4.
  EXPECT_EQ(gmapT(Rational(1, 2), halve), Rational(1, 4));
  auto zero = [](const Integer& x) { return x == Integer(2) ? Integer(0) : x; };
  EXPECT_THROW(gmapT(Rational(1, 2), zero), ArithException);
  // gunfold builds each constructor from children handed out in order.
  int next = 0;
  // The tag tells the supplier which child type is wanted, and next is shared by all the calls
  // below. The expectations therefore depend on their order: an extra gunfold in between would
  // shift every later number.
  auto supply = [&next]<class C>(std::type_identity<C>) {
    if constexpr (std::is_same_v<C, Integer>) {
      return Integer(next += 3);
    } else if constexpr (std::is_same_v<C, Int>) {
      return Int{next += 1};
    } else {
      return C{};
    }
  };
  // Integer children advance next by 3, so the numerator gets 3 and the denominator 6. Handed out
  // the other way round, they would give 2 instead of 1/2. The constructor carries no value, so
  // the 1 in Rational(1) plays no part.
  EXPECT_EQ(Data<Rational>::gunfold(toConstr(Rational(1)), supply), Rational(3, 6));
  EXPECT_EQ((Data<Either<Int, Unit>>::gunfold(dataTypeOf<Either<Int, Unit>>().indexConstr(1), supply)),
            (Either<Int, Unit>::left(7)));
  // The head takes the next Int, 8, and the tail is a default-built empty vector, so one element
  // results.
  EXPECT_EQ(Data<std::vector<Int>>::gunfold(dataTypeOf<std::vector<Int>>().indexConstr(2), supply),
            std::vector<Int>{8});
  EXPECT_EQ(Data<Fixed<1>>::gunfold(toConstr(Fixed<1>()), supply).units(), Integer(11));
  // The monadic traversals see the same children.
  struct EvenOnly {
    std::optional<Int> operator()(Int x) const { return x % 2 == 0 ? std::optional<Int>(x + 1) : std::nullopt; }
    // Which side an Either holds is known only at run time, so the traversal is compiled for both.
    // The function must accept Unit although these values hold an Int.
    std::optional<Unit> operator()(Unit u) const { return u; }
  } evenOnly;
  EXPECT_EQ((gmapM<MaybeTag>(Either<Int, Unit>::left(2), evenOnly)), (std::optional(Either<Int, Unit>::left(3))));
  // A single empty result empties the whole: 1 is odd, so no Either is rebuilt.
  EXPECT_EQ((gmapM<MaybeTag>(Either<Int, Unit>::left(1), evenOnly)), std::nullopt);
}

TEST(ShowReadListText, FiniteListsAndTextsRoundTrip) {
  EXPECT_EQ(show(List<Int>::fromVector({1, -2, 3})), U"[1,-2,3]");
  EXPECT_EQ(show(List<Int>::nil()), U"[]");
  EXPECT_EQ(show(List<Char>::fromVector({U'a', U'"'})), U"\"a\\\"\"");
  // repeat(7) has no end, so take(2) has to cut it before show walks the list.
  EXPECT_EQ(show(std::optional<List<Int>>(List<Int>::repeat(7).take(2))), U"Just [7,7]");
  // Characters beyond ASCII are written as decimal escapes: 0xE9 is 233.
  EXPECT_EQ(show(Text(U"tab\there \u00e9")), U"\"tab\\there \\233\"");
  for (const auto& v : {std::vector<Int>{}, std::vector<Int>{5}, std::vector<Int>{-1, 0, 9}}) {
    EXPECT_EQ(read<List<Int>>(show(List<Int>::fromVector(v))).toVector(), v);
  }
  // The last text is the delicate one. In Haskell's notation \SO is code 14 and \SOH is code 1, so
  // code 14 followed by the letter H needs a separator in the output or it would read back as one
  // character.
  for (const String& s : {String(U""), String(U"a\"b\\c"), String(U"\u00e9\U0001F600\n1"), String(U"\x0e" U"H")}) {
    EXPECT_EQ(read<Text>(show(Text(s))), Text(s)) << toUtf8(show(Text(s)));
  }
  EXPECT_EQ(read<List<Char>>(U"\"hi\"").toVector(), (std::vector<Char>{U'h', U'i'}));
  // A Text can also be read from a list of character literals, with spaces and parentheses around
  // it; the bare word on the following line is refused.
  EXPECT_EQ(read<Text>(U" ( ['o','k'] ) "), Text(U"ok"));
  EXPECT_THROW(read<Text>(U"ok"), ErrorCall);
  // Parenthesised character lists have one reading.
  EXPECT_EQ(read<String>(U"((['a']))"), String(U"a"));
  EXPECT_EQ(read<String>(U"(\"a\")"), String(U"a"));
}

TEST(ReadEither, GivesThePlatformMessagesAsLeft) {
  EXPECT_EQ(readEither<Int>(U" 42 "), (Either<String, Int>::right(42)));
  // The digits may have spaces around them but not between them: 4 is read and the leftover 2
  // spoils the parse.
  EXPECT_EQ(readEither<Int>(U"4 2"), (Either<String, Int>::left(U"Prelude.read: no parse")));
  EXPECT_EQ(readEither<Int>(U""), (Either<String, Int>::left(U"Prelude.read: no parse")));
  EXPECT_EQ(readEither<dbi::Twice>(U"x"), (Either<String, dbi::Twice>::left(U"Prelude.read: ambiguous parse")));
  EXPECT_EQ(readEither<std::vector<Int>>(U"[1,2]"), (Either<String, std::vector<Int>>::right({1, 2})));
}

}  // namespace
