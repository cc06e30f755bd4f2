/*
 * Looks up a user's entry with getpwuid_r, retrying with a larger buffer until the entry fits or
 * the limit is reached, and returns a copy of its home directory.
 */
#include <platform/System/Posix/User.hpp>

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include <platform/System/IO/Error.hpp>

namespace platform {

namespace {
constexpr std::size_t kMaxBuffer = std::size_t{16} << 20;
}

namespace detail {

std::string getUserHomeDirectoryWith(uid_t uid, std::size_t initialBufferSize) {
  // Zero would stay zero when doubled, so the size starts at one or more.
  std::size_t size = initialBufferSize == 0 ? 1 : initialBufferSize;
  if (size > kMaxBuffer) size = kMaxBuffer;
  std::vector<char> buffer(size);
  for (;;) {
    struct passwd entry {};
    struct passwd* result = nullptr;
    const int rc = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &result);
    // getpwuid_r returns its error number instead of setting errno, and a missing user counts as
    // success with a null result.
    if (rc == 0) {
      if (result == nullptr) throw IOError(nullptr, IOErrorType::NoSuchThing, U"getpwuid_r", U"no such user", std::nullopt, std::nullopt);
      // pw_dir points into buffer, so the text is copied before buffer goes away.
      return std::string(result->pw_dir ? result->pw_dir : "");
    }
    if (rc == EINTR) continue;
    if (rc == ERANGE && buffer.size() < kMaxBuffer) {
      // Growth stops at the limit: 10 MiB becomes 16, not 20. ERANGE at that size falls through to
      // the throw.
      buffer.assign(buffer.size() * 2 > kMaxBuffer ? kMaxBuffer : buffer.size() * 2, '\0');
      continue;
    }
    throw errnoToIOError(U"getpwuid_r", rc, nullptr, std::nullopt);
  }
}

}  // namespace detail

std::string getUserHomeDirectory(uid_t uid) {
  // sysconf gives -1 when it has no suggestion; the lookup then starts at 1024 bytes.
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  return detail::getUserHomeDirectoryWith(uid, suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
}

}  // namespace platform
