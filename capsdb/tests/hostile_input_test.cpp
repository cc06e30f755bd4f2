// Hostile input: capability strings that would make the C library read an integer parameter
// as an address, and compiled descriptions that would crash it. The inputs in data/ were
// found by fuzzing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <capsdb/System/Console/Terminfo.hpp>
#include <capsdb/System/Console/Terminfo/Compiled.hpp>
#include <platform/Data/String.hpp>

#include "terminfo_fixture.hpp"

using namespace capsdb;

namespace {

namespace fs = std::filesystem;

fs::path dataDir() { return fs::path(__FILE__).parent_path() / "data"; }

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::span<const unsigned char> bytesOf(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}


// Installs the bytes as entry "fz" of a private directory named by TERMINFO for the scope.
class InstalledEntry {
 public:
  explicit InstalledEntry(const std::string& bytes) {
    const char* saved = std::getenv("TERMINFO");
    hadTerminfo_ = saved != nullptr;
    if (saved) saved_ = saved;
    std::string base = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) + "/capsdbfzXXXXXX";
    dir_ = ::mkdtemp(base.data());
    fs::create_directory(dir_ + "/f");
    std::ofstream(dir_ + "/f/fz", std::ios::binary) << bytes;
    ::setenv("TERMINFO", dir_.c_str(), 1);
  }
  ~InstalledEntry() {
    if (hadTerminfo_) ::setenv("TERMINFO", saved_.c_str(), 1);
    else ::unsetenv("TERMINFO");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  InstalledEntry(const InstalledEntry&) = delete;
  InstalledEntry& operator=(const InstalledEntry&) = delete;

 private:
  std::string dir_, saved_;
  bool hadTerminfo_ = false;
};

// A loaded description (it stays loaded when its directory is gone).
Terminal plainTerminal() {
  InstalledEntry entry(fixture::compile({"fz", {}, {{"cols", 80}}, {{"cuu", "\x1b[%p1%dA"}}}));
  return setupTerm(U"fz");
}

// A capability string given to tParm as the fuzz target feeds it: byte 0 the parameter
// count, bytes 1-18 nine 16-bit little-endian parameters, the rest the string.
struct TParmInput {
  std::vector<Int> params;
  String capability;
};
TParmInput decodeTParmInput(const std::string& b) {
  TParmInput in;
  const std::size_t count = b.empty() ? 0 : static_cast<unsigned char>(b[0]) % 10;
  for (std::size_t i = 0; i < count && 2 * i + 2 < b.size(); ++i)
    in.params.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(b[1 + 2 * i]) |
                                                  (static_cast<unsigned char>(b[2 + 2 * i]) << 8)));
  const std::string cap = b.size() > 19 ? b.substr(19) : std::string();
  for (unsigned char c : cap) in.capability.push_back(c);  // bytes as Latin-1 code points
  return in;
}

// ---- string parameters ----

TEST(TParmStringParameters, FuzzFindingsAreRefused) {
  Terminal t = plainTerminal();
  for (const char* file : {"tparm-p1-1colon-s.bin", "tparm-p1-5hash-s.bin", "tparm-p1-5l.bin", "tparm-p1-colon-l.bin",
                           "tparm-p1-l-refused.bin", "tparm-p1-s-refused.bin", "tparm-fuzzer-found.bin"}) {
    TParmInput in = decodeTParmInput(readFile(dataDir() / file));
    ASSERT_FALSE(in.capability.empty()) << file;
    EXPECT_EQ(tParm(in.capability, t)(in.params), U"") << file;
  }
}

TEST(TParmStringParameters, FollowTheLibrarysReadingOfAConversion) {
  Terminal t = plainTerminal();
  struct Case {
    const char* capability;
    const char* result;  // "" when refused
  };
  const Case cases[] = {
      {"%p1%1:s", ""},          {"%p1%:l", ""},         {"%p1%5#s", ""},     {"%p1%5l", ""},
      {"%p1%:-10s", ""},        {"%p1%.3s", ""},        {"%p1% s", ""},      {"%p1%1.2.3s", ""},
      {"%p1%:%%s", ""},         {"%P%%s", ""},          {"%g%%l", ""},       {"%p%%s", ""},
      {"%'%'%s", ""},           {"%{1}%s", ""},
      // Not string conversions: operators, literals and the characters operations take.
      {"%p1%-s", "s"},         {"%p1%+s", "s"},        {"%p1%:+s", "s"},    {"100%%s", "100%s"},
      {"%p1%:%s", "%s"},        {"%p1%'%'s", "s"},      {"%p1%{1%s}", "s}"}, {"%p1%p%s", "s"},
      {"%p1%Ps%p1%d", "5"},     {"%p1%'s'%d", "115"},   {"x%p1%5d", "x    5"},
  };
  for (const Case& c : cases) {
    String cap = platform::fromUtf8(c.capability);
    EXPECT_EQ(platform::toUtf8(tParm(cap, t)({5})), c.result) << c.capability;
  }
}

// Parameters that are addresses of a marker string: a string the check lets through must
// never make the library print the marker (it would have taken a parameter as a string).
TEST(TParmStringParameters, NoGeneratedStringTakesAParameterAsAString) {
  Terminal t = plainTerminal();
  static const char marker[] = "MARKER";
  const Int address = static_cast<Int>(reinterpret_cast<std::intptr_t>(marker));
  const std::vector<Int> params(9, address);
  const std::string alphabet = "%%%%%%:#-+. 0123456789slpPg'{}dcx?te;!";
  const unsigned seed = 20240530;
  std::mt19937 gen(seed);
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    const int len = 1 + static_cast<int>(gen() % 12);
    for (int i = 0; i < len; ++i) s.push_back(alphabet[gen() % alphabet.size()]);
    String out = tParm(platform::fromUtf8(s), t)(params);
    ASSERT_EQ(platform::toUtf8(out).find("MARK"), std::string::npos) << "seed " << seed << ": " << s;
  }
}

// ---- division ----

// The library computes in 32-bit integers and traps (ending the process) when it divides the
// least of them by -1. Strings that could do that give the empty string; a division by a
// constant other than -1, or over values that cannot turn negative, substitutes as usual.
TEST(TParmDivision, StringsThatCouldDivideTheLeastIntegerByMinusOneAreRefused) {
  Terminal t = plainTerminal();
  struct Case {
    std::string capability;
    std::vector<Int> params;
    const char* result;  // "" when refused
  };
  // 2^31 - 1 taken from 0, less one: the least 32-bit integer, from the string alone.
  const std::string least = "%{0}%{2147483647}%-%{1}%-";
  const std::string minusOne = "%{0}%{1}%-";
  const std::string fromStatic = least + "%PA";
  const std::vector<Case> cases = {
      {"%p1%p2%/%d", {-2147483648LL, -1}, ""},
      {"%p1%p2%m%d", {-2147483648LL, -1}, ""},
      {"%p1%p2%/%d", {2147483648LL, 4294967295LL}, ""},  // the same once cut to 32 bits
      {"%p1%{4294967295}%/%d", {-2147483648LL}, ""},      // a constant read as -1
      {(least + minusOne + "%/%d"), {}, ""},
      {(least + minusOne + "%m%d"), {}, ""},
      // A constant that some reading of the string does not take as the divisor.
      {(least + minusOne + "%%{8}%/%d"), {}, ""},
      {(least + minusOne + "%{5%{8}%/%d"), {}, ""},
      {(least + minusOne + "%{51%{8}%/%d"), {}, ""},
      {(least + minusOne + "%?%{0}%t%{8%;%/%d"), {}, ""},
      {(least + minusOne + "%'x%{8}%/%d"), {}, ""},
      {(fromStatic + "%gA" + minusOne + "%/%d"), {}, ""},
      // Divisions that cannot trap.
      {"%p1%p2%/%d", {7, 2}, "3"},
      {"%p1%p2%m%d", {7, 2}, "1"},
      {"%p1%{8}%/%d", {-2147483648LL}, "-268435456"},
      {"%p1%{8}%m%d", {13}, "5"},
      {"%p1%{1}%-%{8}%/%d", {17}, "2"},
      {"%p1%'x'%/%d", {-2147483648LL}, "-17895697"},
      {"%p1%{255}%*%{1000}%/%02x%p2%{255}%*%{1000}%/%02x", {200, 1000}, "33ff"},
      {"%p1%{0}%/%d", {-2147483648LL}, "0"},
      {(least + "%{2}%/%d"), {}, "-1073741824"},
  };
  for (const Case& c : cases) {
    String cap = platform::fromUtf8(c.capability);
    EXPECT_EQ(platform::toUtf8(tParm(cap, t)(c.params)), c.result) << c.capability;
  }
}

// ---- padding ----

// A description loaded while the standard output is a pseudo-terminal at 38400 baud: the C
// library then pads with NUL characters, 38400 / 9000 of them a millisecond, so the delay a
// command asked for can be counted in its output.
Terminal terminalAt38400Baud() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  EXPECT_GE(master, 0);
  EXPECT_EQ(::grantpt(master), 0);
  EXPECT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  EXPECT_GE(slave, 0);
  termios tio{};
  EXPECT_EQ(::tcgetattr(slave, &tio), 0);
  ::cfsetospeed(&tio, B38400);
  ::cfsetispeed(&tio, B38400);
  EXPECT_EQ(::tcsetattr(slave, TCSANOW, &tio), 0);
  const int savedStdout = ::dup(1);
  ::dup2(slave, 1);
  InstalledEntry entry(fixture::compile({"fz", {}, {{"cols", 80}}, {}}));
  Terminal t = setupTerm(U"fz");
  ::dup2(savedStdout, 1);
  ::close(savedStdout);
  ::close(slave);
  ::close(master);
  return t;
}

// The number of NUL characters that writing the command with the lines-affected count gives.
std::size_t padCharacters(const Terminal& t, const String& command, Int lines) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  {
    platform::Handle writer = platform::Handle::fromFd(fds[1], platform::IOMode::WriteMode, U"<pipe>");
    hRunTermOutput(writer, t, TermOutput(TOCmd{lines, command}));
    platform::hClose(writer);
  }
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  return static_cast<std::size_t>(std::count(out.begin(), out.end(), '\0'));
}

// The marks of one command wait at most one second together (4266 pad characters here),
// however long they ask for: a mark of more than a day, a delay times a huge line count,
// delays beyond 32 bits; shorter ones are kept as asked.
TEST(Padding, TheDelaysOfOneCommandAreBoundedByOneSecond) {
  Terminal t = terminalAt38400Baud();
  struct Case {
    const char* command;
    Int lines;
    std::size_t pads;
  };
  const Case cases[] = {
      {"a$<50>b", 1, 213},
      {"a$<20.5/>b", 1, 85},
      {"a$<5*>b", 10, 213},
      {"a$<99999999>b", 1, 4266},
      {"a$<1000>", 1, 4266},
      {"a$<5*>b", 2147483647, 4266},
      {"a$<5**>b", -2147483647, 4266},
      {"a$<5*>b", -1000, 0},
      {"a$<99999999999999999999999999*/>b", 3, 4266},
      {"a$<600>b$<600>c$<600>d", 1, 4266},
      {"$$<99999999>", 1, 0},  // not a mark for the library: "$$" then text
  };
  for (const Case& c : cases) {
    const std::size_t pads = padCharacters(t, platform::fromUtf8(c.command), c.lines);
    EXPECT_GE(pads + 2, c.pads) << c.command << " " << c.lines;
    EXPECT_LE(pads, c.pads + 2) << c.command << " " << c.lines;
  }
}

// ---- compiled descriptions ----

// Set-up, every lookup, substitution, output and release: what the fuzz finding was fed.
void exercise(const String& name) {
  try {
    Terminal t = setupTerm(name);
    for (char* const* table : {boolnames, numnames, strnames}) {
      for (int i = 0; table[i] != nullptr; ++i) {
        String cap = platform::fromUtf8(table[i]);
        (void)getCapability(t, tiGetFlag(cap));
        (void)getCapability(t, tiGetNum(cap));
        if (auto s = getCapability(t, tiGetStr(cap))) (void)tParm(*s, t)({1, 2, 3});
      }
    }
  } catch (const SetupTermError& e) {
    EXPECT_EQ(platform::toUtf8(e.show()), "setupTerm: Couldn't look up terminfo entry \"fz\"");
  }
}

TEST(CompiledDescriptions, MalformedFilesFailSetupTermWithoutReachingTheLibrary) {
  for (const char* file : {"libtinfo-double-free-in-del_curterm.bin", "libtinfo-heap-overflow-in-setupterm.bin",
                           "libtinfo-segv-in-del_curterm.bin", "libtinfo-segv-strcmp-in-tigetflag.bin",
                           "libtinfo-segv-strcmp-in-tigetnum.bin", "libtinfo-segv-strcmp-in-tigetstr.bin"}) {
    std::string bytes = readFile(dataDir() / file);
    EXPECT_TRUE(detail::checkCompiledDescription(bytesOf(bytes)).has_value()) << file;
    InstalledEntry entry(bytes);
    EXPECT_THROW(setupTerm(U"fz"), SetupTermError) << file;
  }
}

TEST(CompiledDescriptions, StringParametersInsideADescriptionAreNeverSubstituted) {
  InstalledEntry entry(readFile(dataDir() / "tparm-string-parameter-via-terminfo.bin"));
  exercise(U"fz");
}

TEST(CompiledDescriptions, WellFormedEntriesLoadInBothNumberFormats) {
  fixture::Entry e{"fz", {"am"}, {{"cols", 132}, {"lines", 40}}, {{"cuu", "\x1b[%p1%dA"}, {"cr", "\r"}}};
  std::string legacy = fixture::compile(e);
  ASSERT_FALSE(detail::checkCompiledDescription(bytesOf(legacy)).has_value());
  // The 32-bit number form: another magic, four bytes a number.
  std::string wide = legacy;
  wide[0] = static_cast<char>(01036 & 0xFF);
  wide[1] = static_cast<char>(01036 >> 8);
  const std::size_t names = static_cast<unsigned char>(legacy[2]) | (static_cast<unsigned char>(legacy[3]) << 8);
  const std::size_t flags = static_cast<unsigned char>(legacy[4]);
  const std::size_t nums = static_cast<unsigned char>(legacy[6]);
  std::size_t at = 12 + names + flags;
  at += at % 2;
  std::string widened = wide.substr(0, at);
  for (std::size_t i = 0; i < nums; ++i) {
    widened += wide.substr(at + 2 * i, 2);
    const bool negative = static_cast<unsigned char>(wide[at + 2 * i + 1]) & 0x80;
    widened += negative ? std::string("\xff\xff", 2) : std::string("\0\0", 2);
  }
  widened += wide.substr(at + 2 * nums);
  ASSERT_FALSE(detail::checkCompiledDescription(bytesOf(widened)).has_value());
  for (const std::string& bytes : {legacy, widened}) {
    InstalledEntry entry(bytes);
    Terminal t = setupTerm(U"fz");
    EXPECT_EQ(getCapability(t, termColumns()), std::optional<Int>(132));
    EXPECT_EQ(getCapability(t, tiGetStr(U"cuu")), std::optional<String>(U"\x1b[%p1%dA"));
  }
}

// Every cut and every single-byte change of a good entry is either refused or loads and
// answers lookups: no change reaches the library unchecked in a form that breaks it.
TEST(CompiledDescriptions, DamagedEntriesAreRefusedOrSound) {
  fixture::Entry e{"fz", {"am", "xenl"}, {{"cols", 80}}, {{"cuu", "\x1b[%p1%dA"}, {"cr", "\r"}, {"bel", "\a"}}};
  const std::string good = fixture::compile(e);
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_TRUE(detail::checkCompiledDescription(bytesOf(good.substr(0, cut))).has_value()) << cut;
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (int v : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
      std::string bad = good;
      bad[i] = static_cast<char>(v);
      if (detail::checkCompiledDescription(bytesOf(bad))) continue;
      InstalledEntry entry(bad);
      exercise(U"fz");
    }
  }
}

TEST(CompiledDescriptions, TheSystemDatabaseIsAccepted) {
  int checked = 0;
  for (const char* root : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    for (const auto& f : fs::recursive_directory_iterator(root, ec)) {
      if (!f.is_regular_file() || f.path().filename() == "README") continue;
      std::string bytes = readFile(f.path());
      EXPECT_EQ(detail::checkCompiledDescription(bytesOf(bytes)), std::nullopt) << f.path();
      if (++checked == 3000) return;
    }
  }
  if (checked == 0) GTEST_SKIP() << "no system database";
}

TEST(CompiledDescriptions, NamesThatLeaveTheDirectoryAreRefused) {
  for (const char* name : {"", ".", "..", "../f/fz", "x/../../fz"}) EXPECT_FALSE(detail::descriptionsAreSound(name)) << name;
}

}  // namespace
