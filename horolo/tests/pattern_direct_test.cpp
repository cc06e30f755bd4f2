// The direct path of parseTimeEither against the general path: over a table of patterns and
// generated inputs (valid, invalid, ambiguous, extra white space, out-of-range fields, long
// digit runs, names in any case), whenever the direct path gives a result it must be the
// general path's (value or message), its reading must be the one reading the general path
// picks, and what it builds must be what buildTime builds from that reading.
#include <cstdint>
#include <random>

#include "pattern_test_util.hpp"

namespace horolo::pattern_test {
namespace {

template <class T>
std::string shown(const platform::Either<String, T>& r) {
  return r.isLeft() ? "Left " + u8(r.leftValue()) : "Right " + u8(platform::show(r.rightValue()));
}

template <class T>
bool same(const platform::Either<String, T>& a, const platform::Either<String, T>& b) {
  if (a.isLeft() != b.isLeft()) return false;
  if (a.isLeft()) return a.leftValue() == b.leftValue();
  if constexpr (std::equality_comparable<T>)
    if (!(a.rightValue() == b.rightValue())) return false;
  return shown(a) == shown(b);
}

// How often each path was taken, so that the comparison is known to have covered them.
struct Tally {
  long cases = 0;
  long direct = 0;       // the direct walk found the reading
  long directBuilt = 0;  // and built the value itself
};

template <ParseTimeInstance T>
void compare(bool ws, const String& pattern, const String& input, Tally& tally) {
  ++tally.cases;
  const platform::Either<String, T> general = detail::parseTimeEitherGeneral<T>(ws, dl(), pattern, input);
  const platform::Either<String, T> entry = parseTimeEither<T>(ws, dl(), pattern, input);
  ASSERT_TRUE(same(entry, general)) << "pattern \"" << u8(pattern) << "\" input \"" << u8(input) << "\" ws " << ws
                                    << ": " << shown(entry) << " vs " << shown(general);
  detail::DirectReading r;
  if (!detail::directSpecifiers(&ParseTime<T>::substituteTimeSpecifier, &ParseTime<T>::parseTimeSpecifier, dl(), pattern,
                                ws, input, r))
    return;
  ++tally.direct;
  // The general path's one reading of the whole input.
  platform::ParseResults<Specifiers> rs = detail::wholeInputSpecifiers<T>(ws, dl(), pattern, input);
  Specifiers picked;
  ASSERT_FALSE(detail::pickReading(ws, input, rs, picked).has_value()) << u8(pattern) << " on \"" << u8(input) << "\"";
  ASSERT_TRUE(r.specifiers(input) == picked) << u8(pattern) << " on \"" << u8(input) << "\"";
  if constexpr (detail::DirectlyBuilt<T>) {
    if (std::optional<T> v = detail::DirectBuild<T>::build(input, r)) {
      ++tally.directBuilt;
      std::optional<T> w = ParseTime<T>::buildTime(dl(), picked);
      ASSERT_TRUE(w.has_value()) << u8(pattern) << " on \"" << u8(input) << "\"";
      EXPECT_EQ(u8(platform::show(*v)), u8(platform::show(*w))) << u8(pattern) << " on \"" << u8(input) << "\"";
    }
  }
}

// Inputs shaped by a pattern: each specifier gets a plausible text (sometimes out of range,
// too long, too short, signed, space-padded, a name in another case), the literals are
// sometimes changed, white space is added, and the result is sometimes mutated.
class InputMaker {
 public:
  explicit InputMaker(std::uint32_t seed) : rng_(seed) {}

  std::string make(const std::string& pattern) {
    std::string out;
    if (chance(15)) out += spaces();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      const char c = pattern[i];
      if (c != '%' || i + 1 == pattern.size()) {
        if (chance(4)) continue;                                   // a literal left out
        if (c == ' ' && chance(20)) out += spaces();               // extra white space
        else if (c >= 'a' && c <= 'z' && chance(20)) out += static_cast<char>(c - 32);
        else out += c;
        continue;
      }
      std::size_t j = i + 1;
      while (j < pattern.size() && (pattern[j] == '-' || pattern[j] == '_' || pattern[j] == '0' || pattern[j] == 'E')) ++j;
      if (j == pattern.size()) break;
      out += field(pattern[j]);
      i = j;
    }
    if (chance(15)) out += spaces();
    if (chance(15)) mutate(out);
    return out;
  }

 private:
  bool chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }
  int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
  std::string spaces() {
    static const char* const kinds[] = {" ", "  ", "\t", " \t ", "\n"};
    return kinds[below(5)];
  }
  std::string digits(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += static_cast<char>('0' + below(10));
    return s;
  }
  // A number of about `width` digits in [lo, hi], or something near it.
  std::string number(int width, int lo, int hi) {
    const int r = below(100);
    if (r < 8) return digits(1 + below(3));                 // any short number
    if (r < 12) return digits(19 + below(8));               // a long run
    if (r < 15) return std::string(20, '0') + digits(2);    // leading zeros, small value
    if (r < 19) return "-" + digits(width);                 // a sign
    if (r < 23) return " " + digits(width);                 // space padding
    if (r < 28) return std::to_string(hi + 1 + below(5));   // out of range
    if (r < 31) return std::to_string(lo == 0 ? 0 : lo - 1);
    std::string s = std::to_string(lo + below(hi - lo + 1));
    while (static_cast<int>(s.size()) < width && !chance(10)) s = "0" + s;
    return s;
  }
  std::string pick(std::initializer_list<const char*> names) {
    auto it = names.begin();
    std::advance(it, below(static_cast<int>(names.size())));
    return *it;
  }
  std::string field(char letter) {
    switch (letter) {
      case 'Y': case 'G': return chance(10) ? "-" + digits(1 + below(5)) : number(4, 1, 9999);
      case 'C': return number(2, 0, 99);
      case 'y': case 'g': return number(2, 0, 99);
      case 'm': return number(2, 1, 12);
      case 'd': case 'e': return number(2, 1, 31);
      case 'j': return number(3, 1, 366);
      case 'H': case 'k': return number(2, 0, 23);
      case 'I': case 'l': return number(2, 1, 12);
      case 'M': return number(2, 0, 59);
      case 'S': return number(2, 0, 60);
      case 'V': case 'U': case 'W': return number(2, 0, 53);
      case 'u': return number(1, 1, 7);
      case 'w': return number(1, 0, 6);
      case 'q': return digits(below(14));
      case 'Q': return chance(30) ? "" : "." + digits(below(14));
      case 's': return (chance(20) ? "-" : "") + digits(1 + below(11));
      case 'z': return pick({"+0530", "-05:00", "+1", "Z", "-0000", "+99:99"});
      case 'Z': return pick({"UTC", "utc", "EST", "PDT", "Z", "j", "+0100", "XYZ", "GMT"});
      case 'a': return pick({"Tue", "tue", "THU", "Sun", "Tu", "Sunday"});
      case 'A': return pick({"Tuesday", "tuesday", "THURSDAY", "Sun", "Sunday"});
      case 'b': case 'h': return pick({"Mar", "mar", "MAY", "Sep", "Ma", "March"});
      case 'B': return pick({"March", "march", "MAY", "September", "Mar"});
      case 'p': case 'P': return pick({"AM", "pm", "Pm", "A", "noon"});
      case 'T': return number(2, 0, 23) + ":" + number(2, 0, 59) + ":" + number(2, 0, 60);
      case 'F': return number(4, 1, 9999) + "-" + number(2, 1, 12) + "-" + number(2, 1, 31);
      case 'D': return number(2, 1, 12) + "/" + number(2, 1, 31) + "/" + number(2, 0, 99);
      case 'R': return number(2, 0, 23) + ":" + number(2, 0, 59);
      case '%': return "%";
      default: return digits(1 + below(3));
    }
  }
  void mutate(std::string& s) {
    static const char pool[] = "0123456789 -:.T%aZ+";
    const std::size_t at = s.empty() ? 0 : static_cast<std::size_t>(below(static_cast<int>(s.size())));
    switch (below(3)) {
      case 0: s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), pool[below(sizeof pool - 1)]); break;
      case 1: if (!s.empty()) s.erase(at, 1); break;
      default: if (!s.empty()) s[at] = pool[below(sizeof pool - 1)]; break;
    }
  }
  std::mt19937 rng_;
};

const char* const kTimePatterns[] = {
    "%Y-%m-%d %H:%M:%S", "%Y-%m-%d", "%H:%M:%S", "%Y-%m-%dT%H:%M:%S%Q", "%F %T", "%Y%m%d", "%-m/%-d/%Y",
    "%d.%m.%y", "%C%y-%j", "%e %k:%M", "%_Y %_m", "%0Y%0m%0d", "%Y-%m-%d %H:%M:%S %z", "%a, %d %b %Y %H:%M:%S %Z",
    "%B %-d %Y", "%s", "%l:%M %p", "%G-W%V-%u", "%Y%%%m", "%Y-%m-%d %q", "%-d%-m", "%Y %j", "%S.%q", "%D %R",
    "%Y-%m-%d  %H", "%H%M%S", "%y%m%d%H%M", "%m %d %Y %m", "%d %d %Y", "%Y %y %C", "%-H:%-M:%-S", "%_d %_H",
    "%Y-%m-%d %H:%M:%S%Q %Z", "%c", "%x %X", "%Y-%m-%d %s", "%U %w %Y", "%Y-%m-%d %I:%M %P",
};
const char* const kDurationPatterns[] = {"%H:%M:%S", "%-d days %H", "%Es s", "%y %b %d", "%D %h %m %s", "%W %M"};

TEST(PatternParseDirect, AgreesWithTheGeneralPath) {
  InputMaker maker(20240305);
  Tally tally;
  long inputs = 0;
  for (const char* pattern : kTimePatterns) {
    const String p = u32(pattern);
    for (int n = 0; n < 100; ++n) {
      const String in = u32(maker.make(pattern));
      ++inputs;
      for (bool ws : {false, true}) {
        compare<UTCTime>(ws, p, in, tally);
        compare<LocalTime>(ws, p, in, tally);
        compare<ZonedTime>(ws, p, in, tally);
        compare<Day>(ws, p, in, tally);
        compare<TimeOfDay>(ws, p, in, tally);
        compare<UniversalTime>(ws, p, in, tally);
        compare<Month>(ws, p, in, tally);
        if (HasFatalFailure()) return;
      }
    }
  }
  for (const char* pattern : kDurationPatterns) {
    const String p = u32(pattern);
    for (int n = 0; n < 100; ++n) {
      const String in = u32(maker.make(pattern));
      ++inputs;
      for (bool ws : {false, true}) {
        compare<NominalDiffTime>(ws, p, in, tally);
        compare<CalendarDiffTime>(ws, p, in, tally);
        if (HasFatalFailure()) return;
      }
    }
  }
  EXPECT_GT(inputs, 4000);
  // Both paths and both ways of building were exercised, not only the hand-overs.
  EXPECT_GT(tally.direct, tally.cases / 5) << tally.direct << " of " << tally.cases;
  EXPECT_GT(tally.directBuilt, tally.cases / 10) << tally.directBuilt << " of " << tally.cases;
  EXPECT_LT(tally.direct, tally.cases) << tally.direct << " of " << tally.cases;
}

// Cases the generator might miss: leading white space that the pattern itself needs, a
// reading that only the retry from the start finds, ambiguity, leap seconds and the
// messages.
TEST(PatternParseDirect, EdgeCasesAgree) {
  struct Case {
    const char* pattern;
    const char* input;
  };
  const Case cases[] = {
      {" %Y", " 2024"},        {" %Y", "  2024"},        {"%Y", " 2024 "},          {"%Y-%m-%d", "2024-02-30"},
      {"%Y-%m-%d", "2024-2-3"}, {"%-m%-d", "123"},       {"%Y%m%d", "2024030"},     {"%H:%M:%S", "23:59:60"},
      {"%Y-%m-%d", "-0044-03-15"}, {"%Y", "-"},          {"%Y", ""},                {"", ""},
      {"", " "},               {"%Y-%m-%d", "20240-01-01"}, {"%S%Q", "05.123456789012345"}, {"%Q", "."},
      {"%Y %m", "2024\t\n 03"}, {"%j", "366"},           {"%Y-%j", "2023-366"},     {"%C", "20"},
      {"%y", "68"},            {"%y", "69"},             {"%Y-%m-%d %H", "1970-01-01 24"},
      {"%Y-%m-%d", "9223372036854775807-01-01"}, {"%Y", "000000000000000000000000002024"},
  };
  Tally tally;
  for (const Case& c : cases)
    for (bool ws : {false, true}) {
      compare<UTCTime>(ws, u32(c.pattern), u32(c.input), tally);
      compare<Day>(ws, u32(c.pattern), u32(c.input), tally);
      compare<TimeOfDay>(ws, u32(c.pattern), u32(c.input), tally);
      compare<LocalTime>(ws, u32(c.pattern), u32(c.input), tally);
    }
  EXPECT_GT(tally.direct, 0);
}

}  // namespace
}  // namespace horolo::pattern_test
