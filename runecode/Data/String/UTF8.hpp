#pragma once
// The UTF-8 view type (namespace runecode::view; the type is also runecode::UTF8).
//
// `UTF8<R>` wraps a byte sequence meant to hold UTF-8 text: a strict byte string, a lazy
// byte string or a byte list `List<Word8>`. It adds nothing at run time and has no
// invariant: the bytes need not be valid, and character operations decode them by the
// byte-string rule (invalid sequences read as U+FFFD). The one constructor is `Str`.
//
// Character operations are those of runecode::generic on the wrapped bytes, their sequence
// results wrapped again; the byte operations (`byteSplitAt`, `byteTake`, `byteDrop`, `null`)
// never decode, so a byte count may cut a character in two (each part then decodes on its
// own). Equality and ordering are those of the representation (the bytes, unsigned
// lexicographic for byte strings). A string literal `U"…"` converts to a view through
// `fromString`. A view prints as the string literal of the characters it decodes to.
#include <compare>
#include <optional>
#include <string_view>
#include <utility>

#include <platform/Data/List/Classes.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Text/Show.hpp>
#include <runecode/Codec/Binary/UTF8/Generic.hpp>

namespace runecode {
namespace view {

template <class R>
class UTF8 {
 public:
  explicit UTF8(R rep) noexcept(std::is_nothrow_move_constructible_v<R>) : rep_(std::move(rep)) {}
  // A string literal where a view is expected: its UTF-8 bytes.
  UTF8(const char32_t* literal)
    requires UTF8BytesInstance<R>
      : rep_(generic::fromString<R>(std::u32string_view(literal))) {}

  const R& rep() const& noexcept { return rep_; }
  R rep() && noexcept { return std::move(rep_); }

  friend bool operator==(const UTF8& a, const UTF8& b)
    requires platform::EqInstance<R>
  {
    return platform::Eq<R>::eq(a.rep_, b.rep_);
  }
  friend std::weak_ordering operator<=>(const UTF8& a, const UTF8& b)
    requires platform::OrdInstance<R>
  {
    return platform::toWeakOrdering(platform::Ord<R>::compare(a.rep_, b.rep_));
  }

 private:
  R rep_;
};

// The constructor.
template <class R>
UTF8<R> Str(R rep) {
  return UTF8<R>(std::move(rep));
}
template <class R>
UTF8<R> fromRep(R rep) {
  return UTF8<R>(std::move(rep));
}
template <class R>
const R& toRep(const UTF8<R>& v) noexcept {
  return v.rep();
}

template <UTF8BytesInstance R>
using Count = typename UTF8Bytes<R>::Index;

template <UTF8BytesInstance R>
UTF8<R> fromString(const List<Char>& s) {
  return UTF8<R>(generic::fromString<R>(s));
}
template <UTF8BytesInstance R>
UTF8<R> fromString(std::u32string_view s) {
  return UTF8<R>(generic::fromString<R>(s));
}
template <UTF8BytesInstance R>
List<Char> toString(const UTF8<R>& v) {
  return generic::toString(v.rep());
}
// Whether the view holds no bytes.
template <UTF8BytesInstance R>
bool null(const UTF8<R>& v) {
  return UTF8Bytes<R>::null(v.rep());
}
template <UTF8BytesInstance R>
std::optional<std::pair<Char, Count<R>>> decode(const UTF8<R>& v) {
  return generic::decode(v.rep());
}
// The first character and the view of the bytes after it.
template <UTF8BytesInstance R>
std::optional<std::pair<Char, UTF8<R>>> uncons(const UTF8<R>& v) {
  auto d = generic::decode(v.rep());
  if (!d) return std::nullopt;
  return std::pair<Char, UTF8<R>>(d->first, UTF8<R>(UTF8Bytes<R>::bdrop(d->second, v.rep())));
}

namespace detail_view {
template <class R>
std::pair<UTF8<R>, UTF8<R>> wrap(std::pair<R, R> p) {
  return {UTF8<R>(std::move(p.first)), UTF8<R>(std::move(p.second))};
}
template <class R>
List<UTF8<R>> wrapAll(const List<R>& xs) {
  return xs.map([](const R& x) { return UTF8<R>(x); });
}
}  // namespace detail_view

template <UTF8BytesInstance R>
std::pair<UTF8<R>, UTF8<R>> splitAt(Count<R> n, const UTF8<R>& v) {
  return detail_view::wrap(generic::splitAt(n, v.rep()));
}
template <UTF8BytesInstance R>
UTF8<R> take(Count<R> n, const UTF8<R>& v) {
  return UTF8<R>(generic::take(n, v.rep()));
}
template <UTF8BytesInstance R>
UTF8<R> drop(Count<R> n, const UTF8<R>& v) {
  return UTF8<R>(generic::drop(n, v.rep()));
}
template <UTF8BytesInstance R>
std::pair<UTF8<R>, UTF8<R>> byteSplitAt(Count<R> n, const UTF8<R>& v) {
  return detail_view::wrap(UTF8Bytes<R>::bsplit(n, v.rep()));
}
template <UTF8BytesInstance R>
UTF8<R> byteTake(Count<R> n, const UTF8<R>& v) {
  return UTF8<R>(UTF8Bytes<R>::bsplit(n, v.rep()).first);
}
template <UTF8BytesInstance R>
UTF8<R> byteDrop(Count<R> n, const UTF8<R>& v) {
  return UTF8<R>(UTF8Bytes<R>::bdrop(n, v.rep()));
}
template <UTF8BytesInstance R, class P>
std::pair<UTF8<R>, UTF8<R>> span(P&& p, const UTF8<R>& v) {
  return detail_view::wrap(generic::span(p, v.rep()));
}
template <UTF8BytesInstance R, class P>
std::pair<UTF8<R>, UTF8<R>> break_(P&& p, const UTF8<R>& v) {
  return detail_view::wrap(generic::break_(p, v.rep()));
}
template <UTF8BytesInstance R, class A, class F>
A foldr(F&& f, A z, const UTF8<R>& v) {
  return generic::foldr(std::forward<F>(f), std::move(z), v.rep());
}
template <UTF8BytesInstance R, class A, class F>
A foldl(F&& f, A z, const UTF8<R>& v) {
  return generic::foldl(std::forward<F>(f), std::move(z), v.rep());
}
template <UTF8BytesInstance R>
Count<R> length(const UTF8<R>& v) {
  return generic::length(v.rep());
}
template <UTF8BytesInstance R>
List<UTF8<R>> lines(const UTF8<R>& v) {
  return detail_view::wrapAll(generic::lines(v.rep()));
}
template <UTF8BytesInstance R>
List<UTF8<R>> linesPrime(const UTF8<R>& v) {
  return detail_view::wrapAll(generic::linesPrime(v.rep()));
}

}  // namespace view

using view::UTF8;

}  // namespace runecode

namespace platform {

// Equality and all seven ordering slots are the representation's.
template <class R>
  requires EqInstance<R>
struct Eq<runecode::view::UTF8<R>> : EqBase<runecode::view::UTF8<R>, Eq<runecode::view::UTF8<R>>> {
  static bool eq(const runecode::view::UTF8<R>& a, const runecode::view::UTF8<R>& b) { return Eq<R>::eq(a.rep(), b.rep()); }
  static bool ne(const runecode::view::UTF8<R>& a, const runecode::view::UTF8<R>& b) { return Eq<R>::ne(a.rep(), b.rep()); }
};
template <class R>
  requires OrdInstance<R>
struct Ord<runecode::view::UTF8<R>> : OrdBase<runecode::view::UTF8<R>, Ord<runecode::view::UTF8<R>>> {
  using V = runecode::view::UTF8<R>;
  static Ordering compare(const V& a, const V& b) { return Ord<R>::compare(a.rep(), b.rep()); }
  static bool lt(const V& a, const V& b) { return Ord<R>::lt(a.rep(), b.rep()); }
  static bool le(const V& a, const V& b) { return Ord<R>::le(a.rep(), b.rep()); }
  static bool gt(const V& a, const V& b) { return Ord<R>::gt(a.rep(), b.rep()); }
  static bool ge(const V& a, const V& b) { return Ord<R>::ge(a.rep(), b.rep()); }
  static const V& max(const V& a, const V& b) { return &Ord<R>::max(a.rep(), b.rep()) == &a.rep() ? a : b; }
  static const V& min(const V& a, const V& b) { return &Ord<R>::min(a.rep(), b.rep()) == &a.rep() ? a : b; }
};

// The printed form: the decoded characters as a string literal, whatever the precedence
// (invalid bytes print as the U+FFFD they decode to).
template <class R>
  requires runecode::UTF8BytesInstance<R>
struct Show<runecode::view::UTF8<R>> : ShowDefaults<runecode::view::UTF8<R>> {
  static void showsPrec(int, const runecode::view::UTF8<R>& v, String& out) {
    String chars = runecode::generic::foldl(
        [](String acc, Char c) {
          acc.push_back(c);
          return acc;
        },
        String(), v.rep());
    showStringLiteral(chars, out);
  }
};

}  // namespace platform
