#pragma once
// Bit casts between IEEE floating-point values and words of the same width. Nothing is
// converted: NaN payloads, infinities and negative zero pass through unchanged.
#include <bit>
#include <cstdint>

namespace serix {

constexpr std::uint32_t floatToWord(float x) noexcept { return std::bit_cast<std::uint32_t>(x); }
constexpr float wordToFloat(std::uint32_t w) noexcept { return std::bit_cast<float>(w); }
constexpr std::uint64_t doubleToWord(double x) noexcept { return std::bit_cast<std::uint64_t>(x); }
constexpr double wordToDouble(std::uint64_t w) noexcept { return std::bit_cast<double>(w); }

}  // namespace serix
