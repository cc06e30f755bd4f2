#pragma once
// The platform's executable-file extension: empty on this platform.
#include <routel/System/OsPath.hpp>

namespace foldera::Internal {

// The UTF-8 encoding of the empty string, made once.
const routel::OsPath& exeExtension();

}  // namespace foldera::Internal
