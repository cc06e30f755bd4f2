#pragma once
// The process environment.
//
// Values are looked up with the C library's `getenv` and listed from `environ`, so these
// functions are as thread-safe as the C library makes them: safe against each other, but a
// concurrent `setenv`, `unsetenv` or `putenv` in another thread is a data race, as in C.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <platform/Data/String.hpp>

namespace platform {

// The raw bytes of an environment variable, or nothing when it is unset. A name that
// cannot be a variable name (empty, or holding '=' or a NUL byte) is never set.
std::optional<std::string> lookupEnvBytes(std::string_view name);

// An environment variable decoded in the locale encoding (undecodable bytes become escape
// code points, see platform/Foreign/CString.hpp), or nothing when it is unset. The
// character name is encoded in the locale encoding first; a name it cannot encode is unset.
std::optional<String> lookupEnv(std::u32string_view name);
// The same with the name given as bytes.
std::optional<String> lookupEnv(std::string_view name);

// Every (name, value) pair of the environment as raw bytes, in the order of `environ`;
// each entry is split at its first '=' (an entry without one has an empty value).
std::vector<std::pair<std::string, std::string>> getEnvironmentBytes();

}  // namespace platform
