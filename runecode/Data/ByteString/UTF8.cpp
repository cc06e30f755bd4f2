#include <runecode/Data/ByteString/UTF8.hpp>

namespace runecode::strict {

namespace {
constexpr Word8 kNewline = 0x0A;

// One line per step: the bytes before (or up to and including) the next newline, and the
// bytes after it; the whole string when it holds no newline.
template <bool KeepNewline>
std::optional<std::pair<ByteString, ByteString>> nextLine(const ByteString& s) {
  if (s.null()) return std::nullopt;
  std::optional<Int> i = s.elemIndex(kNewline);
  if (!i) return std::pair<ByteString, ByteString>(s, ByteString());
  return std::pair<ByteString, ByteString>(s.take(KeepNewline ? *i + 1 : *i), s.drop(*i + 1));
}
}  // namespace

List<ByteString> lines(const ByteString& s) { return List<ByteString>::unfoldr(nextLine<false>, s); }
List<ByteString> linesPrime(const ByteString& s) { return List<ByteString>::unfoldr(nextLine<true>, s); }

ByteString fromString(const List<Char>& s) { return detail::encodeExact(s); }
ByteString fromString(std::u32string_view s) { return detail::encodeExact(s); }

}  // namespace runecode::strict
