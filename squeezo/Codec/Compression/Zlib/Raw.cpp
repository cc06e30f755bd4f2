/*
 * Binds the shared lazy compressor and decompressor to the raw format, where deflate data has no
 * header or checksum around it; the plain forms pass default parameters, the others the caller's
 * own.
 */
#include <squeezo/Codec/Compression/Zlib/Raw.hpp>

namespace squeezo::raw {

LazyByteString compress(const LazyByteString& input) { return squeezo::compress(Format::Raw, defaultCompressParams(), input); }
LazyByteString compressWith(const CompressParams& params, const LazyByteString& input) {
  return squeezo::compress(Format::Raw, params, input);
}
LazyByteString decompress(const LazyByteString& input) {
  return squeezo::decompress(Format::Raw, defaultDecompressParams(), input);
}
LazyByteString decompressWith(const DecompressParams& params, const LazyByteString& input) {
  return squeezo::decompress(Format::Raw, params, input);
}

}  // namespace squeezo::raw
