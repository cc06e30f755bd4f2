#pragma once
// Invertible text formats: one `Format<T>` says both how a T is written as text and how such
// text is read back.
//
// The writing side may refuse a value (it is not representable in the format); the reading
// side is a reader of the platform's list-of-successes parser (`platform::ReadP<T>`), which
// yields every way of reading a prefix of the input. All ambiguity is carried to the end:
// `parseReader` (and `formatParseM`) accepts exactly one complete reading, and identical
// readings reached by different routes count separately. Every choice in this module is
// symmetric (both sides' readings count) except `casesFormat`, which takes the first entry
// whose text matches and never tries a later one at that point.
//
// The operators of the format algebra are reached by name:
//   <**>  pairOf(fa, fb)      the pair (a, b): a's text, then b's text
//   **>   keepRight(fu, fb)   a unit part, then b: the value is b's
//   <**   keepLeft(fa, fu)    a, then a unit part: the value is a's
//   <++>  eitherOf(fa, fb)    an a or a b, as platform::Either<A, B>
// Products nest to the right: a three-part form carries (a, (b, c)).
//
// The classes of carriers are traits over a tag that carries the type constructor
// (`FormatTag::apply<A>` is `Format<A>`): `IsoVariant` (isoMap), `Productish` (pUnit,
// pairOf, keepRight, keepLeft; the last two default to isoMap over pairOf) and `Summish`
// (pVoid, eitherOf). `Format` implements all three. `enumMap` works for any IsoVariant
// carrier.
//
// Numbers: `integerFormat` and `decimalFormat` over the number types that `FormatNumber`
// describes (Int, Integer, and the fixed-point types Fixed<E>). A number read without a
// fixed digit count whose digits do not fit a 64-bit Int gives no reading.
//
// The parse entry points deliver their failure through the caller's channel: the result
// type R, one of std::optional<T> (the message is dropped) or platform::Either<String, T>
// (Left holds the message); `FailChannel<R>` is the customisation point.
//
// Formats are immutable and cheap to copy (both sides are shared); build them once and use
// them from any number of threads.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Data/Either.hpp>
#include <platform/Data/Enum.hpp>
#include <platform/Data/Fixed.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/ParserCombinators/ReadP.hpp>

namespace horolo {

using platform::Either;
using platform::Int;
using platform::Integer;
using platform::ParseResults;
using platform::ReadP;
using platform::String;
using platform::Unit;
using platform::Void;

template <class T>
class Format {
 public:
  using value_type = T;
  // Appends the text of x to out, or answers false when x cannot be written (out then holds
  // a partial text, which the caller discards).
  using Writer = std::function<bool(const T&, String&)>;

  Format(Writer write, ReadP<T> read) : write_(std::make_shared<const Writer>(std::move(write))), read_(std::move(read)) {}

  // The text of x, or absent when the format cannot write x.
  std::optional<String> formatShowM(const T& x) const {
    String out;
    if (!(*write_)(x, out)) return std::nullopt;
    return out;
  }
  // The writing side in its appending form.
  bool writeInto(const T& x, String& out) const { return (*write_)(x, out); }
  const Writer& writer() const noexcept { return *write_; }
  // The reading side.
  const ReadP<T>& formatReadP() const noexcept { return read_; }

 private:
  std::shared_ptr<const Writer> write_;
  ReadP<T> read_;
};

// The record constructor: a writer that gives an optional text, and a reader.
template <class T, class ShowM>
  requires std::is_invocable_r_v<std::optional<String>, const ShowM&, const T&>
Format<T> MkFormat(ShowM showM, ReadP<T> readP) {
  return Format<T>(
      [showM = std::move(showM)](const T& x, String& out) {
        std::optional<String> s = showM(x);
        if (!s) return false;
        out += *s;
        return true;
      },
      std::move(readP));
}

// ---- reader building blocks (on the platform's parser) ------------------------------------

namespace detail {

template <class T>
void sortFrom(ParseResults<T>& out, std::size_t start) {
  if (out.size() - start > 1) {
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
  }
}

// ra, then rb on each rest; f combines the two values. Results by end position, ties in the
// order of ra's readings, then rb's.
template <class A, class B, class F>
auto sequenceWith(ReadP<A> ra, ReadP<B> rb, F f) {
  using C = std::decay_t<std::invoke_result_t<const F&, const A&, const B&>>;
  return ReadP<C>([ra = std::move(ra), rb = std::move(rb), f = std::move(f)](std::u32string_view in, std::size_t pos,
                                                                            ParseResults<C>& out) {
    ParseResults<A> as;
    ra.runInto(in, pos, as);
    if (as.empty()) return;
    const std::size_t start = out.size();
    ParseResults<B> bs;
    for (const auto& [a, p] : as) {
      bs.clear();
      rb.runInto(in, p, bs);
      for (const auto& [b, q] : bs) out.emplace_back(f(a, b), q);
    }
    sortFrom(out, start);
  });
}

// The readings of r whose converted value is present.
template <class A, class F>
auto mapMaybe(ReadP<A> r, F f) {
  using B = typename std::decay_t<std::invoke_result_t<const F&, const A&>>::value_type;
  return ReadP<B>([r = std::move(r), f = std::move(f)](std::u32string_view in, std::size_t pos, ParseResults<B>& out) {
    ParseResults<A> as;
    r.runInto(in, pos, as);
    for (const auto& [a, p] : as) {
      if (auto b = f(a)) out.emplace_back(std::move(*b), p);
    }
  });
}

// Exactly the text s.
ReadP<Unit> textReader(String s);

inline bool isAsciiDigit(char32_t c) noexcept { return c >= U'0' && c <= U'9'; }
// The length of the run of ASCII digits at pos.
inline std::size_t digitRun(std::u32string_view in, std::size_t pos) noexcept {
  std::size_t e = pos;
  while (e < in.size() && isAsciiDigit(in[e])) ++e;
  return e - pos;
}

}  // namespace detail

// ---- the carrier classes ------------------------------------------------------------------

// The tag of the Format constructor.
struct FormatTag {
  template <class A>
  using apply = Format<A>;
};

template <class F>
struct CarrierTag;
template <class A>
struct CarrierTag<Format<A>> {
  using type = FormatTag;
};
template <class FA>
using carrierTag = typename CarrierTag<std::decay_t<FA>>::type;

template <class F>
struct IsoVariant;
template <class F>
struct Productish;
template <class F>
struct Summish;

// The defaults of keepRight and keepLeft, through isoMap and pairOf.
template <class F, class Self>
struct ProductishDefaults {
  template <class B>
  static typename F::template apply<B> keepRight(const typename F::template apply<Unit>& fu,
                                                 const typename F::template apply<B>& fb) {
    return IsoVariant<F>::isoMap([](const std::pair<Unit, B>& p) { return p.second; },
                                 [](const B& b) { return std::pair<Unit, B>(Unit{}, b); }, Self::pairOf(fu, fb));
  }
  template <class A>
  static typename F::template apply<A> keepLeft(const typename F::template apply<A>& fa,
                                                const typename F::template apply<Unit>& fu) {
    return IsoVariant<F>::isoMap([](const std::pair<A, Unit>& p) { return p.first; },
                                 [](const A& a) { return std::pair<A, Unit>(a, Unit{}); }, Self::pairOf(fa, fu));
  }
};

template <>
struct IsoVariant<FormatTag> {
  // Writing b writes ba(b); each reading a becomes ab(a).
  template <class A, class AB, class BA>
  static auto isoMap(AB ab, BA ba, const Format<A>& fa) {
    using B = std::decay_t<std::invoke_result_t<const AB&, const A&>>;
    return Format<B>([w = fa.writer(), ba = std::move(ba)](const B& b, String& out) { return w(ba(b), out); },
                     fa.formatReadP().map(std::move(ab)));
  }
};

template <>
struct Productish<FormatTag> : ProductishDefaults<FormatTag, Productish<FormatTag>> {
  // The empty text; reads nothing.
  static Format<Unit> pUnit() {
    return Format<Unit>([](const Unit&, String&) { return true; }, platform::readp::pure(Unit{}));
  }
  template <class A, class B>
  static Format<std::pair<A, B>> pairOf(const Format<A>& fa, const Format<B>& fb) {
    return Format<std::pair<A, B>>(
        [wa = fa.writer(), wb = fb.writer()](const std::pair<A, B>& p, String& out) {
          return wa(p.first, out) && wb(p.second, out);
        },
        detail::sequenceWith(fa.formatReadP(), fb.formatReadP(),
                             [](const A& a, const B& b) { return std::pair<A, B>(a, b); }));
  }
  template <class B>
  static Format<B> keepRight(const Format<Unit>& fu, const Format<B>& fb) {
    return Format<B>([wu = fu.writer(), wb = fb.writer()](const B& b, String& out) { return wu(Unit{}, out) && wb(b, out); },
                     detail::sequenceWith(fu.formatReadP(), fb.formatReadP(), [](const Unit&, const B& b) { return b; }));
  }
  template <class A>
  static Format<A> keepLeft(const Format<A>& fa, const Format<Unit>& fu) {
    return Format<A>([wa = fa.writer(), wu = fu.writer()](const A& a, String& out) { return wa(a, out) && wu(Unit{}, out); },
                     detail::sequenceWith(fa.formatReadP(), fu.formatReadP(), [](const A& a, const Unit&) { return a; }));
  }
};

template <>
struct Summish<FormatTag> {
  // Reads nothing; never writes (the type has no values).
  static Format<Void> pVoid() {
    return Format<Void>([](const Void& v, String&) -> bool { return platform::absurd<bool>(v); },
                        platform::readp::pfail<Void>());
  }
  // The first alternative written by fa, the second by fb; both readers count.
  template <class A, class B>
  static Format<Either<A, B>> eitherOf(const Format<A>& fa, const Format<B>& fb) {
    using E = Either<A, B>;
    return Format<E>(
        [wa = fa.writer(), wb = fb.writer()](const E& e, String& out) {
          return e.isLeft() ? wa(e.leftValue(), out) : wb(e.rightValue(), out);
        },
        platform::readp::alt(fa.formatReadP().map([](const A& a) { return E::left(a); }),
                             fb.formatReadP().map([](const B& b) { return E::right(b); })));
  }
};

template <class FA, class AB, class BA>
auto isoMap(AB ab, BA ba, const FA& fa) {
  return IsoVariant<carrierTag<FA>>::isoMap(std::move(ab), std::move(ba), fa);
}
template <class FA, class FB>
auto pairOf(const FA& fa, const FB& fb) {
  return Productish<carrierTag<FA>>::pairOf(fa, fb);
}
template <class FU, class FB>
auto keepRight(const FU& fu, const FB& fb) {
  return Productish<carrierTag<FB>>::keepRight(fu, fb);
}
template <class FA, class FU>
auto keepLeft(const FA& fa, const FU& fu) {
  return Productish<carrierTag<FA>>::keepLeft(fa, fu);
}
template <class FA, class FB>
auto eitherOf(const FA& fa, const FB& fb) {
  return Summish<carrierTag<FA>>::eitherOf(fa, fb);
}
inline Format<Unit> pUnit() { return Productish<FormatTag>::pUnit(); }
inline Format<Void> pVoid() { return Summish<FormatTag>::pVoid(); }

// The enumeration E through its integer positions: reading converts with toEnum, writing
// with fromEnum.
template <class E, class FI>
auto enumMap(const FI& fi) {
  return isoMap([](const Int& k) { return platform::Enum<E>::toEnum(k); },
                [](const E& e) { return platform::Enum<E>::fromEnum(e); }, fi);
}

// ---- building blocks ----------------------------------------------------------------------

// Writes s; reads exactly s.
Format<Unit> literalFormat(String s);

// A value equal to v is written as s, others by f; reading is f's.
template <class T>
  requires std::equality_comparable<T>
Format<T> specialCaseShowFormat(std::pair<T, String> special, const Format<T>& f) {
  return Format<T>(
      [special = std::move(special), w = f.writer()](const T& x, String& out) {
        if (x == special.first) {
          out += special.second;
          return true;
        }
        return w(x, out);
      },
      f.formatReadP());
}

// Written as specialCaseShowFormat; reading is the symmetric choice of exactly s (giving v)
// and f's reading.
template <class T>
  requires std::equality_comparable<T>
Format<T> specialCaseFormat(std::pair<T, String> special, const Format<T>& f) {
  ReadP<T> exact = detail::textReader(special.second).map([v = special.first](const Unit&) { return v; });
  return Format<T>(specialCaseShowFormat(special, f).writer(), platform::readp::alt(std::move(exact), f.formatReadP()));
}

// v is written as the empty text; reading may always give v without consuming anything,
// beside f's own readings.
template <class T>
  requires std::equality_comparable<T>
Format<T> optionalFormat(T v, const Format<T>& f) {
  return specialCaseFormat(std::pair<T, String>(std::move(v), String()), f);
}

// Writes the text of the first entry whose value equals the value (refuses when none
// does). Reads with left-biased choice in list order: the first entry whose text starts the
// remaining input is taken and no later entry is tried there.
template <class T>
  requires std::equality_comparable<T>
Format<T> casesFormat(std::vector<std::pair<T, String>> entries) {
  auto shared = std::make_shared<const std::vector<std::pair<T, String>>>(std::move(entries));
  return Format<T>(
      [shared](const T& x, String& out) {
        for (const auto& [v, s] : *shared) {
          if (v == x) {
            out += s;
            return true;
          }
        }
        return false;
      },
      ReadP<T>([shared](std::u32string_view in, std::size_t pos, ParseResults<T>& out) {
        for (const auto& [v, s] : *shared) {
          if (in.substr(pos).starts_with(s)) {
            out.emplace_back(v, pos + s.size());
            return;
          }
        }
      }));
}

// A sign multiplier: 1 and 0 write "+", -1 writes "-"; reading "+" gives 1, "-" gives -1.
template <class T>
Format<T> mandatorySignFormat() {
  return casesFormat<T>({{T(1), String(U"+")}, {T(0), String(U"+")}, {T(-1), String(U"-")}});
}

// A sign multiplier: 1 and 0 write nothing, -1 writes "-". Reading takes "+" as 1 and "-"
// as -1 when present, and otherwise reads nothing as 1.
template <class T>
Format<T> optionalSignFormat() {
  Format<T> writing = casesFormat<T>({{T(1), String()}, {T(1), String(U"+")}, {T(0), String()}, {T(-1), String(U"-")}});
  Format<T> reading = casesFormat<T>({{T(1), String(U"+")}, {T(-1), String(U"-")}, {T(1), String()}});
  return Format<T>(writing.writer(), reading.formatReadP());
}

// Writing b writes bma(b) when present (refused otherwise); a reading a counts only when
// amb(a) is present.
template <class A, class AMB, class BMA>
auto mapMFormat(AMB amb, BMA bma, const Format<A>& fa) {
  using B = typename std::decay_t<std::invoke_result_t<const AMB&, const A&>>::value_type;
  return Format<B>(
      [w = fa.writer(), bma = std::move(bma)](const B& b, String& out) {
        auto a = bma(b);
        return a ? w(*a, out) : false;
      },
      detail::mapMaybe(fa.formatReadP(), std::move(amb)));
}

// Values failing the test are neither written nor read.
template <class A, class Test>
Format<A> filterFormat(Test test, const Format<A>& fa) {
  return mapMFormat([test](const A& a) { return test(a) ? std::optional<A>(a) : std::nullopt; },
                    [test](const A& a) { return test(a) ? std::optional<A>(a) : std::nullopt; }, fa);
}

// Values from lo to hi, both included.
template <class A>
Format<A> clipFormat(std::pair<A, A> limits, const Format<A>& fa) {
  return filterFormat([limits](const A& a) { return !(a < limits.first) && !(limits.second < a); }, fa);
}

// ---- numbers ------------------------------------------------------------------------------

enum class SignOption : std::uint8_t {
  NoSign,      // no sign written or read; negative values cannot be written
  NegSign,     // "-" for negative values; reading accepts an optional "-"
  PosNegSign,  // "+" or "-" always; reading requires one
};
using enum SignOption;

// How a number type prints its decimal text and builds a value from digits. A
// specialisation gives
//   static void printed(const T&, std::string& p);          // "-12", "5.250000000000"
//   static std::optional<T> fromDigits(std::u32string_view whole, std::u32string_view fraction,
//                                      bool hasFraction, bool negative);
// where the digit texts hold ASCII digits only; absent when the digits name no value of T.
template <class T>
struct FormatNumber;

template <>
struct FormatNumber<Int> {
  static void printed(Int x, std::string& p);
  // Absent when the digits do not fit (or a fraction was read).
  static std::optional<Int> fromDigits(std::u32string_view whole, std::u32string_view fraction, bool hasFraction,
                                       bool negative);
};
template <>
struct FormatNumber<Integer> {
  static void printed(const Integer& x, std::string& p);
  static std::optional<Integer> fromDigits(std::u32string_view whole, std::u32string_view fraction, bool hasFraction,
                                           bool negative);
};

namespace detail {
void printFixedUnits(const Integer& units, int e, std::string& p);
// The count of 10^-e units named by the digits; fraction digits beyond the e-th are dropped.
Integer fixedUnitsFromDigits(std::u32string_view whole, std::u32string_view fraction, int e);
}  // namespace detail

template <int E>
struct FormatNumber<platform::Fixed<E>> {
  static void printed(const platform::Fixed<E>& x, std::string& p) { detail::printFixedUnits(x.units(), E, p); }
  static std::optional<platform::Fixed<E>> fromDigits(std::u32string_view whole, std::u32string_view fraction, bool,
                                                      bool negative) {
    Integer u = detail::fixedUnitsFromDigits(whole, fraction, E);
    return platform::Fixed<E>::fromUnits(negative ? -u : std::move(u));
  }
};

template <class T>
concept FormatNumeric = requires(const T& x, std::string& p, std::u32string_view v) {
  FormatNumber<T>::printed(x, p);
  { FormatNumber<T>::fromDigits(v, v, true, true) } -> std::same_as<std::optional<T>>;
};

// "" stays ""; "." becomes ""; a trailing "0" is dropped and the rest trimmed again.
String trimTrailing(String s);

namespace detail {
// Appends the text of showNumber for the printed decimal text p; false when absent.
bool appendShownNumber(SignOption sign, std::optional<Int> digits, std::string_view p, String& out);
}  // namespace detail

// The number's text with the sign rule, the integer part zero-padded to at least n digits
// (never cut) and the fraction's trailing zeros removed; absent for a negative value under
// NoSign.
template <FormatNumeric T>
std::optional<String> showNumber(SignOption sign, std::optional<Int> digits, const T& x) {
  std::string p;
  FormatNumber<T>::printed(x, p);
  String out;
  if (!detail::appendShownNumber(sign, digits, p, out)) return std::nullopt;
  return out;
}

namespace detail {
// The reader of numbers: sign, integer digits (exactly n, or every length of one or more),
// and when allowed an optional fraction ("." or "," then every length of one or more).
template <FormatNumeric T>
ReadP<T> numberReader(SignOption sign, std::optional<Int> digits, bool fraction) {
  return ReadP<T>([sign, digits, fraction](std::u32string_view in, std::size_t pos, ParseResults<T>& out) {
    const std::size_t start = out.size();
    auto fromSign = [&](std::size_t s, bool negative) {
      const std::size_t run = digitRun(in, s);
      auto withWhole = [&](std::size_t len) {
        const std::u32string_view whole = in.substr(s, len);
        const std::size_t e = s + len;
        if (auto v = FormatNumber<T>::fromDigits(whole, {}, false, negative)) out.emplace_back(std::move(*v), e);
        if (!fraction || e >= in.size() || (in[e] != U'.' && in[e] != U',')) return;
        const std::size_t frun = digitRun(in, e + 1);
        for (std::size_t k = 1; k <= frun; ++k) {
          if (auto v = FormatNumber<T>::fromDigits(whole, in.substr(e + 1, k), true, negative))
            out.emplace_back(std::move(*v), e + 1 + k);
        }
      };
      if (digits) {
        if (*digits >= 1 && static_cast<std::size_t>(*digits) <= run) withWhole(static_cast<std::size_t>(*digits));
      } else {
        for (std::size_t len = 1; len <= run; ++len) withWhole(len);
      }
    };
    const bool minus = pos < in.size() && in[pos] == U'-';
    const bool plus = pos < in.size() && in[pos] == U'+';
    switch (sign) {
      case NoSign:
        fromSign(pos, false);
        break;
      case NegSign:
        if (minus) fromSign(pos + 1, true);
        fromSign(pos, false);
        break;
      case PosNegSign:
        if (plus) fromSign(pos + 1, false);
        if (minus) fromSign(pos + 1, true);
        break;
    }
    sortFrom(out, start);
  });
}
}  // namespace detail

// Writes showNumber; reads a number without a fraction.
template <FormatNumeric T>
Format<T> integerFormat(SignOption sign, std::optional<Int> digits) {
  return Format<T>(
      [sign, digits](const T& x, String& out) {
        std::string p;
        FormatNumber<T>::printed(x, p);
        return detail::appendShownNumber(sign, digits, p, out);
      },
      detail::numberReader<T>(sign, digits, false));
}

// Writes showNumber; reads a number with an optional fraction.
template <FormatNumeric T>
Format<T> decimalFormat(SignOption sign, std::optional<Int> digits) {
  return Format<T>(
      [sign, digits](const T& x, String& out) {
        std::string p;
        FormatNumber<T>::printed(x, p);
        return detail::appendShownNumber(sign, digits, p, out);
      },
      detail::numberReader<T>(sign, digits, true));
}

// ---- running formats ----------------------------------------------------------------------

// The caller's failure channel: how the result type R holds a value or a failure message.
template <class R>
struct FailChannel;
template <class T>
struct FailChannel<std::optional<T>> {
  using value_type = T;
  static std::optional<T> succeed(T x) { return std::optional<T>(std::move(x)); }
  static std::optional<T> fail(const String&) { return std::nullopt; }
};
template <class T>
struct FailChannel<Either<String, T>> {
  using value_type = T;
  static Either<String, T> succeed(T x) { return Either<String, T>::right(std::move(x)); }
  static Either<String, T> fail(String message) { return Either<String, T>::left(std::move(message)); }
};

namespace detail {
// "no parse of " / "multiple parses of " followed by the input in quotes.
String noParseMessage(std::u32string_view input);
String multipleParsesMessage(std::u32string_view input);
[[noreturn]] void formatShowBadValue();
}  // namespace detail

// The text of x; stops with ErrorCall "formatShow: bad value" when the format refuses x.
template <class T>
String formatShow(const Format<T>& f, const T& x) {
  String out;
  if (!f.writeInto(x, out)) detail::formatShowBadValue();
  return out;
}

// The one reading of the whole input, or a failure with "no parse of " or "multiple parses
// of " and the quoted input.
template <class R, class T>
R parseReader(const ReadP<T>& reader, std::u32string_view input) {
  static_assert(std::is_same_v<typename FailChannel<R>::value_type, T>, "the result type must carry the reader's type");
  ParseResults<T> rs;
  reader.runInto(input, 0, rs);
  const T* found = nullptr;
  bool several = false;
  for (const auto& [v, p] : rs) {
    if (p != input.size()) continue;
    if (found) {
      several = true;
      break;
    }
    found = &v;
  }
  if (several) return FailChannel<R>::fail(detail::multipleParsesMessage(input));
  if (!found) return FailChannel<R>::fail(detail::noParseMessage(input));
  return FailChannel<R>::succeed(*found);
}

template <class R, class T>
R formatParseM(const Format<T>& f, std::u32string_view input) {
  return parseReader<R>(f.formatReadP(), input);
}

}  // namespace horolo
