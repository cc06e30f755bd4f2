#pragma once
// The seed word of the SplitMix generators, from the operating system.
//
// `splitmix_init()` (a C routine) reads eight bytes of /dev/urandom in host order; when the
// device cannot be opened it mixes the time of day, the processor time and the process id
// instead, and when the device gives fewer than eight bytes (or the read fails) it returns
// the fixed word 0xfeed1000. It holds no lock and may block on the device.
// `initialSeed()` returns the word of one call; each call reads the device anew.
#include <cstdint>

extern "C" {
std::uint64_t splitmix_init(void);
// The same from another device path (tests use it to make the device fail).
std::uint64_t splitmix_init_from(const char* path);
}

namespace forkrand {

inline std::uint64_t initialSeed() { return splitmix_init(); }

}  // namespace forkrand
