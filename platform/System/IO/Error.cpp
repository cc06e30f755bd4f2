/*
 * Turns C error numbers into structured I/O errors, and builds, prints, compares, tests and
 * rewrites those errors. A number passes through a constant table that gives its kind and through
 * strerror_r for its description; both end up in one IOException together with the location and
 * the handle or file name. The raising functions read errno first and then take that same path.
 * The rewriting helpers work on their own copy of the error and return it, so the caller's error
 * stays as it was. Apart from errno there is no shared mutable state.
 */
#include <platform/System/IO/Error.hpp>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

using K = IOErrorType;

// A plain aggregate, so the table below can be constexpr and needs no start-up code before the
// first lookup.
struct ErrnoKind {
  int errnum;
  IOErrorType kind;
};

// Error numbers and the kinds they stand for; the first entry for a number wins, so that an
// alias (EWOULDBLOCK for EAGAIN on this platform) takes the kind of the name listed first.
constexpr ErrnoKind kErrnoKinds[] = {
    {0, K::OtherError},
    {E2BIG, K::ResourceExhausted},
    {EACCES, K::PermissionDenied},
    {EADDRINUSE, K::ResourceBusy},
    {EADDRNOTAVAIL, K::UnsupportedOperation},
#ifdef EADV
    {EADV, K::OtherError},
#endif
    {EAFNOSUPPORT, K::UnsupportedOperation},
    {EAGAIN, K::ResourceExhausted},
    {EALREADY, K::AlreadyExists},
    {EBADF, K::InvalidArgument},
    {EBADMSG, K::InappropriateType},
#ifdef EBADRPC
    {EBADRPC, K::OtherError},
#endif
    {EBUSY, K::ResourceBusy},
    {ECHILD, K::NoSuchThing},
#ifdef ECOMM
    {ECOMM, K::ResourceVanished},
#endif
    {ECONNABORTED, K::OtherError},
    {ECONNREFUSED, K::NoSuchThing},
    {ECONNRESET, K::ResourceVanished},
    {EDEADLK, K::ResourceBusy},
    {EDESTADDRREQ, K::InvalidArgument},
#ifdef EDIRTY
    {EDIRTY, K::UnsatisfiedConstraints},
#endif
    {EDOM, K::InvalidArgument},
    {EDQUOT, K::PermissionDenied},
    {EEXIST, K::AlreadyExists},
    {EFAULT, K::OtherError},
    {EFBIG, K::PermissionDenied},
#ifdef EFTYPE
    {EFTYPE, K::InappropriateType},
#endif
    {EHOSTDOWN, K::NoSuchThing},
    {EHOSTUNREACH, K::NoSuchThing},
    {EIDRM, K::ResourceVanished},
    {EILSEQ, K::InvalidArgument},
    {EINPROGRESS, K::AlreadyExists},
    {EINTR, K::Interrupted},
    {EINVAL, K::InvalidArgument},
    {EIO, K::HardwareFault},
    {EISCONN, K::AlreadyExists},
    {EISDIR, K::InappropriateType},
    {ELOOP, K::InvalidArgument},
    {EMFILE, K::ResourceExhausted},
    {EMLINK, K::ResourceExhausted},
    {EMSGSIZE, K::ResourceExhausted},
    {EMULTIHOP, K::UnsupportedOperation},
    {ENAMETOOLONG, K::InvalidArgument},
    {ENETDOWN, K::ResourceVanished},
    {ENETRESET, K::ResourceVanished},
    {ENETUNREACH, K::NoSuchThing},
    {ENFILE, K::ResourceExhausted},
    {ENOBUFS, K::ResourceExhausted},
#ifdef ENODATA
    {ENODATA, K::NoSuchThing},
#endif
    {ENODEV, K::UnsupportedOperation},
    {ENOENT, K::NoSuchThing},
    {ENOEXEC, K::InvalidArgument},
    {ENOLCK, K::ResourceExhausted},
    {ENOLINK, K::ResourceVanished},
    {ENOMEM, K::ResourceExhausted},
    {ENOMSG, K::NoSuchThing},
#ifdef ENONET
    {ENONET, K::NoSuchThing},
#endif
    {ENOPROTOOPT, K::UnsupportedOperation},
    {ENOSPC, K::ResourceExhausted},
#ifdef ENOSR
    {ENOSR, K::ResourceExhausted},
#endif
#ifdef ENOSTR
    {ENOSTR, K::InvalidArgument},
#endif
    {ENOSYS, K::UnsupportedOperation},
#ifdef ENOTBLK
    {ENOTBLK, K::InvalidArgument},
#endif
    {ENOTCONN, K::InvalidArgument},
    {ENOTDIR, K::InappropriateType},
    {ENOTEMPTY, K::UnsatisfiedConstraints},
    {ENOTSOCK, K::InvalidArgument},
    {ENOTTY, K::IllegalOperation},
    {ENXIO, K::NoSuchThing},
    {EOPNOTSUPP, K::UnsupportedOperation},
    {EPERM, K::PermissionDenied},
#ifdef EPFNOSUPPORT
    {EPFNOSUPPORT, K::UnsupportedOperation},
#endif
    {EPIPE, K::ResourceVanished},
#ifdef EPROCLIM
    {EPROCLIM, K::PermissionDenied},
#endif
#ifdef EPROCUNAVAIL
    {EPROCUNAVAIL, K::UnsupportedOperation},
#endif
#ifdef EPROGMISMATCH
    {EPROGMISMATCH, K::ProtocolError},
#endif
#ifdef EPROGUNAVAIL
    {EPROGUNAVAIL, K::UnsupportedOperation},
#endif
    {EPROTO, K::ProtocolError},
    {EPROTONOSUPPORT, K::ProtocolError},
    {EPROTOTYPE, K::ProtocolError},
    {ERANGE, K::UnsupportedOperation},
#ifdef EREMCHG
    {EREMCHG, K::ResourceVanished},
#endif
#ifdef EREMOTE
    {EREMOTE, K::IllegalOperation},
#endif
    {EROFS, K::PermissionDenied},
#ifdef ERPCMISMATCH
    {ERPCMISMATCH, K::ProtocolError},
#endif
#ifdef ERREMOTE
    {ERREMOTE, K::IllegalOperation},
#endif
#ifdef ESHUTDOWN
    {ESHUTDOWN, K::IllegalOperation},
#endif
#ifdef ESOCKTNOSUPPORT
    {ESOCKTNOSUPPORT, K::UnsupportedOperation},
#endif
    {ESPIPE, K::UnsupportedOperation},
    {ESRCH, K::NoSuchThing},
#ifdef ESRMNT
    {ESRMNT, K::UnsatisfiedConstraints},
#endif
    {ESTALE, K::ResourceVanished},
#ifdef ETIME
    {ETIME, K::TimeExpired},
#endif
    {ETIMEDOUT, K::TimeExpired},
#ifdef ETOOMANYREFS
    {ETOOMANYREFS, K::ResourceExhausted},
#endif
    {ETXTBSY, K::ResourceBusy},
#ifdef EUSERS
    {EUSERS, K::ResourceExhausted},
#endif
    {EWOULDBLOCK, K::OtherError},
    {EXDEV, K::UnsupportedOperation},
};

// The two shapes of strerror_r: the GNU one returns the text, the POSIX one fills the buffer.
[[maybe_unused]] const char* strerrorText(const char* gnuResult, const char*) { return gnuResult; }
// Overload resolution on the result type of strerror_r picks the right version at compile time.
// Here the text is in the buffer only when the call returned 0; the GNU overload must use the
// returned pointer instead, since that text may lie outside the buffer.
[[maybe_unused]] const char* strerrorText(int posixResult, const char* buffer) {
  return posixResult == 0 ? buffer : nullptr;
}

// Never gives an empty description for a number: a failed call or an empty text falls back to the
// number itself, for example "Unknown error 9999".
String errnoDescription(int errnum) {
  char buffer[256];
  // Keeps the emptiness test below well defined even if the call succeeds without writing
  // anything.
  buffer[0] = '\0';
  const char* text = strerrorText(strerror_r(errnum, buffer, sizeof buffer), buffer);
  if (text == nullptr || *text == '\0') return ascii("Unknown error ") + ascii(std::to_string(errnum));
  return fromUtf8(text);
}

bool hasKind(const IOError& e, IOErrorType t) noexcept { return e.ioe_type == t; }

}  // namespace

// Uses the name alone, so a record without open-file state prints just as well: "<stdout>" gives
// "{handle: <stdout>}".
String showHandleRecord(const HandleRecord& h) { return U"{handle: " + h.name + U"}"; }

// The views refer to string literals, so they stay valid for the whole run. The switch has no
// default, which lets the compiler warn when a new kind lacks a text.
std::string_view ioErrorTypeText(IOErrorType t) noexcept {
  switch (t) {
    case K::AlreadyExists: return "already exists";
    case K::NoSuchThing: return "does not exist";
    case K::ResourceBusy: return "resource busy";
    case K::ResourceExhausted: return "resource exhausted";
    case K::EOF_: return "end of file";
    case K::IllegalOperation: return "illegal operation";
    case K::PermissionDenied: return "permission denied";
    case K::UserError: return "user error";
    case K::UnsatisfiedConstraints: return "unsatisfied constraints";
    case K::SystemError: return "system error";
    case K::ProtocolError: return "protocol error";
    case K::OtherError: return "failed";
    case K::InvalidArgument: return "invalid argument";
    case K::InappropriateType: return "inappropriate type";
    case K::HardwareFault: return "hardware fault";
    case K::UnsupportedOperation: return "unsupported operation";
    case K::TimeExpired: return "timeout";
    case K::ResourceVanished: return "resource vanished";
    case K::Interrupted: return "interrupted";
  }
  // Reached only by a value outside the enumerators, which then prints like OtherError.
  return "failed";
}

// A linear scan that stops at the first match, so the order of the table matters when two names
// share a number. ENOENT, for instance, gives NoSuchThing.
IOErrorType errnoToIOErrorType(int errnum) noexcept {
  for (const ErrnoKind& entry : kErrnoKinds)
    if (entry.errnum == errnum) return entry.kind;
  return K::OtherError;
}

// Appends to the text already in out. An ENOENT error with file name "a.txt" and location
// "openFile" gives "a.txt: openFile: does not exist (...)", with the C library's text in the
// parentheses. The error number itself is not printed.
void IOException::showsPrec(int, String& out) const {
  if (ioe_filename) {
    out += *ioe_filename;
    out += U": ";
  } else if (ioe_handle) {
    out += showHandleRecord(*ioe_handle);
    out += U": ";
  }
  if (!ioe_location.empty()) {
    out += ioe_location;
    out += U": ";
  }
  out += ascii(ioErrorTypeText(ioe_type));
  if (!ioe_description.empty()) {
    out += U" (";
    out += ioe_description;
    out += U")";
  }
}

// The shared pointers are compared, not the records: two records made separately with the same
// name differ, while two null handles are equal.
bool operator==(const IOException& a, const IOException& b) {
  return a.ioe_type == b.ioe_type && a.ioe_description == b.ioe_description && a.ioe_handle == b.ioe_handle &&
         a.ioe_location == b.ioe_location && a.ioe_errno == b.ioe_errno && a.ioe_filename == b.ioe_filename;
}

// The constructor takes location before description, both Strings, so swapping them would still
// compile and would print the message as a location.
IOError userError(String message) {
  return IOError(nullptr, K::UserError, String(), std::move(message), std::nullopt, std::nullopt);
}

// With the description empty, the printed form ends at the kind's text: kind EOF_ and location
// "getLine", without handle or file name, give "getLine: end of file".
IOError mkIOError(IOErrorType type, String location, std::shared_ptr<const HandleRecord> handle,
                  std::optional<String> filename) {
  return IOError(std::move(handle), type, std::move(location), String(), std::nullopt, std::move(filename));
}

// The one number serves three times: for the kind, for the description and as the recorded
// ioe_errno.
IOError errnoToIOError(String location, int errnum, std::shared_ptr<const HandleRecord> handle,
                       std::optional<String> filename) {
  return IOError(std::move(handle), errnoToIOErrorType(errnum), std::move(location), errnoDescription(errnum), errnum,
                 std::move(filename));
}

void throwErrnoIOError(String location, std::shared_ptr<const HandleRecord> handle, std::optional<String> filename) {
  // Copied before the error is built, because strerror_r and memory allocation may change errno.
  const int errnum = errno;
  throw errnoToIOError(std::move(location), errnum, std::move(handle), std::move(filename));
}

void throwErrnoPathIOError(String location, String path) {
  const int errnum = errno;
  throw errnoToIOError(std::move(location), errnum, nullptr, std::move(path));
}

// Throws a copy, so the argument may be a temporary, as when modifyIOError passes the result of
// its function. IOException is final, so nothing is sliced off.
void ioError(const IOError& e) { throw e; }

// These tests look at the kind, not the error number, so each can cover several causes:
// isFullError holds for ENOSPC but also for ENOMEM and EAGAIN.
bool isAlreadyExistsError(const IOError& e) noexcept { return hasKind(e, K::AlreadyExists); }
bool isDoesNotExistError(const IOError& e) noexcept { return hasKind(e, K::NoSuchThing); }
bool isAlreadyInUseError(const IOError& e) noexcept { return hasKind(e, K::ResourceBusy); }
bool isFullError(const IOError& e) noexcept { return hasKind(e, K::ResourceExhausted); }
// No table entry maps to EOF_, so an error built from an error number passes this test only if its
// kind is changed afterwards.
bool isEOFError(const IOError& e) noexcept { return hasKind(e, K::EOF_); }
bool isIllegalOperation(const IOError& e) noexcept { return hasKind(e, K::IllegalOperation); }
bool isPermissionError(const IOError& e) noexcept { return hasKind(e, K::PermissionDenied); }
bool isUserError(const IOError& e) noexcept { return hasKind(e, K::UserError); }
bool isResourceVanishedError(const IOError& e) noexcept { return hasKind(e, K::ResourceVanished); }

String ioeGetErrorString(const IOError& e) {
  if (e.ioe_type == K::UserError) return e.ioe_description;
  return ascii(ioErrorTypeText(e.ioe_type));
}

// Changes the kind alone; a description and error number from the earlier kind remain.
IOError ioeSetErrorType(IOError e, IOErrorType type) {
  e.ioe_type = type;
  return e;
}
// Shows up in ioeGetErrorString only for user errors; for other kinds the new text appears just in
// the parentheses of the printed form.
IOError ioeSetErrorString(IOError e, String description) {
  e.ioe_description = std::move(description);
  return e;
}
IOError ioeSetLocation(IOError e, String location) {
  e.ioe_location = std::move(location);
  return e;
}
// A null handle clears the old one, unlike in annotateIOError, where null keeps it.
IOError ioeSetHandle(IOError e, std::shared_ptr<const HandleRecord> handle) {
  e.ioe_handle = std::move(handle);
  return e;
}
// From here on the printed form shows this name in place of any handle, though the handle stays
// stored.
IOError ioeSetFileName(IOError e, String filename) {
  e.ioe_filename = std::move(filename);
  return e;
}

IOError annotateIOError(IOError e, String location, std::shared_ptr<const HandleRecord> handle,
                        std::optional<String> filename) {
  // Replaced unconditionally, so an empty location erases the old one.
  e.ioe_location = std::move(location);
  if (handle) e.ioe_handle = std::move(handle);
  if (filename) e.ioe_filename = std::move(filename);
  return e;
}

// Builds the new location in the by-value name before storing it. Adding "readFile" to "openFile"
// gives "readFile:openFile"; with no old location it is just "readFile". Repeated calls therefore
// list the outermost operation first.
IOError ioeAddLocation(String name, IOError e) {
  if (!e.ioe_location.empty()) {
    name += U':';
    name += e.ioe_location;
  }
  e.ioe_location = std::move(name);
  return e;
}

}  // namespace platform
