// The class instances of the clock and local-time types: printing and reading through the
// traits, enumeration of the durations, combining of calendar differences with time,
// equality and ordering traits, descriptors and type representations.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <platform/Control/DeepSeq.hpp>
#include <platform/Data/Data.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Typeable.hpp>

#include "clock_test_util.hpp"

namespace horolo::test {
namespace {

using platform::show;

// Prints through the trait at a chosen precedence and returns UTF-8, so that the tables can
// compare with plain literals.
template <class T>
std::string shownAt(int precedence, const T& x) {
  String out;
  platform::showsPrec(precedence, x, out);
  return utf8(out);
}

TimeZone zone(Int minutes, bool summer, const char32_t* name) { return TimeZone{minutes, summer, String(name)}; }
LocalTime lt(Int y, Int mo, Int d, Int h, Int mi, const char* s) { return LocalTime{greg(y, mo, d), tod(h, mi, s)}; }

// Every printed form through the trait; precedence 11 shows which ones never parenthesise.
TEST(ClockShow, TraitFormsAtLowAndHighPrecedence) {
  // The printed text at precedence 0 and at 11, each with its expectation. Most rows use different
  // values for the two, so one row covers two cases.
  struct Case {
    std::string at0, at11, expected0, expected11;
  };
  // A day time of 86400.5 s runs past the last ordinary second and prints as 23:59:60.5. A zone
  // with an empty name falls back to its offset, so -480 minutes gives -0800. The Julian dates
  // carry the time in their fraction: 120001/2 is 60000.5, hence noon, and -1/4 is a quarter day
  // before the epoch, hence 18:00 the day before. MkSystemTime is the one form here that gains
  // parentheses at 11, so its row uses the same value twice.
  const Case cases[] = {
      {shownAt(0, dsecs("-1")), shownAt(11, dsecs("-1")), "-1s", "-1s"},
      {shownAt(0, nsecs("-90")), shownAt(11, nsecs("-90")), "-90s", "-90s"},
      {shownAt(0, utcAt(60369, "45296.5")), shownAt(11, utcAt(60369, "86400.5")), "2024-02-29 12:34:56.5 UTC",
       "2024-02-29 23:59:60.5 UTC"},
      {shownAt(0, lt(2024, 3, 1, 7, 5, "9.25")), shownAt(11, lt(-1, 12, 31, 0, 0, "0")), "2024-03-01 07:05:09.25",
       "-0001-12-31 00:00:00"},
      {shownAt(0, tod(9, 5, "3.25")), shownAt(11, tod(-1, 59, "59")), "09:05:03.25", "-01:59:59"},
      {shownAt(0, utc()), shownAt(11, zone(-480, true, U"")), "UTC", "-0800"},
      {shownAt(0, ZonedTime{lt(2024, 3, 1, 7, 5, "0"), zone(60, false, U"CET")}),
       shownAt(11, ZonedTime{lt(2024, 3, 1, 7, 5, "0"), minutesToTimeZone(-1)}), "2024-03-01 07:05:00 CET",
       "2024-03-01 07:05:00 -0001"},
      {shownAt(0, ModJulianDate(Rational(Integer(120001), Integer(2)))),
       shownAt(11, ModJulianDate(Rational(Integer(-1), Integer(4)))), "2023-02-25 12:00:00", "1858-11-16 18:00:00"},
      {shownAt(0, addAbsoluteTime(dsecs("1.5"), taiEpoch())), shownAt(11, MkAbsoluteTime(ps(-1))),
       "1858-11-17 00:00:01.5 TAI", "1858-11-16 23:59:59.999999999999 TAI"},
      {shownAt(0, CalendarDiffTime{Integer(-1), nsecs("-90")}), shownAt(11, CalendarDiffTime{Integer(14), nsecs("3723.5")}),
       "P-1MT-90S", "P14MT3723.5S"},
      {shownAt(10, MkSystemTime(-5, 7)), shownAt(11, MkSystemTime(-5, 7)),
       "MkSystemTime {systemSeconds = -5, systemNanoseconds = 7}",
       "(MkSystemTime {systemSeconds = -5, systemNanoseconds = 7})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.at0, c.expected0);
    EXPECT_EQ(c.at11, c.expected11);
  }
}

TEST(ClockShow, ListsAndNestingInsideOtherPrintedForms) {
  // Elements are joined by a comma without a blank, and each keeps its own text form, unit letter
  // included.
  EXPECT_EQ(utf8(show(std::vector<DiffTime>{dsecs("1.5"), dsecs("-0.25"), ps(1)})), "[1.5s,-0.25s,0.000000000001s]");
  EXPECT_EQ(utf8(show(std::vector<TimeZone>{utc(), minutesToTimeZone(330)})), "[UTC,+0530]");
  EXPECT_EQ(utf8(show(std::vector<UTCTime>{})), "[]");
  // List elements are not in argument position, so the record stands here without the parentheses
  // it gets inside an optional.
  EXPECT_EQ(utf8(show(std::vector<SystemTime>{MkSystemTime(0, 1)})), "[MkSystemTime {systemSeconds = 0, systemNanoseconds = 1}]");
  // Inside an optional the argument precedence is 11: the record is parenthesised, a
  // negative duration is not.
  EXPECT_EQ(utf8(show(std::optional<SystemTime>(MkSystemTime(1, 2)))),
            "Just (MkSystemTime {systemSeconds = 1, systemNanoseconds = 2})");
  EXPECT_EQ(utf8(show(std::optional<NominalDiffTime>(nsecs("-2")))), "Just -2s");
}

TEST(DurationRead, TraitReadingFollowsTheTextForm) {
  using platform::readMaybe;
  struct Case {
    const char32_t* text;
    std::optional<DiffTime> value;
  };
  // readMaybe wants the whole input used up, trailing blanks aside: "(2)s  " is accepted, while
  // "1.5ss" fails although a prefix of it is a duration. A blank is allowed between the minus and
  // the number but not before the s, and parentheses that take in the s are refused.
  const Case cases[] = {
      {U"1.5s", dsecs("1.5")},
      {U"  ((1.5))s", dsecs("1.5")},
      {U"-0.000000000001s", ps(-1)},
      {U"- 2s", dsecs("-2")},
      {U"0.0000000000019s", ps(1)},
      {U"(2)s  ", dsecs("2")},
      {U"1.5", std::nullopt},
      {U"1.5 s", std::nullopt},
      {U"(2s)", std::nullopt},
      {U"1e3s", std::nullopt},
      {U"1.5ss", std::nullopt},
      {U"s", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(readMaybe<DiffTime>(c.text), c.value) << utf8(c.text);
  EXPECT_EQ(readMaybe<NominalDiffTime>(U"90s"), nsecs("90"));
  EXPECT_EQ(readMaybe<NominalDiffTime>(U"90"), std::nullopt);
  // Where readMaybe gives nullopt, read raises an ErrorCall with this message.
  EXPECT_EQ(errorText([] { platform::read<DiffTime>(U"1.5"); }), "Prelude.read: no parse");
  // The unread rest comes back, as the free reader gives it.
  auto rs = platform::reads<DiffTime>(U"3s rest");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].first, dsecs("3"));
  // The rest begins right after the s, with its blank still in place.
  EXPECT_EQ(std::u32string(rs[0].second), U" rest");
  // A duration read as an argument of a larger form (precedence 11).
  EXPECT_EQ(readMaybe<std::optional<DiffTime>>(U"Just -1.5s"), std::optional<DiffTime>(dsecs("-1.5")));
}

TEST(DurationRead, ListsInThePlatformSyntax) {
  using V = std::vector<NominalDiffTime>;
  // Blanks around the elements, and blanks and parentheses around the whole list, belong to the
  // list syntax and not to the duration's own reader.
  EXPECT_EQ(platform::readMaybe<V>(U"[1s, -2.5s ,0s]"), (V{nsecs("1"), nsecs("-2.5"), nsecs("0")}));
  EXPECT_EQ(platform::readMaybe<V>(U" ( [] )"), V{});
  // One element without its s makes the whole list fail; no shorter list comes back.
  EXPECT_EQ(platform::readMaybe<V>(U"[1s,2]"), std::nullopt);
}

TEST(DurationRead, RoundTripOfGeneratedValues) {
  const unsigned seed = 150;
  std::mt19937_64 rng(seed);
  for (int i = 0; i < 300; ++i) {
    // Counts beyond 64 bits as well, both signs.
    Integer p = Integer(static_cast<Int>(rng())) * Integer(static_cast<Int>(rng() % 1000000)) + Integer(static_cast<Int>(rng() % 7));
    DiffTime d = picosecondsToDiffTime(p);
    // The negated count gives the other type the opposite sign, so a nonzero p tests both signs in
    // every round.
    NominalDiffTime n = NominalDiffTime::fromPicoseconds(-p);
    ASSERT_EQ(platform::read<DiffTime>(show(d)), d) << "seed " << seed << ", " << utf8(show(d));
    ASSERT_EQ(platform::read<NominalDiffTime>(show(n)), n) << "seed " << seed << ", " << utf8(show(n));
  }
  // A list of its own checks that the printed brackets and commas are read back along with the
  // elements.
  std::vector<DiffTime> ds{ps(-1), dsecs("86400"), DiffTime()};
  EXPECT_EQ(platform::read<std::vector<DiffTime>>(show(ds)), ds);
}

TEST(DurationEnum, TraitStepsOnePicosecond) {
  using E = platform::Enum<DiffTime>;
  using V = std::vector<DiffTime>;
  EXPECT_EQ(E::succ(dsecs("1")), dsecs("1.000000000001"));
  EXPECT_EQ(E::pred(DiffTime()), ps(-1));
  EXPECT_EQ(E::toEnum(5), ps(5));
  // This count is 2^64, whose low 64 bits are all zero, so fromEnum gives 0 and does not raise.
  EXPECT_EQ(E::fromEnum(picosecondsToDiffTime(big("18446744073709551616"))), 0);
  // A count that fits in 64 bits comes back exactly, with its sign.
  EXPECT_EQ(E::fromEnum(ps(-7)), -7);
  EXPECT_EQ(E::enumFrom(ps(-1)).take(3).toVector(), (V{ps(-1), ps(0), ps(1)}));
  // The step is the difference of the first two elements, here -3 ps, and is applied without a
  // limit.
  EXPECT_EQ(E::enumFromThen(ps(10), ps(7)).take(3).toVector(), (V{ps(10), ps(7), ps(4)}));
  EXPECT_EQ(E::enumFromTo(ps(3), ps(5)).toVector(), (V{ps(3), ps(4), ps(5)}));
  EXPECT_TRUE(E::enumFromTo(ps(3), ps(2)).toVector().empty());
  EXPECT_EQ(E::enumFromThenTo(ps(0), ps(0), ps(1)).take(3).toVector(), V(3, ps(0)));  // endless
  // The limit itself is included when a step lands on it: 10, 7, 4, 1.
  EXPECT_EQ(E::enumFromThenTo(ps(10), ps(7), ps(1)).toVector(), (V{ps(10), ps(7), ps(4), ps(1)}));
  EXPECT_TRUE(E::enumFromThenTo(ps(1), ps(0), ps(2)).toVector().empty());
  // One second to two seconds holds every picosecond between: taken on demand.
  EXPECT_EQ(E::enumFromTo(dsecs("1"), dsecs("2")).take(2).toVector(), (V{dsecs("1"), dsecs("1.000000000001")}));
  using N = platform::Enum<NominalDiffTime>;
  // The step comes from the first two values: 0.5 s. The next element after 1 would be 1.5, past
  // the limit 1.2.
  EXPECT_EQ(N::enumFromThenTo(nsecs("0"), nsecs("0.5"), nsecs("1.2")).toVector(),
            (std::vector<NominalDiffTime>{nsecs("0"), nsecs("0.5"), nsecs("1")}));
}

TEST(CalendarDiffTimeMonoid, CombiningThroughTheTraits) {
  using C = CalendarDiffTime;
  using S = platform::Semigroup<C>;
  using M = platform::Monoid<C>;
  // The two parts have opposite signs in a and b, so a sum that ignored a sign would show in
  // either part.
  const C a{Integer(1), nsecs("1.5")}, b{Integer(-3), nsecs("-0.25")};
  // Months and time are added separately, with no carry between them: 1 - 3 = -2 months and 1.5 -
  // 0.25 = 1.25 s.
  EXPECT_EQ(S::sappend(a, b), (C{Integer(-2), nsecs("1.25")}));
  // A NonEmpty is a head and the remaining elements, so this combines a, b and a: 1 - 3 + 1 = -1
  // months and 1.5 - 0.25 + 1.5 = 2.75 s.
  EXPECT_EQ(S::sconcat(platform::NonEmpty<C>{a, {b, a}}), (C{Integer(-1), nsecs("2.75")}));
  // Repetition multiplies both parts: three times -3 months and three times -0.25 s.
  EXPECT_EQ(S::stimes(Int(3), b), (C{Integer(-9), nsecs("-0.75")}));
  EXPECT_EQ(S::stimes(Integer(1), a), a);
  // Zero is refused as well as negative counts, although mempty exists: the semigroup operation
  // asks for a positive multiplier.
  EXPECT_EQ(errorText([&] { S::stimes(Int(0), a); }), "stimes: positive multiplier expected");
  EXPECT_EQ(errorText([&] { S::stimes(Integer(-2), a); }), "stimes: positive multiplier expected");
  EXPECT_EQ(M::mempty(), (C{Integer(0), NominalDiffTime()}));
  EXPECT_EQ(utf8(show(M::mempty())), "P0MT0S");
  EXPECT_EQ(M::mappend(M::mempty(), a), a);
  // Combining no elements gives the neutral value, not an error.
  EXPECT_EQ(M::mconcat({}), M::mempty());
  // 1 - 3 - 3 = -5 months and 1.5 - 0.25 - 0.25 = 1 s.
  EXPECT_EQ(M::mconcat({a, b, b}), (C{Integer(-5), nsecs("1")}));
}

TEST(ClockOrdering, TraitsFollowTheTypesOwnComparisons) {
  using platform::Ordering;
  // Nanoseconds compare unsigned; seconds signed.
  EXPECT_EQ(platform::compare(MkSystemTime(0, 4'000'000'000u), MkSystemTime(0, 1)), Ordering::GT);
  // The seconds decide first, so the larger nanoseconds on the left do not matter.
  EXPECT_EQ(platform::compare(MkSystemTime(-1, 5), MkSystemTime(0, 0)), Ordering::LT);
  // The day decides before the time of day: a moment within the leap second of day 1 still comes
  // before the start of day 2.
  EXPECT_EQ(platform::compare(utcAt(1, "86400.5"), utcAt(2, "0")), Ordering::LT);
  // Zones compare by minutes first, so -60 is less than 0 although the summer flag and the name on
  // the left are both greater.
  EXPECT_EQ(platform::compare(zone(-60, true, U"Z"), zone(0, false, U"")), Ordering::LT);
  // With equal minutes and flags the names decide, and a name that extends another comes after it.
  EXPECT_EQ(platform::compare(zone(0, false, U"AB"), zone(0, false, U"A")), Ordering::GT);
  EXPECT_EQ(platform::compare(ModJulianDate(Rational(Integer(-1), Integer(2))), ModJulianDate(Rational())), Ordering::LT);
  // 1/2 and 2/4 are the same rational, so the two dates are equal.
  EXPECT_TRUE(platform::eq(ModJulianDate(Rational(Integer(1), Integer(2))), ModJulianDate(Rational(Integer(2), Integer(4)))));
  EXPECT_EQ(platform::compare(MkAbsoluteTime(ps(-1)), taiEpoch()), Ordering::LT);
  const LocalTime leap = lt(2016, 12, 31, 23, 59, "60"), next = lt(2017, 1, 1, 0, 0, "0");
  // The addresses are compared because max and min return a reference to one of their arguments,
  // not a copy. This is why leap and next are named variables: a reference to a temporary would
  // not outlive the expression.
  EXPECT_EQ(&platform::Ord<LocalTime>::max(leap, next), &next);
  EXPECT_EQ(&platform::Ord<LocalTime>::min(leap, next), &leap);
  // Second 60 is a value of its own, later than second 59 of the same minute.
  EXPECT_TRUE(platform::Ord<TimeOfDay>::lt(tod(23, 59, "59"), tod(23, 59, "60")));
  EXPECT_TRUE(platform::eq(CalendarDiffTime{Integer(1), nsecs("2")}, CalendarDiffTime{Integer(1), nsecs("2")}));
  EXPECT_TRUE(platform::Ord<DiffTime>::ge(dsecs("1"), dsecs("1")));
  // A zoned time has neither equality nor ordering, a calendar difference no ordering.
  static_assert(!platform::EqInstance<ZonedTime>);
  static_assert(!platform::OrdInstance<ZonedTime>);
  static_assert(!platform::OrdInstance<CalendarDiffTime>);
  static_assert(platform::OrdInstance<NominalDiffTime> && platform::OrdInstance<TimeZone>);
}

// Qualified name, constructor and labels of each declared type.
TEST(ClockDescriptors, NamesConstructorsAndLabels) {
  using platform::dataTypeOf;
  using platform::toConstr;
  using L = std::vector<std::string>;
  // The first three fields are read from the descriptors and the last three are expected, in the
  // same order; row fills them in that order.
  struct Case {
    std::string dataType, constr;
    L labels;
    std::string expectedType, expectedConstr;
    L expectedLabels;
  };
  // Takes a value, not just a type, because toConstr reports the constructor of the value it is
  // given.
  auto row = [](const auto& x, std::string type, std::string con, L labels) {
    using T = std::decay_t<decltype(x)>;
    return Case{dataTypeOf<T>().name(), toConstr(x).name(), toConstr(x).fields(), std::move(type), std::move(con),
                std::move(labels)};
  };
  const std::string clock = "Data.Time.Clock.Internal.", local = "Data.Time.LocalTime.Internal.";
  // The expected type name is the module path followed by the type's name, which is why the last
  // word appears twice. An empty label list marks a constructor whose field is positional, as with
  // the three Mk constructors at the top; MkSystemTime does have labels.
  const Case cases[] = {
      row(dsecs("1"), clock + "DiffTime.DiffTime", "MkDiffTime", {}),
      row(nsecs("1"), clock + "NominalDiffTime.NominalDiffTime", "MkNominalDiffTime", {}),
      row(taiEpoch(), clock + "AbsoluteTime.AbsoluteTime", "MkAbsoluteTime", {}),
      row(ModJulianDate(Rational()), clock + "UniversalTime.UniversalTime", "ModJulianDate", {"getModJulianDate"}),
      row(utcAt(0, "0"), clock + "UTCTime.UTCTime", "UTCTime", {"utctDay", "utctDayTime"}),
      row(MkSystemTime(0, 0), clock + "SystemTime.SystemTime", "MkSystemTime", {"systemSeconds", "systemNanoseconds"}),
      row(utc(), local + "TimeZone.TimeZone", "TimeZone", {"timeZoneMinutes", "timeZoneSummerOnly", "timeZoneName"}),
      row(midnight(), local + "TimeOfDay.TimeOfDay", "TimeOfDay", {"todHour", "todMin", "todSec"}),
      row(lt(2024, 1, 1, 0, 0, "0"), local + "LocalTime.LocalTime", "LocalTime", {"localDay", "localTimeOfDay"}),
      row(ZonedTime{lt(2024, 1, 1, 0, 0, "0"), utc()}, local + "ZonedTime.ZonedTime", "ZonedTime",
          {"zonedTimeToLocalTime", "zonedTimeZone"}),
      row(CalendarDiffTime{Integer(0), nsecs("0")}, local + "CalendarDiffTime.CalendarDiffTime", "CalendarDiffTime",
          {"ctMonths", "ctTime"}),
  };
  for (const Case& c : cases) {
    // The expected type name is added to the later messages, since a constructor name or a label
    // list alone would not tell which row failed.
    EXPECT_EQ(c.dataType, c.expectedType);
    EXPECT_EQ(c.constr, c.expectedConstr) << c.expectedType;
    EXPECT_EQ(c.labels, c.expectedLabels) << c.expectedType;
  }
  // DiffTime is declared as a newtype around its one field, UTCTime as an ordinary data type with
  // two.
  EXPECT_EQ(platform::Declare<DiffTime>::value.isNewtype, true);
  EXPECT_EQ(platform::Declare<UTCTime>::value.isNewtype, false);
  // The two get<0> calls pick the first constructor and then its first field, systemSeconds, which
  // is declared strict.
  EXPECT_EQ(std::get<0>(std::get<0>(platform::Declare<SystemTime>::value.constructors).fields).strictness,
            platform::Strictness::Strict);
}

TEST(ClockDescriptors, TypeRepresentations) {
  // Here the module and the type name are separate parts, unlike the descriptor names above, which
  // join them. The printed form is the bare name without its module.
  auto check = [](const platform::TypeRep& r, const std::string& name, const std::string& module) {
    EXPECT_EQ(r.tyCon().tyConName(), name);
    EXPECT_EQ(r.tyCon().tyConModule(), module);
    EXPECT_EQ(utf8(platform::showTypeRep(r)), name);
  };
  const std::string clock = "Data.Time.Clock.Internal.", local = "Data.Time.LocalTime.Internal.";
  check(platform::typeRep<DiffTime>(), "DiffTime", clock + "DiffTime");
  check(platform::typeRep<NominalDiffTime>(), "NominalDiffTime", clock + "NominalDiffTime");
  check(platform::typeRep<AbsoluteTime>(), "AbsoluteTime", clock + "AbsoluteTime");
  check(platform::typeRep<UniversalTime>(), "UniversalTime", clock + "UniversalTime");
  check(platform::typeRep<UTCTime>(), "UTCTime", clock + "UTCTime");
  check(platform::typeRep<SystemTime>(), "SystemTime", clock + "SystemTime");
  check(platform::typeRep<TimeZone>(), "TimeZone", local + "TimeZone");
  check(platform::typeRep<TimeOfDay>(), "TimeOfDay", local + "TimeOfDay");
  check(platform::typeRep<LocalTime>(), "LocalTime", local + "LocalTime");
  check(platform::typeRep<ZonedTime>(), "ZonedTime", local + "ZonedTime");
  check(platform::typeRep<CalendarDiffTime>(), "CalendarDiffTime", local + "CalendarDiffTime");
  // POSIXTime is another name, not a type of its own.
  EXPECT_EQ(platform::typeRep<POSIXTime>(), platform::typeRep<NominalDiffTime>());
  EXPECT_NE(platform::typeRep<DiffTime>(), platform::typeRep<NominalDiffTime>());
  // A vector is represented as a list, so its type prints in brackets around the element's type.
  EXPECT_EQ(utf8(platform::showTypeRep(platform::typeRep<std::vector<UTCTime>>())), "[UTCTime]");
}

// The children in order, queried one at a time, rebuilt, and a missing child refused.
TEST(ClockDescriptors, ChildQueriesAndRebuilding) {
  using platform::Data;
  // A query that names each child's kind by its printed form.
  auto describe = [](const auto& child) -> std::string {
    using C = std::decay_t<decltype(child)>;
    // The branch is chosen at compile time from the child's exact type, so the prefix in the
    // result proves how the field is stored. The test for bool has to come before the one for
    // integral types, because bool is integral too and would otherwise print as a number.
    if constexpr (std::is_same_v<C, Pico>) {
      return "pico " + platform::showFixed(true, child);
    } else if constexpr (std::is_same_v<C, Integer>) {
      return "integer " + child.toDecimal();
    } else if constexpr (std::is_same_v<C, Rational>) {
      return "rational " + utf8(show(child));
    } else if constexpr (std::is_same_v<C, String>) {
      return "string " + utf8(child);
    } else if constexpr (std::is_same_v<C, bool>) {
      return child ? "bool true" : "bool false";
    } else if constexpr (std::is_integral_v<C>) {
      // Width and signedness are part of the text, so 7 in an unsigned 32-bit field gives "int32u
      // 7" and a changed field type would fail the test.
      return "int" + std::to_string(sizeof(C) * 8) + (std::is_signed_v<C> ? "s " : "u ") + std::to_string(child);
    } else {
      // What remains are the library's own types, which are told apart by their printed forms.
      return utf8(show(child));
    }
  };
  using L = std::vector<std::string>;
  // The child of a DiffTime is the fixed-point number of seconds, not the integer count of
  // picoseconds.
  EXPECT_EQ(Data<DiffTime>::gmapQ<std::string>(dsecs("-1.5"), describe), L{"pico -1.5"});
  // An AbsoluteTime holds a DiffTime, so the query stops one level down and sees "2s", not the
  // number inside it.
  EXPECT_EQ(Data<AbsoluteTime>::gmapQ<std::string>(MkAbsoluteTime(dsecs("2")), describe), L{"2s"});
  // The rational was reduced when it was built, so 2/4 is seen as 1 % 2.
  EXPECT_EQ(Data<UniversalTime>::gmapQ<std::string>(ModJulianDate(Rational(Integer(2), Integer(4))), describe),
            L{"rational 1 % 2"});
  // Day 40587 is 1970-01-01, and the day comes before the time within it, as in the declaration.
  EXPECT_EQ(Data<UTCTime>::gmapQ<std::string>(utcAt(40587, "0.5"), describe), (L{"1970-01-01", "0.5s"}));
  EXPECT_EQ(Data<SystemTime>::gmapQ<std::string>(MkSystemTime(-5, 7), describe), (L{"int64s -5", "int32u 7"}));
  EXPECT_EQ(Data<TimeZone>::gmapQ<std::string>(zone(-300, true, U"EST"), describe),
            (L{"int64s -300", "bool true", "string EST"}));
  EXPECT_EQ(Data<TimeOfDay>::gmapQ<std::string>(tod(7, 8, "0.5"), describe), (L{"int64s 7", "int64s 8", "pico 0.5"}));
  EXPECT_EQ(Data<CalendarDiffTime>::gmapQ<std::string>(CalendarDiffTime{Integer(-1), nsecs("90")}, describe),
            (L{"integer -1", "90s"}));
  const ZonedTime z{lt(2024, 3, 1, 7, 5, "0"), zone(60, false, U"CET")};
  // Only the direct children are visited: the local time is one child and is not opened into day
  // and time of day.
  EXPECT_EQ(Data<ZonedTime>::gmapQ<std::string>(z, describe), (L{"2024-03-01 07:05:00", "CET"}));
  // Child positions count from 0, so 1 is the zone.
  EXPECT_EQ(Data<ZonedTime>::gmapQi<std::string>(1, z, describe), "CET");
  EXPECT_EQ(Data<LocalTime>::gmapQi<std::string>(0, z.zonedTimeToLocalTime, describe), "2024-03-01");
  const std::string missing = "Maybe.fromJust: Nothing";
  // Each index here equals the number of children, the first position past the end: 2 for UTCTime,
  // 1 for DiffTime and 3 for TimeZone.
  EXPECT_EQ(errorText([&] { Data<UTCTime>::gmapQi<std::string>(2, utcAt(0, "0"), describe); }), missing);
  EXPECT_EQ(errorText([&] { Data<DiffTime>::gmapQi<std::string>(1, dsecs("1"), describe); }), missing);
  EXPECT_EQ(errorText([&] { Data<TimeZone>::gmapQi<std::string>(3, utc(), describe); }), missing);

  // Rebuilding: the children come from a supplier, in order.
  const Day day = greg(2024, 2, 29);
  // Called with a tag whose nested type names the wanted child. The return type differs from
  // branch to branch, which works because if constexpr keeps just one of them for each tag.
  auto supply = [&](auto type) {
    using C = typename decltype(type)::type;
    if constexpr (std::is_same_v<C, Day>) {
      return day;
    } else if constexpr (std::is_same_v<C, DiffTime>) {
      return dsecs("86400.5");
    } else if constexpr (std::is_same_v<C, Pico>) {
      return pico("1.25");
    } else if constexpr (std::is_same_v<C, Int>) {
      return Int(23);
    } else if constexpr (std::is_same_v<C, TimeOfDay>) {
      return tod(1, 2, "3");
    } else {
      // Types not listed above get a default value, so the supplier can be instantiated for a
      // child of another type.
      return C{};
    }
  };
  const auto& utcType = platform::dataTypeOf<UTCTime>();
  // Constructors are numbered from 1, unlike the child positions above, which start at 0.
  EXPECT_EQ(Data<UTCTime>::gunfold(utcType.indexConstr(1), supply), (UTCTime{day, dsecs("86400.5")}));
  // The supplier is asked for a Pico here, the stored field, and not for a DiffTime; hence 1.25
  // and not 86400.5.
  EXPECT_EQ(Data<DiffTime>::gunfold(platform::dataTypeOf<DiffTime>().indexConstr(1), supply), dsecs("1.25"));
  // The supplier answers by type and not by position, so hour and minute both become 23.
  EXPECT_EQ(Data<TimeOfDay>::gunfold(platform::dataTypeOf<TimeOfDay>().indexConstr(1), supply), tod(23, 23, "1.25"));
  EXPECT_EQ(Data<LocalTime>::gunfold(platform::dataTypeOf<LocalTime>().indexConstr(1), supply),
            (LocalTime{day, tod(1, 2, "3")}));
  // A map over the children keeps the constructor.
  auto bump = [](const auto& child) {
    using C = std::decay_t<decltype(child)>;
    // Only children of exactly type Int change, and each branch returns the child's own type, so
    // the value can be rebuilt from the results.
    if constexpr (std::is_same_v<C, Int>) {
      return child + 1;
    } else {
      return child;
    }
  };
  // Hour and minute go up by one, while the seconds are a Pico and stay at 0.5.
  EXPECT_EQ(Data<TimeOfDay>::gmapT(tod(7, 8, "0.5"), bump), tod(8, 9, "0.5"));
  // The minutes go from -300 to -299. The summer flag is a bool, not an Int, and passes through
  // with the name.
  EXPECT_EQ(Data<TimeZone>::gmapT(zone(-300, true, U"EST"), bump), zone(-299, true, U"EST"));
}

TEST(ClockDeepEvaluation, EveryTypeIsAnInstance) {
  // Every field is already evaluated, so deep evaluation gives the value back unchanged.
  const ZonedTime z{lt(2024, 3, 1, 7, 5, "0"), zone(60, false, U"CET")};
  // ZonedTime has no equality, so the result is checked through its printed form.
  EXPECT_EQ(utf8(show(platform::force(z))), "2024-03-01 07:05:00 CET");
  // deepseq evaluates its first argument and returns the second.
  EXPECT_EQ(platform::deepseq(utcAt(1, "2"), 7), 7);
  // These two checks are made at compile time; the first also covers a container of an instance
  // type.
  static_assert(platform::NFData<std::vector<CalendarDiffTime>>::isInstance);
  static_assert(platform::NFData<UniversalTime>::isInstance && platform::NFData<SystemTime>::isInstance);
}

}  // namespace
}  // namespace horolo::test
