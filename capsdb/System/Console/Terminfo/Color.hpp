#pragma once
// Foreground and background colours through terminal capabilities: the ANSI colour
// capabilities first, the older ones (which number the colours differently) otherwise.
#include <compare>

#include <capsdb/System/Console/Terminfo/Base.hpp>
#include <platform/Text/Show.hpp>

namespace capsdb {

// The eight named colours in declaration order, then any colour number.
class Color {
 public:
  enum Kind { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White, ColorNumber };
  constexpr Color(Kind k) noexcept : kind_(k), number_(0) {}  // NOLINT: the named colours convert
  static constexpr Color colorNumber(Int n) noexcept { return Color(ColorNumber, n); }
  constexpr Kind kind() const noexcept { return kind_; }
  // The number of a `ColorNumber`.
  constexpr Int number() const noexcept { return number_; }

  friend constexpr bool operator==(const Color&, const Color&) = default;
  friend constexpr std::strong_ordering operator<=>(const Color& a, const Color& b) noexcept {
    if (auto c = a.kind_ <=> b.kind_; c != 0) return c;
    return a.number_ <=> b.number_;
  }

 private:
  constexpr Color(Kind k, Int n) noexcept : kind_(k), number_(n) {}
  Kind kind_;
  Int number_;
};

// The colour number of the ANSI capabilities ("setaf", "setab") and of the older ones.
Int colorIntA(Color c) noexcept;
Int colorInt(Color c) noexcept;

Capability<Int> termColors();

namespace detail {
template <TermStr S>
Capability<std::function<S(Color)>> setColor(const char32_t* ansi, const char32_t* older) {
  Capability<String> a = tiGetStr(ansi);
  Capability<String> o = tiGetStr(older);
  return Capability<std::function<S(Color)>>([a, o](const Terminal& t) -> std::optional<std::function<S(Color)>> {
    std::optional<String> s = a(t);
    Int (*number)(Color) noexcept = colorIntA;
    if (!s || !OutputCap<S>::hasOkPadding(*s)) {
      s = o(t);
      number = colorInt;
      if (!s || !OutputCap<S>::hasOkPadding(*s)) return std::nullopt;
    }
    Substitution sub = tParm(*s, t);
    return std::function<S(Color)>([sub, number](Color c) { return OutputCap<S>::outputCap(sub, {number(c)}); });
  });
}
template <TermStr S>
Capability<std::function<S(Color, S)>> withColor(Capability<std::function<S(Color)>> set, Capability<S> reset) {
  return liftA2(
      [](const std::function<S(Color)>& f, const S& op) {
        return std::function<S(Color, S)>([f, op](Color c, S text) {
          return platform::Semigroup<S>::sappend(platform::Semigroup<S>::sappend(f(c), text), op);
        });
      },
      set, reset);
}
}  // namespace detail

template <TermStr S> Capability<std::function<S(Color)>> setForegroundColor() { return detail::setColor<S>(U"setaf", U"setf"); }
template <TermStr S> Capability<std::function<S(Color)>> setBackgroundColor() { return detail::setColor<S>(U"setab", U"setb"); }
template <TermStr S> Capability<S> restoreDefaultColors() { return tiGetOutput1<S>(U"op"); }
template <TermStr S>
Capability<std::function<S(Color, S)>> withForegroundColor() {
  return detail::withColor<S>(setForegroundColor<S>(), restoreDefaultColors<S>());
}
template <TermStr S>
Capability<std::function<S(Color, S)>> withBackgroundColor() {
  return detail::withColor<S>(setBackgroundColor<S>(), restoreDefaultColors<S>());
}

}  // namespace capsdb

namespace platform {
// "Red", ..., or "ColorNumber " and the number at precedence 11, parenthesised above 10.
template <>
struct Show<capsdb::Color> : ShowDefaults<capsdb::Color> {
  static void showsPrec(int precedence, const capsdb::Color& c, String& out);
};
}  // namespace platform
