#pragma once
// A decimal number written straight into a lazy text builder: the characters of
// `formatScientific`'s text for the same arguments (Data/Scientific.hpp).
#include <platform/Data/Maybe.hpp>
#include <platform/Data/Text/Lazy/Builder.hpp>

#include <decima/Data/Scientific.hpp>

namespace decima::text {

// The style, the number of decimals (absent: every digit), the value.
platform::TextBuilder formatScientificBuilder(FormatStyle style, Maybe<Int> decimals, const Scientific& x);
// `formatScientificBuilder` with `Generic` and no decimals: the text of `show`.
platform::TextBuilder scientificBuilder(const Scientific& x);

}  // namespace decima::text
