/*
 * Escapes bytes for HTML straight into the output buffers. Strict byte strings and texts both run
 * htmlEscapedBytes over their bytes, which applies storeHtmlEscapedWord to each one; the lazy
 * forms join one such builder per chunk. When space runs out, the input position travels in the
 * resume closure together with the owner of the bytes.
 */
#include <quillbuf/Quill/ByteString/Builder/Html/Utf8.hpp>
#include <quillbuf/Quill/ByteString/Builder/Html/Word.hpp>

#include <algorithm>
#include <cstring>

namespace quillbuf {

namespace detail {

namespace {
template <std::size_t N>
Word8* put(const char (&s)[N], Word8* op) noexcept {
  // N counts the terminating NUL, which must not reach the output: for "&lt;" N is 5 and 4 bytes
  // are copied.
  std::memcpy(op, s, N - 1);
  return op + (N - 1);
}
}  // namespace

Word8* storeHtmlEscapedWord(const Word8& b, Word8* op) noexcept {
  switch (b) {
    case '<': return put("&lt;", op);
    case '>': return put("&gt;", op);
    case '&': return put("&amp;", op);
    case '"': return put("&quot;", op);
    case '\'': return put("&#39;", op);
    case '\t':
    case '\n':
    case '\r': break;
    default:
      // Returning op unmoved drops the byte.
      if (b < 0x20 || b == 0x7F) return op;
  }
  *op = b;
  return op + 1;
}

BuildSignal htmlEscapedBytes(std::shared_ptr<const void> keep, const Word8* p, const Word8* e, BufferRange r) {
  Word8* op = r.next;
  while (p != e) {
    // The number of input bytes that fit even if each grows to 6. With 20 free bytes m is 3, so
    // three bytes run without a test; if they were plain letters, 17 bytes remain and the next
    // pass takes 2.
    std::size_t m = static_cast<std::size_t>(r.end - op) / 6;
    if (m == 0)
      return BuildSignal::bufferFull(6, op, [keep = std::move(keep), p, e](BufferRange r2) { return htmlEscapedBytes(keep, p, e, r2); });
    const Word8* stop = p + std::min(m, static_cast<std::size_t>(e - p));
    for (; p != stop; ++p) op = storeHtmlEscapedWord(*p, op);
  }
  return BuildSignal::done(op);
}

}  // namespace detail

Builder fromHtmlEscapedByteString(const platform::ByteString& bs) {
  if (bs.null()) return Builder();
  // The step's raw pointers point into this shared copy, so it has to outlive every resume.
  auto keep = std::make_shared<const platform::ByteString>(bs);
  return Builder::step([keep](BufferRange r) {
    return detail::htmlEscapedBytes(keep, keep->data(), keep->data() + keep->size(), r);
  });
}

Builder fromHtmlEscapedLazyByteString(const platform::LazyByteString& lbs) {
  return Builder::concat(lbs.toChunks().map([](const platform::ByteString& c) { return fromHtmlEscapedByteString(c); }));
}

Builder fromHtmlEscapedText(const platform::Text& t) {
  if (t.empty()) return Builder();
  auto keep = std::make_shared<const platform::Text>(t);
  return Builder::step([keep](BufferRange r) {
    std::string_view u = keep->utf8();
    auto* p = reinterpret_cast<const Word8*>(u.data());
    return detail::htmlEscapedBytes(keep, p, p + u.size(), r);
  });
}

Builder fromHtmlEscapedLazyText(const platform::LazyText& t) {
  std::vector<Builder> parts;
  for (const platform::Text& c : t.chunks()) parts.push_back(fromHtmlEscapedText(c));
  return Builder::concat(std::span<const Builder>(parts));
}

}  // namespace quillbuf
