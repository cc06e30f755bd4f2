#pragma once
// Signed integers (`Int8` … `Int64`, `Int`) as raw bytes: big-endian (names ending in be), little-endian (le)
// or in host order (host; the machine-size type exists in host order only, 8 bytes). Each
// width and order has writeInt16be (a `Write` of one value), fromInt16be (a builder of
// one value) and fromInt16sbe (a builder of a list); the 8-bit forms have no order
// (writeInt8, fromInt8, fromInt8s). A value is never split across buffers.
#include <cstdint>

#include <platform/Data/Int.hpp>
#include <quillbuf/Quill/ByteString/Builder/Internal/Fixed.hpp>

namespace quillbuf {

QUILLBUF_FIXED_FAMILY(Int, int)

}  // namespace quillbuf
