#pragma once
// Byte-string adapters between the stream buffers and strict byte strings, without copies.
#include <squeezo/Codec/Compression/Zlib/Stream.hpp>

namespace squeezo {

// The length bytes that start offset bytes into the buffer, sharing the buffer.
inline ByteString mkBS(const Buffer& buffer, Int offset, Int length) {
  if (length <= 0) return ByteString();
  return ByteString(buffer.block, buffer.start + offset, static_cast<std::size_t>(length));
}
// f applied to the byte string's own buffer (starting at its first byte) and its length.
template <class F>
decltype(auto) withBS(const ByteString& bs, F&& f) {
  Buffer b{bs.block(), const_cast<Word8*>(bs.data())};
  return std::forward<F>(f)(b, bs.length());
}

}  // namespace squeezo
