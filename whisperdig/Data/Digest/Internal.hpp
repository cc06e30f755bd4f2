#pragma once
// The structural instances shared by the 32-bit and the 64-bit hash: tags for the
// alternatives of sum types, byte strings byte by byte, lists and tuples element by element.
// `Fam` describes one width: `State`, `Word`, `step(word, state)` and `add(x, state)` (the
// width's class operation).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Numeric/Integer.hpp>

namespace whisperdig::detail {

// The tag words, the same in both widths.
enum Tag : unsigned { tagFalse = 1, tagTrue = 2, tagNothing = 3, tagJust = 4, tagLeft = 5, tagRight = 6,
                      tagUnit = 7, tagStrict = 8, tagLazy = 9 };

template <class Fam>
struct Structural {
  using State = typename Fam::State;
  using Word = typename Fam::Word;

  static State tag(Tag t, State h) noexcept { return Fam::step(static_cast<Word>(t), h); }
  static State boolean(bool b, State h) noexcept { return tag(b ? tagTrue : tagFalse, h); }
  // Each byte as one step, the state kept in a local word.
  static Word bytes(const std::uint8_t* p, std::size_t n, Word h) noexcept {
    for (std::size_t i = 0; i < n; ++i) h = Fam::step(p[i], State(h)).word;
    return h;
  }
  static State strict(const platform::ByteString& s, State h) noexcept {
    return State(bytes(s.data(), s.size(), tag(tagStrict, h).word));
  }
  static State lazy(const platform::LazyByteString& s, State h) {
    Word w = tag(tagLazy, h).word;
    for (const platform::ByteString& c : s.toChunks()) w = bytes(c.data(), c.size(), w);
    return State(w);
  }
  template <class A>
  static State optional(const std::optional<A>& x, State h) {
    if (!x) return tag(tagNothing, h);
    return Fam::add(*x, tag(tagJust, h));
  }
  template <class L, class R>
  static State either(const platform::Either<L, R>& x, State h) {
    if (x.isLeft()) return Fam::add(x.leftValue(), tag(tagLeft, h));
    return Fam::add(x.rightValue(), tag(tagRight, h));
  }
  template <class Range>
  static State list(const Range& xs, State h) {
    for (const auto& x : xs) h = Fam::add(x, h);
    return h;
  }
  template <class... As>
  static State tuple(const std::tuple<As...>& t, State h) {
    std::apply([&h](const As&... xs) { ((h = Fam::add(xs, h)), ...); }, t);
    return h;
  }
  // An Integer outside the machine range: its sign as a Bool, then the digits of its
  // magnitude in base 2^(width), least significant first, with no leading zero digits.
  static State bigInteger(const platform::Integer& x, State h) {
    h = boolean(x.sign() >= 0, h);
    const std::vector<std::uint8_t> mag = x.magnitudeBytesLE();
    for (std::size_t i = 0; i < mag.size(); i += sizeof(Word)) {
      Word d = 0;
      for (std::size_t j = 0; j < sizeof(Word) && i + j < mag.size(); ++j) d |= static_cast<Word>(mag[i + j]) << (8 * j);
      h = Fam::step(d, h);
    }
    return h;
  }
};

}  // namespace whisperdig::detail
