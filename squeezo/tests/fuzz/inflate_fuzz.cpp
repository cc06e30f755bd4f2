// libFuzzer target for decompression of zlib, gzip and raw deflate streams. Not part of the
// test program; scripts/fuzz.sh builds and runs it. Byte 0 chooses the format. Checks: a bad
// stream raises the library's decompression error and nothing else; what decompresses
// compresses and decompresses back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <squeezo/Codec/Compression/GZip.hpp>
#include <squeezo/Codec/Compression/Zlib.hpp>
#include <squeezo/Codec/Compression/Zlib/Raw.hpp>

namespace {
template <class Decompress, class Compress>
void roundTrip(const platform::LazyByteString& in, Decompress decompress, Compress compress) {
  platform::LazyByteString out;
  try {
    out = decompress(in);
    (void)out.length();
  } catch (const squeezo::DecompressError&) {
    return;
  }
  if (!(decompress(compress(out)) == out)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const platform::LazyByteString in = platform::LazyByteString::pack(std::span<const std::uint8_t>(data + 1, size - 1));
  switch (data[0] % 3) {
    case 0: roundTrip(in, [](const auto& x) { return squeezo::zlib::decompress(x); }, [](const auto& x) { return squeezo::zlib::compress(x); }); break;
    case 1: roundTrip(in, [](const auto& x) { return squeezo::gzip::decompress(x); }, [](const auto& x) { return squeezo::gzip::compress(x); }); break;
    default: roundTrip(in, [](const auto& x) { return squeezo::raw::decompress(x); }, [](const auto& x) { return squeezo::raw::compress(x); }); break;
  }
  return 0;
}
