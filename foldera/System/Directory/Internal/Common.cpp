/*
 * Holds helpers shared by the path operations: building errors, turning paths into text or C
 * strings, copying data between handles, and simplifying paths as text. They read a path's raw
 * bytes through bytesOf and build new paths with fromBytes. Errors about a path carry the text
 * from displayOsPath, which replaces malformed bytes instead of failing on them. The last part
 * writes Permissions as a record and reads it back with the same field names.
 */
#include <foldera/System/Directory/Internal/Common.hpp>

#include <memory>

#include <platform/Data/Primitive/ByteArray.hpp>
#include <platform/Data/String.hpp>
#include <routel/System/OsPath/Encoding/Internal/Hidden.hpp>
#include <routel/System/OsString/Posix/Hidden.hpp>

namespace foldera::Internal {

using platform::IOErrorType;

namespace {
// The view does not own its bytes, so the path must outlive it.
std::string_view bytesOf(const OsPath& p) noexcept { return p.getOsString.getPosixString.view(); }
OsPath fromBytes(std::string_view b) { return OsPath{routel::PosixString{platform::ShortByteString::pack(b)}}; }
}  // namespace

String displayOsPath(const OsPath& p) {
  // A byte that does not start a well-formed sequence becomes one U+FFFD and decoding
  // resumes at the next byte, so a truncated sequence gives one U+FFFD per byte.
  const std::string_view b = bytesOf(p);
  const auto* bytes = reinterpret_cast<const unsigned char*>(b.data());
  String out;
  // No more characters than bytes can come out, so one reservation is enough.
  out.reserve(b.size());
  for (std::size_t i = 0; i < b.size();) {
    const platform::detail::Utf8Step step = platform::detail::utf8Step(bytes + i, b.size() - i);
    if (step.ok) {
      out.push_back(step.c);
      i += step.length;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
    }
  }
  return out;
}

// Works on its own copy of the error and overwrites any file name already set.
IOError ioeSetOsPath(IOError e, const OsPath& p) {
  e.ioe_filename = displayOsPath(p);
  return e;
}

IOError fileError(IOErrorType type, std::u32string_view location, std::u32string_view description,
                  const OsPath& path) {
  return IOError(nullptr, type, String(location), String(description), std::nullopt, displayOsPath(path));
}

// Runs the remaining actions even after one raises an IOError, then raises the first such error.
// If the second and third of three actions fail, the third still runs and the second's error is
// reported. Other exception types leave at once and skip the rest.
void sequenceWithIOErrors_(const std::vector<std::function<void()>>& actions) {
  std::optional<IOError> first;
  for (const auto& action : actions) {
    try {
      action();
    } catch (const IOError& e) {
      if (!first) first = e;
    }
  }
  if (first) platform::ioError(*first);
}

void copyHandleData(const platform::Handle& source, const platform::Handle& destination) {
  withLocation(U"copyData", [&] {
    // Owned by a unique_ptr, so the buffer is freed even when a read or write raises.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[copyBufferSize]);
    while (true) {
      // A block read returns fewer bytes only at the end of the input; a failing read raises.
      platform::Int n = platform::hGetBuf(source, buffer.get(), static_cast<platform::Int>(copyBufferSize));
      if (n <= 0) break;
      // Writes n bytes, not the buffer size, because the last block may be short and the rest of
      // the buffer holds older data.
      platform::hPutBuf(destination, buffer.get(), n);
    }
  });
}

String so(const OsString& s) { return rightOrError(routel::Posix::decodeWith(platform::utf8(), s.getOsString)); }

OsString os(std::u32string_view s) {
  auto r = routel::Posix::encodeWith(platform::utf8(), s);
  if (r.isLeft()) platform::error(r.leftValue().displayException());
  return OsString{r.rightValue()};
}

const OsPath& curDir() {
  // The object is never deleted, so the reference stays usable even while other statics are being
  // destroyed at exit.
  static const OsPath* p = new OsPath(os(U"."));
  return *p;
}
const OsPath& parentDir() {
  static const OsPath* p = new OsPath(os(U".."));
  return *p;
}

std::string cPath(std::u32string_view call, const OsPath& p) {
  std::string_view b = bytesOf(p);
  // A C call stops at the first NUL, so a path of "a", NUL, "b" would otherwise act on the file
  // "a".
  if (b.find('\0') != std::string_view::npos) {
    platform::ioError(fileError(IOErrorType::InvalidArgument, call, U"embedded NUL in the path", p));
  }
  return std::string(b);
}

// ---- simplification ---------------------------------------------------------------------

OsPath simplifyPosix(const OsPath& p) {
  if (bytesOf(p).empty()) return p;
  return routel::normalise(p);
}

OsPath emptyToCurDir(const OsPath& p) { return bytesOf(p).empty() ? curDir() : p; }

std::vector<OsPath> expandDots(const std::vector<OsPath>& components) {
  std::vector<OsPath> stack;
  for (const OsPath& c : components) {
    if (c == curDir()) continue;
    if (c == parentDir()) {
      // A ".." with nothing to cancel is kept, so a, .., .., b becomes .., b. As a result, any
      // ".." left on the stack forms an unbroken run at the front.
      if (stack.empty() || stack.back() == parentDir()) {
        stack.push_back(c);
      } else {
        stack.pop_back();
      }
      continue;
    }
    stack.push_back(c);
  }
  return stack;
}

OsPath normalisePathSeps(const OsPath& p) {
  std::string b(bytesOf(p));
  for (char& c : b) {
    if (routel::Posix::isPathSeparator(routel::PosixChar{static_cast<routel::Word8>(c)})) c = '/';
  }
  return fromBytes(b);
}

// Shrinks a run of trailing slashes to one, so "x///" becomes "x/" and "//" becomes "/". A path
// without a trailing slash comes back unchanged.
OsPath normaliseTrailingSep(const OsPath& p) {
  std::string_view b = bytesOf(p);
  std::size_t end = b.size();
  while (end > 0 && b[end - 1] == '/') --end;
  if (end == b.size()) return p;
  std::string r(b.substr(0, end));
  r.push_back('/');
  return fromBytes(r);
}

OsPath simplifyWindows(const OsPath& p) {
  std::string_view b = bytesOf(p);
  if (b.empty()) return p;
  auto [drive, rest] = routel::splitDrive(p);
  bool absolute = !bytesOf(drive).empty();
  std::string_view restBytes = bytesOf(rest);
  // Must be recorded before the components are split, as their trailing separators are dropped
  // there.
  bool trailing = !restBytes.empty() && restBytes.back() == '/';
  std::vector<OsPath> components;
  for (const OsPath& c : routel::splitPath(rest)) components.push_back(routel::dropTrailingPathSeparator(c));
  std::vector<OsPath> kept = expandDots(components);
  if (absolute) {
    // Nothing lies above a root, so the leading ".." entries are dropped. expandDots leaves them
    // only at the front, so this removes them all.
    std::size_t i = 0;
    while (i < kept.size() && kept[i] == parentDir()) ++i;
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i));
  }
  OsPath s = routel::joinPath(kept);
  // A relative path that cancels out must not become empty: "a/../" leaves no components, turns
  // into "." here and into "./" on the next line.
  if (!absolute && bytesOf(s).empty()) s = curDir();
  if (trailing && !(absolute && bytesOf(s).empty())) s = routel::addTrailingPathSeparator(s);
  return routel::joinDrive(normaliseTrailingSep(normalisePathSeps(drive)), s);
}

// Records where each segment starts and ends in the joined bytes, so that prefixes and suffixes
// can be cut without joining again. For "/", "a", "b" the bytes are "/a/b", the starts 0, 1, 3 and
// the ends 1, 2, 4; prefix(1) is "/a" and suffix(1) is "a/b".
JoinedSegments joinSegments(const std::vector<OsPath>& segments) {
  JoinedSegments j;
  j.starts.reserve(segments.size());
  j.ends.reserve(segments.size());
  for (const OsPath& s : segments) {
    // combine: a separator between the two unless the left part ends with one.
    if (!j.bytes.empty() && j.bytes.back() != '/') j.bytes.push_back('/');
    j.starts.push_back(j.bytes.size());
    j.bytes.append(bytesOf(s));
    j.ends.push_back(j.bytes.size());
  }
  return j;
}

// Includes segment k and needs k below the number of segments.
OsPath JoinedSegments::prefix(std::size_t k) const { return fromBytes(std::string_view(bytes).substr(0, ends[k])); }

OsPath JoinedSegments::suffix(std::size_t k) const {
  // Past the last segment nothing remains, so the result is an empty path.
  if (k >= ends.size()) return OsPath{};
  return fromBytes(std::string_view(bytes).substr(starts[k]));
}

}  // namespace foldera::Internal

void platform::Show<foldera::Permissions>::showsPrec(int precedence, const foldera::Permissions& p, String& out) {
  showRecord(precedence, out, "Permissions", field("readable", p.readable), field("writable", p.writable),
             field("executable", p.executable), field("searchable", p.searchable));
}

platform::ReadPrec<foldera::Permissions> platform::Read<foldera::Permissions>::readPrec() {
  // The lambda takes its values in the order of the fields listed after it. All four are bool, so
  // a swapped pair would compile and silently exchange two permissions.
  return readprec::record(
      "Permissions",
      [](bool r, bool w, bool x, bool s) { return foldera::Permissions{r, w, x, s}; },
      readprec::field<bool>("readable"), readprec::field<bool>("writable"), readprec::field<bool>("executable"),
      readprec::field<bool>("searchable"));
}
