#pragma once
// The %-pattern formatter. `formatTime(locale, pattern, value)` copies the pattern and
// replaces each directive ("%", one optional modifier among "_", "-", "0", "^", "#",
// optional width digits, an optional "E", a letter) by the text the value's type gives for
// the letter. The letters "%", "t" and "n" are the engine's own; every other letter is asked
// of the type's `FormatTime` trait (`formatCharacter(alternate, letter)`), whose answer, when
// present, is a formatter of (`FormatOptions`, value). Letters a type does not know write
// nothing; an incomplete directive at the end of the pattern is copied as text.
//
// The one way `formatTime` fails: it raises `ErrorCall` when a directive's width is above
// 65536 (the message names the width), and when composite letters expand into each other
// more than 32 levels deep (the message names the pattern), instead of building an
// unbounded text. Formatters of a type may fail on their own (a locale whose name lists are
// too short raises the list index error).
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <horolo/Data/Time/Calendar/Private.hpp>
#include <horolo/Data/Time/Format/Locale.hpp>
#include <platform/Data/Fixed.hpp>

namespace horolo {

// The options of one directive. `foLocale` refers to the locale given to `formatTime`
// (it lives as long as that call). `foPadding`: absent without a padding modifier, present
// but empty for "-", the space for "_", the digit zero for "0". `foWidth`: the width digits.
struct FormatOptions {
  const TimeLocale& foLocale;
  std::optional<std::optional<Char>> foPadding;
  std::optional<Int> foWidth;
};
inline FormatOptions MkFormatOptions(const TimeLocale& locale, std::optional<std::optional<Char>> padding,
                                     std::optional<Int> width) {
  return FormatOptions{locale, padding, width};
}

template <class T>
using Formatter = std::function<String(const FormatOptions&, const T&)>;

// The class of formattable types: a specialisation gives
//   static std::optional<Formatter<T>> formatCharacter(bool alternate, Char letter);
template <class T>
struct FormatTime;

template <class T>
concept FormatTimeInstance = requires(bool alternate, Char c) {
  { FormatTime<T>::formatCharacter(alternate, c) } -> std::same_as<std::optional<Formatter<T>>>;
};

template <FormatTimeInstance T>
std::optional<Formatter<T>> formatCharacter(bool alternate, Char letter) {
  return FormatTime<T>::formatCharacter(alternate, letter);
}

namespace detail {
// The pad option of a directive from the letter's settings and the directive's options.
inline PadOption resolvePad(bool truncate, bool padByDefault, Int defaultWidth, Char defaultPad, const FormatOptions& o) {
  const bool noPadModifier = o.foPadding.has_value() && !o.foPadding->has_value();
  const Char padChar = o.foPadding ? o.foPadding->value_or(U' ') : defaultPad;
  if (o.foWidth) {
    Int w = *o.foWidth;
    if (!noPadModifier && !truncate && w < defaultWidth) w = defaultWidth;
    return Pad(w, padChar);
  }
  if (o.foPadding) return noPadModifier ? NoPad : Pad(defaultWidth, padChar);
  return padByDefault ? Pad(defaultWidth, padChar) : NoPad;
}

// One directive read from a pattern (after its "%").
struct Directive {
  std::optional<std::optional<Char>> padding;
  std::optional<Int> width;
  int caseChange;  // 0 none, 1 upper, -1 lower
  bool alternate;
  Char letter;
  std::size_t next;  // the pattern position after the letter
};
// Reads the directive whose "%" stands at `percent`; absent when the pattern ends first.
// Raises the width error for a width above 65536.
std::optional<Directive> readDirective(std::u32string_view pattern, std::size_t percent);
// Appends the text of "%", "t" and "n" through the string padding; false for other letters.
bool engineLetter(const Directive& d, const TimeLocale& locale, String& out);
// Applies the directive's case modifier to out[from..].
void applyCase(int caseChange, String& out, std::size_t from);

}  // namespace detail

namespace detail {
template <class T>
const std::optional<Formatter<T>>& cachedFormatter(bool alternate, Char letter) {
  struct Table {
    std::optional<Formatter<T>> entries[2][128];
    Table() {
      for (int e = 0; e < 2; ++e)
        for (Char c = 0; c < 128; ++c) entries[e][c] = FormatTime<T>::formatCharacter(e == 1, c);
    }
  };
  static const Table table;
  return table.entries[alternate ? 1 : 0][letter];
}
}  // namespace detail

namespace detail {
// One piece of a read pattern: the literal text pattern[from, to), or a directive.
struct PatternPiece {
  std::size_t from;
  std::size_t to;
  std::optional<Directive> directive;
};

// One formatTime call: its place in the nesting of formatTime calls on this thread (the
// expansion error is raised past 32 levels) and the pieces of its pattern, read once and
// kept in a small per-thread cache of recent patterns. The pieces stay valid while the call
// lives (a nested formatTime call never evicts them). Entered out of line once per call and
// left inline: one call into the library's bookkeeping per formatTime.
class FormatCall {
 public:
  explicit FormatCall(std::u32string_view pattern);
  ~FormatCall() {
    if (pins_ != nullptr) --*pins_;
    --*depth_;
  }
  FormatCall(const FormatCall&) = delete;
  FormatCall& operator=(const FormatCall&) = delete;
  const std::vector<PatternPiece>& pieces() const noexcept { return *pieces_; }

 private:
  int* depth_;
  const std::vector<PatternPiece>* pieces_;
  int* pins_;
  std::vector<PatternPiece> own_;
};

// formatTime's loop: literal text copied, the engine's letters written, every other letter
// handed to letter(directive, out), then the case modifier applied.
// The loop over pieces already read (those of a FormatCall that is running).
template <class Letter>
String formatPiecesOf(const std::vector<PatternPiece>& pieces, const TimeLocale& locale, std::u32string_view pattern,
                      Letter letter) {
  String out;
  out.reserve(pattern.size() + 16);
  for (const PatternPiece& p : pieces) {
    if (!p.directive) {
      // Literal runs between directives are mostly a separator or two: copied one by one
      // rather than through memmove.
      if (p.to - p.from <= 4)
        for (std::size_t k = p.from; k < p.to; ++k) out.push_back(pattern[k]);
      else
        out.append(pattern.data() + p.from, p.to - p.from);
      continue;
    }
    const Directive& d = *p.directive;
    const std::size_t from = out.size();
    const bool own = (d.letter == U'%' || d.letter == U't' || d.letter == U'n') && engineLetter(d, locale, out);
    if (!own) letter(d, out);
    if (d.caseChange != 0) applyCase(d.caseChange, out, from);
  }
  return out;
}
template <class Letter>
String formatPieces(const TimeLocale& locale, std::u32string_view pattern, Letter letter) {
  FormatCall call(pattern);
  return formatPiecesOf(call.pieces(), locale, pattern, letter);
}

// Appends the letter's text as T's formatter writes it.
template <class T>
void formatLetter(const Directive& d, const TimeLocale& locale, const T& value, String& out) {
  if (d.letter < 128) {
    // The formatters of ASCII letters do not depend on the value: built once per type.
    if (const std::optional<Formatter<T>>& f = cachedFormatter<T>(d.alternate, d.letter))
      out += (*f)(FormatOptions{locale, d.padding, d.width}, value);
  } else if (std::optional<Formatter<T>> f = FormatTime<T>::formatCharacter(d.alternate, d.letter)) {
    out += (*f)(FormatOptions{locale, d.padding, d.width}, value);
  }
}
}  // namespace detail

template <FormatTimeInstance T>
String formatTime(const TimeLocale& locale, std::u32string_view pattern, const T& value) {
  return detail::formatPieces(locale, pattern,
                              [&](const detail::Directive& d, String& out) { detail::formatLetter(d, locale, value, out); });
}

// A formatter of f(locale, pad option, value), with the pad option resolved from the
// letter's settings and the directive's options.
template <class T, class F>
Formatter<T> formatGeneral(bool truncate, bool padByDefault, Int defaultWidth, Char defaultPad, F f) {
  return [=](const FormatOptions& o, const T& v) -> String {
    return f(o.foLocale, detail::resolvePad(truncate, padByDefault, defaultWidth, defaultPad, o), v);
  };
}

// A text letter: f(locale, value) padded on the left (never cut); unpadded by default.
template <class T, class F>
Formatter<T> formatString(F f) {
  return formatGeneral<T>(false, false, 1, U' ', [f](const TimeLocale& l, const PadOption& p, const T& v) {
    return showPadded(p, f(l, v));
  });
}

// A number letter: f(value) written through showPaddedNum.
template <class T, class F>
Formatter<T> formatNumber(bool padByDefault, Int defaultWidth, Char defaultPad, F f) {
  return formatGeneral<T>(false, padByDefault, defaultWidth, defaultPad,
                          [f](const TimeLocale&, const PadOption& p, const T& v) { return showPaddedNum(p, f(v)); });
}

// A big-integer letter, unpadded by default, zero as pad character.
template <class T, class F>
Formatter<T> formatNumberStd(Int defaultWidth, F f) {
  return formatNumber<T>(false, defaultWidth, U'0', [f](const T& v) -> Integer { return f(v); });
}

namespace detail {
// The fraction digits of units * 10^-e, trailing zeros chopped, through the pad option.
String showPaddedFractionUnits(const PadOption& pad, const Integer& units, int e);
String showPaddedFixedUnits(const PadOption& wholePad, const PadOption& fractionPad, const Integer& units, int e);
}  // namespace detail

// The fraction digits of x: without trailing zeros; with Pad w c cut to w digits or filled
// on the right with c up to w.
template <int E>
String showPaddedFixedFraction(const PadOption& pad, const platform::Fixed<E>& x) {
  return detail::showPaddedFractionUnits(pad, x.units(), E);
}
// "-" before the text of a negative value's magnitude; the whole part through the first
// pad option, then "." and the fraction when its text is not empty.
template <int E>
String showPaddedFixed(const PadOption& wholePad, const PadOption& fractionPad, const platform::Fixed<E>& x) {
  return detail::showPaddedFixedUnits(wholePad, fractionPad, x.units(), E);
}

}  // namespace horolo
