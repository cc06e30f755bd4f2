/*
 * Fixes the gzip format for the shared lazy compress and decompress. The forms without parameters
 * pass the shared defaults, under which decompression joins gzip members that follow each other
 * into one output.
 */
#include <squeezo/Codec/Compression/GZip.hpp>

namespace squeezo::gzip {

LazyByteString compress(const LazyByteString& input) { return squeezo::compress(Format::GZip, defaultCompressParams(), input); }
LazyByteString compressWith(const CompressParams& params, const LazyByteString& input) {
  return squeezo::compress(Format::GZip, params, input);
}
LazyByteString decompress(const LazyByteString& input) {
  return squeezo::decompress(Format::GZip, defaultDecompressParams(), input);
}
LazyByteString decompressWith(const DecompressParams& params, const LazyByteString& input) {
  return squeezo::decompress(Format::GZip, params, input);
}

}  // namespace squeezo::gzip
