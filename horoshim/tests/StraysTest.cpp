/*
 * Checks the hashing, generic representation and code lifting of the time types. Hashes are
 * compared with a chain of plain integer hashes, which fixes both the order and the form in which
 * components are fed. Representations are taken apart field by field and converted back, and
 * lifted expressions are run and compared as whole trees with ones built by hand from global
 * names.
 */
#include <gtest/gtest.h>

#include <horoshim/Data/Time/Strays.hpp>
#include <platform/Language/Reflect/Q.hpp>

namespace {

using platform::Hashable;
using platform::Int;
using platform::Integer;

// Feeds the integers one after another, each result being the salt of the next, starting from the
// default salt. Comparing it with the hash of a Day or Month also requires an Integer of this size
// to hash like the equal Int.
Int hashInts(std::initializer_list<Int> xs) {
  Int s = platform::defaultSalt;
  for (Int x : xs) s = Hashable<Int>::hashWithSalt(s, x);
  return s;
}

TEST(TimeHashing, FeedsTheComponentsInOrder) {
  // 1500000000000 picoseconds are 1.5 seconds, or 3/2 in lowest terms, so the numerator 3 and then
  // the denominator 2 are fed.
  horolo::DiffTime d = horolo::picosecondsToDiffTime(Integer(1500000000000LL));
  EXPECT_EQ(Hashable<horolo::DiffTime>::hash(d), hashInts({3, 2}));
  EXPECT_EQ(Hashable<horolo::NominalDiffTime>::hash(horolo::NominalDiffTime::fromPicoseconds(Integer(1500000000000LL))),
            hashInts({3, 2}));
  EXPECT_EQ(Hashable<horolo::Day>::hash(horolo::Day{Integer(59000)}), hashInts({59000}));
  EXPECT_EQ(Hashable<horolo::Month>::hash(horolo::Month{Integer(24290)}), hashInts({24290}));
  EXPECT_EQ(Hashable<horolo::Quarter>::hash(horolo::Quarter{Integer(-3)}), hashInts({-3}));
  // Monday is fed as 1 and Sunday as 7, not as the zero-based enumerator values.
  EXPECT_EQ(Hashable<horolo::DayOfWeek>::hashWithSalt(7, horolo::DayOfWeek::Monday), Hashable<Int>::hashWithSalt(7, 1));
  EXPECT_EQ(Hashable<horolo::DayOfWeek>::hashWithSalt(7, horolo::DayOfWeek::Sunday), Hashable<Int>::hashWithSalt(7, 7));
  EXPECT_EQ(Hashable<horolo::QuarterOfYear>::hash(horolo::Q4), hashInts({4}));
  // A time of day feeds its seconds as the picosecond integer, not reduced.
  horolo::TimeOfDay t{10, 20, platform::Pico::fromUnits(Integer(1500000000000LL))};
  EXPECT_EQ(Hashable<horolo::TimeOfDay>::hash(t), hashInts({10, 20, 1500000000000LL}));
  horolo::LocalTime lt{horolo::Day{Integer(5)}, t};
  EXPECT_EQ(Hashable<horolo::LocalTime>::hash(lt), hashInts({5, 10, 20, 1500000000000LL}));
  horolo::UTCTime u{horolo::Day{Integer(5)}, d};
  // The same 1.5 seconds that a time of day feeds as one integer appear here as 3 and 2, because
  // the day time is a DiffTime.
  EXPECT_EQ(Hashable<horolo::UTCTime>::hash(u), hashInts({5, 3, 2}));
  horolo::UniversalTime ut{platform::Rational(Integer(7), Integer(2))};
  EXPECT_EQ(Hashable<horolo::UniversalTime>::hash(ut), hashInts({7, 2}));
  horolo::TimeZone z{60, true, U"CEST"};
  // The summer flag counts as the integer 1, and the name is hashed last, with the salt left by
  // the two numbers.
  Int zs = Hashable<platform::String>::hashWithSalt(hashInts({60, 1}), U"CEST");
  EXPECT_EQ(Hashable<horolo::TimeZone>::hash(z), zs);
  // Equal values hash alike; the locale hashes without trouble and depends on its fields.
  horolo::TimeLocale l = horolo::defaultTimeLocale();
  EXPECT_EQ(Hashable<horolo::TimeLocale>::hash(l), Hashable<horolo::TimeLocale>::hash(horolo::defaultTimeLocale()));
  // Changing this one field must change the hash, which shows that the date format is among the
  // components fed.
  l.dateFmt = U"%d.%m.%Y";
  EXPECT_NE(Hashable<horolo::TimeLocale>::hash(l), Hashable<horolo::TimeLocale>::hash(horolo::defaultTimeLocale()));
}

TEST(TimeGeneric, RecordsAreBalancedProductsAndRoundTrip) {
  horolo::TimeOfDay t{10, 20, platform::Pico::fromInteger(Integer(30))};
  auto rep = platform::from(t);
  // The two outer wrappers, for the type and its constructor, come off first. Three fields then
  // split as one on the left and two on the right, so the minute is reached through right.left and
  // the seconds through right.right.
  const auto& fields = rep.unM1.unM1;
  EXPECT_EQ(fields.left.unM1.unK1, 10);
  EXPECT_EQ(fields.right.left.unM1.unK1, 20);
  EXPECT_EQ(fields.right.right.unM1.unK1, platform::Pico::fromInteger(Integer(30)));
  EXPECT_EQ(platform::to<horolo::TimeOfDay>(rep), t);
  horolo::Day d{Integer(123)};
  // A type with one field has no product node: the third unM1 removes the field's own wrapper.
  EXPECT_EQ(platform::from(d).unM1.unM1.unM1.unK1, Integer(123));
  EXPECT_EQ(platform::to<horolo::Day>(platform::from(d)), d);
  horolo::CalendarDiffDays c{Integer(2), Integer(-3)};
  EXPECT_EQ(platform::to<horolo::CalendarDiffDays>(platform::from(c)), c);
}

platform::Exp integer(long long n) { return platform::integerLitE(Integer(n)); }

TEST(TimeLift, BuildsTheLibrarysConstructorsAndFunctions) {
  using namespace platform;
  // 2 seconds are 2 * 10^12 picoseconds, the integer expected inside MkFixed; the signature must
  // enclose the MkFixed application, not the outer function call.
  Exp nominal = runQ(Lift<horolo::NominalDiffTime>::lift(horolo::NominalDiffTime::fromInteger(Integer(2))));
  Exp expected = AppE{VarE{mkNameG_v("horolo", "Data.Time.Clock.Internal.NominalDiffTime", "secondsToNominalDiffTime")},
                      SigE{AppE{ConE{mkNameG_d("base", "Data.Fixed", "MkFixed")}, integer(2000000000000LL)},
                           ConT{mkNameG_tc("base", "Data.Fixed", "Pico")}}};
  EXPECT_EQ(nominal, expected);

  horolo::UTCTime u{horolo::Day{Integer(60000)}, horolo::picosecondsToDiffTime(Integer(5))};
  Exp utc = runQ(Lift<horolo::UTCTime>::lift(u));
  Exp day = AppE{ConE{mkNameG_d("horolo", "Data.Time.Calendar.Days", "ModifiedJulianDay")}, integer(60000)};
  Exp dayTime = AppE{VarE{mkNameG_v("horolo", "Data.Time.Clock.Internal.DiffTime", "picosecondsToDiffTime")}, integer(5)};
  // Application is curried: the constructor is applied to the day, and that result to the day
  // time. The parentheses keep the commas within the braces from splitting the macro's arguments.
  EXPECT_EQ(utc, (Exp(AppE{AppE{ConE{mkNameG_d("horolo", "Data.Time.Clock.Internal.UTCTime", "UTCTime")}, day}, dayTime})));

  EXPECT_EQ(runQ(Lift<horolo::DayOfWeek>::lift(horolo::DayOfWeek::Sunday)),
            Exp(ConE{mkNameG_d("horolo", "Data.Time.Calendar.Week", "Sunday")}));
  EXPECT_EQ(runQ(Lift<horolo::QuarterOfYear>::lift(horolo::Q2)),
            Exp(ConE{mkNameG_d("horolo", "Data.Time.Calendar.Quarter", "Q2")}));
  EXPECT_EQ(runQ(Lift<horolo::FirstWeekType>::lift(horolo::FirstWeekType::FirstMostWeek)),
            Exp(ConE{mkNameG_d("horolo", "Data.Time.Calendar.WeekDate", "FirstMostWeek")}));
  EXPECT_EQ(runQ(Lift<horolo::Month>::lift(horolo::Month{Integer(7)})),
            Exp(AppE{ConE{mkNameG_d("horolo", "Data.Time.Calendar.Month", "MkMonth")}, integer(7)}));
  EXPECT_EQ(runQ(Lift<horolo::CalendarDiffDays>::lift(horolo::CalendarDiffDays{Integer(1), Integer(2)})),
            Exp(AppE{AppE{ConE{mkNameG_d("horolo", "Data.Time.Calendar.CalendarDiffDays", "CalendarDiffDays")}, integer(1)},
                     integer(2)}));
  horolo::UniversalTime ut{Rational(Integer(1), Integer(3))};
  // The argument is compared with the platform's own lift of the same Rational, so this fixes the
  // constructor and not the form of the fraction.
  EXPECT_EQ(runQ(Lift<horolo::UniversalTime>::lift(ut)),
            Exp(AppE{ConE{mkNameG_d("horolo", "Data.Time.Clock.Internal.UniversalTime", "ModJulianDate")},
                     runQ(Lift<Rational>::lift(ut.getModJulianDate))}));
  // The typed lift, once its type is dropped, must give the same expression as the plain one.
  EXPECT_EQ(runQ(Lift<horolo::Day>::liftTyped(horolo::Day{Integer(1)})).unType, runQ(Lift<horolo::Day>::lift(horolo::Day{Integer(1)})));
}

}  // namespace
