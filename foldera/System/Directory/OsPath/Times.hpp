#pragma once
// The access and modification times of a file, at nanosecond resolution, as UTC.
//
// Reading follows symbolic links (stat) and replaces an empty path by "."; failures carry
// the location "getAccessTime" or "getModificationTime" in front of the platform's.
// Setting follows links too (utimensat with the other time left as the kernel has it);
// failures read "setAccessTime:setFileTimes" or "setModificationTime:setFileTimes", with
// the path as given as file name.
#include <optional>
#include <utility>

#include <foldera/System/Directory/Internal/Common.hpp>
#include <horolo/Data/Time/Clock/POSIX.hpp>

namespace foldera {

horolo::UTCTime getAccessTime(const OsPath& path);
horolo::UTCTime getModificationTime(const OsPath& path);
void setAccessTime(const OsPath& path, const horolo::UTCTime& time);
void setModificationTime(const OsPath& path, const horolo::UTCTime& time);

namespace Internal {
// Sets the given times (access, modification) in one call; with both absent it returns at
// once without looking at the path. Location "setFileTimes", the path as file name.
void setFileTimes(const OsPath& path,
                  const std::pair<std::optional<horolo::UTCTime>, std::optional<horolo::UTCTime>>& times);
}  // namespace Internal

}  // namespace foldera
