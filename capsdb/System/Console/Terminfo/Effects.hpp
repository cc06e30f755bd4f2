/*
 * Builds attribute switches as capabilities that are resolved when applied to a Terminal. The
 * single switches are plain string lookups, and wrapWith joins an opening and a closing one around
 * a text. setAttributes chooses its method once per terminal, when the capability runs, and
 * returns a function that then depends only on the Attributes given. withBold and withAttributes
 * close with allAttributesOff, so where "sgr0" exists, attributes switched on before the wrapped
 * text end with it too.
 */
#pragma once
// The bell and text attributes through terminal capabilities: single switches, wrapping a
// text in an attribute and its end, and a whole set of attributes at once ("sgr" when the
// terminal has it, else the single switches concatenated).
#include <capsdb/System/Console/Terminfo/Base.hpp>

namespace capsdb {

// A field added here has no effect until setAttributes handles it in both its parameter list and
// its list of single switches.
struct Attributes {
  bool standoutAttr = false;
  bool underlineAttr = false;
  bool reverseAttr = false;
  bool blinkAttr = false;
  bool dimAttr = false;
  bool boldAttr = false;
  bool invisibleAttr = false;
  bool protectedAttr = false;
};
inline constexpr Attributes defaultAttributes{};

template <TermStr S> Capability<S> bell() { return tiGetOutput1<S>(U"bel"); }
Capability<TermOutput> visualBell();
template <TermStr S> Capability<S> enterStandoutMode() { return tiGetOutput1<S>(U"smso"); }
template <TermStr S> Capability<S> exitStandoutMode() { return tiGetOutput1<S>(U"rmso"); }
template <TermStr S> Capability<S> enterUnderlineMode() { return tiGetOutput1<S>(U"smul"); }
template <TermStr S> Capability<S> exitUnderlineMode() { return tiGetOutput1<S>(U"rmul"); }
template <TermStr S> Capability<S> reverseOn() { return tiGetOutput1<S>(U"rev"); }
template <TermStr S> Capability<S> blinkOn() { return tiGetOutput1<S>(U"blink"); }
template <TermStr S> Capability<S> boldOn() { return tiGetOutput1<S>(U"bold"); }
template <TermStr S> Capability<S> dimOn() { return tiGetOutput1<S>(U"dim"); }
template <TermStr S> Capability<S> invisibleOn() { return tiGetOutput1<S>(U"invis"); }
template <TermStr S> Capability<S> protectedOn() { return tiGetOutput1<S>(U"prot"); }
// "sgr0", or the empty value when the terminal lacks it (never absent).
template <TermStr S>
Capability<S> allAttributesOff() {
  return alt(tiGetOutput1<S>(U"sgr0"), pure(platform::Monoid<S>::mempty()));
}

namespace detail {
template <TermStr S>
Capability<std::function<S(S)>> wrapWith(Capability<S> open, Capability<S> close) {
  // Both ends are needed: a terminal lacking either one gives no wrapper, rather than an attribute
  // that is opened and not closed.
  return liftA2(
      [](const S& o, const S& c) {
        return std::function<S(S)>(
            [o, c](S t) { return platform::Semigroup<S>::sappend(platform::Semigroup<S>::sappend(o, t), c); });
      },
      open, close);
}
}  // namespace detail

template <TermStr S>
Capability<std::function<S(S)>> withStandout() {
  return detail::wrapWith<S>(enterStandoutMode<S>(), exitStandoutMode<S>());
}
template <TermStr S>
Capability<std::function<S(S)>> withUnderline() {
  return detail::wrapWith<S>(enterUnderlineMode<S>(), exitUnderlineMode<S>());
}
template <TermStr S>
Capability<std::function<S(S)>> withBold() {
  // There is no separate switch for ending bold here, so everything is switched off. As that part
  // is never absent, the wrapper exists whenever "bold" does.
  return detail::wrapWith<S>(boldOn<S>(), allAttributesOff<S>());
}

template <TermStr S>
Capability<std::function<S(Attributes)>> setAttributes() {
  using F = std::function<S(Attributes)>;
  Capability<String> sgr = tiGetStr(U"sgr");
  // The single switches in lookup order, each with the field that selects it.
  using Field = bool Attributes::*;
  std::vector<std::pair<Capability<S>, Field>> singles = {
      {enterStandoutMode<S>(), &Attributes::standoutAttr}, {enterUnderlineMode<S>(), &Attributes::underlineAttr},
      {reverseOn<S>(), &Attributes::reverseAttr},          {blinkOn<S>(), &Attributes::blinkAttr},
      {boldOn<S>(), &Attributes::boldAttr},                {dimOn<S>(), &Attributes::dimAttr},
      {invisibleOn<S>(), &Attributes::invisibleAttr},      {protectedOn<S>(), &Attributes::protectedAttr}};
  return Capability<F>([sgr, singles](const Terminal& t) -> std::optional<F> {
    std::optional<String> s = sgr(t);
    // A string whose padding S cannot take is treated like a missing one and falls through to the
    // single switches.
    if (s && OutputCap<S>::hasOkPadding(*s)) {
      Substitution sub = tParm(*s, t);
      return F([sub](Attributes a) {
        // Newest first: p9 (always 0) down to p1.
        std::vector<Int> ps = {0,           a.protectedAttr, a.invisibleAttr, a.boldAttr,   a.dimAttr,
                               a.blinkAttr, a.reverseAttr,   a.underlineAttr, a.standoutAttr};
        // Bold alone gives {0, 0, 0, 1, 0, 0, 0, 0, 0}, which sets p6. With all fields false the
        // string is still expanded, with nine zeros.
        return OutputCap<S>::outputCap(sub, ps);
      });
    }
    std::vector<std::pair<S, Field>> present;
    for (const auto& [cap, field] : singles) {
      // A switch the terminal lacks is dropped without failing the capability, so asking for that
      // attribute later adds nothing.
      if (std::optional<S> v = cap(t)) present.emplace_back(std::move(*v), field);
    }
    return F([present](Attributes a) {
      S out = platform::Monoid<S>::mempty();
      for (const auto& [piece, field] : present) {
        // Pieces join in list order: with underline and bold set, the "smul" piece precedes the
        // "bold" one. With no field set, the result stays the empty value.
        if (a.*field) out = platform::Semigroup<S>::sappend(out, piece);
      }
      return out;
    });
  });
}

template <TermStr S>
Capability<std::function<S(Attributes, S)>> withAttributes() {
  // Both operands yield a value on every terminal, so unlike withStandout this does not come back
  // absent.
  return liftA2(
      [](const std::function<S(Attributes)>& set, const S& off) {
        return std::function<S(Attributes, S)>([set, off](Attributes a, S t) {
          return platform::Semigroup<S>::sappend(platform::Semigroup<S>::sappend(set(a), t), off);
        });
      },
      setAttributes<S>(), allAttributesOff<S>());
}

}  // namespace capsdb
