/*
 * Builds a shared tree of text pieces and runs it into UTF-8 chunks. The factories give empty
 * output no node, and concat makes a node only for two or more non-empty parts. runBuilder walks
 * the tree depth first and fills a buffer, handing it on at character boundaries; toLazyText turns
 * each buffer into a chunk, while toStrictText joins them first. The node destructor starts the
 * loop that frees a tree.
 */
#include <platform/Data/Text/Lazy/Builder.hpp>

#include <charconv>
#include <string>
#include <variant>

namespace platform {

namespace detail {
struct TextBuilderNode {
  struct Repeat {
    Int count;
    Text text;
  };
  // UTF-8 bytes, a repeated text, or the parts in order.
  std::variant<std::string, Repeat, std::vector<TextBuilder>> v;
  ~TextBuilderNode();
};

namespace {
// Frees a tree with a loop: children whose only owner is the dying node are taken over.
void releaseChildren(std::vector<TextBuilder>& parts) {
  std::vector<std::shared_ptr<const TextBuilderNode>> pending;
  for (TextBuilder& p : parts) pending.push_back(p.node());
  parts.clear();
  while (!pending.empty()) {
    std::shared_ptr<const TextBuilderNode> n = std::move(pending.back());
    pending.pop_back();
    // A count of 1 means pending holds the last reference. A node listed twice and owned nowhere
    // else is skipped at its first turn with a count of 2, then taken apart at its second.
    if (n.use_count() != 1) continue;
    auto* m = const_cast<TextBuilderNode*>(n.get());
    if (auto* kids = std::get_if<std::vector<TextBuilder>>(&m->v)) {
      // Listing the children in pending and emptying the node before n goes out of scope leaves
      // its destructor nothing to descend into; otherwise a deep tree would nest destructor calls
      // level by level.
      for (TextBuilder& k : *kids) pending.push_back(k.node());
      kids->clear();
    }
  }
}
}  // namespace

TextBuilderNode::~TextBuilderNode() {
  if (auto* kids = std::get_if<std::vector<TextBuilder>>(&v)) releaseChildren(*kids);
}
}  // namespace detail

using detail::TextBuilderNode;

namespace {
std::string utf8Of(const String& s) {
  std::string out;
  out.reserve(s.size());
  for (Char c : s) detail::appendUtf8(out, detail::isScalarValue(c) ? c : Char{0xFFFD});
  return out;
}
}  // namespace

TextBuilder TextBuilder::singleton(Char c) { return fromString(String(1, c)); }

TextBuilder TextBuilder::fromString(String s) {
  if (s.empty()) return TextBuilder();
  return TextBuilder(std::make_shared<const TextBuilderNode>(TextBuilderNode{utf8Of(s)}));
}

TextBuilder TextBuilder::fromText(Text t) {
  if (t.empty()) return TextBuilder();
  return TextBuilder(std::make_shared<const TextBuilderNode>(TextBuilderNode{TextBuilderNode::Repeat{1, std::move(t)}}));
}

TextBuilder TextBuilder::replicateText(Int n, Text t) {
  if (n <= 0 || t.empty()) return TextBuilder();
  return TextBuilder(std::make_shared<const TextBuilderNode>(TextBuilderNode{TextBuilderNode::Repeat{n, std::move(t)}}));
}

TextBuilder TextBuilder::decimal(Int n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  return TextBuilder(std::make_shared<const TextBuilderNode>(TextBuilderNode{std::string(buf, r.ptr)}));
}

TextBuilder TextBuilder::concat(std::vector<TextBuilder> parts) {
  // runBuilder reads each child's node without a null test, so empty parts must go before the node
  // is made.
  std::erase_if(parts, [](const TextBuilder& b) { return b.isEmpty(); });
  if (parts.empty()) return TextBuilder();
  if (parts.size() == 1) return std::move(parts[0]);
  return TextBuilder(std::make_shared<const TextBuilderNode>(TextBuilderNode{std::move(parts)}));
}

TextBuilder TextBuilder::append(const TextBuilder& o) const {
  if (isEmpty()) return o;
  if (o.isEmpty()) return *this;
  return concat({*this, o});
}

namespace {
// Runs the builder, handing every full chunk of UTF-8 bytes to emit.
template <class Emit>
void runBuilder(const TextBuilder& b, std::size_t chunkSize, Emit&& emit) {
  std::string buf;
  auto put = [&](std::string_view bytes) {
    while (!bytes.empty()) {
      std::size_t room = chunkSize > buf.size() ? chunkSize - buf.size() : 0;
      if (room == 0) {
        emit(buf);
        buf.clear();
        continue;
      }
      // Never split a character: cut before a continuation byte.
      std::size_t n = std::min(room, bytes.size());
      // A cut piece could end inside a character. With 4078 bytes in a 4080-byte buffer and a
      // three-byte character next, n falls from 2 to 0, so the buffer goes out short and the
      // character starts the next one.
      if (n < bytes.size()) {
        while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
        if (n == 0) {
          if (buf.empty()) {
            n = std::min(bytes.size(), std::size_t{4});  // a chunk smaller than one character
          } else {
            emit(buf);
            buf.clear();
            continue;
          }
        }
      }
      buf.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
    }
  };
  // (node, next child index)
  std::vector<std::pair<const TextBuilderNode*, std::size_t>> stack;
  if (b.node()) stack.emplace_back(b.node().get(), 0);
  while (!stack.empty()) {
    auto& [n, i] = stack.back();
    if (const auto* s = std::get_if<std::string>(&n->v)) {
      put(*s);
      stack.pop_back();
    } else if (const auto* r = std::get_if<TextBuilderNode::Repeat>(&n->v)) {
      for (Int k = 0; k < r->count; ++k) put(r->text.utf8());
      stack.pop_back();
    } else {
      const auto& kids = std::get<std::vector<TextBuilder>>(n->v);
      if (i == kids.size()) {
        stack.pop_back();
      } else {
        // i refers into the stack, and emplace_back may move its elements, so the child is fetched
        // and i advanced first.
        const TextBuilderNode* child = kids[i++].node().get();
        stack.emplace_back(child, 0);
      }
    }
  }
  // A full buffer goes out only when more bytes arrive, so the last one, full or not, is still
  // here.
  if (!buf.empty()) emit(buf);
}
}  // namespace

LazyText toLazyText(const TextBuilder& b) {
  std::vector<Text> chunks;
  // fromUtf8 checks each chunk by itself, so a character split over two chunks would come out as
  // U+FFFD.
  runBuilder(b, defaultTextChunkSize, [&](const std::string& bytes) { chunks.push_back(Text::fromUtf8(bytes)); });
  return LazyText::fromChunks(std::move(chunks));
}

Text toStrictText(const TextBuilder& b) {
  std::string all;
  runBuilder(b, std::size_t{1} << 20, [&](const std::string& bytes) { all += bytes; });
  return Text::fromUtf8(all);
}

}  // namespace platform
