/*
 * Converts colour channels between 8-bit sRGB and linear floats, one at a time: decode undoes the
 * gamma curve, encode clamps, applies it and rounds.
 */
#include <escapist/System/Console/ANSI/Types.hpp>

#include <cmath>

namespace escapist {

namespace {
double decode(std::uint8_t v) {
  double x = v / 255.0;
  return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}
std::uint8_t encode(float linear) {
  double x = linear;
  if (!(x > 0)) x = 0;  // also NaN
  if (x > 1) x = 1;
  // Linear 0.5 encodes to about 0.7354, and 255 times that is 187.52, stored as 188.
  double e = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
  double r = std::nearbyint(255 * e);
  if (r < 0) r = 0;
  if (r > 255) r = 255;
  return static_cast<std::uint8_t>(r);
}
}  // namespace

Colour sRGB24(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
  return {static_cast<float>(decode(r)), static_cast<float>(decode(g)), static_cast<float>(decode(b))};
}

RGB<std::uint8_t> toSRGB24(const Colour& c) noexcept { return {encode(c.red), encode(c.green), encode(c.blue)}; }

}  // namespace escapist
