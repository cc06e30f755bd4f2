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
#include <cstdint>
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

namespace detail {

// A borrowed callable that receives one reading (value, end position); it never owns what
// it calls.
template <class T>
class Sink {
 public:
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Sink>)
  explicit Sink(F& f) noexcept
      : ctx_(&f), call_([](void* c, const T& v, std::size_t p) { (*static_cast<F*>(c))(v, p); }) {}
  void operator()(const T& v, std::size_t p) const { call_(ctx_, v, p); }

 private:
  void* ctx_;
  void (*call_)(void*, const T&, std::size_t);
};

// The readers inside formats hand each reading to a sink as it is found, so that composite
// readers build no intermediate result lists. The platform reader of a format is built
// from this once, and collects the readings in position order.
template <class T>
using Push = std::function<void(std::u32string_view in, std::size_t pos, const Sink<T>& k)>;

template <class T>
void sortFrom(ParseResults<T>& out, std::size_t start) {
  if (out.size() - start > 1) {
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
  }
}

template <class T>
ReadP<T> readerOfPush(std::shared_ptr<const Push<T>> push) {
  return ReadP<T>([push = std::move(push)](std::u32string_view in, std::size_t pos, ParseResults<T>& out) {
    const std::size_t start = out.size();
    auto collect = [&out](const T& v, std::size_t p) { out.emplace_back(v, p); };
    (*push)(in, pos, Sink<T>(collect));
    sortFrom(out, start);
  });
}

template <class T>
Push<T> pushOfReader(ReadP<T> r) {
  return [r = std::move(r)](std::u32string_view in, std::size_t pos, const Sink<T>& k) {
    for (const auto& [v, p] : r.parse(in, pos)) k(v, p);
  };
}

struct FromPush {};

}  // namespace detail

template <class T>
class Format {
 public:
  using value_type = T;
  // Appends the text of x to out, or answers false when x cannot be written (out then holds
  // a partial text, which the caller discards).
  using Writer = std::function<bool(const T&, String&)>;

  Format(Writer write, ReadP<T> read)
      : write_(std::make_shared<const Writer>(std::move(write))),
        push_(std::make_shared<const detail::Push<T>>(detail::pushOfReader(read))),
        read_(std::move(read)) {}
  // A format whose reader hands its readings to a sink.
  Format(Writer write, detail::Push<T> push, detail::FromPush)
      : write_(std::make_shared<const Writer>(std::move(write))),
        push_(std::make_shared<const detail::Push<T>>(std::move(push))),
        read_(detail::readerOfPush(push_)) {}

  // The text of x, or absent when the format cannot write x.
  std::optional<String> formatShowM(const T& x) const {
    String out;
    out.reserve(kInitialCapacity);
    if (!(*write_)(x, out)) return std::nullopt;
    return out;
  }
  // The writing side in its appending form.
  bool writeInto(const T& x, String& out) const { return (*write_)(x, out); }
  const Writer& writer() const noexcept { return *write_; }
  // The reading side.
  const ReadP<T>& formatReadP() const noexcept { return read_; }
  // The reading side in its sink form.
  const detail::Push<T>& pusher() const noexcept { return *push_; }

  // Room for the usual date and time texts, so that writing one grows the text once.
  static constexpr std::size_t kInitialCapacity = 40;

 private:
  std::shared_ptr<const Writer> write_;
  std::shared_ptr<const detail::Push<T>> push_;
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

// ---- reader building blocks ---------------------------------------------------------------

namespace detail {

// pa, then pb on each end; f combines the two values.
template <class A, class B, class F>
auto sequencePush(const Push<A>& pa, const Push<B>& pb, F f) {
  using C = std::decay_t<std::invoke_result_t<const F&, const A&, const B&>>;
  return Push<C>([pa, pb, f = std::move(f)](std::u32string_view in, std::size_t pos, const Sink<C>& k) {
    auto first = [&](const A& a, std::size_t p) {
      auto second = [&](const B& b, std::size_t q) { k(f(a, b), q); };
      pb(in, p, Sink<B>(second));
    };
    pa(in, pos, Sink<A>(first));
  });
}

// Each reading of p converted by f.
template <class A, class F>
auto mapPush(const Push<A>& p, F f) {
  using B = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  return Push<B>([p, f = std::move(f)](std::u32string_view in, std::size_t pos, const Sink<B>& k) {
    auto each = [&](const A& a, std::size_t e) { k(f(a), e); };
    p(in, pos, Sink<A>(each));
  });
}

// The readings of p whose converted value is present.
template <class A, class F>
auto mapMaybePush(const Push<A>& p, F f) {
  using B = typename std::decay_t<std::invoke_result_t<const F&, const A&>>::value_type;
  return Push<B>([p, f = std::move(f)](std::u32string_view in, std::size_t pos, const Sink<B>& k) {
    auto each = [&](const A& a, std::size_t e) {
      if (auto b = f(a)) k(*b, e);
    };
    p(in, pos, Sink<A>(each));
  });
}

// Every reading of p, then every reading of q.
template <class T>
Push<T> altPush(Push<T> p, Push<T> q) {
  return [p = std::move(p), q = std::move(q)](std::u32string_view in, std::size_t pos, const Sink<T>& k) {
    p(in, pos, k);
    q(in, pos, k);
  };
}

// Exactly the text s.
Push<Unit> textPush(String s);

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
                     detail::mapPush(fa.pusher(), std::move(ab)), detail::FromPush{});
  }
};

template <>
struct Productish<FormatTag> : ProductishDefaults<FormatTag, Productish<FormatTag>> {
  // The empty text; reads nothing.
  static Format<Unit> pUnit() {
    return Format<Unit>([](const Unit&, String&) { return true; },
                        [](std::u32string_view, std::size_t pos, const detail::Sink<Unit>& k) { k(Unit{}, pos); },
                        detail::FromPush{});
  }
  template <class A, class B>
  static Format<std::pair<A, B>> pairOf(const Format<A>& fa, const Format<B>& fb) {
    return Format<std::pair<A, B>>(
        [wa = fa.writer(), wb = fb.writer()](const std::pair<A, B>& p, String& out) {
          return wa(p.first, out) && wb(p.second, out);
        },
        detail::sequencePush(fa.pusher(), fb.pusher(), [](const A& a, const B& b) { return std::pair<A, B>(a, b); }),
        detail::FromPush{});
  }
  template <class B>
  static Format<B> keepRight(const Format<Unit>& fu, const Format<B>& fb) {
    return Format<B>([wu = fu.writer(), wb = fb.writer()](const B& b, String& out) { return wu(Unit{}, out) && wb(b, out); },
                     detail::sequencePush(fu.pusher(), fb.pusher(), [](const Unit&, const B& b) { return b; }),
                     detail::FromPush{});
  }
  template <class A>
  static Format<A> keepLeft(const Format<A>& fa, const Format<Unit>& fu) {
    return Format<A>([wa = fa.writer(), wu = fu.writer()](const A& a, String& out) { return wa(a, out) && wu(Unit{}, out); },
                     detail::sequencePush(fa.pusher(), fu.pusher(), [](const A& a, const Unit&) { return a; }),
                     detail::FromPush{});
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
        detail::altPush(detail::mapPush(fa.pusher(), [](const A& a) { return E::left(a); }),
                        detail::mapPush(fb.pusher(), [](const B& b) { return E::right(b); })),
        detail::FromPush{});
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
      f.pusher(), detail::FromPush{});
}

// Written as specialCaseShowFormat; reading is the symmetric choice of exactly s (giving v)
// and f's reading.
template <class T>
  requires std::equality_comparable<T>
Format<T> specialCaseFormat(std::pair<T, String> special, const Format<T>& f) {
  detail::Push<T> exact = detail::mapPush(detail::textPush(special.second), [v = special.first](const Unit&) { return v; });
  return Format<T>(specialCaseShowFormat(special, f).writer(), detail::altPush(std::move(exact), f.pusher()),
                   detail::FromPush{});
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
      [shared](std::u32string_view in, std::size_t pos, const detail::Sink<T>& k) {
        for (const auto& [v, s] : *shared) {
          if (in.substr(pos).starts_with(s)) {
            k(v, pos + s.size());
            return;
          }
        }
      },
      detail::FromPush{});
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
  return Format<T>(writing.writer(), reading.pusher(), detail::FromPush{});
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
      detail::mapMaybePush(fa.pusher(), std::move(amb)), detail::FromPush{});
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
// The printed text of whole + frac * 10^-e (frac below 10^e), with e fraction digits.
void printFixedSmall(std::uint64_t whole, std::uint64_t frac, bool negative, int e, std::string& p);
// The count of 10^-e units named by the digits; fraction digits beyond the e-th are dropped.
Integer fixedUnitsFromDigits(std::u32string_view whole, std::u32string_view fraction, int e);
}  // namespace detail

template <int E>
struct FormatNumber<platform::Fixed<E>> {
  static void printed(const platform::Fixed<E>& x, std::string& p) {
    if constexpr (E <= 18) {
      // The division by the constant resolution stays inline.
      if (std::optional<Int> small = x.units().toInt()) {
        constexpr std::uint64_t r = [] {
          std::uint64_t v = 1;
          for (int i = 0; i < E; ++i) v *= 10;
          return v;
        }();
        const std::uint64_t mag = *small < 0 ? 0 - static_cast<std::uint64_t>(*small) : static_cast<std::uint64_t>(*small);
        detail::printFixedSmall(mag / r, mag % r, *small < 0, E, p);
        return;
      }
    }
    detail::printFixedUnits(x.units(), E, p);
  }
  static std::optional<platform::Fixed<E>> fromDigits(std::u32string_view whole, std::u32string_view fraction, bool,
                                                      bool negative) {
    Integer u = detail::fixedUnitsFromDigits(whole, fraction, E);
    return platform::Fixed<E>::fromUnits(negative ? -u : std::move(u));
  }
};

namespace detail {
// Fixed-point types and their number of fraction digits.
template <class T>
struct FixedPoint : std::false_type {};
template <int E>
struct FixedPoint<platform::Fixed<E>> : std::true_type {
  static constexpr int e = E;
};
// The value fromDigits gives for whole digits alone whose magnitude is m.
template <class T>
T wholeValue(const Integer& m, bool negative) {
  if constexpr (FixedPoint<T>::value) {
    static const Integer scale = [] {
      Integer v(1);
      for (int i = 0; i < FixedPoint<T>::e; ++i) v = v * Integer(10);
      return v;
    }();
    Integer u = m * scale;
    return T::fromUnits(negative ? -u : std::move(u));
  } else {
    return negative ? -m : m;
  }
}
}  // namespace detail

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
Push<T> numberReader(SignOption sign, std::optional<Int> digits, bool fraction) {
  return [sign, digits, fraction](std::u32string_view in, std::size_t pos, const Sink<T>& out) {
    auto fromSign = [&](std::size_t s, bool negative) {
      const std::size_t run = digitRun(in, s);
      auto withWhole = [&](std::size_t len) {
        const std::u32string_view whole = in.substr(s, len);
        const std::size_t e = s + len;
        if (auto v = FormatNumber<T>::fromDigits(whole, {}, false, negative)) out(*v, e);
        if (!fraction || e >= in.size() || (in[e] != U'.' && in[e] != U',')) return;
        const std::size_t frun = digitRun(in, e + 1);
        // A fixed-point value drops the fraction digits beyond its resolution, so every
        // longer fraction names the value of the longest one it keeps.
        std::optional<T> kept;
        for (std::size_t k = 1; k <= frun; ++k) {
          if constexpr (FixedPoint<T>::value) {
            if (k <= static_cast<std::size_t>(FixedPoint<T>::e) || k == 1)
              kept = FormatNumber<T>::fromDigits(whole, in.substr(e + 1, k), true, negative);
            if (kept) out(*kept, e + 1 + k);
          } else if (auto v = FormatNumber<T>::fromDigits(whole, in.substr(e + 1, k), true, negative)) {
            out(*v, e + 1 + k);
          }
        }
      };
      if (digits) {
        if (*digits >= 1 && static_cast<std::size_t>(*digits) <= run) withWhole(static_cast<std::size_t>(*digits));
      } else if constexpr (std::is_same_v<T, Integer> || FixedPoint<T>::value) {
        // Every shorter length is followed by a digit, so it reads only its whole number:
        // built one digit at a time rather than each from its digits again.
        Integer magnitude;
        for (std::size_t len = 1; len < run; ++len) {
          magnitude = magnitude * Integer(10) + Integer(static_cast<Int>(in[s + len - 1] - U'0'));
          out(wholeValue<T>(magnitude, negative), s + len);
        }
        if (run > 0) withWhole(run);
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
  };
}
}  // namespace detail

namespace detail {
template <FormatNumeric T>
Format<T> numberFormat(SignOption sign, std::optional<Int> digits, bool fraction) {
  return Format<T>(
      [sign, digits](const T& x, String& out) {
        std::string p;
        FormatNumber<T>::printed(x, p);
        return appendShownNumber(sign, digits, p, out);
      },
      numberReader<T>(sign, digits, fraction), FromPush{});
}
}  // namespace detail

// Writes showNumber; reads a number without a fraction.
template <FormatNumeric T>
Format<T> integerFormat(SignOption sign, std::optional<Int> digits) {
  return detail::numberFormat<T>(sign, digits, false);
}

// Writes showNumber; reads a number with an optional fraction.
template <FormatNumeric T>
Format<T> decimalFormat(SignOption sign, std::optional<Int> digits) {
  return detail::numberFormat<T>(sign, digits, true);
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
  out.reserve(Format<T>::kInitialCapacity);
  if (!f.writeInto(x, out)) detail::formatShowBadValue();
  return out;
}

// The one reading of the whole input, or a failure with "no parse of " or "multiple parses
// of " and the quoted input.
template <class R, class T>
R parseReader(const ReadP<T>& reader, std::u32string_view input) {
  static_assert(std::is_same_v<typename FailChannel<R>::value_type, T>, "the result type must carry the reader's type");
  const ParseResults<T> rs = reader.parse(input, 0);
  const T* found = nullptr;
  for (const auto& [v, p] : rs) {
    if (p != input.size()) continue;
    if (found) return FailChannel<R>::fail(detail::multipleParsesMessage(input));
    found = &v;
  }
  if (!found) return FailChannel<R>::fail(detail::noParseMessage(input));
  return FailChannel<R>::succeed(*found);
}

// parseReader with the format's reader (its readings are counted as they are found).
template <class R, class T>
R formatParseM(const Format<T>& f, std::u32string_view input) {
  static_assert(std::is_same_v<typename FailChannel<R>::value_type, T>, "the result type must carry the format's type");
  std::optional<T> found;
  std::size_t complete = 0;
  auto each = [&](const T& v, std::size_t p) {
    if (p != input.size()) return;
    if (++complete == 1) found.emplace(v);
  };
  f.pusher()(input, 0, detail::Sink<T>(each));
  if (complete > 1) return FailChannel<R>::fail(detail::multipleParsesMessage(input));
  if (!found) return FailChannel<R>::fail(detail::noParseMessage(input));
  return FailChannel<R>::succeed(std::move(*found));
}

}  // namespace horolo
