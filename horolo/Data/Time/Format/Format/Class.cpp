#include <horolo/Data/Time/Format/Format/Class.hpp>

#include <cstring>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Char.hpp>
#include <platform/Text/Show.hpp>

namespace horolo::detail {

namespace {
constexpr Int maxWidth = 65536;
constexpr int maxDepth = 32;
// A plain counter: the initial-exec model reaches it without a call into the dynamic
// linker (it takes four bytes of static thread storage).
[[gnu::tls_model("initial-exec")]] thread_local int formatDepth = 0;

[[noreturn]] void widthTooLarge(std::u32string_view digits) {
  String msg = U"formatTime: width too large: ";
  if (digits.size() > 40) {
    msg.append(digits.substr(0, 40));
    msg += U"...";
  } else {
    msg.append(digits);
  }
  platform::error(std::move(msg));
}
}  // namespace

std::optional<Directive> readDirective(std::u32string_view pattern, std::size_t percent) {
  Directive d{std::nullopt, std::nullopt, 0, false, 0, 0};
  std::size_t j = percent + 1;
  const std::size_t n = pattern.size();
  if (j < n) {
    switch (pattern[j]) {
      case U'_': d.padding = std::optional<Char>(U' '); ++j; break;
      case U'-': d.padding = std::optional<Char>(); ++j; break;
      case U'0': d.padding = std::optional<Char>(U'0'); ++j; break;
      case U'^': d.caseChange = 1; ++j; break;
      case U'#': d.caseChange = -1; ++j; break;
      default: break;
    }
  }
  const std::size_t digitsFrom = j;
  Int width = 0;
  bool tooLarge = false;
  while (j < n && pattern[j] >= U'0' && pattern[j] <= U'9') {
    // Saturates: past the limit only the fact that it is too large matters.
    if (!tooLarge) {
      width = width * 10 + static_cast<Int>(pattern[j] - U'0');
      if (width > maxWidth) tooLarge = true;
    }
    ++j;
  }
  const std::size_t digitsTo = j;
  if (j < n && pattern[j] == U'E') {
    d.alternate = true;
    ++j;
  }
  if (j >= n) return std::nullopt;
  if (tooLarge) widthTooLarge(pattern.substr(digitsFrom, digitsTo - digitsFrom));
  if (digitsTo > digitsFrom) d.width = width;
  d.letter = pattern[j];
  d.next = j + 1;
  return d;
}

bool engineLetter(const Directive& d, const TimeLocale& locale, String& out) {
  Char text;
  switch (d.letter) {
    case U'%': text = U'%'; break;
    case U't': text = U'\t'; break;
    case U'n': text = U'\n'; break;
    default: return false;
  }
  FormatOptions o{locale, d.padding, d.width};
  appendPadded(resolvePad(false, false, 1, U' ', o), String(1, text), out);
  return true;
}

namespace {
// The pieces of a pattern; raises the width error as readDirective does.
std::vector<PatternPiece> readPieces(std::u32string_view pattern) {
  std::vector<PatternPiece> pieces;
  std::size_t i = 0;
  std::size_t literal = 0;
  auto flush = [&](std::size_t to) {
    if (to > literal) pieces.push_back(PatternPiece{literal, to, std::nullopt});
  };
  while (i < pattern.size()) {
    if (pattern[i] != U'%') {
      ++i;
      continue;
    }
    std::optional<Directive> d = readDirective(pattern, i);
    if (!d) {
      // An incomplete directive at the end: its "%" is text.
      ++i;
      continue;
    }
    flush(i);
    i = d->next;
    literal = i;
    pieces.push_back(PatternPiece{0, 0, std::move(d)});
  }
  flush(pattern.size());
  return pieces;
}

// A few recent patterns of this thread with their pieces. A slot in use by a running
// formatTime (pinned) is never replaced.
struct PatternCache {
  static constexpr std::size_t slots = 8;
  struct Slot {
    String pattern;
    std::vector<PatternPiece> pieces;
    int pins = 0;
    bool filled = false;
  };
  Slot slot[slots];
  std::size_t next = 0;
  std::size_t lastHit = 0;
};

PatternCache& patternCache() {
  // The cache is reached through an initial-exec pointer, set on the thread's first call:
  // the cache itself is too large for static thread storage.
  [[gnu::tls_model("initial-exec")]] static thread_local PatternCache* mine = nullptr;
  if (mine == nullptr) [[unlikely]] {
    thread_local PatternCache cache;
    mine = &cache;
  }
  return *mine;
}

bool samePattern(const PatternCache::Slot& s, std::u32string_view pattern) noexcept {
  // Compared as bytes: one memcmp rather than a loop over the characters.
  return s.filled && s.pattern.size() == pattern.size() &&
         std::memcmp(s.pattern.data(), pattern.data(), pattern.size() * sizeof(Char)) == 0;
}
}  // namespace

FormatCall::FormatCall(std::u32string_view pattern) : depth_(&formatDepth), pieces_(nullptr), pins_(nullptr) {
  if (formatDepth >= maxDepth) {
    String msg = U"formatTime: patterns expand into each other too deeply: ";
    platform::showStringLiteral(pattern, msg);
    platform::error(std::move(msg));
  }
  PatternCache& c = patternCache();
  // The pattern of the previous call is the likeliest: looked at first.
  std::size_t hit = PatternCache::slots;
  if (samePattern(c.slot[c.lastHit], pattern)) {
    hit = c.lastHit;
  } else {
    for (std::size_t k = 0; k < PatternCache::slots; ++k)
      if (samePattern(c.slot[k], pattern)) {
        hit = k;
        break;
      }
  }
  if (hit == PatternCache::slots) {
    // Reading the pieces may raise the width error: nothing is entered before it.
    std::vector<PatternPiece> pieces = readPieces(pattern);
    for (std::size_t k = 0; k < PatternCache::slots; ++k) {
      const std::size_t i = (c.next + k) % PatternCache::slots;
      if (c.slot[i].pins != 0) continue;
      c.next = (i + 1) % PatternCache::slots;
      PatternCache::Slot& s = c.slot[i];
      s.pattern.assign(pattern);
      s.pieces = std::move(pieces);
      s.filled = true;
      hit = i;
      break;
    }
    if (hit == PatternCache::slots) {
      // Every slot is in use by the calls below this one: the pieces stay with this call.
      own_ = std::move(pieces);
      pieces_ = &own_;
    }
  }
  if (hit != PatternCache::slots) {
    c.lastHit = hit;
    pieces_ = &c.slot[hit].pieces;
    pins_ = &c.slot[hit].pins;
    ++*pins_;
  }
  ++formatDepth;
}

void applyCase(int caseChange, String& out, std::size_t from) {
  if (caseChange == 0) return;
  for (std::size_t k = from; k < out.size(); ++k)
    out[k] = caseChange > 0 ? platform::toUpper(out[k]) : platform::toLower(out[k]);
}


namespace {
// 10^e as an Integer (e is a small resolution exponent).
Integer tenTo(int e) {
  Integer r(1);
  for (int k = 0; k < e; ++k) r = r * Integer(10);
  return r;
}
// The e fraction digits of a non-negative fraction below 10^e, trailing zeros chopped.
String fractionDigits(const Integer& frac, int e) {
  String digits;
  if (frac.isZero()) return digits;
  std::string s = frac.toDecimal();
  digits.assign(static_cast<std::size_t>(e) - s.size(), U'0');
  for (char ch : s) digits.push_back(static_cast<Char>(ch));
  while (!digits.empty() && digits.back() == U'0') digits.pop_back();
  return digits;
}
}  // namespace

String showPaddedFractionUnits(const PadOption& pad, const Integer& units, int e) {
  Integer mag = units.sign() < 0 ? -units : units;
  String digits = fractionDigits(mod(mag, tenTo(e)), e);
  if (!pad.isPad()) return digits;
  const Int w = pad.width;
  if (w <= 0) return String();
  const auto k = static_cast<Int>(digits.size());
  if (w < k) return digits.substr(0, static_cast<std::size_t>(w));
  digits.append(static_cast<std::size_t>(w - k), pad.padChar);
  return digits;
}

String showPaddedFixedUnits(const PadOption& wholePad, const PadOption& fractionPad, const Integer& units, int e) {
  if (units.sign() < 0) {
    String out = U"-";
    out += showPaddedFixedUnits(wholePad, fractionPad, -units, e);
    return out;
  }
  auto [whole, frac] = divMod(units, tenTo(e));
  String out = showPaddedNum(wholePad, whole);
  (void)frac;
  String f = showPaddedFractionUnits(fractionPad, units, e);
  if (!f.empty()) {
    out.push_back(U'.');
    out += f;
  }
  return out;
}

}  // namespace horolo::detail
