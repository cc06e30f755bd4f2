#pragma once
// Input/output errors: the IOException record, its kinds, the error-number mapping and the
// helpers that build, test, rewrite and raise such errors.
//
// An I/O error has six fields, in this order: the handle concerned (optional), the kind, the
// location (the name of the operation that failed), a description, the C error number
// (optional) and the file name concerned (optional). Its printed form is
//   [file name ": " | handle ": "] [location ": "] kind-text [" (" description ")"]
// where the file name takes precedence over the handle and empty parts are left out.
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include <platform/Control/Exception.hpp>
#include <platform/Data/String.hpp>

namespace platform {

namespace detail {
struct HandleState;  // the open file behind a handle (platform/System/IO/Handle.hpp)
}

// The record behind a file handle, which an I/O error points to: the handle's name (a path,
// or a label such as "<stdout>") and the state of the open file (file descriptor, mode,
// buffers), shared by every copy of the handle. A record made with a name alone (for an
// error about a handle that is not open here) has no state.
struct HandleRecord {
  String name;
  std::shared_ptr<detail::HandleState> state = nullptr;
};

// The printed form of a handle inside an error: "{handle: " name "}".
String showHandleRecord(const HandleRecord& h);

enum class IOErrorType {
  AlreadyExists,
  NoSuchThing,
  ResourceBusy,
  ResourceExhausted,
  EOF_,  // end of file (EOF is a standard macro)
  IllegalOperation,
  PermissionDenied,
  UserError,
  UnsatisfiedConstraints,
  SystemError,
  ProtocolError,
  OtherError,
  InvalidArgument,
  InappropriateType,
  HardwareFault,
  UnsupportedOperation,
  TimeExpired,
  ResourceVanished,
  Interrupted,
};

// The kind's printed text ("does not exist", "end of file", "failed", ...).
std::string_view ioErrorTypeText(IOErrorType t) noexcept;
// The kind a C error number stands for (OtherError for numbers without a kind of their own).
IOErrorType errnoToIOErrorType(int errnum) noexcept;

class IOException final : public ExceptionBase<IOException> {
 public:
  IOException() = default;
  IOException(std::shared_ptr<const HandleRecord> handle, IOErrorType type, String location, String description,
              std::optional<int> errnum, std::optional<String> filename)
      : ioe_handle(std::move(handle)),
        ioe_type(type),
        ioe_location(std::move(location)),
        ioe_description(std::move(description)),
        ioe_errno(errnum),
        ioe_filename(std::move(filename)) {}

  std::shared_ptr<const HandleRecord> ioe_handle;
  IOErrorType ioe_type = IOErrorType::OtherError;
  String ioe_location;
  String ioe_description;
  std::optional<int> ioe_errno;
  std::optional<String> ioe_filename;

  // The printed form ignores the precedence: it is never parenthesised.
  void showsPrec(int precedence, String& out) const override;

  // All six fields equal; handles compare by identity.
  friend bool operator==(const IOException& a, const IOException& b);
};
using IOError = IOException;

// Construction.
// An error of kind UserError with an empty location and the message as description; it
// prints as "user error (" message ")".
IOError userError(String message);
// An error of the given kind with an empty description and no error number.
IOError mkIOError(IOErrorType type, String location, std::shared_ptr<const HandleRecord> handle,
                  std::optional<String> filename);
// The error for a C error number: its kind from the mapping, its description the C
// library's text for the number, the number itself recorded.
IOError errnoToIOError(String location, int errnum, std::shared_ptr<const HandleRecord> handle,
                       std::optional<String> filename);
// Raise the error for the current value of errno (read before anything else is done).
[[noreturn]] void throwErrnoIOError(String location, std::shared_ptr<const HandleRecord> handle = nullptr,
                                    std::optional<String> filename = std::nullopt);
[[noreturn]] void throwErrnoPathIOError(String location, String path);

// Raises an I/O error.
[[noreturn]] void ioError(const IOError& e);

// Kind tests.
bool isAlreadyExistsError(const IOError& e) noexcept;
bool isDoesNotExistError(const IOError& e) noexcept;
bool isAlreadyInUseError(const IOError& e) noexcept;
bool isFullError(const IOError& e) noexcept;
bool isEOFError(const IOError& e) noexcept;
bool isIllegalOperation(const IOError& e) noexcept;
bool isPermissionError(const IOError& e) noexcept;
bool isUserError(const IOError& e) noexcept;
bool isResourceVanishedError(const IOError& e) noexcept;

// Field access.
inline IOErrorType ioeGetErrorType(const IOError& e) noexcept { return e.ioe_type; }
// For a user error its description, otherwise the kind's text.
String ioeGetErrorString(const IOError& e);
inline const String& ioeGetLocation(const IOError& e) noexcept { return e.ioe_location; }
inline const std::shared_ptr<const HandleRecord>& ioeGetHandle(const IOError& e) noexcept { return e.ioe_handle; }
inline const std::optional<String>& ioeGetFileName(const IOError& e) noexcept { return e.ioe_filename; }

IOError ioeSetErrorType(IOError e, IOErrorType type);
IOError ioeSetErrorString(IOError e, String description);
IOError ioeSetLocation(IOError e, String location);
IOError ioeSetHandle(IOError e, std::shared_ptr<const HandleRecord> handle);
IOError ioeSetFileName(IOError e, String filename);

// The location replaced by the given one; a given handle or file name replaces the old one,
// an absent one keeps it.
IOError annotateIOError(IOError e, String location, std::shared_ptr<const HandleRecord> handle,
                        std::optional<String> filename);

// The location becomes the name, followed by ":" and the old location when that is not
// empty; every other field is kept.
IOError ioeAddLocation(String name, IOError e);

// Runs the action; an I/O error it raises is raised again as f of it. Other exceptions pass
// through untouched.
template <class F, class Action>
decltype(auto) modifyIOError(F&& f, Action&& action) {
  try {
    return std::forward<Action>(action)();
  } catch (const IOError& e) {
    ioError(f(e));
  }
}

}  // namespace platform
