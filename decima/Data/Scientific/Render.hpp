#pragma once
// The one rendering of a decimal number as text, written once over a sink so that the
// character string, the byte builder and the text builder produce the same characters in
// the same pieces. A sink has:
//   ch(c)              one character;
//   run(ds, from, to)  the digits ds[from, to) as characters, one after the other;
//   literal(s)         a fixed ASCII text as one block;
//   zeros(n)           n characters "0" (nothing for n <= 0);
//   zeroPart()         the "0" standing for an empty integer or fraction part;
//   exponent(k)        k in decimal, "-" when negative.
#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Text/FixedTexts.hpp>

#include <decima/Data/Scientific.hpp>
#include <decima/Utils.hpp>

namespace decima::detail {

__extension__ typedef __int128 WideInt;
__extension__ typedef unsigned __int128 WideWord;

// a + b, raising ArithException(Overflow) outside the 64-bit range.
inline Int checkedAdd(Int a, Int b) {
  Int r;
  if (__builtin_add_overflow(a, b, &r)) platform::throwArith(platform::ArithException::Overflow);
  return r;
}

// The decimal digits of |x| (as `toDecimalDigits`) with their exponent in 128 bits: the
// exponent of a value whose stored exponent is near the 64-bit limits may lie beyond them
// (1e9223372036854775807 has the digit exponent 2^63), and it must still print.
std::pair<std::vector<Int>, WideInt> decimalDigitsWide(const Scientific& x);

// The most zeros the fixed style writes for an exponent (beyond, it raises
// ArithException(Overflow), as forming such a power of ten does, instead of building a
// text as long as the exponent is large).
inline constexpr Int maxFixedZeros = maxScaleExponent;

// An exponent in decimal: through the sink's own conversion when it fits 64 bits.
template <class Sink>
void exponentOf(Sink& sink, WideInt k) {
  if (k >= WideInt(std::numeric_limits<Int>::min()) && k <= WideInt(std::numeric_limits<Int>::max())) {
    sink.exponent(static_cast<Int>(k));
    return;
  }
  char buf[48];
  char* p = buf + sizeof buf;
  const bool negative = k < 0;
  WideWord u = negative ? static_cast<WideWord>(-(k + 1)) + 1 : static_cast<WideWord>(k);
  do {
    *--p = static_cast<char>('0' + static_cast<int>(u % 10));
    u /= 10;
  } while (u != 0);
  if (negative) *--p = '-';
  sink.literal(std::string_view(p, static_cast<std::size_t>(buf + sizeof buf - p)));
}

template <class Sink>
void renderExponentPlain(Sink& sink, const std::vector<Int>& ds, WideInt e, std::string_view emptyMessage) {
  if (ds.empty()) platform::error(emptyMessage);
  if (ds.size() == 1 && ds[0] == 0) {
    sink.literal("0.0e0");
    return;
  }
  const WideInt k = e - 1;
  sink.ch(i2d(ds[0]));
  if (ds.size() == 1) {
    sink.literal(".0e");
  } else {
    sink.ch(U'.');
    sink.run(ds, 1, ds.size());
    sink.ch(U'e');
  }
  exponentOf(sink, k);
}

template <class Sink>
void renderFixedPlain(Sink& sink, const std::vector<Int>& ds, Int e) {
  if (e <= 0) {
    sink.literal("0.");
    sink.zeros(-e);  // the digit exponent is at least 1 plus the least Int, so -e fits
    sink.run(ds, 0, ds.size());
    return;
  }
  const std::size_t n = ds.size();
  const std::size_t ue = static_cast<std::size_t>(e);
  if (ue >= n) {
    sink.run(ds, 0, n);
    sink.zeros(static_cast<Int>(ue - n));
    sink.ch(U'.');
    sink.zeroPart();
  } else {
    sink.run(ds, 0, ue);
    sink.ch(U'.');
    sink.run(ds, ue, n);
  }
}

template <class Sink>
void renderExponentDecimals(Sink& sink, const std::vector<Int>& ds, WideInt e, Int decimals) {
  const Int d = decimals < 1 ? 1 : decimals;
  if (ds.size() == 1 && ds[0] == 0) {
    sink.literal("0.");
    sink.zeros(d);
    sink.literal("e0");
    return;
  }
  const Int want = checkedAdd(d, 1);
  if (static_cast<Int>(ds.size()) <= want) {
    // Nothing to round: the digits, filled up with zeros.
    sink.ch(i2d(ds[0]));
    sink.ch(U'.');
    sink.run(ds, 1, ds.size());
    sink.zeros(want - static_cast<Int>(ds.size()));
    sink.ch(U'e');
    exponentOf(sink, e - 1);
    return;
  }
  auto [carry, rounded] = roundTo(want, ds);
  if (carry == 1) rounded.pop_back();
  if (rounded.empty()) platform::error(platform::texts::headEmpty);
  const WideInt k = e - 1 + carry;
  sink.ch(i2d(rounded[0]));
  sink.ch(U'.');
  sink.run(rounded, 1, rounded.size());
  sink.ch(U'e');
  exponentOf(sink, k);
}

template <class Sink>
void renderFixedDecimals(Sink& sink, const std::vector<Int>& ds, Int e, Int decimals) {
  const Int d = decimals < 0 ? 0 : decimals;
  const Int n = static_cast<Int>(ds.size());
  if (e >= 0) {
    const Int want = checkedAdd(d, e);
    if (n <= want) {
      // Nothing to round: the digits filled up with zeros to e + d, split after e.
      const Int inInt = std::min(e, n);
      if (e == 0) {
        sink.zeroPart();
      } else {
        sink.run(ds, 0, static_cast<std::size_t>(inInt));
        sink.zeros(e - inInt);
      }
      if (d > 0) {
        sink.ch(U'.');
        if (e < n) sink.run(ds, static_cast<std::size_t>(e), ds.size());
        sink.zeros(want - std::max(e, n));
      }
      return;
    }
    auto [carry, rounded] = roundTo(want, ds);
    const Int cut = checkedAdd(e, carry);
    const std::size_t split = cut <= 0 ? 0 : std::min(static_cast<std::size_t>(cut), rounded.size());
    if (split == 0) {
      sink.zeroPart();
    } else {
      sink.run(rounded, 0, split);
    }
    if (split < rounded.size()) {
      sink.ch(U'.');
      sink.run(rounded, split, rounded.size());
    }
    return;
  }
  // z = -e zero digits stand in front of the digits; the whole is rounded to d digits and
  // written after a leading 0 (a carry cannot leave the zeros, so there is always one).
  // The zeros are never materialised: only those among the d kept digits are written.
  sink.ch(U'0');
  if (d == 0) return;
  sink.ch(U'.');
  const Int z = e == std::numeric_limits<Int>::min() ? std::numeric_limits<Int>::max() : -e;
  if (d < z) {
    // Every kept digit is a zero, and so is the first dropped one.
    sink.zeros(d);
    return;
  }
  const Int rest = d - z;
  if (n <= rest) {
    sink.zeros(z);
    sink.run(ds, 0, ds.size());
    sink.zeros(rest - n);
    return;
  }
  auto [carry, rounded] = roundTo(rest, ds);
  // A carry turns the last of the zeros into the 1 that leads the rounded digits.
  sink.zeros(carry == 1 ? z - 1 : z);
  sink.run(rounded, 0, rounded.size());
}

// The whole rendering: the sign from the coefficient, then the digits of |x| in the style.
// Whether a sink streams long runs of zeros instead of making them (it declares
// `streamsZeros`): then a far exponent costs bounded work per output buffer.
template <class Sink>
inline constexpr bool streamsZeros = requires { Sink::streamsZeros; };
// Whether a sink makes its whole text at once (it declares `makesWholeText`): then a number
// of decimals that asks for more than `maxFixedZeros` zeros beyond the digits raises
// ArithException(Overflow) before anything is written, as a far exponent does, instead of
// exhausting memory on a text as long as the count is large.
template <class Sink>
inline constexpr bool makesWholeText = requires { Sink::makesWholeText; };

// Into a sink that makes its text, the fixed style raises ArithException(Overflow) (before
// writing anything) when the exponent would take more than `maxFixedZeros` zeros: beyond the
// digits for a positive one (with or without a decimal count), in front of them for a
// negative one without a count. Into the character string, any style also raises it for a
// number of decimals beyond the digits and `maxFixedZeros`.
template <class Sink>
void render(Sink& sink, FormatStyle style, Maybe<Int> decimals, const Scientific& x, std::string_view emptyMessage) {
  auto digits = decimalDigitsWide(x);
  const auto& [ds, we] = digits;
  if (style == FormatStyle::Generic) style = (we < 0 || we > 7) ? FormatStyle::Exponent : FormatStyle::Fixed;
  if (style == FormatStyle::Fixed && (!streamsZeros<Sink> || we > WideInt(std::numeric_limits<Int>::max()))) {
    const WideInt n = static_cast<WideInt>(ds.size());
    const bool tooLong = we > n + maxFixedZeros || (!decimals && we < -WideInt(maxFixedZeros));
    if (tooLong) platform::throwArith(platform::ArithException::Overflow);
  }
  if constexpr (makesWholeText<Sink>) {
    // Every zero that the count adds stands among the count's digits, so a count within
    // the digits and the bound writes at most that many zeros.
    if (decimals && WideInt(*decimals) > static_cast<WideInt>(ds.size()) + maxFixedZeros)
      platform::throwArith(platform::ArithException::Overflow);
  }
  if (x.coefficient().sign() < 0) sink.ch(U'-');
  if (style == FormatStyle::Exponent) {
    if (decimals) {
      renderExponentDecimals(sink, ds, we, *decimals);
    } else {
      renderExponentPlain(sink, ds, we, emptyMessage);
    }
  } else {
    // In range now: at most the digits and the bounded zeros above, and a negative exponent
    // is at least 1 plus the least Int.
    const Int e = static_cast<Int>(we);
    if (decimals) {
      renderFixedDecimals(sink, ds, e, *decimals);
    } else {
      renderFixedPlain(sink, ds, e);
    }
  }
}

}  // namespace decima::detail
