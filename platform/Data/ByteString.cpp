/*
 * Holds the out-of-line half of the strict byte string: byte helpers, construction, checked access
 * and splitting. New content is built through `create`, which allocates a block and lets a lambda
 * fill it, while the shortening and splitting methods go through `slice` and share the existing
 * block. An empty string has a null address and no block, so lengths are tested before bytes are
 * read or copied. Partial operations report through `byteStringError`, which does not return, so
 * the code after such a check can rely on it.
 */
#include <platform/Data/ByteString.hpp>

#include <string.h>

#include <platform/Control/Exception.hpp>
#include <platform/Text/Show.hpp>

namespace platform {
namespace detail {

std::size_t findSubstring(const Word8* hay, std::size_t n, const Word8* needle, std::size_t m) noexcept {
  // An empty needle gives 0 even when `n` is 0, where 0 also means absent; `isInfixOf` therefore
  // tests for an empty needle separately.
  if (m == 0) return 0;
  if (m > n) return n;
  const void* hit = ::memmem(hay, n, needle, m);
  return hit ? static_cast<std::size_t>(static_cast<const Word8*>(hit) - hay) : n;
}

std::size_t countByte(const Word8* p, std::size_t n, Word8 b) noexcept {
  std::size_t c = 0;
  for (std::size_t i = 0; i < n; ++i) c += p[i] == b;
  return c;
}

void showBytesQuoted(const Word8* p, std::size_t n, String& out) {
  String chars(p, p + n);  // each byte the character of the same code
  showStringLiteral(chars, out);
}

void byteStringError(const char* module, const char* operation, std::string_view message) {
  std::string text(module);
  text += '.';
  text += operation;
  text += ": ";
  text += message;
  error(std::string_view(text));
}

}  // namespace detail

namespace {
constexpr const char* kModule = "Data.ByteString";
}

ByteString ByteString::pack(std::span<const Word8> bytes) {
  // For an empty span `create` returns before running the filler, so `memcpy` never gets its
  // possibly null address.
  return create(static_cast<Int>(bytes.size()), [&](Word8* p) { std::memcpy(p, bytes.data(), bytes.size()); });
}

ByteString ByteString::replicate(Int n, Word8 b) {
  // Must come before `create`, which stops with ErrorCall on a negative count.
  if (n <= 0) return ByteString();
  return create(n, [&](Word8* p) { std::memset(p, b, static_cast<std::size_t>(n)); });
}

ByteString ByteString::concat(std::span<const ByteString> parts) {
  std::size_t total = 0;
  const ByteString* only = nullptr;
  std::size_t nonEmpty = 0;
  for (const auto& s : parts) {
    // A wrapped total would allocate too small a block for the copies below.
    if (__builtin_add_overflow(total, s.len_, &total)) throw std::bad_alloc();
    if (s.len_) {
      only = &s;
      ++nonEmpty;
    }
  }
  if (nonEmpty == 0) return ByteString();
  // A single non-empty part is returned as a slice of its own block, without copying: "", "ab", ""
  // gives the "ab" passed in.
  if (nonEmpty == 1) return *only;
  return create(static_cast<Int>(total), [&](Word8* p) {
    for (const auto& s : parts) {
      if (s.len_) std::memcpy(p, s.ptr_, s.len_);
      p += s.len_;
    }
  });
}

ByteString ByteString::intercalate(const ByteString& sep, std::span<const ByteString> parts) {
  if (parts.empty()) return ByteString();
  std::vector<ByteString> all;
  // n parts need n - 1 separators, so 2n entries always suffice.
  all.reserve(parts.size() * 2);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) all.push_back(sep);
    all.push_back(parts[i]);
  }
  return concat(all);
}

Word8 ByteString::index(Int i) const {
  if (i < 0) detail::byteStringError(kModule, "index", "negative index: " + std::to_string(i));
  // The cast is sound only because negative indexes have already stopped above.
  if (static_cast<std::uint64_t>(i) >= len_)
    detail::byteStringError(kModule, "index", "index too large: " + std::to_string(i) + ", length = " + std::to_string(len_));
  return ptr_[i];
}

Word8 ByteString::head() const {
  if (len_ == 0) detail::byteStringError(kModule, "head", "empty ByteString");
  return ptr_[0];
}
Word8 ByteString::last() const {
  if (len_ == 0) detail::byteStringError(kModule, "last", "empty ByteString");
  return ptr_[len_ - 1];
}
ByteString ByteString::tail() const {
  if (len_ == 0) detail::byteStringError(kModule, "tail", "empty ByteString");
  return slice(1, len_ - 1);
}
ByteString ByteString::init() const {
  if (len_ == 0) detail::byteStringError(kModule, "init", "empty ByteString");
  return slice(0, len_ - 1);
}
std::optional<std::pair<Word8, ByteString>> ByteString::uncons() const {
  if (len_ == 0) return std::nullopt;
  return std::pair<Word8, ByteString>(ptr_[0], slice(1, len_ - 1));
}
std::optional<std::pair<ByteString, Word8>> ByteString::unsnoc() const {
  if (len_ == 0) return std::nullopt;
  return std::pair<ByteString, Word8>(slice(0, len_ - 1), ptr_[len_ - 1]);
}

std::vector<ByteString> ByteString::split(Word8 b) const {
  std::vector<ByteString> out;
  if (len_ == 0) return out;
  std::size_t start = 0;
  while (true) {
    // For "aXaYa" split at 'a', `start` goes 0, 1, 3, 5. At 5 nothing is left, `findByte` returns
    // 0, and the final empty piece is pushed before the loop ends.
    std::size_t k = detail::findByte(ptr_ + start, len_ - start, b);
    out.push_back(slice(start, k));
    if (start + k == len_) break;
    start += k + 1;
  }
  return out;
}

ByteString ByteString::append(const ByteString& other) const {
  // Appending to or with an empty string shares the other operand's block instead of allocating.
  if (len_ == 0) return other;
  if (other.len_ == 0) return *this;
  return concat({*this, other});
}

ByteString ByteString::cons(Word8 b) const {
  return create(static_cast<Int>(len_ + 1), [&](Word8* p) {
    p[0] = b;
    if (len_) std::memcpy(p + 1, ptr_, len_);
  });
}
ByteString ByteString::snoc(Word8 b) const {
  return create(static_cast<Int>(len_ + 1), [&](Word8* p) {
    if (len_) std::memcpy(p, ptr_, len_);
    p[len_] = b;
  });
}
ByteString ByteString::copy() const { return pack(bytes()); }
ByteString ByteString::reverse() const {
  return create(length(), [&](Word8* p) {
    for (std::size_t i = 0; i < len_; ++i) p[i] = ptr_[len_ - 1 - i];
  });
}

void ByteString::showsPrec(int, String& out) const { detail::showBytesQuoted(ptr_, len_, out); }

}  // namespace platform
