// The shared helpers: error locations and file names, the error helpers, ListT, the copy
// loop, strict UTF-8, the value types and the path simplifications.
#include <fcntl.h>
#include <sys/socket.h>

#include <vector>

#include <foldera/System/Directory/Internal/Common.hpp>
#include <foldera/System/Directory/Internal/Config.hpp>
#include <platform/Data/List.hpp>
#include <platform/System/IO/Handle.hpp>

#include "fs_fixture.hpp"

namespace foldera::test {
namespace {

using namespace foldera::Internal;
using platform::IOErrorType;

// Builds the input for the error tests. Type and location vary, while the description "desc",
// errno 7 and file name "old" are fixed, so a test can tell a field that a helper replaced from
// one it passed through.
IOError ioe(IOErrorType t, std::u32string location) {
  return IOError(nullptr, t, std::move(location), U"desc", 7, U"old");
}

TEST(ErrorLocation, AddLocationPrefixesOnlyANonEmptyLocation) {
  // An empty inner location must not leave a separator behind, so the result is the bare name and
  // not "getPermissions:". With a location already there, the new name goes in front with one
  // colon.
  EXPECT_EQ(ioeAddLocation(U"getPermissions", ioe(IOErrorType::NoSuchThing, U"")).ioe_location, U"getPermissions");
  EXPECT_EQ(ioeAddLocation(U"getPermissions", ioe(IOErrorType::NoSuchThing, U"getFileStatus")).ioe_location,
            U"getPermissions:getFileStatus");
}

TEST(ErrorLocation, SetOsPathReplacesTheFileNameWithTheDisplayForm) {
  // The literal is split because "\xffb" would be read as one hex escape, b being a hex digit.
  // Byte 0xff cannot occur in UTF-8, so the name in the error is for display and cannot be turned
  // back into the path.
  IOError e = ioeSetOsPath(ioe(IOErrorType::NoSuchThing, U"x"), P("a\xff" "b"));
  EXPECT_EQ(e.ioe_filename, std::optional<String>(U"a\uFFFDb"));
  // The location, errno and description come through as ioe() set them; the file name is the field
  // that changed, from "old" to the path.
  EXPECT_EQ(e.ioe_location, U"x");
  EXPECT_EQ(e.ioe_errno, 7);
  EXPECT_EQ(e.ioe_description, U"desc");
  // After a replacement decoding resumes at the next byte: a truncated sequence gives one
  // U+FFFD per byte, and a byte that cannot continue it decodes on its own.
  struct Case {
    std::string_view bytes;
    std::u32string_view name;
  } cases[] = {
      {"\xc3" "A", U"\uFFFDA"},
      {"\xe2\x82" "A", U"\uFFFD\uFFFDA"},
      {"\xf0\x9f\x98", U"\uFFFD\uFFFD\uFFFD"},
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"\xe2\x82\xac\xe2\x82", U"\u20AC\uFFFD\uFFFD"},
  };
  // Traced for e2 82 41: e2 asks for two continuation bytes, 82 fits but 41 does not, so e2
  // becomes one U+FFFD. Decoding resumes at 82, which cannot start a character and gives a second
  // one, and 41 is then read as A. The bytes ed a0 80 would encode a surrogate, which UTF-8
  // forbids, so each of the three is replaced.
  for (const Case& c : cases) {
    EXPECT_EQ(ioeSetOsPath(ioe(IOErrorType::NoSuchThing, U""), P(c.bytes)).ioe_filename,
              std::optional<String>(String(c.name)))
        << platform::toUtf8(String(c.name));
  }
}

TEST(ErrorLocation, WrappersNestOuterNameLeftmost) {
  // The error travels outwards: withLocationPath puts "copyData" before "hGetBuf" and sets the
  // path, then withLocation puts "copyFile" in front of both. The path set by the inner wrapper
  // survives because the outer one has none to set.
  IOError e = catchIOError([] {
    withLocation(U"copyFile", [] {
      withLocationPath(U"copyData", P("p"), [] { platform::ioError(ioe(IOErrorType::NoSuchThing, U"hGetBuf")); });
    });
  });
  EXPECT_EQ(e.ioe_location, U"copyFile:copyData:hGetBuf");
  EXPECT_EQ(e.ioe_filename, std::optional<String>(U"p"));
}

TEST(ErrorLocation, OtherExceptionsPassUntouched) {
  // platform::error raises ErrorCall, which is not an IOError and has no location to extend, so
  // the wrapper must let it through with its type unchanged.
  EXPECT_THROW(withLocation(U"x", [] { platform::error("stop"); }), platform::ErrorCall);
}

TEST(ErrorHelpers, SequenceRunsEveryActionAndRaisesTheFirstIOError) {
  // Records the order in which the actions ran, which shows whether those after a failure were
  // still reached.
  std::vector<int> ran;
  // The returned lambdas copy i because they run after fail has returned, but refer to ran, which
  // lives as long as the test. The location carries the number as one digit, fail(3) raising at
  // "a3", so i has to stay below 10.
  auto fail = [&](int i) { return [&ran, i] { ran.push_back(i); platform::ioError(ioe(IOErrorType::NoSuchThing, U"a" + String(1, U'0' + i))); }; };
  auto ok = [&](int i) { return [&ran, i] { ran.push_back(i); }; };

  // Actions 1 and 3 both fail. All three run, the error of 1 is kept until the end and raised, and
  // that of 3 is dropped.
  IOError e = catchIOError([&] { sequenceWithIOErrors_({fail(1), ok(2), fail(3)}); });
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(e.ioe_location, U"a1");

  ran.clear();
  e = catchIOError([&] { sequenceWithIOErrors_({ok(1), fail(2), ok(3)}); });
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(e.ioe_location, U"a2");

  ran.clear();
  // An exception that is not an IOError is not held back: it leaves at once, so action 3 does not
  // run.
  EXPECT_THROW(sequenceWithIOErrors_({ok(1), [&] { ran.push_back(2); platform::error("stop"); }, ok(3)}),
               platform::ErrorCall);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));

  EXPECT_NO_THROW(sequenceWithIOErrors_({}));
}

TEST(ErrorHelpers, TryIOErrorTypeReturnsOnlyMatchingErrors) {
  // The return type is spelled out because the lambda has no return statement and would otherwise
  // be deduced as void, leaving no int for the Right side.
  auto r = tryIOErrorType(platform::isDoesNotExistError, [] () -> int { platform::ioError(ioe(IOErrorType::NoSuchThing, U"")); });
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(r.leftValue().ioe_type, IOErrorType::NoSuchThing);
  EXPECT_EQ(tryIOErrorType(platform::isDoesNotExistError, [] { return 5; }).rightValue(), 5);
  // An error the predicate rejects is thrown on, not returned as a Left, so a caller that inspects
  // the result sees just the kind it asked for.
  EXPECT_THROW(tryIOErrorType(platform::isDoesNotExistError,
                              [] () -> int { platform::ioError(ioe(IOErrorType::PermissionDenied, U"")); }),
               IOError);
}

TEST(ErrorHelpers, SpecializeErrorStringChangesOnlyTheDescriptionOfMatchingErrors) {
  IOError e = catchIOError([] {
    // Only the description is swapped. The location "getcwd" and the name "old" must survive,
    // since they tell where the error arose.
    specializeErrorString(U"Current working directory no longer exists", platform::isDoesNotExistError,
                          [] { platform::ioError(ioe(IOErrorType::NoSuchThing, U"getcwd")); });
  });
  EXPECT_EQ(e.ioe_description, U"Current working directory no longer exists");
  EXPECT_EQ(e.ioe_location, U"getcwd");
  EXPECT_EQ(e.ioe_filename, std::optional<String>(U"old"));
  // PermissionDenied does not satisfy the predicate, so the error keeps its own text "desc".
  e = catchIOError([] {
    specializeErrorString(U"x", platform::isDoesNotExistError,
                          [] { platform::ioError(ioe(IOErrorType::PermissionDenied, U"")); });
  });
  EXPECT_EQ(e.ioe_description, U"desc");
}

TEST(ErrorHelpers, IgnoreAndAndM) {
  EXPECT_NO_THROW(ignoreIOExceptions([] { platform::ioError(ioe(IOErrorType::NoSuchThing, U"")); }));
  // Ignoring covers IOError alone; a stop raised by platform::error still reaches the caller.
  EXPECT_THROW(ignoreIOExceptions([] { platform::error("stop"); }), platform::ErrorCall);
  bool second = false;
  // The second action would set the flag if it ran, so a flag that is still false afterwards
  // proves that andM stops at the first false.
  EXPECT_FALSE(andM([] { return false; }, [&] { return second = true; }));
  EXPECT_FALSE(second);
  EXPECT_TRUE(andM([] { return true; }, [] { return true; }));
}

TEST(ListTTest, HeadRunsOnlyUpToTheFirstElement) {
  int runs = 0;
  // counting(i) is a list whose step yields i together with the list that starts at i + 1, and
  // which ends at 3. Building the rest does not run its step, so runs counts the steps that were
  // demanded. It is a std::function so that the lambda can name itself, and it is captured by
  // reference, so no list may outlive it.
  std::function<ListT<int>(int)> counting = [&](int i) {
    return ListT<int>{[&, i]() -> std::optional<std::pair<int, ListT<int>>> {
      ++runs;
      if (i == 3) return std::nullopt;
      return std::pair<int, ListT<int>>(i, counting(i + 1));
    }};
  };
  // Taking the head runs the first step and leaves the rest unevaluated, hence one run.
  EXPECT_EQ(listTHead(counting(0)), std::optional<int>(0));
  EXPECT_EQ(runs, 1);
  runs = 0;
  EXPECT_EQ(listTToList(counting(0)), (std::vector<int>{0, 1, 2}));
  // Three steps yield 0, 1 and 2, and a fourth is needed to learn that the list has ended.
  EXPECT_EQ(runs, 4);
  EXPECT_TRUE(listTToList(emptyListT<int>()).empty());
  EXPECT_EQ(listTToList(listToListT<int>({4, 5})), (std::vector<int>{4, 5}));
  // An action that gives a value becomes a list of one element, and one that gives nothing becomes
  // the empty list.
  EXPECT_EQ(listTToList(maybeToListT([] { return std::optional<int>(9); })), (std::vector<int>{9}));
  EXPECT_TRUE(listTToList(maybeToListT([] { return std::optional<int>(); })).empty());
  // The action's result is itself a list, and its elements appear directly in the outer one
  // without a level of nesting.
  EXPECT_EQ(listTToList(liftJoinListT([] { return listToListT<int>({1}); })), (std::vector<int>{1}));
}

class CopyData : public TempDir {};

TEST_F(CopyData, CopiesEverythingAndNothingFromEmpty) {
  std::string data(300000, '\0');
  // The cast keeps the low eight bits, so i = 37 gives 259 - 256 = 3. As 7 is odd, each run of 256
  // bytes holds every byte value once, including NUL, newline and bytes that are not valid UTF-8;
  // a copy that treated the data as text would change it.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  writeFile(at("src"), data);
  writeFile(at("empty"), "");
  // Both rounds write to the same dst. The second expects an empty file, so opening in WriteMode
  // must have dropped the 300000 bytes left by the first.
  for (auto [from, expected] : {std::pair{"src", data}, std::pair{"empty", std::string()}}) {
    platform::Handle in = platform::openBinaryFile(std::string_view(at(from)), platform::IOMode::ReadMode);
    platform::Handle out = platform::openBinaryFile(std::string_view(at("dst")), platform::IOMode::WriteMode);
    copyHandleData(in, out);
    // The handles are closed before dst is read back, so that output a handle may still be holding
    // is in the file by then.
    platform::hClose(in);
    platform::hClose(out);
    EXPECT_EQ(readFile(at("dst")), expected);
  }
}

TEST_F(CopyData, AReadFailureIsAnErrorAtCopyData) {
  // A directory opens for reading but every read fails (EISDIR): the copy must not end as if
  // the input had ended.
  platform::Handle in = platform::openBinaryFile(std::string_view(root_), platform::IOMode::ReadMode);
  platform::Handle out = platform::openBinaryFile(std::string_view(at("dst")), platform::IOMode::WriteMode);
  // The outer wrapper stands for a caller, and shows that copyHandleData adds its own name inside
  // the caller's.
  IOError e = catchIOError([&] { withLocation(U"copyFileToHandle", [&] { copyHandleData(in, out); }); });
  EXPECT_EQ(e.ioe_errno, std::optional<int>(EISDIR));
  // rfind with position 0 looks for a match only at the start, so this is a prefix test. The part
  // after "copyData:" is left open.
  EXPECT_EQ(e.ioe_location.rfind(U"copyFileToHandle:copyData:", 0), 0u) << platform::toUtf8(e.ioe_location);
}

TEST(CopyDataNonBlocking, WaitsOnANonBlockingSourceInsteadOfFailing) {
  int sv[2];
  // The two ends have separate status flags, so making sv[0] non-blocking leaves writes on sv[1]
  // blocking. A read on sv[0] with nothing queued fails with EAGAIN, which the copy has to treat
  // as a reason to wait, not as an error or the end of input.
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  ::fcntl(sv[0], F_SETFL, O_NONBLOCK);
  int pipeOut[2];
  ASSERT_EQ(::pipe(pipeOut), 0);
  // More than the 64 KiB a Linux pipe holds by default, so the copy can finish only if another
  // thread drains the pipe meanwhile.
  std::string payload(100000, 'q');
  // Runs beside the copy so that the source is at times empty but not ended. Closing sv[1] after
  // the last byte is what gives the copy its end of input.
  std::thread writer([&] {
    std::size_t off = 0;
    while (off < payload.size()) {
      // A write may take fewer bytes than offered, so the offset moves by what was taken. With
      // full writes there are 24 pieces of 4096 and a last one of 1696.
      ssize_t n = ::write(sv[1], payload.data() + off, std::min<std::size_t>(4096, payload.size() - off));
      ASSERT_GT(n, 0);
      off += static_cast<std::size_t>(n);
    }
    ::close(sv[1]);
  });
  std::string received;
  // read returns 0 only when the pipe is empty and its write end is closed, so this loop depends
  // on hClose(out) below.
  std::thread reader([&] {
    char buf[8192];
    ssize_t n;
    while ((n = ::read(pipeOut[0], buf, sizeof buf)) > 0) received.append(buf, static_cast<std::size_t>(n));
  });
  platform::Handle in = platform::Handle::fromFd(sv[0], platform::IOMode::ReadMode, U"sock");
  platform::Handle out = platform::Handle::fromFd(pipeOut[1], platform::IOMode::WriteMode, U"pipe");
  copyHandleData(in, out);
  platform::hClose(in);
  // Must come before reader.join(): with the write end still open the reader would wait for more
  // data and the join would not return.
  platform::hClose(out);
  writer.join();
  reader.join();
  // Compared after the join, because until then the reader thread may still be appending to
  // received.
  EXPECT_EQ(received, payload);
}

TEST(StrictUtf8, DecodeFailureStopsAndEmptyEncodes) {
  try {
    // Strict decoding has no replacement character to fall back on: a byte that is not UTF-8
    // raises ErrorCall. The next line is reached only if so() returned.
    so(P("\xff"));
    ADD_FAILURE() << "no stop";
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(e.message().rfind(U"Cannot decode input: ", 0), 0u);
  }
  EXPECT_EQ(B(os(U"")), "");
  // os encodes and so decodes, so the two checks are inverses: U+00E9 is c3 a9 in UTF-8 and comes
  // back as the same character.
  EXPECT_EQ(B(os(U"\u00e9")), "\xc3\xa9");
  EXPECT_EQ(so(P("\xc3\xa9")), U"\u00e9");
  EXPECT_EQ(B(curDir()), ".");
  EXPECT_EQ(B(parentDir()), "..");
  EXPECT_EQ(B(exeExtension()), "");
}

TEST(EmbeddedNul, RefusedWithInvalidArgumentNamingTheCallAndPath) {
  // The length 3 is needed because a view made from the bare literal would end at the NUL and hold
  // just "a". A system call would stop there too and act on a different path, so cPath refuses
  // first; that is why the expected error has no errno.
  IOError e = catchIOError([] { cPath(U"mkdir", P(std::string_view("a\0b", 3))); });
  expectError(e, {IOErrorType::InvalidArgument, U"mkdir", std::nullopt, std::string("a\0b", 3),
                  U"embedded NUL in the path"});
}

// ---- value types ------------------------------------------------------------------------

TEST(ValueTypes, PermissionsPrintInRecordFormParenthesisedFrom11) {
  EXPECT_EQ(platform::show(emptyPermissions),
            U"Permissions {readable = False, writable = False, executable = False, searchable = False}");
  String s;
  // showsPrec appends to s, which is why s is cleared between calls. Precedence 11 is that of a
  // function argument, where a record needs parentheses; at 10 the text still begins with P.
  platform::Show<Permissions>::showsPrec(11, Permissions{true, false, true, false}, s);
  EXPECT_EQ(s, U"(Permissions {readable = True, writable = False, executable = True, searchable = False})");
  s.clear();
  platform::Show<Permissions>::showsPrec(10, emptyPermissions, s);
  EXPECT_EQ(s.front(), U'P');
  EXPECT_EQ(platform::show(std::vector<FileType>{File, DirectoryLink}), U"[File,DirectoryLink]");
  s.clear();
  // A constructor without fields is a single word and gets no parentheses even at 11.
  platform::Show<FileType>::showsPrec(11, File, s);
  EXPECT_EQ(s, U"File");
}

TEST(ValueTypes, ReadingPermissions) {
  Permissions p{true, false, false, true};
  // Spaces between tokens are optional, and the next case shows that extra spaces and nested
  // parentheses, also around a field's value, change nothing.
  EXPECT_EQ(platform::readMaybe<Permissions>(
                U"Permissions{readable=True,writable=False,executable=False,searchable=True}"),
            std::optional<Permissions>(p));
  EXPECT_EQ(platform::readMaybe<Permissions>(
                U"  ((Permissions { readable = (True), writable = False, executable = False, searchable = True }))"),
            std::optional<Permissions>(p));
  // reads does not have to consume all its input: it returns each reading with the text left over,
  // here " rest" with its leading space.
  auto rs = platform::reads<Permissions>(
      U"Permissions {readable = True, writable = False, executable = False, searchable = True} rest");
  ASSERT_EQ(rs.size(), 1u);
  EXPECT_EQ(rs[0].second, U" rest");
  // The bare record form is read up to context precedence 11; above it only in parentheses.
  // The enumerations read bare at every precedence.
  const std::u32string bare = U"Permissions {readable = True, writable = False, executable = False, searchable = True}";
  const std::u32string wrapped = U"(" + bare + U")";
  struct PrecCase {
    int precedence;
    std::u32string_view text;
    // The number of readings expected. A text that does not fit gives an empty result and not an
    // exception, so 0 stands for a refusal.
    std::size_t readings;
  };
  for (PrecCase c : {PrecCase{11, bare, 1}, PrecCase{12, bare, 0}, PrecCase{12, wrapped, 1}}) {
    auto r = platform::readsPrec<Permissions>(c.precedence, c.text);
    EXPECT_EQ(r.size(), c.readings) << c.precedence << " " << platform::toUtf8(String(c.text));
    for (const auto& [v, rest] : r) EXPECT_TRUE(v == p && rest.empty());
  }
  const std::u32string link = U"DirectoryLink";
  EXPECT_EQ(platform::readsPrec<FileType>(12, link).size(), 1u);
  // The fields must all be present and in declared order: the first text swaps two, the second
  // leaves out searchable.
  for (std::u32string_view bad :
       {U"Permissions {writable = False, readable = True, executable = False, searchable = True}",
        U"Permissions {readable = True, writable = False, executable = False}"}) {
    EXPECT_FALSE(platform::readMaybe<Permissions>(bad).has_value()) << platform::toUtf8(String(bad));
  }
  EXPECT_EQ(platform::readMaybe<XdgDirectory>(U"((XdgCache))"), std::optional<XdgDirectory>(XdgCache));
  // Constructor names are matched with their case, so "file" is not File.
  EXPECT_FALSE(platform::readMaybe<FileType>(U"file").has_value());
  EXPECT_EQ(platform::readMaybe<FileType>(U"DirectoryLink"), std::optional<FileType>(DirectoryLink));
}

// Returns the message of the ErrorCall raised by f. If f returns normally the result is a marker
// that equals none of the expected messages, so the comparison fails and prints it. Other
// exceptions pass through.
template <class F>
std::u32string stopMessage(F&& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return e.message();
  }
  return U"<no stop>";
}

TEST(ValueTypes, EnumerationStopsWithTheTypeNamedMessages) {
  using platform::Enum;
  // The range in the message runs from the first tag to the last: FileType has four values, so
  // (0,3), and -1 lies just below it. XdgDirectoryList has two, so 2 lies just above (0,1).
  EXPECT_EQ(stopMessage([] { Enum<FileType>::toEnum(-1); }),
            U"toEnum{FileType}: tag (-1) is outside of enumeration's range (0,3)");
  EXPECT_EQ(stopMessage([] { Enum<XdgDirectoryList>::toEnum(2); }),
            U"toEnum{XdgDirectoryList}: tag (2) is outside of enumeration's range (0,1)");
  EXPECT_EQ(stopMessage([] { Enum<FileType>::succ(DirectoryLink); }),
            U"succ{FileType}: tried to take `succ' of last tag in enumeration");
  EXPECT_EQ(stopMessage([] { Enum<XdgDirectory>::succ(XdgState); }),
            U"succ{XdgDirectory}: tried to take `succ' of last tag in enumeration");
  EXPECT_EQ(stopMessage([] { Enum<XdgDirectoryList>::succ(XdgConfigDirs); }),
            U"succ{XdgDirectoryList}: tried to take `succ' of last tag in enumeration");
  EXPECT_EQ(stopMessage([] { Enum<FileType>::pred(File); }),
            U"pred{FileType}: tried to take `pred' of first tag in enumeration");
  EXPECT_EQ(stopMessage([] { Enum<XdgDirectory>::pred(XdgData); }),
            U"pred{XdgDirectory}: tried to take `pred' of first tag in enumeration");
  EXPECT_EQ(stopMessage([] { Enum<XdgDirectoryList>::pred(XdgDataDirs); }),
            U"pred{XdgDirectoryList}: tried to take `pred' of first tag in enumeration");
  EXPECT_EQ(Enum<FileType>::succ(File), SymbolicLink);
}

TEST(ValueTypes, EnumerationRanges) {
  using platform::Enum;
  auto toVector = [](const auto& l) { return l.toVector(); };
  EXPECT_EQ(toVector(Enum<FileType>::enumFrom(Directory)), (std::vector<FileType>{Directory, DirectoryLink}));
  // The step is the distance between the first two values. File is 0 and Directory 2, so the next
  // would be 4, past the last tag 3, and the list ends.
  EXPECT_EQ(toVector(Enum<FileType>::enumFromThen(File, Directory)), (std::vector<FileType>{File, Directory}));
  // A second value below the first counts downwards: 3, 1, and then -1, which is out of range.
  EXPECT_EQ(toVector(Enum<FileType>::enumFromThen(DirectoryLink, SymbolicLink)),
            (std::vector<FileType>{DirectoryLink, SymbolicLink}));
  // Equal values give a step of zero and a list without end, so take(5) has to come before
  // toVector.
  EXPECT_EQ(toVector(Enum<XdgDirectory>::enumFromThen(XdgCache, XdgCache).take(5)),
            std::vector<XdgDirectory>(5, XdgCache));
  // enumFromTo steps upwards, and XdgState comes after XdgData, so the result is empty and does
  // not count down.
  EXPECT_TRUE(toVector(Enum<XdgDirectory>::enumFromTo(XdgState, XdgData)).empty());
  EXPECT_EQ(platform::Bounded<FileType>::minBound(), File);
  EXPECT_EQ(platform::Bounded<XdgDirectoryList>::maxBound(), XdgConfigDirs);
}

TEST(ValueTypes, OrderAndPredicates) {
  // Fields are compared in declared order and the first difference decides. Here that is
  // executable, false against true, so the larger searchable on the left does not count.
  EXPECT_LT((Permissions{false, false, false, true}), (Permissions{false, false, true, false}));
  EXPECT_TRUE(File < SymbolicLink && SymbolicLink < Directory && Directory < DirectoryLink);
  // A link to a directory answers true to both questions, while SymbolicLink is a link but not a
  // directory. Code that must not enter links has to ask both.
  EXPECT_TRUE(fileTypeIsDirectory(DirectoryLink) && fileTypeIsLink(DirectoryLink));
  EXPECT_TRUE(fileTypeIsDirectory(Directory) && !fileTypeIsLink(Directory));
  EXPECT_TRUE(!fileTypeIsDirectory(SymbolicLink) && fileTypeIsLink(SymbolicLink));
  EXPECT_TRUE(!fileTypeIsDirectory(File) && !fileTypeIsLink(File));
}

// ---- simplification ---------------------------------------------------------------------

struct Case {
  const char* in;
  const char* out;
};

TEST(Simplify, Posix) {
  // Single dots and repeated separators go, but ".." stays: if a is a symbolic link, "a/.." need
  // not be the directory that holds a. "a/." becomes "a/", keeping the separator that requires a
  // directory.
  for (Case c : std::initializer_list<Case>{{"", ""}, {".", "."}, {"./", "./"}, {"/", "/"}, {"///", "/"},
                                            {"a/./b//c/", "a/b/c/"}, {"a/.", "a/"}, {"//a/../b", "/a/../b"},
                                            {"a/..", "a/.."}}) {
    EXPECT_EQ(B(simplifyPosix(P(c.in))), c.out) << c.in;
  }
}

TEST(Simplify, Windows) {
  // Here ".." is resolved in the text. In "/a/../../b" the first ".." cancels a and the second is
  // dropped at the root, giving "/b". A relative path keeps leading "..", and one that cancels out
  // completely becomes ".", with its trailing separator if it had one.
  for (Case c : std::initializer_list<Case>{{"a/../b", "b"}, {"a/..", "."}, {"a/../", "./"}, {"/../a", "/a"},
                                            {"/a/../../b", "/b"}, {"/a/../", "/"}, {"../../a/./b/", "../../a/b/"},
                                            {"a/.", "a"}, {"//x//y/", "/x/y/"}, {"///", "/"}, {"", ""}}) {
    EXPECT_EQ(B(simplifyWindows(P(c.in))), c.out) << c.in;
  }
}

TEST(Simplify, Helpers) {
  auto comps = [](std::initializer_list<const char*> xs) {
    std::vector<OsPath> v;
    for (const char* x : xs) v.push_back(P(x));
    return v;
  };
  // Traced: the first ".." cancels a, the second finds nothing to cancel and is kept, "." is
  // dropped, and b and c follow.
  EXPECT_EQ(expandDots(comps({"a", "..", "..", "b", ".", "c"})), comps({"..", "b", "c"}));
  // A ".." that was kept is not itself cancelled by the next one, otherwise "../.." would shrink
  // to nothing.
  EXPECT_EQ(expandDots(comps({"..", "..", "x"})), comps({"..", "..", "x"}));
  EXPECT_TRUE(expandDots({}).empty());
  // A run of trailing separators shrinks to one; none is added where there was none, and the root
  // stays "/".
  for (Case c : std::initializer_list<Case>{{"a///", "a/"}, {"a", "a"}, {"///", "/"}, {"", ""}}) {
    EXPECT_EQ(B(normaliseTrailingSep(P(c.in))), c.out) << c.in;
  }
  // Repeated separators in the middle are left alone here; collapsing them belongs to the simplify
  // functions.
  EXPECT_EQ(B(normalisePathSeps(P("a//b"))), "a//b");
  EXPECT_EQ(B(emptyToCurDir(P(""))), ".");
  EXPECT_EQ(B(emptyToCurDir(P("a"))), "a");
}

}  // namespace
}  // namespace foldera::test
