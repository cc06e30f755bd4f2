#pragma once
// The lazy text builder: an immutable description of text output, run into UTF-8 chunks
// by `toLazyText`. A builder is a shared tree (copying is O(1), appending allocates one
// node); the runner walks it with a loop and an explicit stack, so builders of any depth
// run and are freed without recursion. Running the same builder again gives the same text.
//
// Leaves: one character (`singleton`), a character string (`fromString`), a text
// (`fromText`), a text repeated n times (`replicateText`; nothing for n <= 0, produced
// chunk by chunk, never as one block), and the decimal form of a machine integer
// (`decimal`, "-" for a negative value). Characters that a text cannot hold (lone
// surrogates) are written as U+FFFD.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <platform/Data/Int.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Text.hpp>
#include <platform/Data/Text/Lazy.hpp>

namespace platform {

namespace detail {
struct TextBuilderNode;
}

class TextBuilder {
 public:
  // The empty builder.
  TextBuilder() noexcept = default;

  static TextBuilder singleton(Char c);
  static TextBuilder fromString(String s);
  static TextBuilder fromText(Text t);
  static TextBuilder replicateText(Int n, Text t);
  static TextBuilder decimal(Int n);
  static TextBuilder concat(std::vector<TextBuilder> parts);

  // This builder's text, then the other's.
  TextBuilder append(const TextBuilder& o) const;
  bool isEmpty() const noexcept { return n_ == nullptr; }

  const std::shared_ptr<const detail::TextBuilderNode>& node() const noexcept { return n_; }

 private:
  explicit TextBuilder(std::shared_ptr<const detail::TextBuilderNode> n) noexcept : n_(std::move(n)) {}
  std::shared_ptr<const detail::TextBuilderNode> n_;
};

// The text, in chunks of about `defaultTextChunkSize` bytes.
inline constexpr std::size_t defaultTextChunkSize = 4080;
LazyText toLazyText(const TextBuilder& b);
// The text as one strict text.
Text toStrictText(const TextBuilder& b);

template <>
struct Semigroup<TextBuilder> : SemigroupBase<TextBuilder, Semigroup<TextBuilder>> {
  static TextBuilder sappend(const TextBuilder& a, const TextBuilder& b) { return a.append(b); }
};
template <>
struct Monoid<TextBuilder> : MonoidBase<TextBuilder, Monoid<TextBuilder>> {
  static TextBuilder mempty() noexcept { return TextBuilder(); }
  static TextBuilder mconcat(const std::vector<TextBuilder>& xs) { return TextBuilder::concat(xs); }
};

}  // namespace platform
