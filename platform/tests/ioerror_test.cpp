/*
 * Checks how I/O errors are built, printed, classified and carried as exceptions. Some cases build
 * error values by hand and compare the printed form and the fields. Others make a system call fail
 * and turn the errno it leaves into an error, so errno has to reach the throwing function
 * unchanged. The location cases add operation names to an error as it passes outwards through
 * wrappers, and the last ones check what survives a change of one field or a trip through the
 * general exception type.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <platform/Control/Exception.hpp>
#include <platform/System/IO/Error.hpp>

using namespace platform;

namespace {

using K = IOErrorType;

// Each call makes a new record, so two handles with the same name are still different pointers.
// The last check on the setters relies on this.
std::shared_ptr<const HandleRecord> handleNamed(const char32_t* name) {
  return std::make_shared<const HandleRecord>(HandleRecord{name});
}

TEST(IOErrorText, EveryKindHasItsText) {
  const std::pair<IOErrorType, const char*> cases[] = {
      {K::AlreadyExists, "already exists"},
      {K::NoSuchThing, "does not exist"},
      {K::ResourceBusy, "resource busy"},
      {K::ResourceExhausted, "resource exhausted"},
      {K::EOF_, "end of file"},
      {K::IllegalOperation, "illegal operation"},
      {K::PermissionDenied, "permission denied"},
      {K::UserError, "user error"},
      {K::UnsatisfiedConstraints, "unsatisfied constraints"},
      {K::SystemError, "system error"},
      {K::ProtocolError, "protocol error"},
      {K::OtherError, "failed"},
      {K::InvalidArgument, "invalid argument"},
      {K::InappropriateType, "inappropriate type"},
      {K::HardwareFault, "hardware fault"},
      {K::UnsupportedOperation, "unsupported operation"},
      {K::TimeExpired, "timeout"},
      {K::ResourceVanished, "resource vanished"},
      {K::Interrupted, "interrupted"},
  };
  for (const auto& [kind, text] : cases) {
    EXPECT_EQ(ioErrorTypeText(kind), text);
    // With no location, handle, file name or description, the printed form shrinks to the kind's
    // text alone, without stray colons or parentheses.
    EXPECT_EQ(mkIOError(kind, String(), nullptr, std::nullopt).show(), fromUtf8(text));
  }
}

TEST(IOErrorText, PrintedFormPutsTheFileNameOrHandleThenLocationThenKindThenDescription) {
  struct Case {
    IOError error;
    const char32_t* shown;
  };
  // An absent part takes its punctuation with it: an empty description drops the parentheses, and
  // an empty location drops its colon. With everything present the order is name, location, kind,
  // description, as in "{handle: <stdout>}: hPutStr: resource vanished (Broken pipe)".
  const Case cases[] = {
      {userError(U"boom"), U"user error (boom)"},
      {userError(U""), U"user error"},
      {mkIOError(K::NoSuchThing, U"openFile", nullptr, U"a.txt"), U"a.txt: openFile: does not exist"},
      {IOError(nullptr, K::NoSuchThing, U"", U"No such file or directory", ENOENT, U"/x"),
       U"/x: does not exist (No such file or directory)"},
      {IOError(handleNamed(U"<stdout>"), K::ResourceVanished, U"hPutStr", U"Broken pipe", EPIPE, std::nullopt),
       U"{handle: <stdout>}: hPutStr: resource vanished (Broken pipe)"},
      // The file name wins over the handle.
      {IOError(handleNamed(U"<fd>"), K::EOF_, U"hGetLine", U"", std::nullopt, U"in.txt"),
       U"in.txt: hGetLine: end of file"},
      {IOError(handleNamed(U"arr"), K::InvalidArgument, U"hGetArray", U"illegal buffer size (-3)", std::nullopt,
               std::nullopt),
       U"{handle: arr}: hGetArray: invalid argument (illegal buffer size (-3))"},
      {mkIOError(K::OtherError, U"", nullptr, std::nullopt), U"failed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.show(), c.shown);
    // Precedence 11 is the argument level at which Haskell-style show functions put compound
    // values in parentheses. The error text has to be the same there as at the top level.
    String at11;
    c.error.showsPrec(11, at11);
    EXPECT_EQ(at11, c.shown) << "never parenthesised";
    // Wrapping the error in the general exception type must not add to its text or change it.
    EXPECT_EQ(toException(c.error).show(), c.shown);
  }
}

TEST(IOErrorMapping, ErrorNumbersMapToKinds) {
  // Several numbers share a kind, so the mapping can't be turned back into an errno; the error
  // keeps the number in a field of its own. The last three rows are the fallback: zero, a negative
  // number and an unknown one all give OtherError.
  const std::pair<int, IOErrorType> cases[] = {
      {ENOENT, K::NoSuchThing},        {ENXIO, K::NoSuchThing},
      {EEXIST, K::AlreadyExists},      {EACCES, K::PermissionDenied},
      {EPERM, K::PermissionDenied},    {EROFS, K::PermissionDenied},
      {ENOTDIR, K::InappropriateType}, {EISDIR, K::InappropriateType},
      {EINVAL, K::InvalidArgument},    {EBADF, K::InvalidArgument},
      {EBUSY, K::ResourceBusy},        {ETXTBSY, K::ResourceBusy},
      {ENOSPC, K::ResourceExhausted},  {EMFILE, K::ResourceExhausted},
      {ENFILE, K::ResourceExhausted},  {ENOMEM, K::ResourceExhausted},
      {EAGAIN, K::ResourceExhausted},  {ENOTEMPTY, K::UnsatisfiedConstraints},
      {EXDEV, K::UnsupportedOperation}, {ENOSYS, K::UnsupportedOperation},
      {EPIPE, K::ResourceVanished},    {EINTR, K::Interrupted},
      {ETIMEDOUT, K::TimeExpired},     {EIO, K::HardwareFault},
      {ENOTTY, K::IllegalOperation},   {EPROTO, K::ProtocolError},
      {0, K::OtherError},              {-1, K::OtherError},
      {100000, K::OtherError},
  };
  for (const auto& [errnum, kind] : cases) {
    // Names the errno in a failure message, which would otherwise show only the two kinds.
    SCOPED_TRACE(errnum);
    EXPECT_EQ(errnoToIOErrorType(errnum), kind);
  }
  IOError e = errnoToIOError(U"stat", ENOENT, nullptr, U"f");
  EXPECT_EQ(e.ioe_description, fromUtf8(std::strerror(ENOENT)));
  // A number the system doesn't know must still give some description. Its wording is left open,
  // since it differs between C libraries.
  EXPECT_EQ(errnoToIOError(U"x", 100000, nullptr, std::nullopt).ioe_description.empty(), false);
}

// Raises the error for a failed call the way the system-call layer does.
IOError failure(const std::string& location, int result, const std::string& path) {
  // The failed call was an argument of this function, so it has already run and left its errno.
  // The expectation below may run library code that overwrites errno, so the value is saved first
  // and put back just before the throw reads it.
  const int saved = errno;
  EXPECT_EQ(result, -1);
  errno = saved;
  try {
    throwErrnoPathIOError(fromUtf8(location), fromUtf8(path));
  } catch (const IOError& e) {
    return e;
  }
  // Reached only if the throwing function came back normally. An exception of another type leaves
  // this function instead of ending here.
  return {};
}

// Gives each test the path of an existing, empty regular file. The tests need it to be a file and
// not a directory: a path below it fails with ENOTDIR, and creating a directory over it fails with
// EEXIST.
class IOErrorFromFiles : public testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // An unset and an empty TMPDIR both fall back to /tmp. mkstemp writes the unique name over the
    // six X's in place, so the template must sit in a writable buffer, and path_ holds the real
    // name afterwards.
    path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/ioerror-test-XXXXXX";
    int fd = mkstemp(path_.data());
    ASSERT_GE(fd, 0) << std::strerror(errno);
    // Only the file's existence matters, so the descriptor is given back at once.
    close(fd);
  }
  void TearDown() override { unlink(path_.c_str()); }
  std::string path_;
};

TEST_F(IOErrorFromFiles, FailingCallsGiveErrorsWithAllTheirFields) {
  // The parent directory is missing as well, so the open can't succeed whatever else lies in the
  // temporary directory.
  const std::string missing = path_ + "-missing/entry";
  IOError noent = failure("openFile", open(missing.c_str(), O_RDONLY), missing);
  EXPECT_EQ(noent.ioe_type, K::NoSuchThing);
  EXPECT_TRUE(isDoesNotExistError(noent));
  EXPECT_EQ(noent.ioe_errno, ENOENT);
  EXPECT_EQ(noent.ioe_location, U"openFile");
  EXPECT_EQ(noent.ioe_description, fromUtf8(std::strerror(ENOENT)));
  EXPECT_EQ(noent.ioe_filename, fromUtf8(missing));
  EXPECT_EQ(noent.ioe_handle, nullptr);
  EXPECT_EQ(noent.show(), fromUtf8(missing + ": openFile: does not exist (" + std::strerror(ENOENT) + ")"));

  // A regular file used as a directory has to be told apart from a missing path: ENOTDIR gives
  // InappropriateType, and the does-not-exist test must say no.
  const std::string underFile = path_ + "/entry";
  IOError notdir = failure("mkdir", mkdir(underFile.c_str(), 0700), underFile);
  EXPECT_EQ(notdir.ioe_type, K::InappropriateType);
  EXPECT_EQ(notdir.ioe_errno, ENOTDIR);
  EXPECT_FALSE(isDoesNotExistError(notdir));

  // mkdir reports EEXIST for any existing entry, so a plain file at the path is enough here.
  IOError exists = failure("createDirectory", mkdir(path_.c_str(), 0700), path_);
  EXPECT_TRUE(isAlreadyExistsError(exists));
}

TEST(IOErrorFromCalls, ClosedDescriptorGivesInvalidArgumentWithTheHandle) {
  int fd = open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  // The copy's number was open a moment ago and is closed by the time of the read, so the read
  // fails with EBADF, provided nothing else in the process opens a descriptor in between.
  int copy = dup(fd);
  ASSERT_GE(copy, 0);
  close(copy);
  close(fd);
  char byte;
  ASSERT_EQ(read(copy, &byte, 1), -1);
  auto handle = handleNamed(U"/dev/null");
  try {
    throwErrnoIOError(U"hGetBuf", handle);
  } catch (const IOError& e) {
    EXPECT_EQ(e.ioe_type, K::InvalidArgument);
    EXPECT_EQ(e.ioe_errno, EBADF);
    // Compares pointers: the error must carry the very handle it was given.
    EXPECT_EQ(e.ioe_handle, handle);
    EXPECT_FALSE(e.ioe_filename.has_value());
    EXPECT_EQ(e.show(), U"{handle: /dev/null}: hGetBuf: invalid argument (" + fromUtf8(std::strerror(EBADF)) + U")");
  }
}

TEST(IOErrorLocation, AddLocationPrefixesTheOperationName) {
  IOError bare = mkIOError(K::PermissionDenied, U"", nullptr, U"f");
  // With no location yet, the added name stands alone, without a trailing colon.
  EXPECT_EQ(ioeAddLocation(U"getPermissions", bare).ioe_location, U"getPermissions");
  IOError platformCall = errnoToIOError(U"getFileStatus", EACCES, nullptr, U"f");
  IOError rewritten = ioeAddLocation(U"getPermissions", platformCall);
  EXPECT_EQ(rewritten.ioe_location, U"getPermissions:getFileStatus");
  // Only the location changes.
  EXPECT_EQ(ioeSetLocation(rewritten, U"getFileStatus"), platformCall);
  // Wrappers nest with the inner name to the right of the outer one.
  IOError nested = ioeAddLocation(U"copyFile", ioeAddLocation(U"copyData", errnoToIOError(U"hGetBuf", EIO, nullptr,
                                                                                        std::nullopt)));
  EXPECT_EQ(nested.ioe_location, U"copyFile:copyData:hGetBuf");
  // The inner wrapper fills the empty location with "copyData" and the outer one then prefixes it,
  // so the colon appears only between two names.
  EXPECT_EQ(ioeAddLocation(U"copyFile", ioeAddLocation(U"copyData", mkIOError(K::EOF_, U"", nullptr, std::nullopt)))
                .ioe_location,
            U"copyFile:copyData");
}

TEST(IOErrorLocation, ModifyRewritesOnlyIOErrors) {
  auto prefix = [](const IOError& e) { return ioeAddLocation(U"getFileSize", e); };
  try {
    // No call has failed here, so the error takes whatever errno happens to hold. That is why only
    // the location is checked.
    modifyIOError(prefix, [] { throwErrnoPathIOError(U"stat", U"p"); });
    ADD_FAILURE();
  } catch (const IOError& e) {
    EXPECT_EQ(e.ioe_location, U"getFileSize:stat");
  }
  // Exceptions of other types pass through with their type intact, both a standard one and the
  // platform's own ErrorCall. When nothing is thrown, the action's result is returned.
  EXPECT_THROW(modifyIOError(prefix, [] { throw std::runtime_error("other"); }), std::runtime_error);
  EXPECT_THROW(modifyIOError(prefix, [] { error("stop"); }), ErrorCall);
  EXPECT_EQ(modifyIOError(prefix, [] { return 5; }), 5);
}

TEST(IOErrorFields, AnnotateAndSettersKeepTheOtherFields) {
  auto h1 = handleNamed(U"h1");
  auto h2 = handleNamed(U"h2");
  // Every field is set, so that one lost by a later step shows up.
  IOError e(h1, K::ResourceBusy, U"lock", U"busy", EBUSY, U"old");
  // The location is replaced outright, not prefixed as ioeAddLocation does. A null handle and an
  // absent file name mean "keep the old one".
  IOError kept = annotateIOError(e, U"withFile", nullptr, std::nullopt);
  EXPECT_EQ(kept.ioe_location, U"withFile");
  EXPECT_EQ(kept.ioe_handle, h1);
  EXPECT_EQ(kept.ioe_filename, U"old");
  IOError replaced = annotateIOError(e, U"withFile", h2, U"new");
  EXPECT_EQ(replaced.ioe_handle, h2);
  EXPECT_EQ(replaced.ioe_filename, U"new");
  EXPECT_EQ(replaced.ioe_errno, EBUSY);
  EXPECT_EQ(replaced.ioe_description, U"busy");

  // Only a user error yields its description here. Other kinds yield the kind's text, so the
  // result is "resource busy" and not the stored "busy".
  EXPECT_EQ(ioeGetErrorString(e), U"resource busy");
  EXPECT_EQ(ioeGetErrorString(userError(U"msg")), U"msg");
  EXPECT_TRUE(isAlreadyInUseError(e));
  EXPECT_TRUE(isFullError(ioeSetErrorType(e, K::ResourceExhausted)));
  EXPECT_TRUE(isEOFError(ioeSetErrorType(e, K::EOF_)));
  EXPECT_TRUE(isIllegalOperation(ioeSetErrorType(e, K::IllegalOperation)));
  EXPECT_TRUE(isPermissionError(ioeSetErrorType(e, K::PermissionDenied)));
  EXPECT_TRUE(isResourceVanishedError(ioeSetErrorType(e, K::ResourceVanished)));
  EXPECT_TRUE(isUserError(userError(U"x")));
  EXPECT_FALSE(isUserError(e));
  EXPECT_EQ(ioeSetErrorString(e, U"other").ioe_description, U"other");
  EXPECT_EQ(ioeGetFileName(ioeSetFileName(e, U"f")), U"f");
  EXPECT_EQ(ioeGetHandle(ioeSetHandle(e, h2)), h2);
  // The new handle has the same name as the old one but is another record, so the two errors
  // differ.
  EXPECT_NE(ioeSetHandle(e, handleNamed(U"h1")), e) << "handles compare by identity";
}

TEST(IOErrorValues, TravelAsExceptionValues) {
  IOError e = userError(U"Codec.Compression.Zlib: stream error");
  SomeException s = toException(e);
  // The conversion back is checked by type: the right type gives an equal error, and asking for
  // ErrorCall gives an empty result instead of throwing.
  auto back = fromException<IOException>(s);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, e);
  EXPECT_FALSE(fromException<ErrorCall>(s).has_value());
  try {
    // Throwing the wrapped form must raise the error inside it, so that a handler for the concrete
    // type still catches it.
    throwException(s);
  } catch (const IOError& thrown) {
    EXPECT_EQ(thrown, e);
  }
  EXPECT_THROW(ioError(e), IOException);
  EXPECT_STREQ(e.what(), "user error (Codec.Compression.Zlib: stream error)");
}

}  // namespace
