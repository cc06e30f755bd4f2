/*
 * Checks the conversion between bytes and characters in the calling thread's locale, and the
 * environment lookups that use it. A byte that does not decode becomes the character 0xDC00 plus
 * the byte, so FF becomes 0xDCFF, and encoding turns it back into that byte; this makes arbitrary
 * bytes survive a round trip. Characters that cannot be encoded give an empty optional and the
 * index of the first offender. Two scope guards set the thread's locale or a process-wide variable
 * and undo it in their destructors, so a test that fails or skips early leaves nothing changed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <latch>
#include <locale.h>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <platform/Foreign/CString.hpp>
#include <platform/System/Environment.hpp>

using namespace platform;

namespace {

// Puts the calling thread in a locale for the extent of a scope (the program's global
// locale is left alone, so other threads and tests are not disturbed).
class ScopedLocale {
 public:
  // newlocale returns null for a locale the system does not have. The thread then stays in its
  // current locale, so callers must look at ok() before they expect results for the named one.
  explicit ScopedLocale(const char* name) : locale_(newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr))) {
    if (locale_) previous_ = uselocale(locale_);
  }
  ~ScopedLocale() {
    if (locale_) {
      // The thread has to leave the locale before it is freed, since a locale still in use must
      // not be freed.
      uselocale(previous_);
      freelocale(locale_);
    }
  }
  // A copy would restore and free the same locale a second time.
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  bool ok() const { return locale_ != nullptr; }

 private:
  locale_t locale_;
  locale_t previous_ = nullptr;
};

std::string hex(std::string_view s) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    // A plain char may be signed, and a negative value would index before the digits. As unsigned,
    // C3 splits into 12 and 3 and prints as "C3".
    auto b = static_cast<unsigned char>(ch);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Takes 0 to 48 steps, so the result may be empty, and it may be longer than 48 bytes because a
// piece adds up to four. The generator is passed by reference, so successive calls continue one
// repeatable sequence.
std::string randomBytes(std::mt19937& gen) {
  std::uniform_int_distribution<int> len(0, 48), byte(0, 255), kind(0, 3);
  const std::string utf8Pieces[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xED\xA0\x80", "a"};
  std::string b;
  for (int n = len(gen); n > 0; --n) {
    // Mix arbitrary bytes with pieces of well-formed (and surrogate-encoding) UTF-8.
    if (kind(gen) == 0) {
      // The 5 must match the number of entries in utf8Pieces.
      b += utf8Pieces[byte(gen) % 5];
    } else {
      b.push_back(static_cast<char>(byte(gen)));
    }
  }
  return b;
}

TEST(LocaleEncoding, CLocaleIsAsciiAndEscapesEveryHighByte) {
  ScopedLocale c("C");
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(localeEncodingName(), "ANSI_X3.4-1968");
  // The literal is split before b because b is a hex digit and would otherwise be read as part of
  // the \xFF escape.
  EXPECT_EQ(decodeLocale("a\x80\xFF" "b"), (String{U'a', 0xDC80, 0xDCFF, U'b'}));
  EXPECT_EQ(decodeLocale("\xC3\xA9"), (String{0xDCC3, 0xDCA9}));
  EXPECT_EQ(decodeLocale(std::string("a\0b", 3)), String(U"a\0b", 3));
  EXPECT_EQ(encodeLocale(String{U'a', 0xDCC3, 0xDCA9}), "a\xC3\xA9");

  // Starts at a value no case expects, so an index that was never written shows up. The index
  // counts characters: the one that ASCII lacks is third, at 2.
  std::size_t bad = 99;
  EXPECT_EQ(encodeLocale(U"ab\u00E9c", &bad), std::nullopt);
  EXPECT_EQ(bad, 2u);
  EXPECT_EQ(encodeLocale(String{U'x', 0xDC7F}, &bad), std::nullopt);  // below the escape range
  EXPECT_EQ(bad, 1u);
}

TEST(LocaleEncoding, Utf8LocaleDecodesUtf8AndEscapesTheBytesOfIllFormedSequences) {
  ScopedLocale c("C.UTF-8");
  if (!c.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
  EXPECT_EQ(localeEncodingName(), "UTF-8");
  EXPECT_EQ(decodeLocale("a\xC3\xA9\xF0\x9F\x98\x80"), U"a\u00E9\U0001F600");
  EXPECT_EQ(decodeLocale("\xC3"), (String{0xDCC3}));
  // A four-byte sequence cut short after three bytes: each of the three is escaped by itself and
  // the a that follows is kept.
  EXPECT_EQ(decodeLocale("\xF0\x9F\x98" "a"), (String{0xDCF0, 0xDC9F, 0xDC98, U'a'}));
  // ED A0 80 would encode a surrogate and C0 80 is an overlong zero. Both are ill-formed UTF-8, so
  // their bytes are escaped and not decoded.
  EXPECT_EQ(decodeLocale("\xED\xA0\x80"), (String{0xDCED, 0xDCA0, 0xDC80}));
  EXPECT_EQ(decodeLocale("\xC0\x80"), (String{0xDCC0, 0xDC80}));
  EXPECT_EQ(decodeLocale("\xFF\xFE"), (String{0xDCFF, 0xDCFE}));

  EXPECT_EQ(encodeLocale(U"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(encodeLocale(String{0xDCFF, U'a', 0xDC80}), "\xFF" "a\x80");
  EXPECT_EQ(encodeLocale(U""), "");

  // Only 0xDC80 to 0xDCFF stand for bytes. The table tries surrogates on both sides of that range,
  // and 0x110000, one past the last code point.
  const std::pair<String, std::size_t> unencodable[] = {
      {String{U'a', 0xD800}, 1},    {String{0xDBFF}, 0},    {String{U'a', U'b', 0xDC7F}, 2},
      {String{0xDD00, U'a'}, 0},    {String{0xDFFF}, 0},    {String{U'a', 0x110000}, 1},
  };
  for (const auto& [s, index] : unencodable) {
    std::size_t bad = 99;
    EXPECT_EQ(encodeLocale(s, &bad), std::nullopt);
    EXPECT_EQ(bad, index);
  }
}

TEST(LocaleEncoding, ArbitraryBytesSurviveDecodingAndEncoding) {
  const unsigned seed = 5150;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  for (const char* name : {"C", "C.UTF-8"}) {
    ScopedLocale c(name);
    if (!c.ok()) continue;
    SCOPED_TRACE(name);
    // Seeded again for each locale, so both decode the same 2000 inputs.
    std::mt19937 gen(seed);
    for (int iter = 0; iter < 2000; ++iter) {
      std::string b = randomBytes(gen);
      String s = decodeLocale(b);
      auto back = encodeLocale(s);
      // Has to be fatal, because the next check dereferences back.
      ASSERT_TRUE(back.has_value()) << hex(b);
      ASSERT_EQ(hex(*back), hex(b));
      // Decoding again gives the same characters: nothing depends on where a chunk ends.
      ASSERT_EQ(decodeLocale(*back), s);
    }
  }
}

TEST(LocaleEncoding, OtherCharacterSetsGoThroughIconvWithTheSameEscapes) {
  // Greek: C1 is alpha, D2 is unassigned.
  const std::string greek = "ISO-8859-7";
  if (!detail::encodeWithCodeset(greek, U"a")) GTEST_SKIP() << "no converter for " << greek;
  // The character set is named in the call, so no ScopedLocale is needed here.
  EXPECT_EQ(detail::decodeWithCodeset(greek, "a\xC1\xD2" "b"), (String{U'a', 0x391, 0xDCD2, U'b'}));
  EXPECT_EQ(detail::encodeWithCodeset(greek, String{U'a', 0x391, 0xDCD2, U'b'}), "a\xC1\xD2" "b");
  std::size_t bad = 99;
  // The alpha at index 0 encodes; the ideograph at index 1 is the first character this set lacks.
  EXPECT_EQ(detail::encodeWithCodeset(greek, U"\u0391\u4E2D", &bad), std::nullopt);
  EXPECT_EQ(bad, 1u);
  EXPECT_EQ(detail::encodeWithCodeset(greek, String{U'a', 0xD800}, &bad), std::nullopt);
  EXPECT_EQ(bad, 1u);

  const unsigned seed = 1912;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 gen(seed);
  for (int iter = 0; iter < 500; ++iter) {
    std::string b = randomBytes(gen);
    auto back = detail::encodeWithCodeset(greek, detail::decodeWithCodeset(greek, b));
    ASSERT_TRUE(back.has_value()) << hex(b);
    ASSERT_EQ(hex(*back), hex(b));
  }

  // A multibyte set: a truncated sequence escapes its bytes.
  const std::string japanese = "EUC-JP";
  if (detail::encodeWithCodeset(japanese, U"a")) {
    // A4 A2 is one character. The last A4 has no second byte, so it becomes 0xDCA4, and encoding
    // gives the single byte back.
    EXPECT_EQ(detail::decodeWithCodeset(japanese, "\xA4\xA2" "a\xA4"), (String{0x3042, U'a', 0xDCA4}));
    EXPECT_EQ(detail::encodeWithCodeset(japanese, String{0x3042, U'a', 0xDCA4}), "\xA4\xA2" "a\xA4");
  }
  // A long input crosses the converter's buffer more than once.
  std::string longInput(20000, '\xC1');
  String decoded = detail::decodeWithCodeset(greek, longInput);
  EXPECT_EQ(decoded, String(20000, 0x391));
  EXPECT_EQ(detail::encodeWithCodeset(greek, decoded), longInput);

  // An unknown character set is treated as ASCII.
  EXPECT_EQ(detail::decodeWithCodeset("NO-SUCH-CHARSET", "a\xE9"), (String{U'a', 0xDCE9}));
}

TEST(LocaleEncoding, EachThreadUsesItsOwnLocale) {
  // Both threads have chosen their locale before either decodes. If the choice were shared by the
  // process, at least one of the two results would be wrong.
  std::latch ready(2);
  String utf8Result, asciiResult;
  auto run = [&](const char* name, String& out) {
    ScopedLocale c(name);
    ready.arrive_and_wait();
    for (int k = 0; k < 200; ++k) out = decodeLocale("\xC3\xA9");
  };
  // std::thread copies its arguments, so std::ref is needed to reach the outer strings. Each
  // thread writes only its own, and they are read after the joins.
  std::thread a(run, "C.UTF-8", std::ref(utf8Result));
  std::thread b(run, "C", std::ref(asciiResult));
  a.join();
  b.join();
  // Without this locale the first thread still passes the latch but decodes in its default one, so
  // its result is checked only when the locale exists.
  if (ScopedLocale probe("C.UTF-8"); probe.ok()) {
    EXPECT_EQ(utf8Result, U"\u00E9");
  }
  EXPECT_EQ(asciiResult, (String{0xDCC3, 0xDCA9}));
}

TEST(LocaleEncoding, PeekCStringDecodesUpToTheTerminator) {
  ScopedLocale c("C.UTF-8");
  if (!c.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
  EXPECT_EQ(peekCString("caf\xC3\xA9\xFF"), (String{U'c', U'a', U'f', 0xE9, 0xDCFF}));
  EXPECT_EQ(peekCString(""), U"");
  EXPECT_EQ(peekCString(nullptr), U"");
}

// Sets an environment variable for a scope, restoring the previous value afterwards.
class ScopedEnv {
 public:
  // The old value is copied before setenv, which may invalidate the pointer getenv returned. The
  // name is kept as a bare pointer and must outlive the guard; string literals do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was unset is removed again, while one that was set to an empty string gets
    // its empty string back.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Environment, LooksUpRawBytesAndDecodedValues) {
  ScopedEnv var("STRATA_TEXT_TEST_VAR", "caf\xC3\xA9=\xFF");
  EXPECT_EQ(lookupEnvBytes("STRATA_TEXT_TEST_VAR"), "caf\xC3\xA9=\xFF");
  unsetenv("STRATA_TEXT_TEST_UNSET");
  EXPECT_EQ(lookupEnvBytes("STRATA_TEXT_TEST_UNSET"), std::nullopt);
  EXPECT_EQ(lookupEnv("STRATA_TEXT_TEST_UNSET"), std::nullopt);
  // Names that cannot be variable names are never set.
  EXPECT_EQ(lookupEnvBytes(""), std::nullopt);
  EXPECT_EQ(lookupEnvBytes("STRATA_TEXT_TEST_VAR=caf"), std::nullopt);
  // The length 22 covers the 20 characters of the name, the zero byte and the x. A lookup that
  // stopped at the zero byte would find the variable set above.
  EXPECT_EQ(lookupEnvBytes(std::string_view("STRATA_TEXT_TEST_VAR\0x", 22)), std::nullopt);

  {
    ScopedLocale c("C.UTF-8");
    if (c.ok()) {
      EXPECT_EQ(lookupEnv("STRATA_TEXT_TEST_VAR"), (String{U'c', U'a', U'f', 0xE9, U'=', 0xDCFF}));
      EXPECT_EQ(lookupEnv(U"STRATA_TEXT_TEST_VAR"), lookupEnv("STRATA_TEXT_TEST_VAR"));
    }
  }
  {
    ScopedLocale c("C");
    // The same bytes now give seven characters where UTF-8 gave six, since C3 and A9 are escaped
    // separately. The decoding follows the locale in force at the time of the call.
    EXPECT_EQ(lookupEnv("STRATA_TEXT_TEST_VAR"), (String{U'c', U'a', U'f', 0xDCC3, 0xDCA9, U'=', 0xDCFF}));
    // A name the locale cannot encode names no variable.
    EXPECT_EQ(lookupEnv(U"STRATA_\u00E9"), std::nullopt);
  }
}

TEST(Environment, ListsEveryPairSplitAtTheFirstEquals) {
  ScopedEnv a("STRATA_TEXT_TEST_A", "x=y=z");
  ScopedEnv b("STRATA_TEXT_TEST_B", "");
  // Counted, not just flagged, so that a variable that is missing or listed twice fails the test.
  int seenA = 0, seenB = 0;
  for (const auto& [name, value] : getEnvironmentBytes()) {
    if (name == "STRATA_TEXT_TEST_A") {
      ++seenA;
      EXPECT_EQ(value, "x=y=z");
    }
    if (name == "STRATA_TEXT_TEST_B") {
      ++seenB;
      EXPECT_EQ(value, "");
    }
  }
  EXPECT_EQ(seenA, 1);
  EXPECT_EQ(seenB, 1);
}

}  // namespace
