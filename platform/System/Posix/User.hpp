#pragma once
// The user database: the home directory of a user id.
//
// The entry is read with the reentrant lookup (`getpwuid_r`) into a buffer that starts at the
// size the C library suggests and doubles while the lookup answers ERANGE, so long entries
// are read whole. Failures raise an IOError with the location "getpwuid_r":
//  - the lookup's own error (its error number, kind and description from the errno table);
//  - no entry for the id: kind NoSuchThing, description "no such user", no error number;
//  - an entry larger than the 16 MiB the buffer may grow to: the ERANGE error.
#include <cstddef>
#include <string>

#include <sys/types.h>

namespace platform {

// The raw bytes of the home-directory field of the user-database entry of the user id.
std::string getUserHomeDirectory(uid_t uid);

namespace detail {
// The same lookup starting with a buffer of the given size (at least one byte is used).
std::string getUserHomeDirectoryWith(uid_t uid, std::size_t initialBufferSize);
}  // namespace detail

}  // namespace platform
