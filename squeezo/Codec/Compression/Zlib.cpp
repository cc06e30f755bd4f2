/*
 * Fixes the zlib format for the shared lazy compress and decompress. Bytes after the end of the
 * compressed stream are dropped, since the engine looks for further members in gzip data alone.
 */
#include <squeezo/Codec/Compression/Zlib.hpp>

namespace squeezo::zlib {

LazyByteString compress(const LazyByteString& input) { return squeezo::compress(Format::Zlib, defaultCompressParams(), input); }
LazyByteString compressWith(const CompressParams& params, const LazyByteString& input) {
  return squeezo::compress(Format::Zlib, params, input);
}
LazyByteString decompress(const LazyByteString& input) {
  return squeezo::decompress(Format::Zlib, defaultDecompressParams(), input);
}
LazyByteString decompressWith(const DecompressParams& params, const LazyByteString& input) {
  return squeezo::decompress(Format::Zlib, params, input);
}

}  // namespace squeezo::zlib
