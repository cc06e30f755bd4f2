#include <decima/Data/Text/Lazy/Builder/Scientific.hpp>

#include <vector>

#include <decima/Data/Scientific/Render.hpp>

namespace decima::text {

using platform::TextBuilder;

namespace {

// The sink of the renderer: one builder per piece.
struct TextSink {
  std::vector<TextBuilder> parts;
  void ch(char32_t c) { parts.push_back(TextBuilder::singleton(c)); }
  void run(const std::vector<Int>& ds, std::size_t from, std::size_t to) {
    String s;
    s.reserve(to > from ? to - from : 0);
    for (std::size_t i = from; i < to; ++i) s.push_back(i2d(ds[i]));
    parts.push_back(TextBuilder::fromString(std::move(s)));
  }
  void literal(std::string_view s) { parts.push_back(TextBuilder::fromString(String(s.begin(), s.end()))); }
  void zeros(Int n) { parts.push_back(TextBuilder::replicateText(n, platform::pack(U"0"))); }
  void zeroPart() { parts.push_back(TextBuilder::fromString(U"0")); }
  void exponent(Int k) { parts.push_back(TextBuilder::decimal(k)); }
};

}  // namespace

TextBuilder formatScientificBuilder(FormatStyle style, Maybe<Int> decimals, const Scientific& x) {
  TextSink sink;
  detail::render(sink, style, decimals, x, "Data.Text.Lazy.Builder.Scientific.formatScientificBuilder/doFmt/Exponent: []");
  return TextBuilder::concat(std::move(sink.parts));
}

TextBuilder scientificBuilder(const Scientific& x) { return formatScientificBuilder(FormatStyle::Generic, std::nullopt, x); }

}  // namespace decima::text
