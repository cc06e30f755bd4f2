#pragma once
// One-call raw deflate (RFC 1951) compression and decompression of lazy byte strings, on demand (the
// result is produced chunk by chunk as it is walked; a decompression error is raised as
// `DecompressError` when the walk reaches it). Input after the end of the compressed data
// is dropped.
#include <squeezo/Codec/Compression/Zlib/Internal.hpp>

namespace squeezo::raw {

LazyByteString compress(const LazyByteString& input);
LazyByteString compressWith(const CompressParams& params, const LazyByteString& input);
LazyByteString decompress(const LazyByteString& input);
LazyByteString decompressWith(const DecompressParams& params, const LazyByteString& input);

}  // namespace squeezo::raw
