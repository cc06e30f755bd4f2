#pragma once
// Copying files.
//
// copyFile writes the contents into a new temporary file beside the target (named from
// ".copyFile.tmp"), copies the source's permissions onto it and renames it over the target:
// the target is either untouched or wholly replaced, and no temporary file is left behind.
// copyFileWithMetadata writes the target in place and then copies owner and group (failures
// ignored), the mode and the access and modification times. Copying a file onto itself
// leaves it intact in both.
#include <foldera/System/Directory/Internal/Common.hpp>

namespace foldera {

// Location "copyFile:atomicCopyFileContents:withReplacementFile" in front of an inner
// failure's.
void copyFile(const OsPath& source, const OsPath& target);
// Location "copyFileWithMetadata" in front of an inner failure's.
void copyFileWithMetadata(const OsPath& source, const OsPath& target);

}  // namespace foldera
