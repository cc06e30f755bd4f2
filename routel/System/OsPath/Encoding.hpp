#pragma once
// The encodings of the platform strings and the file-system bridges.
#include <routel/System/OsPath/Encoding/Internal/Hidden.hpp>
