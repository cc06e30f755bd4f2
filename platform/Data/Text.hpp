#pragma once
// Text: an immutable Unicode string held as UTF-8.
//
// A Text always holds well-formed UTF-8, so it never holds a surrogate: building one from
// characters replaces a lone surrogate with U+FFFD, and building one from bytes replaces
// each maximal ill-formed subpart with U+FFFD (`fromUtf8Checked` refuses instead). The
// storage is shared and reference counted (atomically), so copying is O(1) and a Text may
// be shared between threads. Its length in characters is counted once, when it is built.
// Equality and ordering compare code points, which for UTF-8 is the order of the bytes.
#include <compare>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <platform/Data/String.hpp>

namespace platform {

class Text {
 public:
  // The empty text.
  Text() noexcept = default;
  // Characters as a text; a lone surrogate becomes U+FFFD.
  explicit Text(std::u32string_view s);

  // UTF-8 as a text; each maximal ill-formed subpart becomes U+FFFD.
  static Text fromUtf8(std::string_view utf8);
  // UTF-8 as a text, or nothing when the bytes are not well-formed UTF-8.
  static std::optional<Text> fromUtf8Checked(std::string_view utf8);

  Text(const Text& other) noexcept : rep_(other.rep_) { retain(); }
  Text(Text&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
  Text& operator=(const Text& other) noexcept;
  Text& operator=(Text&& other) noexcept;
  ~Text() { release(); }

  // The characters.
  String toString() const;
  // The UTF-8 bytes, as a view valid while this text (or a copy) lives, or as a copy.
  std::string_view utf8() const noexcept;
  std::string toUtf8() const { return std::string(utf8()); }

  // The number of characters.
  std::size_t length() const noexcept;
  bool empty() const noexcept { return rep_ == nullptr; }

  // Iterates the characters in order.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Char;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Char;

    const_iterator() = default;
    Char operator*() const noexcept;
    const_iterator& operator++() noexcept;
    const_iterator operator++(int) noexcept {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) noexcept { return a.p_ == b.p_; }

   private:
    friend class Text;
    explicit const_iterator(const unsigned char* p) : p_(p) {}
    const unsigned char* p_ = nullptr;
  };
  const_iterator begin() const noexcept;
  const_iterator end() const noexcept;

  friend bool operator==(const Text& a, const Text& b) noexcept;
  friend std::strong_ordering operator<=>(const Text& a, const Text& b) noexcept;
  // Concatenation.
  friend Text operator+(const Text& a, const Text& b);
  friend Text concat(const std::vector<Text>& texts);

 private:
  struct Rep;
  void retain() const noexcept;
  void release() noexcept;
  // A text of `bytes` bytes of `chars` characters, its storage handed out to be filled.
  static Text allocate(std::size_t bytes, std::size_t chars, char*& storage);
  static Text adopt(std::string_view validUtf8, std::size_t chars);

  Rep* rep_ = nullptr;
};

// Characters as a text (lone surrogates become U+FFFD) and back.
inline Text pack(std::u32string_view s) { return Text(s); }
inline String unpack(const Text& t) { return t.toString(); }
// The texts one after another.
Text concat(const std::vector<Text>& texts);

}  // namespace platform

template <>
struct std::hash<platform::Text> {
  std::size_t operator()(const platform::Text& t) const noexcept { return std::hash<std::string_view>{}(t.utf8()); }
};
