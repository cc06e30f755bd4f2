/*
 * Reads and sets file times, converting between UTC values and the POSIX times of the system
 * layer. Both setters go through setFileTimes, which can change either time or both in one call.
 */
#include <foldera/System/Directory/OsPath/Times.hpp>

#include <foldera/System/Directory/Internal/Posix.hpp>

namespace foldera {

using namespace Internal;

horolo::UTCTime getAccessTime(const OsPath& path) {
  // An empty path becomes "." first, since stat rejects an empty string.
  return withLocation(U"getAccessTime",
                      [&] { return accessTimeFromMetadata(getFileMetadata(emptyToCurDir(path))); });
}

horolo::UTCTime getModificationTime(const OsPath& path) {
  return withLocation(U"getModificationTime",
                      [&] { return modificationTimeFromMetadata(getFileMetadata(emptyToCurDir(path))); });
}

void setAccessTime(const OsPath& path, const horolo::UTCTime& time) {
  // The pair is ordered access, then modification; the absent half leaves that time alone.
  withLocation(U"setAccessTime", [&] { setFileTimes(path, {time, std::nullopt}); });
}

void setModificationTime(const OsPath& path, const horolo::UTCTime& time) {
  withLocation(U"setModificationTime", [&] { setFileTimes(path, {std::nullopt, time}); });
}

void Internal::setFileTimes(const OsPath& path,
                            const std::pair<std::optional<horolo::UTCTime>, std::optional<horolo::UTCTime>>& times) {
  if (!times.first && !times.second) return;
  withLocationPath(U"setFileTimes", path, [&] {
    // Absence is carried through and not turned into zero, which would be a real time, the epoch.
    // One minute past the epoch becomes 60 seconds.
    auto toPosix = [](const std::optional<horolo::UTCTime>& t) -> std::optional<horolo::POSIXTime> {
      if (!t) return std::nullopt;
      return horolo::utcTimeToPOSIXSeconds(*t);
    };
    // The replacement happens inside the location frame, so an error still reports the path as the
    // caller gave it.
    setTimes(emptyToCurDir(path), {toPosix(times.first), toPosix(times.second)});
  });
}

}  // namespace foldera
