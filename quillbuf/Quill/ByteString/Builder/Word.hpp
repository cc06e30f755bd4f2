#pragma once
// Unsigned words (`Word8` … `Word64`, `Word`) as raw bytes: big-endian (names ending in be), little-endian (le)
// or in host order (host; the machine-size type exists in host order only, 8 bytes). Each
// width and order has writeWord16be (a `Write` of one value), fromWord16be (a builder of
// one value) and fromWord16sbe (a builder of a list); the 8-bit forms have no order
// (writeWord8, fromWord8, fromWord8s). A value is never split across buffers.
#include <cstdint>

#include <platform/Data/Int.hpp>
#include <quillbuf/Quill/ByteString/Builder/Internal/Fixed.hpp>

namespace quillbuf {

QUILLBUF_FIXED_FAMILY(Word, uint)

}  // namespace quillbuf
