#include <decima/Data/Text/Lazy/Builder/Scientific.hpp>

#include <vector>

#include <decima/Data/Scientific/Render.hpp>

namespace decima::text {

using platform::TextBuilder;

namespace {

// The sink of the renderer. Short pieces gather in one pending string, appended as one
// piece; a long run of zeros is the text "0" repeated, produced chunk by chunk.
struct TextSink {
  std::vector<TextBuilder> parts;
  String pending;
  static constexpr Int kGatherLimit = 4096;

  void flush() {
    if (pending.empty()) return;
    parts.push_back(TextBuilder::fromString(std::move(pending)));
    pending.clear();
  }
  TextBuilder finish() {
    flush();
    return TextBuilder::concat(std::move(parts));
  }
  void ch(char32_t c) { pending.push_back(c); }
  void run(const std::vector<Int>& ds, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) pending.push_back(i2d(ds[i]));
  }
  void literal(std::string_view s) { pending.append(s.begin(), s.end()); }
  void zeros(Int n) {
    if (n <= 0) return;
    if (n <= kGatherLimit) {
      pending.append(static_cast<std::size_t>(n), U'0');
      return;
    }
    flush();
    parts.push_back(TextBuilder::replicateText(n, platform::pack(U"0")));
  }
  void zeroPart() { pending.push_back(U'0'); }
  void exponent(Int k) { platform::showSignedInt(0, k, pending); }
};

}  // namespace

TextBuilder formatScientificBuilder(FormatStyle style, Maybe<Int> decimals, const Scientific& x) {
  TextSink sink;
  detail::render(sink, style, decimals, x, "Data.Text.Lazy.Builder.Scientific.formatScientificBuilder/doFmt/Exponent: []");
  return sink.finish();
}

TextBuilder scientificBuilder(const Scientific& x) { return formatScientificBuilder(FormatStyle::Generic, std::nullopt, x); }

}  // namespace decima::text
