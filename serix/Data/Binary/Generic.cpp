/*
 * Writes and reads the constructor codes of generic sums; writer and reader switch on the same
 * widths and must change together.
 */
#include <serix/Data/Binary/Generic.hpp>

#include <string_view>

#include <platform/Text/FixedTexts.hpp>

namespace serix {

Put putSumCode(int width, std::uint64_t code) {
  switch (width) {
    case 1: return putWord8(static_cast<std::uint8_t>(code));
    case 2: return putWord16be(static_cast<std::uint16_t>(code));
    case 4: return putWord32be(static_cast<std::uint32_t>(code));
    // Any other width takes 8 bytes, 0 included, so callers pass only widths for n >= 2.
    default: return putWord64be(code);
  }
}

namespace {
template <class W>
Get<std::uint64_t> widened(const Get<W>& g) {
  return serix::fmap([](W w) { return static_cast<std::uint64_t>(w); }, g);
}
Get<std::uint64_t> codeOfWidth(int width) {
  switch (width) {
    case 1: return widened(getWord8());
    case 2: return widened(getWord16be());
    case 4: return widened(getWord32be());
    default: return getWord64be();
  }
}
}  // namespace

Get<std::uint64_t> getSumCode(int width, std::uint64_t n) {
  return serix::bind(codeOfWidth(width), [n](std::uint64_t code) -> Get<std::uint64_t> {
    // Without this test, code 7 with n = 3 would descend right each time and read the last
    // constructor.
    if (code < n) return detail::ret(code);
    return serix::fail<std::uint64_t>(U"Unknown encoding for constructor");
  });
}

namespace detail {
// Declared [[noreturn]] in the header, so platform::error must not return.
void undefinedValue() { platform::error(platform::texts::undefined); }
// The two descents of a sum reader follow the same halving, so they always meet the same
// constructor.
void constructorMismatch() { platform::error(std::string_view("serix: generic sum descent reached another constructor")); }
}  // namespace detail

}  // namespace serix
