#pragma once
// Lazy text: a text held as a sequence of strict `Text` chunks (none of them empty), as
// the text builder's runner produces it. Equality compares the characters, whatever the
// chunk boundaries.
#include <string>
#include <utility>
#include <vector>

#include <platform/Data/String.hpp>
#include <platform/Data/Text.hpp>

namespace platform {

class LazyText {
 public:
  LazyText() = default;
  // The chunks in order; empty ones are dropped.
  static LazyText fromChunks(std::vector<Text> chunks);

  const std::vector<Text>& chunks() const& noexcept { return chunks_; }
  std::vector<Text> chunks() && noexcept { return std::move(chunks_); }
  // All chunks as one text.
  Text toStrict() const { return concat(chunks_); }
  String toString() const;
  // The number of characters.
  std::size_t length() const noexcept;

  friend bool operator==(const LazyText& a, const LazyText& b);

 private:
  std::vector<Text> chunks_;
};

}  // namespace platform
