#pragma once
// Screen size, margins and cursor movement through terminal capabilities, with the
// step-move rule (the single step for one step, the parameterised capability otherwise,
// repetition when only the single step exists) and the composed newline. String results
// come at any `TermStr` type: a character string or a `TermOutput`.
#include <capsdb/System/Console/Terminfo/Base.hpp>

namespace capsdb {

struct Point {
  Int row;
  Int col;
};

inline Capability<Int> termLines() { return tiGetNum(U"lines"); }
inline Capability<Int> termColumns() { return tiGetNum(U"cols"); }
inline Capability<bool> autoRightMargin() { return tiGetFlag(U"am"); }
inline Capability<bool> autoLeftMargin() { return tiGetFlag(U"bw"); }
inline Capability<bool> wraparoundGlitch() { return tiGetFlag(U"xenl"); }

template <TermStr S> Capability<S> carriageReturn() { return tiGetOutput1<S>(U"cr"); }
template <TermStr S> Capability<S> scrollForward() { return tiGetOutput1<S>(U"ind"); }
template <TermStr S> Capability<S> scrollReverse() { return tiGetOutput1<S>(U"ri"); }
template <TermStr S> Capability<S> cursorHome() { return tiGetOutput1<S>(U"home"); }
template <TermStr S> Capability<S> cursorToLL() { return tiGetOutput1<S>(U"ll"); }
template <TermStr S> Capability<S> cursorUp1() { return tiGetOutput1<S>(U"cuu1"); }
template <TermStr S> Capability<S> cursorDown1() { return tiGetOutput1<S>(U"cud1"); }
template <TermStr S> Capability<S> cursorLeft1() { return tiGetOutput1<S>(U"cub1"); }
template <TermStr S> Capability<S> cursorRight1() { return tiGetOutput1<S>(U"cuf1"); }

template <class S>
using IntTo = std::function<S(Int)>;

template <TermStr S> Capability<IntTo<S>> cursorUp() { return tiGetOutput1<IntTo<S>>(U"cuu"); }
template <TermStr S> Capability<IntTo<S>> cursorDown() { return tiGetOutput1<IntTo<S>>(U"cud"); }
template <TermStr S> Capability<IntTo<S>> cursorLeft() { return tiGetOutput1<IntTo<S>>(U"cub"); }
template <TermStr S> Capability<IntTo<S>> cursorRight() { return tiGetOutput1<IntTo<S>>(U"cuf"); }
template <TermStr S> Capability<IntTo<S>> columnAddress() { return tiGetOutput1<IntTo<S>>(U"hpa"); }
template <TermStr S> Capability<IntTo<S>> rowAddress() { return tiGetOutput1<IntTo<S>>(U"vpa"); }

namespace detail {

// The step-move rule over a single step and a parameterised move.
template <TermStr S>
Capability<IntTo<S>> stepMove(Capability<S> one, Capability<IntTo<S>> many) {
  return Capability<IntTo<S>>([one, many](const Terminal& t) -> std::optional<IntTo<S>> {
    std::optional<S> single = one(t);
    std::optional<IntTo<S>> param = single ? many(t) : std::nullopt;
    if (single && param) {
      return IntTo<S>([s = *single, m = *param](Int n) {
        if (n == 0) return platform::Monoid<S>::mempty();
        if (n == 1) return s;
        return m(n);
      });
    }
    if (!single) param = many(t);
    if (param) return param;
    if (single) {
      return IntTo<S>([s = *single](Int n) {
        S out = platform::Monoid<S>::mempty();
        for (Int i = 0; i < n; ++i) out = platform::Semigroup<S>::sappend(out, s);
        return out;
      });
    }
    return std::nullopt;
  });
}

// The single step down, refused when it is a bare line feed (which terminals may turn
// into a newline) or holds padding.
template <TermStr S>
Capability<S> cursorDown1Step() {
  Capability<String> raw = tiGetStr(U"cud1");
  Capability<S> out = tiGetOutput1<S>(U"cud1");
  return Capability<S>([raw, out](const Terminal& t) -> std::optional<S> {
    std::optional<String> s = raw(t);
    if (!s || strHasPadding(*s)) return std::nullopt;
    if (tParm(*s, t)({}) == U"\n") return std::nullopt;
    return out(t);
  });
}

}  // namespace detail

template <TermStr S> Capability<IntTo<S>> moveUp() { return detail::stepMove<S>(cursorUp1<S>(), cursorUp<S>()); }
template <TermStr S> Capability<IntTo<S>> moveDown() { return detail::stepMove<S>(detail::cursorDown1Step<S>(), cursorDown<S>()); }
template <TermStr S> Capability<IntTo<S>> moveLeft() { return detail::stepMove<S>(cursorLeft1<S>(), cursorLeft<S>()); }
template <TermStr S> Capability<IntTo<S>> moveRight() { return detail::stepMove<S>(cursorRight1<S>(), cursorRight<S>()); }

// "cup" with the row as first parameter and the column as second.
template <TermStr S>
Capability<std::function<S(Point)>> cursorAddress() {
  Capability<String> raw = tiGetStr(U"cup");
  return Capability<std::function<S(Point)>>([raw](const Terminal& t) -> std::optional<std::function<S(Point)>> {
    std::optional<String> s = raw(t);
    if (!s || !OutputCap<S>::hasOkPadding(*s)) return std::nullopt;
    Substitution sub = tParm(*s, t);
    return std::function<S(Point)>([sub](Point p) { return OutputCap<S>::outputCap(sub, {p.col, p.row}); });
  });
}

// "nel", else a carriage return followed by a forward scroll or else the single step down.
template <TermStr S>
Capability<S> newline() {
  Capability<S> nel = tiGetOutput1<S>(U"nel");
  Capability<S> cr = carriageReturn<S>();
  Capability<S> ind = scrollForward<S>();
  Capability<S> down = cursorDown1<S>();
  return Capability<S>([=](const Terminal& t) -> std::optional<S> {
    if (std::optional<S> n = nel(t)) return n;
    std::optional<S> c = cr(t);
    if (!c) return std::nullopt;
    if (std::optional<S> i = ind(t)) return platform::Semigroup<S>::sappend(*c, *i);
    if (std::optional<S> d = down(t)) return platform::Semigroup<S>::sappend(*c, *d);
    return std::nullopt;
  });
}

}  // namespace capsdb
