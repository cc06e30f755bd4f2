#pragma once
// A decimal number written straight into a byte builder: the ASCII bytes of
// `formatScientific`'s text for the same arguments (Data/Scientific.hpp).
#include <platform/Data/ByteString/Builder.hpp>
#include <platform/Data/Maybe.hpp>

#include <decima/Data/Scientific.hpp>

namespace decima::bytestring {

// The style, the number of decimals (absent: every digit), the value.
platform::Builder formatScientificBuilder(FormatStyle style, Maybe<Int> decimals, const Scientific& x);
// `formatScientificBuilder` with `Generic` and no decimals: the bytes of `show`.
platform::Builder scientificBuilder(const Scientific& x);

}  // namespace decima::bytestring
