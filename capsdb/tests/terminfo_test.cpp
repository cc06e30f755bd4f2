/*
 * Checks set-up, lookups, query combinators, substitution, output, cursor movement, colours,
 * attributes and keys against five made-up descriptions. The table in entries() is installed by
 * load() before the first set-up, and on() loads one description by name and runs a single query
 * on it. Tests that run several queries on one terminal keep the Terminal themselves. The
 * library's current record is shared by the whole process, so each test that sets it puts it back
 * to null, and later tests rely on finding it null.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <capsdb/System/Console/Terminfo.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/System/IO/Handle.hpp>
#include <platform/tests/depth_support.hpp>
#include <platform/Text/Show.hpp>

#include "terminfo_fixture.hpp"

using namespace capsdb;
using platform::Handle;

namespace {

// What an entry lacks matters as much as what it holds: t-full has smso but no rmso, t-onlycuu has
// setab but no op, t-nocr has no cr. Adding a capability here can turn an absence that some test
// expects into a value.
const std::vector<fixture::Entry>& entries() {
  static const std::vector<fixture::Entry> es = {
      {"t-full",
       {"am"},
       {{"it", 0}, {"cols", 80}, {"colors", 8}},
       {{"cuu1", "\x1b[A"},
        {"cuu", "\x1b[%p1%dA"},
        {"cud1", "\n"},
        {"cud", "\x1b[%p1%dB"},
        {"cup", "\x1b[%p1%d;%p2%dH"},
        {"cr", "\r"},
        {"ind", "\n"},
        {"setaf", "\x1b[3%p1%dm"},
        {"setab", "\x1b[4%p1%dm"},
        {"setf", "F%p1%d"},
        {"clear", "\x1b[H\x1b[2J$<50>"},
        {"sgr", "%p1%d%p2%d%p3%d%p4%d%p5%d%p6%d%p7%d%p8%d%p9%d"},
        {"sgr0", "0"},
        {"smso", "<so>"},
        {"bold", "<b>"},
        {"smkx", "\x1b[?1h$<2>"},
        {"kf1", "\x1bOP"},
        {"kf12", "\x1b[24~"},
        {"kcuu1", "\x1bOA"},
        {"khome", "\x1bOH$<1>"},
        {"flash", "\x1b[?5h$<100/>\x1b[?5l"}}},
      {"t-onlycuu", {}, {}, {{"cuu", "\x1b[%p1%dA"}, {"cub1", "\b"}, {"setf", "F%p1%d"}, {"setab", "B%p1%d"}}},
      {"t-padded",
       {},
       {},
       {{"cud1", "\n"},
        {"cr", "\r"},
        {"ind", "I"},
        {"setaf", "A%p1%d$<5>"},
        {"setf", "F%p1%d"},
        {"sgr", "S%p1%d$<2>"},
        {"smul", "<u>"},
        {"bold", "<b>"},
        {"rev", "<r>"},
        {"smso", "<so>"},
        {"op", "<op>"}}},
      {"t-bare", {}, {}, {{"cud1", "\x1b[B"}, {"cr", "\r"}, {"ind", "I"}, {"bold", "<b>"}}},
      {"t-nocr", {}, {}, {{"ind", "I"}, {"cud1", "D"}}},
  };
  return es;
}

Terminal load(const char* name) {
  // Must come before setupTerm, because it points TERMINFO at the private directory; after the
  // first call it returns at once.
  fixture::install(entries());
  return setupTerm(platform::fromUtf8(name));
}

// The Terminal is a temporary that ends with the return statement, so a function obtained this way
// is called after it is gone and has to carry what it needs.
template <class A>
std::optional<A> on(const char* term, const Capability<A>& c) {
  return getCapability(load(term), c);
}

std::string utf8(const String& s) { return platform::toUtf8(s); }

// The setter returns the record it replaces, so the current one is read by swapping in null and
// then putting the old one back. Between the two calls no record is current.
TERMINAL* currentRecord() {
  TERMINAL* cur = detail::setCurTerm(nullptr);
  detail::setCurTerm(cur);
  return cur;
}

// ---- set-up ----

TEST(SetupTerm, LoadsADescriptionAndLeavesTheCurrentRecordAlone) {
  Terminal a = load("t-full");
  Terminal b = load("t-bare");
  EXPECT_EQ(currentRecord(), nullptr);
  detail::setCurTerm(a.record().get());
  // Only t-full has colors, so an absent answer shows that b was consulted although a's record is
  // current; the next line shows that a's was put back.
  EXPECT_EQ(getCapability(b, termColors()), std::nullopt);
  EXPECT_EQ(currentRecord(), a.record().get());
  EXPECT_EQ(getCapability(a, termColors()), std::optional<Int>(8));
  EXPECT_EQ(currentRecord(), a.record().get());
  // The raw pointer must not stay current once a goes out of scope.
  detail::setCurTerm(nullptr);
}

TEST(SetupTerm, ARaisingQueryStillRestoresTheCurrentRecord) {
  Terminal a = load("t-full");
  Terminal b = load("t-bare");
  detail::setCurTerm(a.record().get());
  Capability<Int> raising([](const Terminal&) -> std::optional<Int> { throw std::runtime_error("inside"); });
  // autoRightMargin runs first, so a real lookup on b has succeeded before the second query
  // throws; the restore has to happen while the exception unwinds.
  EXPECT_THROW(getCapability(b, thenR(autoRightMargin(), raising)), std::runtime_error);
  EXPECT_EQ(currentRecord(), a.record().get());
  detail::setCurTerm(nullptr);
}

TEST(SetupTerm, UnknownNameRaisesWithTheQuotedName) {
  fixture::install(entries());
  Terminal a = load("t-full");
  detail::setCurTerm(a.record().get());
  try {
    setupTerm(U"no-such\"term");
    FAIL() << "no error";
  } catch (const SetupTermError& e) {
    // The name is shown as a quoted literal, so the quotation mark inside it comes out escaped.
    EXPECT_EQ(utf8(e.show()), "setupTerm: Couldn't look up terminfo entry \"no-such\\\"term\"");
    String shown;
    // Precedence 11 is where a constructor application would gain parentheses; this error prints
    // the same text at any precedence checked here.
    e.showsPrec(11, shown);
    EXPECT_EQ(shown, e.show());
    EXPECT_EQ(e.displayException(), e.show());
    String viaClass;
    platform::showsPrec(11, e, viaClass);
    EXPECT_EQ(viaClass, e.show());
    const std::vector<SetupTermError> two{SetupTermError(U"a"), SetupTermError(U"b")};
    EXPECT_EQ(utf8(platform::show(two)), "[setupTerm: a,setupTerm: b]");
  }
  // A failed set-up must leave the record current that was current before it.
  EXPECT_EQ(currentRecord(), a.record().get());
  detail::setCurTerm(nullptr);
}

TEST(SetupTerm, EmptyOrUnsetTermSelectsDumb) {
  fixture::install(entries());
  const char* saved = std::getenv("TERM");
  // Copied because the pointer from getenv may no longer be valid once the loop changes TERM.
  std::string keep = saved ? saved : "";
  for (bool unset : {true, false}) {
    if (unset) ::unsetenv("TERM");
    else ::setenv("TERM", "", 1);
    // Both outcomes pass: the private directory has no "dumb" entry, so it depends on the system
    // database whether one is found. If not, the message must still name "dumb", which shows the
    // choice made for an unset or empty TERM.
    try {
      Terminal t = setupTermFromEnv();
      // The dumb terminal has a bell and no cursor addressing.
      EXPECT_EQ(getCapability(t, cursorAddress<String>()), std::nullopt);
      EXPECT_EQ(getCapability(t, termColumns()), std::optional<Int>(80));
    } catch (const SetupTermError& e) {
      EXPECT_EQ(utf8(e.show()), "setupTerm: Couldn't look up terminfo entry \"dumb\"");
    }
  }
  if (saved) ::setenv("TERM", keep.c_str(), 1);
  else ::unsetenv("TERM");
}

TEST(SetupTerm, NamesWithNulAreRefusedNotCut) {
  fixture::install(entries());
  // Read as a C string, this name would end at the NUL and match the existing t-full, so a set-up
  // that cut it there would succeed.
  String name = U"t-full";
  name.push_back(U'\0');
  name += U"x";
  EXPECT_THROW(setupTerm(name), SetupTermError);
  Terminal t = load("t-full");
  String cap = U"cols";
  cap.push_back(U'\0');
  EXPECT_EQ(getCapability(t, tiGetNum(cap)), std::nullopt);
  // A flag query answers false for a name it cannot match, where the number and string queries
  // answer with absence.
  EXPECT_EQ(getCapability(t, tiGetFlag(U"am" + String(1, U'\0'))), std::optional<bool>(false));
  EXPECT_EQ(getCapability(t, tiGetStr(U"cuu" + String(1, U'\0'))), std::nullopt);
  EXPECT_EQ(platform::showTypeRep(platform::typeRep<TERMINAL>()), U"TERMINAL");
}

// ---- primitive lookups ----

TEST(Lookups, AbsenceFollowsTheKindOfTheName) {
  EXPECT_EQ(on("t-full", tiGetNum(U"it")), std::optional<Int>(0));  // 0 is a present value
  // "am" is a flag and "cuu" a string; asking for either as a number is absence, not an error or a
  // zero.
  EXPECT_EQ(on("t-full", tiGetNum(U"am")), std::nullopt);
  EXPECT_EQ(on("t-full", tiGetNum(U"cuu")), std::nullopt);
  EXPECT_EQ(on("t-full", autoRightMargin()), std::optional<bool>(true));
  EXPECT_EQ(on("t-bare", autoRightMargin()), std::optional<bool>(false));
  EXPECT_EQ(on("t-full", tiGetFlag(U"cols")), std::optional<bool>(false));
  // The guard turns a false flag into absence, so it can stop a chain of queries, which
  // tiGetFlag's present false cannot do.
  EXPECT_FALSE(on("t-full", tiGuardFlag(U"cols")).has_value());
  EXPECT_TRUE(on("t-full", tiGuardFlag(U"am")).has_value());
  EXPECT_EQ(on("t-full", tiGetStr(U"cols")), std::nullopt);
  EXPECT_EQ(on("t-full", tiGetStr(U"nonsense")), std::nullopt);
  EXPECT_EQ(on("t-full", tiGetStr(U"cuu")), std::optional<String>(U"\x1b[%p1%dA"));
  EXPECT_EQ(on("t-bare", termColors()), std::nullopt);
  // A size the description lacks is absent, not the window's size or a fallback.
  EXPECT_EQ(on("t-bare", termLines()), std::nullopt);
  EXPECT_EQ(on("t-bare", termColumns()), std::nullopt);
  EXPECT_EQ(on("t-full", termColumns()), std::optional<Int>(80));
  const char* had = std::getenv("COLUMNS");
  // Copied before setenv, which may invalidate the pointer held in had.
  const std::string before = had ? had : "";
  ::setenv("COLUMNS", "123", 1);
  EXPECT_EQ(on("t-full", termColumns()), std::optional<Int>(80));
  EXPECT_EQ(on("t-bare", termColumns()), std::nullopt);
  if (had) ::setenv("COLUMNS", before.c_str(), 1); else ::unsetenv("COLUMNS");
}

// A query that counts its runs.
Capability<Int> counted(int& runs, std::optional<Int> answer) {
  // The counter is captured by reference and must outlive the query; the answer is captured by
  // value.
  return Capability<Int>([&runs, answer](const Terminal&) {
    ++runs;
    return answer;
  });
}

TEST(Combinators, StopAtTheFirstDecisiveQuery) {
  Terminal t = load("t-full");
  int right = 0;
  EXPECT_EQ(getCapability(t, alt(termColumns(), counted(right, 1))), std::optional<Int>(80));
  EXPECT_EQ(right, 0);
  // The left query is absent, so the right one runs once and supplies the 1.
  EXPECT_EQ(getCapability(t, alt(tiGetNum(U"nope"), counted(right, 1))), std::optional<Int>(1));
  EXPECT_EQ(right, 1);
  bool called = false;
  auto k = [&called](Int) {
    called = true;
    return pure(Int(1));
  };
  EXPECT_EQ(getCapability(t, bind(tiGetNum(U"nope"), k)), std::nullopt);
  EXPECT_FALSE(called);
  EXPECT_EQ(getCapability(t, bind(termColumns(), [](Int n) { return pure(n + 1); })), std::optional<Int>(81));
  int left = 0;
  // The left query is absent, so the right one is skipped and its counter stays at the 1 reached
  // above.
  EXPECT_EQ(getCapability(t, thenR(counted(left, std::nullopt), counted(right, 5))), std::nullopt);
  EXPECT_EQ(right, 1);
  // Subtraction shows the order of the arguments: 80 - 1 is 79, while swapped operands would give
  // -79.
  EXPECT_EQ(getCapability(t, liftA2([](Int a, Int b) { return a - b; }, termColumns(), pure(Int(1)))),
            std::optional<Int>(79));
  // Zero successes are enough for many, which gives a present empty vector; some needs at least
  // one and is absent.
  EXPECT_EQ(getCapability(t, many(tiGetNum(U"nope"))), std::optional<std::vector<Int>>(std::vector<Int>{}));
  EXPECT_EQ(getCapability(t, some(tiGetNum(U"nope"))), std::nullopt);
  // The platform's class operations reach the same combinators.
  EXPECT_EQ(getCapability(t, platform::fmap([](Int n) { return n * 2; }, termColumns())), std::optional<Int>(160));
}

// The platform's combinators over queries run as one loop: a million queries (a hundred
// thousand under the address sanitizer) are traversed, run for their effects and folded in
// order, stopping at the first absent one, in constant stack.
TEST(Combinators, LongTraversalsRunAsOneLoop) {
  constexpr Int n = depth_test::kDeep;
  Terminal t = load("t-full");
  std::vector<Int> xs(static_cast<std::size_t>(n));
  for (Int i = 0; i < n; ++i) xs[static_cast<std::size_t>(i)] = i;
  // x is captured by value because the inner function runs only when the query does, after this
  // lambda has returned.
  auto plusColumns = [](Int x) { return fmap([x](Int c) { return c + x; }, termColumns()); };
  std::optional<std::vector<Int>> all = getCapability(t, platform::traverse(plusColumns, xs));
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), xs.size());
  EXPECT_EQ(all->front(), 80);
  EXPECT_EQ(all->back(), 80 + n - 1);

  // Absent at the middle element: the whole is absent and no later query runs.
  Int ran = 0;
  // The comma operator counts the run first and then yields x as the answer.
  auto counted = [&ran](Int x) { return Capability<Int>([&ran, x](const Terminal&) { return ++ran, std::optional<Int>(x); }); };
  auto absentAtMiddle = [&](Int x) { return x == n / 2 ? tiGetNum(U"nope") : counted(x); };
  EXPECT_EQ(getCapability(t, platform::traverse(absentAtMiddle, xs)), std::nullopt);
  // Elements 0 to n/2 - 1 come before the absent one, so with n = 1000000 exactly 500000 queries
  // have run.
  EXPECT_EQ(ran, n / 2);
  ran = 0;
  EXPECT_EQ(getCapability(t, platform::traverse_(counted, xs)), std::optional<platform::Unit>(platform::Unit{}));
  EXPECT_EQ(ran, n);

  // The 80 columns read at each step are taken off again, so a step adds just x and the fold gives
  // 0 + 1 + ... + (n - 1), which is n(n - 1)/2.
  auto addColumnsLess80 = [](Int acc, Int x) { return fmap([acc, x](Int c) { return acc + x + c - 80; }, termColumns()); };
  EXPECT_EQ(getCapability(t, platform::foldM<CapabilityTag>(addColumnsLess80, Int(0), xs)), std::optional<Int>(n * (n - 1) / 2));
}

// Chains of a million queries built by hand (left-nested binds and combinations, a
// recursion through bind, an absence at the bottom) run in constant stack, and one that
// never runs is dropped without recursion.
TEST(Combinators, DeepChainsOfQueriesRunAndDrop) {
  constexpr Int n = depth_test::kDeep;
  Terminal t = load("t-full");
  const auto inc = [](Int x) { return pure(x + 1); };
  struct Case {
    const char* name;
    std::function<Capability<Int>()> build;
    std::optional<Int> expected;
  };
  // A std::function because the lambda has to call itself; it holds itself by reference, so down
  // must outlive the queries it makes. One call builds a single bind, and the next level is made
  // only while the query runs.
  const std::function<Capability<Int>(Int)> down = [&down](Int k) -> Capability<Int> {
    if (k == 0) return termColumns();
    return bind(pure(k), [&down](Int j) { return down(j - 1); });
  };
  const Case cases[] = {
      {"left-nested binds",
       [&] {
         Capability<Int> c = termColumns();
         // Each pass wraps the whole chain so far, so the innermost lookup sits under n binds;
         // starting from 80 and adding one per bind gives 80 + n.
         for (Int i = 0; i < n; ++i) c = bind(c, inc);
         return c;
       },
       80 + n},
      {"left-nested combinations",
       [&] {
         Capability<Int> c = pure(Int(0));
         // b is the 80 columns, so a + b - 79 adds one each pass, and n passes from 0 give n.
         for (Int i = 0; i < n; ++i) c = liftA2([](Int a, Int b) { return a + b - 79; }, c, termColumns());
         return c;
       },
       n},
      {"absent at the bottom",
       [&] {
         Capability<Int> c = tiGetNum(U"nope");
         // inc is never called here, yet the absence still has to pass through all n binds.
         for (Int i = 0; i < n; ++i) c = bind(c, inc);
         return c;
       },
       std::nullopt},
      {"recursion through bind", [&] { return down(n); }, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(getCapability(t, c.build()), c.expected);
    // Built a second time so that releasing a deep chain is tested apart from running it.
    const Capability<Int> unrun = c.build();  // dropped without running
  }
}

// ---- substitution and output ----

TEST(Output, SubstitutionTakesNineParametersZeroFilled) {
  Terminal t = load("t-full");
  EXPECT_EQ(tParm(U"%p1%d;%p2%d", t)({3, 4}), U"3;4");
  // The second parameter is not given and is read as 0.
  EXPECT_EQ(tParm(U"%p1%d;%p2%d", t)({3}), U"3;0");
  // Parameters after the ninth are ignored, so the 10 and 11 change nothing.
  EXPECT_EQ(tParm(U"%p9%d", t)({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), U"9");
  // String parameters would be read from the integers as addresses: not substituted.
  EXPECT_EQ(tParm(U"a%p1%s", t)({12345}), U"");
  EXPECT_EQ(tParm(U"a%p1%:-10s", t)({12345}), U"");
  EXPECT_EQ(tParm(U"a%p1%l%d", t)({12345}), U"");
  // "%%" is a literal percent sign, so the s after it is plain text and the string is not refused.
  EXPECT_EQ(tParm(U"100%%s", t)({}), U"100%s");
  // A string much longer than any fixed buffer is substituted whole.
  String longCap(5000, U'x');
  EXPECT_EQ(tParm(longCap + U"%p1%d", t)({7}).size(), 5001u);
}

TEST(Output, PaddingMarks) {
  struct Case {
    std::u32string s;
    bool padded;
  } cases[] = {{U"a$<5>", true}, {U"$$<5>", true}, {U"abc$", false}, {U"$x<", false},
               {U"<$", false},   {U"", false},     {U"$", false},     {U"x$<", true}};
  // A mark counts from "$<" on, closed or not, and the two characters must be adjacent. In "$$<5>"
  // the second dollar sign starts the mark, so a scan that skipped a character after the first
  // would miss it.
  for (const Case& c : cases) EXPECT_EQ(strHasPadding(c.s), c.padded) << utf8(c.s);
}

TEST(Output, PaddedCapabilityIsAbsentOnlyAsAString) {
  EXPECT_EQ(on("t-full", tiGetOutput1<String>(U"smkx")), std::nullopt);
  EXPECT_EQ(on("t-full", keypadOn<String>()), std::nullopt);
  std::optional<TermOutput> o = on("t-full", keypadOn<TermOutput>());
  ASSERT_TRUE(o);
  // As TermOutput the padding mark is kept unprocessed, with a line count of 1, for the library to
  // handle when the command is written.
  EXPECT_EQ(o->items(), (std::vector<TermOutputType>{TOCmd{1, U"\x1b[?1h$<2>"}}));
}

TEST(Output, ParametersAreCollectedInArgumentOrder) {
  using Two = std::function<std::function<String(Int)>(Int)>;
  std::optional<Two> f = on("t-full", tiGetOutput1<Two>(U"cup"));
  ASSERT_TRUE(f);
  // The first argument fills %p1 and the second %p2; swapped collection would give 7;5.
  EXPECT_EQ((*f)(5)(7), U"\x1b[5;7H");
  std::optional<std::function<String(Point)>> addr = on("t-full", cursorAddress<String>());
  ASSERT_TRUE(addr);
  EXPECT_EQ((*addr)(Point{2, 7}), U"\x1b[2;7H");
}

// The order of the members matters. Initialising readFd calls open(), which also sets writeFd, and
// writer then uses it. Were writeFd declared after readFd, its default of -1 would overwrite the
// descriptor.
struct Pipe {
  Pipe() : readFd(open()), writer(Handle::fromFd(writeFd, platform::IOMode::WriteMode, U"<pipe>")) {}
  int open() {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    writeFd = fds[1];
    return fds[0];
  }
  ~Pipe() { ::close(readFd); }
  // The read end is non-blocking, so the loop ends when the pipe is empty although the writer is
  // still open. Writing and draining share one thread, so what is written before a drain must fit
  // in the pipe.
  std::string drain() const {
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(readFd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    return out;
  }
  int writeFd = -1;
  int readFd;
  Handle writer;
};

TEST(Output, WritesTextsAndCommandsInOrder) {
  Terminal t = load("t-full");
  Pipe p;
  std::optional<std::function<String(Int)>> up = getCapability(t, cursorUp<String>());
  ASSERT_TRUE(up);
  std::optional<std::function<TermOutput(Int)>> clear = getCapability(t, clearScreen());
  ASSERT_TRUE(clear);
  TermOutput cmd = *getCapability(t, tiGetOutput1<TermOutput>(U"cuu1"));
  hRunTermOutput(p.writer, t, cat(cat(termText(U"abc"), cmd), (*clear)(3)));
  std::string out = p.drain();
  // The padded clear goes through the library byte by byte, padding characters included.
  ASSERT_GE(out.size(), 3u + 3u + 7u);
  // Three bytes of text, three of cuu1 and seven of clear make the 13 compared here. Anything
  // after them is padding, whose amount is not fixed, so only its value is checked.
  EXPECT_EQ(out.substr(0, 13), std::string("abc\x1b[A\x1b[H\x1b[2J"));
  for (char c : out.substr(13)) EXPECT_EQ(c, '\0');
  EXPECT_EQ(currentRecord(), nullptr);
  // The empty output writes nothing and leaves the current record as it was.
  hRunTermOutput(p.writer, t, TermOutput());
  EXPECT_EQ(p.drain(), "");
  EXPECT_EQ(currentRecord(), nullptr);
}

TEST(Output, LineCountMustFitOnlyForPaddedCommands) {
  Terminal t = load("t-full");
  Pipe p;
  // 2^40 does not fit the 32-bit line count that the library's padding routine takes. Without a
  // padding mark the count is not needed and the text is written; with one the call throws.
  Int huge = Int(1) << 40;
  hRunTermOutput(p.writer, t, TermOutput(TOCmd{huge, U"plain"}));
  EXPECT_EQ(p.drain(), "plain");
  EXPECT_THROW(hRunTermOutput(p.writer, t, TermOutput(TOCmd{huge, U"a$<1>"})), platform::ArithException);
  EXPECT_EQ(currentRecord(), nullptr);
}

TEST(Output, LongConcatenationsAreWrittenAndFreed) {
  TermOutput o;
  // The output so far becomes the left part each time, giving a chain 200000 deep that items()
  // must flatten and the end of the test must release.
  for (int i = 0; i < 200000; ++i) o = cat(o, termText(U"x"));
  EXPECT_EQ(o.items().size(), 200000u);
}

// ---- cursor ----

TEST(Cursor, StepMoveRule) {
  std::optional<std::function<String(Int)>> both = on("t-full", moveUp<String>());
  ASSERT_TRUE(both);
  // With both cuu1 and cuu present, 0 moves nothing, 1 takes the single step, and other counts,
  // negative ones included, go to cuu.
  EXPECT_EQ((*both)(0), U"");
  EXPECT_EQ((*both)(1), U"\x1b[A");
  EXPECT_EQ((*both)(5), U"\x1b[5A");
  EXPECT_EQ((*both)(-2), U"\x1b[-2A");
  std::optional<std::function<String(Int)>> many = on("t-onlycuu", moveUp<String>());
  ASSERT_TRUE(many);
  // Without cuu1 there is no single step to choose, so cuu receives 0 and 1 as well.
  EXPECT_EQ((*many)(0), U"\x1b[0A");
  EXPECT_EQ((*many)(1), U"\x1b[1A");
  std::optional<std::function<String(Int)>> ones = on("t-onlycuu", moveLeft<String>());
  ASSERT_TRUE(ones);
  // Only cub1 exists, so it is repeated n times, and a count of zero or below gives nothing.
  EXPECT_EQ((*ones)(3), U"\b\b\b");
  EXPECT_EQ((*ones)(0), U"");
  EXPECT_EQ((*ones)(-1), U"");
  EXPECT_EQ(on("t-onlycuu", moveRight<String>()), std::nullopt);
}

TEST(Cursor, LineFeedIsNoSingleStepDown) {
  std::optional<std::function<String(Int)>> down = on("t-full", moveDown<String>());
  ASSERT_TRUE(down);
  // cud1 is a line feed here, so even a single step uses cud; a terminal driver may add a carriage
  // return to a line feed, which would move the column too.
  EXPECT_EQ((*down)(1), U"\x1b[1B");
  EXPECT_EQ(on("t-padded", moveDown<String>()), std::nullopt);
  EXPECT_EQ(on("t-padded", cursorDown1<String>()), std::optional<String>(U"\n"));
  std::optional<std::function<String(Int)>> bare = on("t-bare", moveDown<String>());
  ASSERT_TRUE(bare);
  // This cud1 is an escape sequence and not a line feed, so it may be repeated.
  EXPECT_EQ((*bare)(2), U"\x1b[B\x1b[B");
}

TEST(Cursor, Newline) {
  // Carriage return and then ind, which is taken although t-bare has a cud1 as well.
  EXPECT_EQ(on("t-bare", newline<String>()), std::optional<String>(U"\rI"));
  EXPECT_EQ(on("t-nocr", newline<String>()), std::nullopt);
  EXPECT_EQ(on("t-onlycuu", newline<String>()), std::nullopt);
}

// ---- colour and editing ----

TEST(Color, AnsiNumbersFirstThenTheOlderOnes) {
  auto fg = on("t-onlycuu", setForegroundColor<String>());
  ASSERT_TRUE(fg);
  // t-onlycuu has setf but no setaf, so the older numbering applies: red is 4 and blue 1, where
  // the ANSI order has them as 1 and 4. A numbered colour passes through unchanged.
  EXPECT_EQ((*fg)(Color::Red), U"F4");
  EXPECT_EQ((*fg)(Color::Blue), U"F1");
  EXPECT_EQ((*fg)(Color::colorNumber(9)), U"F9");
  auto ansi = on("t-full", setForegroundColor<String>());
  ASSERT_TRUE(ansi);
  EXPECT_EQ((*ansi)(Color::Red), U"\x1b[31m");
  EXPECT_EQ((*ansi)(Color::Blue), U"\x1b[34m");
  auto padded = on("t-padded", setForegroundColor<String>());
  ASSERT_TRUE(padded);
  // The setaf of t-padded holds a padding mark and is absent as a String, so setf answers with the
  // older number. As TermOutput, below, setaf is usable and red is 1.
  EXPECT_EQ((*padded)(Color::Red), U"F4");
  auto paddedOut = on("t-padded", setForegroundColor<TermOutput>());
  ASSERT_TRUE(paddedOut);
  EXPECT_EQ((*paddedOut)(Color::Red).items(), (std::vector<TermOutputType>{TOCmd{1, U"A1$<5>"}}));
  // setab is there but op is not, and without a way to restore the colours the wrapper is absent.
  EXPECT_EQ(on("t-onlycuu", withBackgroundColor<String>()), std::nullopt);
  auto with = on("t-padded", withForegroundColor<String>());
  ASSERT_TRUE(with);
  EXPECT_EQ((*with)(Color::Green, U"txt"), U"F2txt<op>");
}

TEST(Color, OrderAndPrintedForm) {
  // Named colours sort before numbered ones, so even the last name, White, is less than number 0.
  EXPECT_LT(Color(Color::White), Color::colorNumber(0));
  EXPECT_EQ(Color::colorNumber(3), Color::colorNumber(3));
  EXPECT_LT(Color::colorNumber(-5), Color::colorNumber(3));
  String s;
  platform::Show<Color>::showsPrec(11, Color::colorNumber(-1), s);
  EXPECT_EQ(s, U"(ColorNumber (-1))");
  EXPECT_EQ(platform::show(Color::colorNumber(-1)), U"ColorNumber (-1)");
  EXPECT_EQ(platform::show(Color(Color::Magenta)), U"Magenta");
  EXPECT_EQ(colorInt(Color::Yellow), 6);
  EXPECT_EQ(colorIntA(Color::Yellow), 3);
}

TEST(Edit, ScreenClearsCarryTheLineCount) {
  auto clear = on("t-full", clearScreen());
  ASSERT_TRUE(clear);
  EXPECT_EQ((*clear)(25).items(), (std::vector<TermOutputType>{TOCmd{25, U"\x1b[H\x1b[2J$<50>"}}));
  EXPECT_EQ(on("t-full", clearEOS()), std::nullopt);
  EXPECT_EQ(on("t-full", clearEOL<String>()), std::nullopt);
}

// ---- effects ----

TEST(Effects, SetAttributes) {
  Attributes boldUnder;
  boldUnder.boldAttr = true;
  boldUnder.underlineAttr = true;
  auto sgr = on("t-full", setAttributes<String>());
  ASSERT_TRUE(sgr);
  // The nine digits are the sgr parameters in order: underline is the second and bold the sixth.
  EXPECT_EQ((*sgr)(boldUnder), U"010001000");
  auto singles = on("t-padded", setAttributes<String>());
  ASSERT_TRUE(singles);
  // The sgr here carries padding and is unusable as a String, so the single attributes are joined,
  // underline before bold whatever order they were set in.
  EXPECT_EQ((*singles)(boldUnder), U"<u><b>");
  EXPECT_EQ((*singles)(defaultAttributes), U"");
  auto viaSgr = on("t-padded", setAttributes<TermOutput>());
  ASSERT_TRUE(viaSgr);
  // The one parameter this sgr prints is the first, standout, which is off; hence S0.
  EXPECT_EQ((*viaSgr)(boldUnder).items(), (std::vector<TermOutputType>{TOCmd{1, U"S0$<2>"}}));
  auto none = on("t-onlycuu", setAttributes<String>());
  ASSERT_TRUE(none);
  // With neither sgr nor single attributes the query is still present, and its function gives the
  // empty string.
  EXPECT_EQ((*none)(boldUnder), U"");
  auto with = on("t-full", withAttributes<String>());
  ASSERT_TRUE(with);
  EXPECT_EQ((*with)(boldUnder, U"t"), U"010001000t0");
}

TEST(Effects, WrappingNeedsBothParts) {
  // t-bare has no sgr0, and the result is a present empty string, which is why withBold below
  // still works and ends with nothing.
  EXPECT_EQ(on("t-bare", allAttributesOff<String>()), std::optional<String>(U""));
  auto bold = on("t-bare", withBold<String>());
  ASSERT_TRUE(bold);
  EXPECT_EQ((*bold)(U"x"), U"<b>x");
  // smso exists but rmso does not, so standout could not be ended.
  EXPECT_EQ(on("t-full", withStandout<String>()), std::nullopt);
  EXPECT_EQ(on("t-full", bell<String>()), std::nullopt);
  auto flash = on("t-full", visualBell());
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->items(), (std::vector<TermOutputType>{TOCmd{1, U"\x1b[?5h$<100/>\x1b[?5l"}}));
}

// ---- keys ----

TEST(Keys, NamesAndPadding) {
  EXPECT_EQ(on("t-full", functionKey(1)), std::optional<String>(U"\x1bOP"));
  EXPECT_EQ(on("t-full", functionKey(12)), std::optional<String>(U"\x1b[24~"));
  EXPECT_EQ(on("t-full", functionKey(-1)), std::nullopt);
  EXPECT_EQ(on("t-full", functionKey(64)), std::nullopt);
  EXPECT_EQ(on("t-full", keyUp()), std::optional<String>(U"\x1bOA"));
  // khome is in the description but ends in a padding mark, so as a plain string it is absent;
  // kent is missing altogether.
  EXPECT_EQ(on("t-full", keyHome()), std::nullopt);
  EXPECT_EQ(on("t-full", keyEnter()), std::nullopt);
}

// ---- a real description, when the system has it ----

TEST(SystemDatabase, Vt100CursorAddressing) {
  fixture::install(entries());
  // Optional so that the Terminal set inside the try block is still there after it; when set-up
  // fails, the skip leaves the test before t is read.
  std::optional<Terminal> t;
  try {
    t = setupTerm(U"vt100");
  } catch (const SetupTermError&) {
    GTEST_SKIP() << "no vt100 description";
  }
  auto addr = getCapability(*t, cursorAddress<TermOutput>());
  ASSERT_TRUE(addr);
  auto items = (*addr)(Point{2, 7}).items();
  ASSERT_EQ(items.size(), 1u);
  // The real description adds one to both coordinates, so row 2 and column 7 become 3;8, unlike
  // the made-up cup. Six characters are compared so that padding after them does not matter.
  EXPECT_EQ(std::get<TOCmd>(items[0]).command.substr(0, 6), U"\x1b[3;8H");
  EXPECT_EQ(getCapability(*t, termColumns()), std::optional<Int>(80));
}

}  // namespace
