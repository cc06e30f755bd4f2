/*
 * Works on text chunk by chunk without joining the pieces; the characters, the length and equality
 * do not depend on where the chunk boundaries lie.
 */
#include <platform/Data/Text/Lazy.hpp>

namespace platform {

LazyText LazyText::fromChunks(std::vector<Text> chunks) {
  LazyText t;
  for (Text& c : chunks) {
    if (!c.empty()) t.chunks_.push_back(std::move(c));
  }
  return t;
}

String LazyText::toString() const {
  String out;
  for (const Text& c : chunks_) out += c.toString();
  return out;
}

std::size_t LazyText::length() const noexcept {
  std::size_t n = 0;
  for (const Text& c : chunks_) n += c.length();
  return n;
}

bool operator==(const LazyText& a, const LazyText& b) {
  // Walk both chunk sequences byte by byte (UTF-8 order is code-point order).
  std::size_t i = 0, j = 0, p = 0, q = 0;
  while (true) {
    while (i < a.chunks_.size() && p == a.chunks_[i].utf8().size()) ++i, p = 0;
    while (j < b.chunks_.size() && q == b.chunks_[j].utf8().size()) ++j, q = 0;
    if (i == a.chunks_.size() || j == b.chunks_.size()) return i == a.chunks_.size() && j == b.chunks_.size();
    std::string_view x = a.chunks_[i].utf8().substr(p), y = b.chunks_[j].utf8().substr(q);
    // Neither side is at a chunk end here, so n is at least 1 and the loop advances. For "ab","c"
    // against "a","bc" it compares "a", then "b", then "c", and both sides run out together.
    std::size_t n = std::min(x.size(), y.size());
    if (x.substr(0, n) != y.substr(0, n)) return false;
    p += n;
    q += n;
  }
}

}  // namespace platform
