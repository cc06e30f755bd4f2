// libFuzzer target for decodeOrFail of a nested type: trees of tuples of optional strings,
// big integers and lists of sums, beside a boxed array of unboxed arrays. Not part of the
// test program; build it with clang against an unsanitised build of the libraries, e.g.
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. serix/tests/fuzz/decode_fuzz.cpp
//     -L<build>/lib -lserix -lgridlo -lstrata-platform -Wl,-rpath,<build>/lib
// Checks: decoding never throws; a decoded value's encoding decodes to a value with the same
// encoding; an array is used only when its range is small, and then fails, if at all, with
// the library's error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

#include <serix/Data/Binary.hpp>

namespace {

using Label = std::tuple<std::optional<platform::String>, platform::Integer, std::vector<platform::Either<std::uint16_t, platform::ByteString>>>;
using Arrays = platform::Lazy<gridlo::Array<std::int16_t, gridlo::UArray<std::int8_t, serix::Word8>>>;
using Value = std::pair<platform::Tree<Label>, Arrays>;

// Forces an array (and its inner arrays) whose bounds name few positions.
void useArrays(const Arrays& a) {
  try {
    const auto& outer = a.force();
    for (serix::Int k = 0; k < outer.numElements(); ++k) (void)outer.unsafeAt(k).force();
  } catch (const platform::ErrorCall&) {
    // "Negative range size", the undefined element: the deferred failures of the format.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::LazyByteString input = platform::LazyByteString::pack(std::span<const std::uint8_t>(data, size));
  serix::RunGetResult<Value> r = serix::decodeOrFail<Value>(input);
  if (r.isLeft()) return 0;
  const Value& v = std::get<2>(r.rightValue());
  // 16-bit and 8-bit bounds keep every range small enough to build.
  useArrays(v.second);
  platform::LazyByteString once;
  try {
    once = serix::encode(v);
    (void)once.length();
  } catch (const platform::ErrorCall&) {
    return 0;  // an array that cannot be built cannot be written either
  }
  serix::RunGetResult<Value> again = serix::decodeOrFail<Value>(once);
  if (!again.isRight()) std::abort();
  if (!(serix::encode(std::get<2>(again.rightValue())) == once)) std::abort();
  return 0;
}
