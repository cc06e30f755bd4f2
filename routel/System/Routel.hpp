#pragma once
// File paths under the rules of the platform the library is built for: the POSIX rules
// (routel/System/Routel/Posix.hpp), over character strings, as names of namespace routel.
// The same names take `OsPath` values (routel/System/OsPath.hpp).
#include <routel/System/Routel/Posix.hpp>

namespace routel {

using Posix::Routel;

using Posix::extSeparator;
using Posix::isExtSeparator;
using Posix::isPathSeparator;
using Posix::isSearchPathSeparator;
using Posix::pathSeparator;
using Posix::pathSeparators;
using Posix::searchPathSeparator;

using Posix::getSearchPath;
using Posix::splitSearchPath;

using Posix::addExtension;
using Posix::dropExtension;
using Posix::dropExtensions;
using Posix::hasExtension;
using Posix::isExtensionOf;
using Posix::replaceBaseName;
using Posix::replaceExtension;
using Posix::replaceExtensions;
using Posix::splitExtension;
using Posix::splitExtensions;
using Posix::stripExtension;
using Posix::takeBaseName;
using Posix::takeExtension;
using Posix::takeExtensions;

using Posix::dropDrive;
using Posix::hasDrive;
using Posix::isDrive;
using Posix::isRelativeDrive;
using Posix::joinDrive;
using Posix::splitDrive;
using Posix::takeDrive;

using Posix::addTrailingPathSeparator;
using Posix::combine;
using Posix::dropFileName;
using Posix::dropTrailingPathSeparator;
using Posix::hasTrailingPathSeparator;
using Posix::joinPath;
using Posix::replaceDirectory;
using Posix::replaceFileName;
using Posix::splitDirectories;
using Posix::splitFileName;
using Posix::splitFileName_;
using Posix::splitPath;
using Posix::takeDirectory;
using Posix::takeFileName;

using Posix::equalRoutel;
using Posix::isAbsolute;
using Posix::isRelative;
using Posix::makeRelative;
using Posix::normalise;

using Posix::isValid;
using Posix::makeValid;

}  // namespace routel
