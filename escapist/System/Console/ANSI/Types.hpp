#pragma once
// The vocabulary of text attributes (SGR values), the layers colours apply to, and the
// colour values: linear RGB with single-precision channels and their 8-bit sRGB form.
#include <cstdint>
#include <variant>

namespace escapist {

enum class ConsoleLayer { Foreground, Background, Underlining };
enum class ColorIntensity { Dull, Vivid };
enum class Color { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };
enum class ConsoleIntensity { BoldIntensity, FaintIntensity, NormalIntensity };
enum class Underlining { SingleUnderline, DoubleUnderline, CurlyUnderline, DottedUnderline, DashedUnderline, NoUnderline };
enum class BlinkSpeed { SlowBlink, RapidBlink, NoBlink };

// Three channels in the order red, green, blue.
template <class T>
struct RGB {
  T channelRed;
  T channelGreen;
  T channelBlue;
  friend bool operator==(const RGB&, const RGB&) = default;
};

// A colour as linear (not gamma-encoded) RGB intensities, nominally 0..1.
struct Colour {
  float red;
  float green;
  float blue;
  friend bool operator==(const Colour&, const Colour&) = default;
};
// The colour of gamma-encoded 8-bit sRGB channels.
Colour sRGB24(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept;
// The gamma-encoded 8-bit sRGB channels of a colour: each channel clamped to 0..1, encoded
// with the sRGB transfer function and rounded to the nearest of 0..255 (ties to even).
RGB<std::uint8_t> toSRGB24(const Colour& c) noexcept;

namespace sgr {
struct Reset {
  friend bool operator==(const Reset&, const Reset&) = default;
};
struct SetConsoleIntensity {
  ConsoleIntensity intensity;
  friend bool operator==(const SetConsoleIntensity&, const SetConsoleIntensity&) = default;
};
struct SetItalicized {
  bool on;
  friend bool operator==(const SetItalicized&, const SetItalicized&) = default;
};
struct SetUnderlining {
  Underlining underlining;
  friend bool operator==(const SetUnderlining&, const SetUnderlining&) = default;
};
struct SetBlinkSpeed {
  BlinkSpeed speed;
  friend bool operator==(const SetBlinkSpeed&, const SetBlinkSpeed&) = default;
};
struct SetVisible {
  bool on;
  friend bool operator==(const SetVisible&, const SetVisible&) = default;
};
struct SetSwapForegroundBackground {
  bool on;
  friend bool operator==(const SetSwapForegroundBackground&, const SetSwapForegroundBackground&) = default;
};
struct SetColor {
  ConsoleLayer layer;
  ColorIntensity intensity;
  Color color;
  friend bool operator==(const SetColor&, const SetColor&) = default;
};
struct SetRGBColor {
  ConsoleLayer layer;
  Colour colour;
  friend bool operator==(const SetRGBColor&, const SetRGBColor&) = default;
};
struct SetPaletteColor {
  ConsoleLayer layer;
  std::uint8_t index;
  friend bool operator==(const SetPaletteColor&, const SetPaletteColor&) = default;
};
struct SetDefaultColor {
  ConsoleLayer layer;
  friend bool operator==(const SetDefaultColor&, const SetDefaultColor&) = default;
};
}  // namespace sgr

// One SGR value, alternatives in declaration order.
using SGR = std::variant<sgr::Reset, sgr::SetConsoleIntensity, sgr::SetItalicized, sgr::SetUnderlining,
                         sgr::SetBlinkSpeed, sgr::SetVisible, sgr::SetSwapForegroundBackground, sgr::SetColor,
                         sgr::SetRGBColor, sgr::SetPaletteColor, sgr::SetDefaultColor>;

}  // namespace escapist
