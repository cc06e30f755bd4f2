#pragma once
// The platform string types: PosixString, WindowsString, OsString and their units.
#include <routel/System/OsString/Internal/Types/Hidden.hpp>
