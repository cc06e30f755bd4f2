/*
 * Stores well-formed UTF-8 in one counted heap block that copies share. The creating functions
 * settle that the bytes are well-formed and how many characters they hold before allocate builds
 * the block; readers and iterators rely on both without checking again. An empty text has no
 * block, so code that touches the bytes must allow for a null rep_.
 */
#include <platform/Data/Text.hpp>
#include <platform/System/SingleThreaded.hpp>

#include <atomic>
#include <cstring>
#include <new>

namespace platform {

// One allocation: the header, then the bytes (NUL-terminated for convenience).
struct Text::Rep {
  std::atomic<std::size_t> refs;
  std::size_t chars;
  std::size_t bytes;
  char* data() noexcept { return reinterpret_cast<char*>(this + 1); }
  const unsigned char* udata() const noexcept { return reinterpret_cast<const unsigned char*>(this + 1); }
};

namespace {

// The number of characters of well-formed UTF-8: every byte but the continuation bytes.
std::size_t countChars(std::string_view utf8) noexcept {
  std::size_t n = 0;
  for (char b : utf8) n += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
  return n;
}

}  // namespace

Text Text::allocate(std::size_t bytes, std::size_t chars, char*& storage) {
  Text t;
  storage = nullptr;
  // empty() tests only for a null rep_, so zero bytes must not get a block; storage then stays
  // null and must not be written through.
  if (bytes == 0) return t;
  void* mem = ::operator new(sizeof(Rep) + bytes + 1);
  Rep* r = new (mem) Rep{{1}, chars, bytes};
  r->data()[bytes] = '\0';
  storage = r->data();
  t.rep_ = r;
  return t;
}

Text Text::adopt(std::string_view bytes, std::size_t chars) {
  char* storage;
  Text t = allocate(bytes.size(), chars, storage);
  if (storage) std::memcpy(storage, bytes.data(), bytes.size());
  return t;
}

void Text::retain() const noexcept {
  if (rep_) detail::countUp(rep_->refs);
}

void Text::release() noexcept {
  if (rep_ && detail::countDown(rep_->refs)) {
    rep_->~Rep();
    ::operator delete(rep_);
  }
  rep_ = nullptr;
}

Text& Text::operator=(const Text& other) noexcept {
  // release() clears rep_, so assigning a text to itself without this test would lose it.
  if (rep_ != other.rep_) {
    other.retain();
    release();
    rep_ = other.rep_;
  }
  return *this;
}

Text& Text::operator=(Text&& other) noexcept {
  // Compares addresses, not blocks: two texts sharing a block hold one count each, so this one's
  // is given up and the other's taken over.
  if (this != &other) {
    release();
    rep_ = other.rep_;
    other.rep_ = nullptr;
  }
  return *this;
}

Text::Text(std::u32string_view s) {
  // toUtf8 writes exactly one character for each Char, replaced or not, so s.size() is the
  // character count.
  std::string bytes = platform::toUtf8(s);
  *this = adopt(bytes, s.size());
}

Text Text::fromUtf8(std::string_view utf8) {
  if (detail::isValidUtf8(utf8)) return adopt(utf8, countChars(utf8));
  // Bytes 61 FF 62 decode to three characters with U+FFFD in the middle, which encode to five
  // bytes, so size and count are taken after the replacement.
  String chars = platform::fromUtf8(utf8);
  return Text(chars);
}

std::optional<Text> Text::fromUtf8Checked(std::string_view utf8) {
  if (!detail::isValidUtf8(utf8)) return std::nullopt;
  return adopt(utf8, countChars(utf8));
}

String Text::toString() const { return platform::fromUtf8(utf8()); }

std::string_view Text::utf8() const noexcept {
  return rep_ ? std::string_view(rep_->data(), rep_->bytes) : std::string_view();
}

std::size_t Text::length() const noexcept { return rep_ ? rep_->chars : 0; }

Char Text::const_iterator::operator*() const noexcept {
  // The text is well-formed, and the terminating NUL stops the step at the end.
  return detail::utf8Step(p_, 4).c;
}

Text::const_iterator& Text::const_iterator::operator++() noexcept {
  unsigned char b = *p_;
  p_ += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  return *this;
}

Text::const_iterator Text::begin() const noexcept { return const_iterator(rep_ ? rep_->udata() : nullptr); }
Text::const_iterator Text::end() const noexcept {
  return const_iterator(rep_ ? rep_->udata() + rep_->bytes : nullptr);
}

bool operator==(const Text& a, const Text& b) noexcept { return a.utf8() == b.utf8(); }

std::strong_ordering operator<=>(const Text& a, const Text& b) noexcept {
  std::string_view x = a.utf8(), y = b.utf8();
  std::size_t n = x.size() < y.size() ? x.size() : y.size();
  // An empty text has a null data pointer, which memcmp must not get. memcmp compares bytes as
  // unsigned, so C3 sorts after 7A; on a shared prefix the shorter text comes first.
  int c = n == 0 ? 0 : std::memcmp(x.data(), y.data(), n);
  if (c != 0) return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
  return x.size() <=> y.size();
}

Text operator+(const Text& a, const Text& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  std::string_view x = a.utf8(), y = b.utf8();
  char* storage;
  Text t = Text::allocate(x.size() + y.size(), a.length() + b.length(), storage);
  std::memcpy(storage, x.data(), x.size());
  std::memcpy(storage + x.size(), y.data(), y.size());
  return t;
}

Text concat(const std::vector<Text>& texts) {
  std::size_t bytes = 0, chars = 0;
  for (const Text& t : texts) {
    bytes += t.utf8().size();
    chars += t.length();
  }
  char* storage;
  Text result = Text::allocate(bytes, chars, storage);
  for (const Text& t : texts) {
    std::string_view x = t.utf8();
    // When all texts are empty, storage is null, and this test keeps memcpy away from it.
    if (!x.empty()) std::memcpy(storage, x.data(), x.size());
    storage += x.size();
  }
  return result;
}

}  // namespace platform
