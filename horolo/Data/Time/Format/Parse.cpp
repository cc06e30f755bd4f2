/*
 * Holds the non-template steps behind the parsing entry points, and the Read forms of the time
 * types. An entry point gathers candidate specifier lists, pickReading insists that exactly one
 * covers the input, and the calling template then builds the value or returns the message made
 * here. The Read forms instead keep every prefix reading: the simple ones wrap a fixed pattern
 * through patternForm, and the others are composed from the LocalTime and TimeZone readers.
 */
#include <horolo/Data/Time/Format/Parse.hpp>

#include <algorithm>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Char.hpp>
#include <platform/Text/Show.hpp>

namespace horolo::detail {

String quotedInput(std::u32string_view input) {
  String out;
  platform::showStringLiteral(input, out);
  return out;
}

bool allWhiteSpace(std::u32string_view s) {
  return std::all_of(s.begin(), s.end(), [](Char c) { return platform::isSpace(c); });
}

ReadP<Specifiers> afterOptionalSpace(ReadP<Specifiers> p) {
  return ReadP<Specifiers>(ReadP<Specifiers>::Run(
      [p = std::move(p)](std::u32string_view in, std::size_t pos, platform::ParseResults<Specifiers>& out) {
        std::size_t q = pos;
        while (q < in.size() && platform::isSpace(in[q])) ++q;
        // The buffer may already hold readings from an earlier parser, so success is judged by
        // growth, not by whether it is empty.
        const std::size_t before = out.size();
        p.runInto(in, q, out);
        // The retry lets a pattern that itself needs the leading space still match; without any
        // skipped space it would only repeat the failed run.
        if (out.size() == before && q != pos) p.runInto(in, pos, out);
      }));
}

std::optional<String> pickReading(bool acceptWS, std::u32string_view input, platform::ParseResults<Specifiers>& rs,
                                  Specifiers& into) {
  Specifiers* kept = nullptr;
  std::size_t count = 0;
  for (auto& [specs, end] : rs) {
    std::u32string_view rest = input.substr(end);
    // With acceptWS, readings of "2024-03-01 " that end at 10 and at 11 both count, which makes
    // the input ambiguous.
    if (rest.empty() || (acceptWS && allWhiteSpace(rest))) {
      ++count;
      kept = &specs;
    }
  }
  if (count == 0) return U"parseTimeM: no parse of " + quotedInput(input);
  if (count > 1) return U"parseTimeM: multiple parses of " + quotedInput(input);
  // Appending keeps the specifiers of earlier pattern and input pairs in front; on failure the
  // list is left untouched.
  if (into.empty()) into = std::move(*kept);
  else into.insert(into.end(), std::make_move_iterator(kept->begin()), std::make_move_iterator(kept->end()));
  return std::nullopt;
}

String cannotConstruct() { return U"parseTimeM: cannot construct"; }

// The text is the same for a missing, ambiguous or unbuildable reading, since only the input is
// passed in.
void parseTimeOrErrorFailed(std::u32string_view input) {
  platform::error(U"parseTimeOrError: no parse of " + quotedInput(input));
}

}  // namespace horolo::detail

namespace {

using platform::ReadPrec;
namespace rp = platform::readprec;

template <class T>
ReadPrec<T> patternForm(std::u32string_view pattern) {
  // The reader keeps a reference to the locale, which is sound here because the default one is
  // static.
  return rp::parens(rp::lift(horolo::readPTime<T>(true, horolo::defaultTimeLocale(), pattern)));
}

}  // namespace

ReadPrec<horolo::Day> platform::Read<horolo::Day>::readPrec() { return patternForm<horolo::Day>(U"%Y-%m-%d"); }
ReadPrec<horolo::TimeOfDay> platform::Read<horolo::TimeOfDay>::readPrec() {
  return patternForm<horolo::TimeOfDay>(U"%H:%M:%S%Q");
}
ReadPrec<horolo::LocalTime> platform::Read<horolo::LocalTime>::readPrec() {
  return patternForm<horolo::LocalTime>(U"%Y-%m-%d %H:%M:%S%Q");
}
ReadPrec<horolo::TimeZone> platform::Read<horolo::TimeZone>::readPrec() { return patternForm<horolo::TimeZone>(U"%Z"); }

ReadPrec<horolo::ZonedTime> platform::Read<horolo::ZonedTime>::readPrec() {
  ReadPrec<horolo::LocalTime> local = platform::Read<horolo::LocalTime>::readPrec();
  ReadPrec<horolo::TimeZone> zone = platform::Read<horolo::TimeZone>::readPrec();
  return rp::parens(local.bind([zone](const horolo::LocalTime& t) {
    return zone.map([t](const horolo::TimeZone& z) { return horolo::ZonedTime{t, z}; });
  }));
}

ReadPrec<horolo::UTCTime> platform::Read<horolo::UTCTime>::readPrec() {
  ReadPrec<horolo::LocalTime> local = platform::Read<horolo::LocalTime>::readPrec();
  ReadPrec<horolo::TimeZone> zone = platform::Read<horolo::TimeZone>::readPrec();
  return ReadPrec<horolo::UTCTime>([local, zone](int n) {
    ReadP<horolo::LocalTime> lp = local.at(n);
    ReadP<horolo::TimeZone> zp = zone.at(n);
    return ReadP<horolo::UTCTime>(ReadP<horolo::UTCTime>::Run(
        [lp, zp](std::u32string_view in, std::size_t pos, ParseResults<horolo::UTCTime>& out) {
          // Deliberately not in end-position order: for each local reading, the readings with
          // a zone first and the zone-less one after them, so that the first reading of a
          // time followed by a zone is the zoned instant.
          for (auto& [t, r] : lp.parse(in, pos)) {
            // The zone reader skips the space before the zone itself, so it can start right at r.
            for (auto& [z, e] : zp.parse(in, r)) out.emplace_back(horolo::localTimeToUTC(z, t), e);
            out.emplace_back(horolo::localTimeToUTC(horolo::utc(), t), r);
          }
        }));
  });
}

// At longitude 0 local mean time equals UT1, so the clock reading is not shifted.
ReadPrec<horolo::UniversalTime> platform::Read<horolo::UniversalTime>::readPrec() {
  return platform::Read<horolo::LocalTime>::readPrec().map(
      [](const horolo::LocalTime& t) { return horolo::localTimeToUT1(platform::Rational(0), t); });
}
