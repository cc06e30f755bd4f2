/*
 * Builds a path pattern from the directory and template, lets mkostemps fill it in and create the
 * file, and wraps the descriptor in a write-only Handle; the character version encodes its
 * arguments and goes through the byte version.
 */
#include <platform/System/IO/TempFile.hpp>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include <platform/Foreign/CString.hpp>
#include <platform/System/IO/Error.hpp>

namespace platform {

namespace {
[[noreturn]] void refuse(const String& dir, std::u32string_view why) {
  ioError(ioeSetErrorString(mkIOError(IOErrorType::InvalidArgument, U"openBinaryTempFile", nullptr, dir), String(why)));
}
}  // namespace

std::pair<std::string, Handle> openBinaryTempFile(std::string_view dir, std::string_view nameTemplate) {
  String dirName = decodeLocale(dir);
  if (dir.find('\0') != std::string_view::npos || nameTemplate.find('\0') != std::string_view::npos) {
    refuse(dirName, U"embedded NUL in the path");
  }
  if (nameTemplate.find('/') != std::string_view::npos) refuse(dirName, U"the template holds a separator");
  // "a.b.txt" splits into "a.b" and ".txt", while ".profile" has its only dot in front and stays
  // whole, with an empty suffix.
  std::size_t dot = nameTemplate.rfind('.');
  // A leading '.' alone marks a hidden name, not an extension.
  if (dot == 0 || dot == std::string_view::npos) dot = nameTemplate.size();
  std::string_view suffix = nameTemplate.substr(dot);
  std::string path(dir);
  // An empty directory gets no '/', which would turn the relative name into one under the root.
  if (!path.empty() && path.back() != '/') path.push_back('/');
  path.append(nameTemplate.substr(0, dot));
  path.append("XXXXXX");
  path.append(suffix);
  int fd;
  do {
    // The suffix length tells mkostemps where the six X's end, 4 for ".tmp". It overwrites them
    // inside path, which afterwards holds the real name.
    fd = ::mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int err = errno;
    ioError(errnoToIOError(U"openBinaryTempFile", err, nullptr, dirName));
  }
  return {path, Handle::fromFd(fd, IOMode::WriteMode, decodeLocale(path))};
}

std::pair<String, Handle> openBinaryTempFile(const String& dir, const String& nameTemplate) {
  std::optional<std::string> d = encodeLocale(dir);
  std::optional<std::string> t = encodeLocale(nameTemplate);
  if (!d || !t) refuse(dir, U"the path cannot be encoded in the locale encoding");
  auto [path, h] = openBinaryTempFile(std::string_view(*d), std::string_view(*t));
  return {decodeLocale(path), h};
}

}  // namespace platform
