#pragma once
// The entry points of %-pattern parsing and the reading forms of the time types.
//
// `parseTimeM<T, M>(acceptWS, locale, pattern, input)` reads a T and fails through the
// computation type M's `MonadFail` (by default M is the optional type, so the result is a
// `Maybe<T>`), with "parseTimeM: no parse of " or "parseTimeM: multiple parses of " and the
// quoted input, or "parseTimeM: cannot construct" when the one reading builds no value.
// `parseTimeEither` gives the message as a `Left`. `parseTimeOrError` raises `ErrorCall`
// with "parseTimeOrError: no parse of " and the quoted input. With acceptWS, white space
// before and after the input is allowed. Of the readings exactly one must consume the
// whole input; ambiguity counts every reading.
//
// `readPTime` and `readSTime` give every reading of a prefix (leading white space allowed
// with acceptWS); readings that build nothing are dropped. The readers refer to the locale
// they are given.
//
// Lifetime: `readSTime` and the reading forms' `reads`/`readsPrec` give the rest of each
// reading as a view into the input, valid only while the input lives; a temporary `String`
// input does not compile. `readPTime` refers to the locale it is given (keep it alive while
// the reader is used); `parseTimeM` and the other entry points return values that own
// everything.
//
// Reading forms (`platform::Read`): Day "%Y-%m-%d", TimeOfDay "%H:%M:%S%Q", LocalTime
// "%Y-%m-%d %H:%M:%S%Q", TimeZone "%Z" (all in the default locale, leading white space
// allowed, in any number of parentheses), ZonedTime a local time then a zone, UTCTime a
// local time with an optional zone (UTC without one), UniversalTime a local time at
// longitude 0. The UTCTime readings are not in the platform's end-position order: after
// each local reading come its zoned readings, then the zone-less one, so that the first
// reading of "2024-03-01 10:00:00 -0500" is the instant 15:00 UTC.
#include <string_view>
#include <utility>
#include <vector>

#include <horolo/Data/Time/Format/Parse/Instances.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Char.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Text/Read.hpp>

namespace horolo {

namespace detail {
// The input in its printed (quoted) form.
String quotedInput(std::u32string_view input);
bool allWhiteSpace(std::u32string_view s);
// p from after the white space at pos; when that reads nothing, p from pos.
ReadP<Specifiers> afterOptionalSpace(ReadP<Specifiers> p);
// Moves the one reading that consumes the input (trailing white space allowed with
// acceptWS) onto the end of `into`; the failure message when there is none or more than one.
std::optional<String> pickReading(bool acceptWS, std::u32string_view input, platform::ParseResults<Specifiers>& rs,
                                  Specifiers& into);
String cannotConstruct();
[[noreturn]] void parseTimeOrErrorFailed(std::u32string_view input);
}  // namespace detail

template <ParseTimeInstance T>
ReadP<Specifiers> readPSpecifiers(bool acceptWS, const TimeLocale& locale, std::u32string_view pattern) {
  ReadP<Specifiers> p = parseSpecifiers<T>(locale, pattern);
  return acceptWS ? detail::afterOptionalSpace(std::move(p)) : p;
}

namespace detail {
// The readings of the pattern that consume the whole input, as readPSpecifiers would give
// them (with acceptWS: after the leading white space, or from the start when that reads
// nothing), built only for the readings that end at the end of the input.
template <ParseTimeInstance T>
platform::ParseResults<Specifiers> wholeInputSpecifiers(bool acceptWS, const TimeLocale& locale,
                                                        std::u32string_view pattern, std::u32string_view input) {
  std::size_t q = 0;
  if (acceptWS)
    while (q < input.size() && platform::isSpace(input[q])) ++q;
  bool readAny = false;
  platform::ParseResults<Specifiers> rs = wholeSpecifiersWith(
      &ParseTime<T>::substituteTimeSpecifier, &ParseTime<T>::parseTimeSpecifier, locale, pattern, acceptWS, input, q, readAny);
  if (!readAny && q != 0)
    rs = wholeSpecifiersWith(&ParseTime<T>::substituteTimeSpecifier, &ParseTime<T>::parseTimeSpecifier, locale, pattern,
                             acceptWS, input, 0, readAny);
  return rs;
}
}  // namespace detail

template <ParseTimeInstance T>
ReadP<T> readPTime(bool acceptWS, const TimeLocale& locale, std::u32string_view pattern) {
  // The built-in types build from the first twelve fraction digits alone, so their readings
  // carry no more of them.
  ReadP<Specifiers> p = [&] {
    if constexpr (detail::DirectlyBuilt<T>) {
      ReadP<Specifiers> q = detail::buildSpecifiersWith(&ParseTime<T>::substituteTimeSpecifier,
                                                        &ParseTime<T>::parseTimeSpecifier, locale, pattern);
      return acceptWS ? detail::afterOptionalSpace(std::move(q)) : q;
    } else {
      return readPSpecifiers<T>(acceptWS, locale, pattern);
    }
  }();
  const TimeLocale* l = &locale;
  return ReadP<T>(typename ReadP<T>::Run([p, l](std::u32string_view in, std::size_t pos, platform::ParseResults<T>& out) {
    for (auto& [specs, end] : p.parse(in, pos))
      if (std::optional<T> v = ParseTime<T>::buildTime(*l, specs)) out.emplace_back(std::move(*v), end);
  }));
}

template <ParseTimeInstance T>
platform::ReadSResults<T> readSTime(bool acceptWS, const TimeLocale& locale, std::u32string_view pattern,
                                    std::u32string_view input) {
  platform::ReadSResults<T> out;
  for (auto& [v, end] : readPTime<T>(acceptWS, locale, pattern).parse(input)) out.emplace_back(std::move(v), input.substr(end));
  return out;
}
// The rests view the input: a temporary string would be gone before they are used.
template <ParseTimeInstance T, class S>
  requires platform::TemporaryString<S>
platform::ReadSResults<T> readSTime(bool acceptWS, const TimeLocale& locale, std::u32string_view pattern, S&& input) = delete;

namespace detail {
// The value the matched specifiers build, or the failure message.
template <ParseTimeInstance T>
platform::Either<String, T> built(const TimeLocale& locale, const Specifiers& all) {
  std::optional<T> v = ParseTime<T>::buildTime(locale, all);
  if (!v) return platform::Either<String, T>::left(cannotConstruct());
  return platform::Either<String, T>::right(std::move(*v));
}
}  // namespace detail

// The value, or the failure message.
template <ParseTimeInstance T>
platform::Either<String, T> parseTimeMultipleEither(bool acceptWS, const TimeLocale& locale,
                                                    const std::vector<std::pair<String, String>>& pairs) {
  using E = platform::Either<String, T>;
  Specifiers all;
  for (const auto& [pattern, input] : pairs) {
    platform::ParseResults<Specifiers> rs = detail::wholeInputSpecifiers<T>(acceptWS, locale, pattern, input);
    if (std::optional<String> failure = detail::pickReading(acceptWS, input, rs, all)) return E::left(std::move(*failure));
  }
  return detail::built<T>(locale, all);
}

namespace detail {
// The general path: every reading of the pattern that consumes the input, then the one.
template <ParseTimeInstance T>
platform::Either<String, T> parseTimeEitherGeneral(bool acceptWS, const TimeLocale& locale, std::u32string_view pattern,
                                                   std::u32string_view input) {
  using E = platform::Either<String, T>;
  Specifiers all;
  platform::ParseResults<Specifiers> rs = wholeInputSpecifiers<T>(acceptWS, locale, pattern, input);
  if (std::optional<String> failure = pickReading(acceptWS, input, rs, all)) return E::left(std::move(*failure));
  return built<T>(locale, all);
}

// The direct path: the general path's result when a single walk finds the one reading (see
// directSpecifiers), built straight from the input's digits for the usual letters of the
// built-in types; nothing when it hands over to the general path.
template <ParseTimeInstance T>
std::optional<platform::Either<String, T>> parseTimeEitherDirect(bool acceptWS, const TimeLocale& locale,
                                                                 std::u32string_view pattern, std::u32string_view input) {
  DirectReading r;
  if (!directSpecifiers(&ParseTime<T>::substituteTimeSpecifier, &ParseTime<T>::parseTimeSpecifier, locale, pattern,
                        acceptWS, input, r))
    return std::nullopt;
  if constexpr (DirectlyBuilt<T>)
    if (std::optional<T> v = DirectBuild<T>::build(input, r)) return platform::Either<String, T>::right(std::move(*v));
  return built<T>(locale, r.specifiers(input));
}
}  // namespace detail

template <ParseTimeInstance T>
platform::Either<String, T> parseTimeEither(bool acceptWS, const TimeLocale& locale, std::u32string_view pattern,
                                            std::u32string_view input) {
  if (std::optional<platform::Either<String, T>> r = detail::parseTimeEitherDirect<T>(acceptWS, locale, pattern, input))
    return std::move(*r);
  return detail::parseTimeEitherGeneral<T>(acceptWS, locale, pattern, input);
}


namespace detail {
// The Either's value in the computation type M.
template <class T, class M>
auto inMonad(platform::Either<String, T>&& r) {
  using R = decltype(platform::Applicative<M>::pure(std::declval<T>()));
  if (r.isLeft()) return R(platform::MonadFail<M>::template fail<T>(r.leftValue()));
  return R(platform::Applicative<M>::pure(r.rightValue()));
}
}  // namespace detail

template <ParseTimeInstance T, class M = platform::MaybeTag>
auto parseTimeMultipleM(bool acceptWS, const TimeLocale& locale, const std::vector<std::pair<String, String>>& pairs) {
  return detail::inMonad<T, M>(parseTimeMultipleEither<T>(acceptWS, locale, pairs));
}

template <ParseTimeInstance T, class M = platform::MaybeTag>
auto parseTimeM(bool acceptWS, const TimeLocale& locale, std::u32string_view pattern, std::u32string_view input) {
  return detail::inMonad<T, M>(parseTimeEither<T>(acceptWS, locale, pattern, input));
}

template <ParseTimeInstance T>
T parseTimeOrError(bool acceptWS, const TimeLocale& locale, std::u32string_view pattern, std::u32string_view input) {
  platform::Either<String, T> r = parseTimeEither<T>(acceptWS, locale, pattern, input);
  if (r.isLeft()) detail::parseTimeOrErrorFailed(input);
  return r.rightValue();
}

}  // namespace horolo

#define HOROLO_READ_TIME(T)                                            \
  template <>                                                          \
  struct platform::Read<T> : platform::ReadDefaults<T> {               \
    static platform::ReadPrec<T> readPrec();                           \
  }

HOROLO_READ_TIME(horolo::Day);
HOROLO_READ_TIME(horolo::TimeOfDay);
HOROLO_READ_TIME(horolo::LocalTime);
HOROLO_READ_TIME(horolo::TimeZone);
HOROLO_READ_TIME(horolo::ZonedTime);
HOROLO_READ_TIME(horolo::UTCTime);
HOROLO_READ_TIME(horolo::UniversalTime);

#undef HOROLO_READ_TIME
