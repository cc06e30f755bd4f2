#pragma once
// Shared pieces of the file-system operations: how an operation marks an I/O error with its
// name and path, the small error helpers, the lazily run result list `ListT`, the
// handle-to-handle copy loop, the binary-handle bracket, strict UTF-8 conversions, the value
// types (Permissions, FileType, XdgDirectory, XdgDirectoryList) and the path simplifications.
//
// Only I/O errors are ever rewritten, filtered, collected or ignored here; every other
// exception passes through untouched.
#include <compare>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Enum.hpp>
#include <platform/Data/String.hpp>
#include <platform/System/IO/Error.hpp>
#include <platform/System/IO/Handle.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>
#include <routel/System/OsPath.hpp>
#include <routel/System/OsString.hpp>

namespace foldera {

using platform::IOError;
using platform::String;
using routel::OsPath;
using routel::OsString;

// ---- value types ------------------------------------------------------------------------

// What the calling process may do with a path. Equality and order go over the four flags
// in field order, false before true.
struct Permissions {
  bool readable = false;
  bool writable = false;
  bool executable = false;
  bool searchable = false;
  friend constexpr bool operator==(const Permissions&, const Permissions&) = default;
  friend constexpr std::strong_ordering operator<=>(const Permissions&, const Permissions&) = default;
};

// All four flags false.
inline constexpr Permissions emptyPermissions{};

// The kind of a file-system entry. DirectoryLink is a link the platform records as a
// directory; this platform never produces it.
enum class FileType { File, SymbolicLink, Directory, DirectoryLink };
using enum FileType;

// The per-user base directories and the search-path lists of the XDG conventions.
enum class XdgDirectory { XdgData, XdgConfig, XdgCache, XdgState };
using enum XdgDirectory;
enum class XdgDirectoryList { XdgDataDirs, XdgConfigDirs };
using enum XdgDirectoryList;

// True for Directory and DirectoryLink.
constexpr bool fileTypeIsDirectory(FileType t) noexcept {
  return t == FileType::Directory || t == FileType::DirectoryLink;
}
// True for SymbolicLink and DirectoryLink.
constexpr bool fileTypeIsLink(FileType t) noexcept {
  return t == FileType::SymbolicLink || t == FileType::DirectoryLink;
}

namespace Internal {

// ---- error locations and file names -----------------------------------------------------

using platform::ioeAddLocation;

// A path in its display form: UTF-8 with every undecodable byte replaced by U+FFFD, decoding
// resuming at the byte after it (E2 82 41 gives U+FFFD, U+FFFD, "A").
String displayOsPath(const OsPath& p);

// The file name becomes the path's display form, whatever it was before.
IOError ioeSetOsPath(IOError e, const OsPath& p);

// Runs the action; an I/O error leaving it gets the name in front of its location.
template <class Action>
decltype(auto) withLocation(std::u32string_view name, Action&& action) {
  try {
    return std::forward<Action>(action)();
  } catch (const IOError& e) {
    platform::ioError(ioeAddLocation(String(name), e));
  }
}
// The same, also setting the error's file name to the path.
template <class Action>
decltype(auto) withLocationPath(std::u32string_view name, const OsPath& path, Action&& action) {
  try {
    return std::forward<Action>(action)();
  } catch (const IOError& e) {
    platform::ioError(ioeSetOsPath(ioeAddLocation(String(name), e), path));
  }
}

// An error built by the file-system operations themselves: no handle, no error number.
IOError fileError(platform::IOErrorType type, std::u32string_view location, std::u32string_view description,
                  const OsPath& path);

// ---- error helpers ----------------------------------------------------------------------

// Runs the action; an I/O error for which the test holds is raised again with the text as
// its description, any other I/O error unchanged.
template <class Test, class Action>
decltype(auto) specializeErrorString(String description, Test&& test, Action&& action) {
  try {
    return std::forward<Action>(action)();
  } catch (const IOError& e) {
    if (test(e)) platform::ioError(platform::ioeSetErrorString(e, std::move(description)));
    throw;
  }
}

// The action's result, or the I/O error for which the test holds; other I/O errors pass.
template <class Test, class Action>
auto tryIOErrorType(Test&& test, Action&& action) -> platform::Either<IOError, std::invoke_result_t<Action&>> {
  using R = std::invoke_result_t<Action&>;
  try {
    return platform::Either<IOError, R>::right(action());
  } catch (const IOError& e) {
    if (test(e)) return platform::Either<IOError, R>::left(e);
    throw;
  }
}

// Runs the action, discarding any I/O error it raises.
template <class Action>
void ignoreIOExceptions(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const IOError&) {
  }
}

// Runs every action in order, also after failures, then raises the first I/O error again.
// Another exception propagates at once and the remaining actions do not run.
void sequenceWithIOErrors_(const std::vector<std::function<void()>>& actions);

// The value, or a stop with the exception's display text.
template <class E, class T>
T rightOrError(const platform::Either<E, T>& e) {
  if (e.isLeft()) platform::error(e.leftValue().displayException());
  return e.rightValue();
}

// The first computation's answer decides whether the second runs.
template <class A, class B>
bool andM(A&& a, B&& b) {
  if (!a()) return false;
  return b();
}

// ---- ListT ------------------------------------------------------------------------------

// A list whose elements are produced one at a time by running `unListT`: nothing when the
// list has ended, else the element and the rest of the list. Work behind later elements is
// done only when a consumer gets that far.
template <class A>
struct ListT {
  std::function<std::optional<std::pair<A, ListT<A>>>()> unListT;
};

template <class A>
ListT<A> emptyListT() {
  return ListT<A>{[] { return std::optional<std::pair<A, ListT<A>>>(); }};
}
// Runs the computation when the list is first run: nothing is the empty list.
template <class M>
auto maybeToListT(M m) {
  using A = typename std::invoke_result_t<M&>::value_type;
  return ListT<A>{[m = std::move(m)]() mutable -> std::optional<std::pair<A, ListT<A>>> {
    std::optional<A> r = m();
    if (!r) return std::nullopt;
    return std::pair<A, ListT<A>>(std::move(*r), emptyListT<A>());
  }};
}
namespace detail {
template <class A>
ListT<A> listFrom(std::shared_ptr<const std::vector<A>> xs, std::size_t i) {
  return ListT<A>{[xs, i]() -> std::optional<std::pair<A, ListT<A>>> {
    if (i >= xs->size()) return std::nullopt;
    return std::pair<A, ListT<A>>((*xs)[i], listFrom(xs, i + 1));
  }};
}
}  // namespace detail
template <class A>
ListT<A> listToListT(std::vector<A> xs) {
  return detail::listFrom(std::make_shared<const std::vector<A>>(std::move(xs)), 0);
}
// Runs the computation, then continues as the list it yielded.
template <class M>
auto liftJoinListT(M m) {
  using L = std::invoke_result_t<M&>;
  return L{[m = std::move(m)]() mutable { return m().unListT(); }};
}
// The first element; nothing after it is run.
template <class A>
std::optional<A> listTHead(const ListT<A>& l) {
  auto r = l.unListT();
  if (!r) return std::nullopt;
  return std::move(r->first);
}
// Every element, in order.
template <class A>
std::vector<A> listTToList(const ListT<A>& l) {
  std::vector<A> out;
  auto r = l.unListT();
  while (r) {
    out.push_back(std::move(r->first));
    ListT<A> rest = std::move(r->second);
    r = rest.unListT();
  }
  return out;
}

// ---- handles ----------------------------------------------------------------------------

// The size of the one buffer of a copy.
inline constexpr std::size_t copyBufferSize = 131072;

// Copies the rest of the source to the destination through one 128 KiB buffer; failures
// get the location "copyData". Neither handle is opened, flushed or closed.
void copyHandleData(const platform::Handle& source, const platform::Handle& destination);

// Opens a handle, runs the body with it and closes it on every exit (the handles of this
// platform are always binary). The opening runs with asynchronous interruption masked.
template <class Open, class Body>
decltype(auto) withBinaryHandle(Open&& open, Body&& body) {
  platform::Handle h = platform::mask_([&] { return open(); });
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Body&, const platform::Handle&>>) {
      body(h);
      platform::hClose(h);
    } else {
      auto r = body(h);
      platform::hClose(h);
      return r;
    }
  } catch (...) {
    // The body's exception wins over a failing close.
    try {
      if (platform::hIsOpen(h)) platform::hClose(h);
    } catch (const IOError&) {
    }
    throw;
  }
}

// ---- strict UTF-8 -----------------------------------------------------------------------

// Strict UTF-8 decoding; a failure stops with the encoding exception's display text.
String so(const OsString& s);
// Strict UTF-8 encoding; a failure stops likewise.
OsString os(std::u32string_view s);

// The names "." and "..", made once.
const OsPath& curDir();
const OsPath& parentDir();

// ---- embedded NUL bytes -----------------------------------------------------------------

// The path as a C string for the named call. A path holding a NUL byte cannot be handed to
// the system: it is refused with an InvalidArgument error naming the call and the path.
std::string cPath(std::u32string_view call, const OsPath& p);

// ---- path simplification ----------------------------------------------------------------

// The empty path stays empty; any other goes through the POSIX `normalise`.
OsPath simplifyPosix(const OsPath& p);
// The empty path becomes "."; any other is returned unchanged.
OsPath emptyToCurDir(const OsPath& p);
// Drops "." and cancels ".." against the component before it (never against "..").
std::vector<OsPath> expandDots(const std::vector<OsPath>& components);
// Every separator becomes '/' (under the POSIX rules: the path unchanged).
OsPath normalisePathSeps(const OsPath& p);
// A trailing run of separators becomes one '/'.
OsPath normaliseTrailingSep(const OsPath& p);
// The stricter simplification: ".." resolved against the component before it and dropped
// directly under the root.
OsPath simplifyWindows(const OsPath& p);

// A path's segments joined from the left with `combine`, kept as one byte string: the join of
// segments 0..k is its first ends[k] bytes, the join of segments k.. (k > 0) its bytes from
// starts[k] on. The segments are those of `splitPath` without their trailing separators, so
// only the first can start or end with a separator. Every cumulative prefix and suffix is
// thus at hand in memory linear in the path, where a list of them would be quadratic.
struct JoinedSegments {
  std::string bytes;
  std::vector<std::size_t> starts;
  std::vector<std::size_t> ends;
  std::size_t size() const noexcept { return ends.size(); }
  OsPath prefix(std::size_t k) const;  // segments 0..k
  OsPath suffix(std::size_t k) const;  // segments k.. (empty for k == size())
};
JoinedSegments joinSegments(const std::vector<OsPath>& segments);

}  // namespace Internal
}  // namespace foldera

// ---- instances of the value types -------------------------------------------------------

template <>
struct platform::Declare<foldera::FileType> {
  static constexpr auto value = decl::enumeration<foldera::FileType>(
      "FileType", "System.Directory.Internal.Common", "foldera", "File", "SymbolicLink", "Directory",
      "DirectoryLink");
};
template <>
struct platform::Declare<foldera::XdgDirectory> {
  static constexpr auto value = decl::enumeration<foldera::XdgDirectory>(
      "XdgDirectory", "System.Directory.Internal.Common", "foldera", "XdgData", "XdgConfig", "XdgCache", "XdgState");
};
template <>
struct platform::Declare<foldera::XdgDirectoryList> {
  static constexpr auto value = decl::enumeration<foldera::XdgDirectoryList>(
      "XdgDirectoryList", "System.Directory.Internal.Common", "foldera", "XdgDataDirs", "XdgConfigDirs");
};

#define FOLDERA_ENUM_INSTANCES(T)                                                 \
  template <>                                                                     \
  struct platform::Enum<T> : platform::DerivedEnum<T> {};                         \
  template <>                                                                     \
  struct platform::Bounded<T> : platform::DerivedBounded<T> {};                   \
  template <>                                                                     \
  struct platform::Show<T> : platform::DerivedShow<T> {};                         \
  template <>                                                                     \
  struct platform::Read<T> : platform::DerivedRead<T> {};
FOLDERA_ENUM_INSTANCES(foldera::FileType)
FOLDERA_ENUM_INSTANCES(foldera::XdgDirectory)
FOLDERA_ENUM_INSTANCES(foldera::XdgDirectoryList)
#undef FOLDERA_ENUM_INSTANCES

// "Permissions {readable = True, writable = False, executable = False, searchable = True}",
// parenthesised from precedence 11.
template <>
struct platform::Show<foldera::Permissions> : platform::ShowDefaults<foldera::Permissions> {
  static void showsPrec(int precedence, const foldera::Permissions& p, String& out);
};
template <>
struct platform::Read<foldera::Permissions> : platform::ReadDefaults<foldera::Permissions> {
  static ReadPrec<foldera::Permissions> readPrec();
};
