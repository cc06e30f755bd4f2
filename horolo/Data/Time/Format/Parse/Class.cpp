#include <horolo/Data/Time/Format/Parse/Class.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include <horolo/Data/Time/Format/Parse/Instances.hpp>
#include <platform/Data/Char.hpp>

namespace horolo {

namespace {

using platform::ParseResults;
using In = std::u32string_view;

constexpr int maxExpansionDepth = 32;
constexpr std::size_t maxPieces = std::size_t(1) << 20;

bool isDigitChar(Char c) { return c >= U'0' && c <= U'9'; }

// ---- specifier texts ----

// Each length of the digit run at pos (from minLen), as emit(from, to, end): the digits are
// in[from, to) and the reading ends at end (after white space with spacesAfter).
template <class Emit>
void digitRun(In in, std::size_t pos, std::size_t minLen, bool spacesAfter, Emit&& emit) {
  std::size_t end = pos;
  while (end < in.size() && isDigitChar(in[end])) ++end;
  const std::size_t run = end - pos;
  for (std::size_t len = minLen; len <= run; ++len) {
    std::size_t e = pos + len;
    if (spacesAfter && len == run)
      while (e < in.size() && platform::isSpace(in[e])) ++e;
    emit(pos, pos + len, e);
  }
}

template <class Emit>
void paddedDigitSpans(PaddingSide side, ParseNumericPadding padding, bool allowEmpty, Int width, In in, std::size_t pos,
                      Emit&& emit) {
  switch (padding) {
    case ZeroPadding: {
      if (width < 0) return;
      const auto w = static_cast<std::size_t>(width);
      if (in.size() - pos < w) return;
      for (std::size_t k = 0; k < w; ++k)
        if (!isDigitChar(in[pos + k])) return;
      emit(pos, pos + w, pos + w);
      return;
    }
    case NoPadding: digitRun(in, pos, allowEmpty ? 0 : 1, false, emit); return;
    case SpacePadding:
      if (side == PrePadding) {
        while (pos < in.size() && platform::isSpace(in[pos])) ++pos;
        digitRun(in, pos, allowEmpty ? 0 : 1, false, emit);
      } else {
        digitRun(in, pos, allowEmpty ? 0 : 1, true, emit);
      }
      return;
  }
}

void paddedDigits(PaddingSide side, ParseNumericPadding padding, bool allowEmpty, Int width, In in, std::size_t pos,
                  const String& prefix, ParseResults<String>& out) {
  paddedDigitSpans(side, padding, allowEmpty, width, in, pos, [&](std::size_t from, std::size_t to, std::size_t end) {
    String text = prefix;
    text.append(in.substr(from, to - from));
    out.emplace_back(std::move(text), end);
  });
}

// The letters whose every reading is a run of the input (after a "-" for a minus): the
// numeric letters of the calendar and clock types (digits, after an optional minus, the
// minus form first and alone when it reads, with the letter's padding and width), the
// fraction letters q and Q, and the duration counts. The pattern walk reads them as spans,
// so a long digit run costs no text per reading.
enum class SpanKind : std::uint8_t { Numeric, Picoseconds, Fraction, SignedDigits, SignedDecimal };
struct NumericSpecifier {
  bool optionalMinus;
  ParseNumericPadding padding;
  Int width;
  SpanKind kind = SpanKind::Numeric;
};

std::optional<NumericSpecifier> numericSpecifier(std::optional<ParseNumericPadding> padding, Char letter) {
  auto pad = [&](ParseNumericPadding d) { return padding.value_or(d); };
  switch (letter) {
    case U'C': case U'f': return NumericSpecifier{true, pad(SpacePadding), 2};
    case U'Y': case U'G': return NumericSpecifier{true, pad(SpacePadding), 4};
    case U'y': case U'g': case U'm': case U'd': case U'V': case U'U': case U'W': case U'H': case U'I': case U'M': case U'S':
      return NumericSpecifier{false, pad(ZeroPadding), 2};
    case U'e': case U'k': case U'l': return NumericSpecifier{false, pad(SpacePadding), 2};
    case U'j': return NumericSpecifier{false, pad(ZeroPadding), 3};
    default: return std::nullopt;
  }
}

// The readings of a numeric letter at pos, as emit(minus, from, to, end).
template <class Emit>
void numericReadings(const NumericSpecifier& n, In in, std::size_t pos, Emit&& emit) {
  bool read = false;
  if (n.optionalMinus && pos < in.size() && in[pos] == U'-')
    paddedDigitSpans(PrePadding, n.padding, false, n.width, in, pos + 1,
                     [&](std::size_t from, std::size_t to, std::size_t end) {
                       read = true;
                       emit(true, from, to, end);
                     });
  if (!read)
    paddedDigitSpans(PrePadding, n.padding, false, n.width, in, pos,
                     [&](std::size_t from, std::size_t to, std::size_t end) { emit(false, from, to, end); });
}

// The span letters other than the numeric ones: q and Q of the calendar and clock types
// (with time), the duration letters (with !time).
std::optional<NumericSpecifier> spanSpecifier(bool time, std::optional<ParseNumericPadding> padding, Char letter) {
  auto pad = [&](ParseNumericPadding d) { return padding.value_or(d); };
  if (time) {
    switch (letter) {
      case U'q': return NumericSpecifier{false, pad(ZeroPadding), 12, SpanKind::Picoseconds};
      case U'Q': return NumericSpecifier{false, pad(NoPadding), 12, SpanKind::Fraction};
      default: return std::nullopt;
    }
  }
  switch (letter) {
    case U'y': case U'b': case U'w': case U'd': case U'D': case U'h': case U'm':
      return NumericSpecifier{true, pad(NoPadding), 1, SpanKind::SignedDigits};
    case U'B': case U'H': case U'M': return NumericSpecifier{true, pad(NoPadding), 2, SpanKind::SignedDigits};
    case U's': case U'S': return NumericSpecifier{true, NoPadding, 0, SpanKind::SignedDecimal};
    default: return std::nullopt;
  }
}

// The readings of a span letter at pos, as emit(minus, from, to, end), in the order of the
// letter's parser: its text is ("-" when minus) in[from, to).
template <class Emit>
void spanReadings(const NumericSpecifier& n, In in, std::size_t pos, Emit&& emit) {
  auto plain = [&](std::size_t from, std::size_t to, std::size_t end) { emit(false, from, to, end); };
  switch (n.kind) {
    case SpanKind::Numeric: numericReadings(n, in, pos, emit); return;
    case SpanKind::Picoseconds: paddedDigitSpans(PostPadding, n.padding, true, n.width, in, pos, plain); return;
    case SpanKind::Fraction: {
      bool read = false;
      if (pos < in.size() && in[pos] == U'.')
        paddedDigitSpans(PostPadding, n.padding, true, n.width, in, pos + 1,
                         [&](std::size_t from, std::size_t to, std::size_t end) {
                           read = true;
                           emit(false, from, to, end);
                         });
      if (!read) emit(false, pos, pos, pos);
      return;
    }
    case SpanKind::SignedDigits:
      // After a "-" the digits cannot also start at pos, so one of the two forms reads, and
      // each gives its readings in ascending end order.
      if (pos < in.size() && in[pos] == U'-')
        paddedDigitSpans(PrePadding, n.padding, false, n.width, in, pos + 1,
                         [&](std::size_t from, std::size_t to, std::size_t end) { emit(true, from, to, end); });
      else
        paddedDigitSpans(PrePadding, n.padding, false, n.width, in, pos, plain);
      return;
    case SpanKind::SignedDecimal: {
      std::size_t p = pos;
      const bool minus = p < in.size() && in[p] == U'-';
      if (minus) ++p;
      while (p < in.size() && platform::isSpace(in[p])) ++p;
      std::size_t e = p;
      while (e < in.size() && isDigitChar(in[e])) ++e;
      for (std::size_t len = 1; len <= e - p; ++len) {
        emit(minus, p, p + len, p + len);
        if (p + len == e && e < in.size() && in[e] == U'.') {
          emit(minus, p, e + 1, e + 1);
          for (std::size_t f = e + 1; f < in.size() && isDigitChar(in[f]); ++f) emit(minus, p, f + 1, f + 1);
        }
      }
      return;
    }
  }
}

using Run = ReadP<String>::Run;

ReadP<String> never() { return platform::readp::pfail<String>(); }

ReadP<String> numericParser(const NumericSpecifier& n) {
  return ReadP<String>(Run([=](In in, std::size_t pos, ParseResults<String>& out) {
    numericReadings(n, in, pos, [&](bool minus, std::size_t from, std::size_t to, std::size_t end) {
      String text;
      if (minus) text.push_back(U'-');
      text.append(in.substr(from, to - from));
      out.emplace_back(std::move(text), end);
    });
  }));
}

ReadP<String> oneDigit(Char lo, Char hi) {
  return ReadP<String>(Run([=](In in, std::size_t pos, ParseResults<String>& out) {
    if (pos < in.size() && in[pos] >= lo && in[pos] <= hi) out.emplace_back(String(1, in[pos]), pos + 1);
  }));
}

bool matchesCaseless(const String& s, In in, std::size_t pos) {
  if (in.size() - pos < s.size()) return false;
  for (std::size_t k = 0; k < s.size(); ++k)
    if (platform::toUpper(in[pos + k]) != platform::toUpper(s[k])) return false;
  return true;
}

// Symmetric choice of matchCaseless over the names chosen from a locale list.
ReadP<String> names(const std::vector<std::pair<String, String>>& list, bool full) {
  std::vector<String> ns;
  ns.reserve(list.size());
  for (const auto& [f, a] : list) ns.push_back(full ? f : a);
  return ReadP<String>(Run([ns = std::move(ns)](In in, std::size_t pos, ParseResults<String>& out) {
    const std::size_t before = out.size();
    for (const String& n : ns)
      if (matchesCaseless(n, in, pos)) out.emplace_back(n, pos + n.size());
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
  }));
}

void numericOffset(In in, std::size_t pos, ParseResults<String>& out) {
  if (pos >= in.size() || (in[pos] != U'+' && in[pos] != U'-')) return;
  String text(1, in[pos]);
  std::size_t p = pos + 1;
  for (int k = 0; k < 2; ++k, ++p) {
    if (p >= in.size() || !isDigitChar(in[p])) return;
    text.push_back(in[p]);
  }
  if (p < in.size() && in[p] == U':') ++p;
  for (int k = 0; k < 2; ++k, ++p) {
    if (p >= in.size() || !isDigitChar(in[p])) return;
    text.push_back(in[p]);
  }
  out.emplace_back(std::move(text), p);
}

ReadP<String> zoneName() {
  return ReadP<String>(Run([](In in, std::size_t pos, ParseResults<String>& out) {
    std::size_t e = pos;
    while (e < in.size() && platform::isAlpha(in[e])) ++e;
    if (e > pos) out.emplace_back(String(in.substr(pos, e - pos)), e);
    else numericOffset(in, pos, out);
  }));
}

ReadP<String> epochSeconds() {
  return ReadP<String>(Run([](In in, std::size_t pos, ParseResults<String>& out) {
    std::size_t p = pos;
    if (p < in.size() && in[p] == U'-') ++p;
    std::size_t e = p;
    while (e < in.size() && isDigitChar(in[e])) ++e;
    if (e > p) {
      out.emplace_back(String(in.substr(pos, e - pos)), e);
      return;
    }
    // Without the minus form, the bare digits (which cannot start at a minus).
    e = pos;
    while (e < in.size() && isDigitChar(in[e])) ++e;
    if (e > pos) out.emplace_back(String(in.substr(pos, e - pos)), e);
  }));
}

ReadP<String> fraction(ParseNumericPadding padding) {
  return ReadP<String>(Run([=](In in, std::size_t pos, ParseResults<String>& out) {
    static const String none;
    const std::size_t before = out.size();
    if (pos < in.size() && in[pos] == U'.') paddedDigits(PostPadding, padding, true, 12, in, pos + 1, none, out);
    if (out.size() == before) out.emplace_back(String(), pos);
  }));
}

// An optional minus (symmetric choice), then padded digits.
ReadP<String> signedPaddedDigits(ParseNumericPadding padding, Int width) {
  return ReadP<String>(Run([=](In in, std::size_t pos, ParseResults<String>& out) {
    static const String minus = U"-";
    static const String none;
    const std::size_t before = out.size();
    if (pos < in.size() && in[pos] == U'-') paddedDigits(PrePadding, padding, false, width, in, pos + 1, minus, out);
    paddedDigits(PrePadding, padding, false, width, in, pos, none, out);
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
  }));
}

ReadP<String> signedDecimal() {
  return ReadP<String>(Run([](In in, std::size_t pos, ParseResults<String>& out) {
    std::size_t p = pos;
    String sign;
    if (p < in.size() && in[p] == U'-') {
      sign = U"-";
      ++p;
    }
    while (p < in.size() && platform::isSpace(in[p])) ++p;
    std::size_t e = p;
    while (e < in.size() && isDigitChar(in[e])) ++e;
    for (std::size_t len = 1; len <= e - p; ++len) {
      String text = sign;
      text.append(in.substr(p, len));
      out.emplace_back(text, p + len);
      if (p + len == e && e < in.size() && in[e] == U'.') {
        text.push_back(U'.');
        out.emplace_back(text, e + 1);
        std::size_t f = e + 1;
        while (f < in.size() && isDigitChar(in[f])) {
          text.push_back(in[f]);
          ++f;
          out.emplace_back(text, f);
        }
      }
    }
  }));
}

// ---- pattern pieces ----
struct Piece {
  enum class Kind : std::uint8_t { Literal, Space, Percent, Specifier };
  Kind kind;
  bool skipRest;      // Space: skip further white space after the one required
  Char c;             // Literal: the upper-case character; Specifier: the letter
  std::size_t parser; // Specifier: index into the parsers
  std::optional<NumericSpecifier> numeric;  // Specifier: read directly, without its parser
};

struct Compiled {
  std::vector<Piece> pieces;
  std::vector<ReadP<String>> parsers;
};

// The pattern with composite letters replaced on the fly: a stack of segments, each with
// the nesting level at which it was substituted.
class PatternCursor {
 public:
  explicit PatternCursor(In pattern) { segs_.push_back(Seg{String(pattern), 0, 0}); }
  // The next character and the level of its segment.
  std::optional<std::pair<Char, int>> next() {
    drop();
    if (segs_.empty()) return std::nullopt;
    Seg& s = segs_.back();
    return std::pair<Char, int>(s.text[s.i++], s.level);
  }
  std::optional<Char> peek() {
    drop();
    if (segs_.empty()) return std::nullopt;
    return segs_.back().text[segs_.back().i];
  }
  void push(String text, int level) { segs_.push_back(Seg{std::move(text), 0, level}); }

 private:
  struct Seg {
    String text;
    std::size_t i;
    int level;
  };
  void drop() {
    while (!segs_.empty() && segs_.back().i >= segs_.back().text.size()) segs_.pop_back();
  }
  std::vector<Seg> segs_;
};

// The pieces of a pattern; absent when expansion goes too deep or too far.
std::shared_ptr<const Compiled> compile(detail::SubstituteFn substitute, detail::SpecifierFn specifier,
                                        const TimeLocale& locale, In pattern) {
  auto out = std::make_shared<Compiled>();
  PatternCursor cur(pattern);
  for (;;) {
    if (out->pieces.size() > maxPieces) return nullptr;
    auto c = cur.next();
    if (!c) break;
    if (c->first == U'%') {
      auto x = cur.next();
      if (!x) break;
      std::optional<ParseNumericPadding> pad;
      if (x->first == U'-' || x->first == U'_' || x->first == U'0') {
        pad = x->first == U'-' ? NoPadding : x->first == U'_' ? SpacePadding : ZeroPadding;
        x = cur.next();
        if (!x) break;
        if (x->first == U'E') {
          x = cur.next();
          if (!x) break;
        }
      } else if (x->first == U'E') {
        x = cur.next();
        if (!x) break;
      }
      const Char letter = x->first;
      if (letter == U'%') {
        out->pieces.push_back(Piece{Piece::Kind::Percent, false, 0, 0, std::nullopt});
        continue;
      }
      if (std::optional<String> expansion = substitute(locale, letter)) {
        if (x->second + 1 > maxExpansionDepth) return nullptr;
        cur.push(std::move(*expansion), x->second + 1);
        continue;
      }
      // The span letters of the built-in specifier sets are read in the walk itself.
      std::optional<NumericSpecifier> numeric;
      if (specifier == &detail::TimeSpecifiers::parseTimeSpecifier) {
        numeric = numericSpecifier(pad, letter);
        if (!numeric) numeric = spanSpecifier(true, pad, letter);
      } else if (specifier == &detail::DurationSpecifiers::parseTimeSpecifier) {
        numeric = spanSpecifier(false, pad, letter);
      }
      if (!numeric) out->parsers.push_back(specifier(locale, pad, letter));
      out->pieces.push_back(Piece{Piece::Kind::Specifier, false, letter, out->parsers.size() - 1, numeric});
    } else if (platform::isSpace(c->first)) {
      std::optional<Char> following = cur.peek();
      const bool skipRest = !(following && platform::isSpace(*following));
      out->pieces.push_back(Piece{Piece::Kind::Space, skipRest, 0, 0, std::nullopt});
    } else {
      out->pieces.push_back(Piece{Piece::Kind::Literal, false, platform::toUpper(c->first), 0, std::nullopt});
    }
  }
  return out;
}

// The text a specifier read: a parser's own text, or ("-" when minus) in[from, to) for a
// span letter, which becomes a text only in a complete match.
struct Reading {
  Char letter;
  bool spanned;
  bool minus;
  std::size_t from;
  std::size_t to;
  String text;

  String take(In in, bool last) {
    if (!spanned) return last ? std::move(text) : text;
    String t;
    t.reserve(to - from + (minus ? 1 : 0));
    if (minus) t.push_back(U'-');
    t.append(in.substr(from, to - from));
    return t;
  }
};

// Which complete readings are kept: those ending at `from` or later (all of them from 0);
// `any` is set when some reading ended anywhere.
struct EndFilter {
  std::size_t from = 0;
  bool any = false;
};

// More complete readings than this make the whole-input drivers fail with "multiple
// parses" whatever the rest are, so the walk for them stops there.
constexpr std::size_t enoughWholeReadings = 2;

// A literal, "%" or white-space piece at pos: false when it does not match, else pos moves
// past what it matched.
inline bool matchFixed(const Piece& p, In in, std::size_t& pos) {
  switch (p.kind) {
    case Piece::Kind::Literal:
      if (pos >= in.size() || platform::toUpper(in[pos]) != p.c) return false;
      ++pos;
      return true;
    case Piece::Kind::Percent:
      if (pos >= in.size() || in[pos] != U'%') return false;
      ++pos;
      return true;
    case Piece::Kind::Space:
      if (pos >= in.size() || !platform::isSpace(in[pos])) return false;
      ++pos;
      if (p.skipRest)
        while (pos < in.size() && platform::isSpace(in[pos])) ++pos;
      return true;
    case Piece::Kind::Specifier: return false;
  }
  return false;
}

// False when the piece fails at pos at once (a specifier may always start).
inline bool mayStart(const Piece& p, In in, std::size_t pos) {
  switch (p.kind) {
    case Piece::Kind::Literal: return pos < in.size() && platform::toUpper(in[pos]) == p.c;
    case Piece::Kind::Percent: return pos < in.size() && in[pos] == U'%';
    case Piece::Kind::Space: return pos < in.size() && platform::isSpace(in[pos]);
    case Piece::Kind::Specifier: return true;
  }
  return true;
}

// Every way the pieces match from pos: a depth-first walk with an explicit stack (no
// recursion, whatever the pattern's length), results then ordered by end position.
// With cutFractions, the texts of the fraction letters q and Q keep only their first twelve
// digits (the reading still ends after all of them).
void matchPieces(const Compiled& cp, In in, std::size_t start, ParseResults<Specifiers>& out,
                 EndFilter* filter = nullptr, bool cutFractions = false) {
  struct Item {
    std::size_t piece;
    std::size_t pos;
    std::size_t listLen;
    std::optional<Reading> value;
    // A marker sits below the items a state pushes: when it comes off the stack, the walk
    // from that state is over, and a walk that added no result marks the state dead.
    bool marker = false;
    std::size_t resultsBefore = 0;
  };
  // For whole-input readings: the states (next piece, position) from which no complete
  // reading exists. Matching from a state does not depend on how it was reached, so a dead
  // state is never walked again; this keeps ambiguous digit fields from walking every split
  // of the input.
  std::unordered_set<std::uint64_t> dead;
  auto stateKey = [](std::size_t piece, std::size_t pos) { return (std::uint64_t(piece) << 40) ^ std::uint64_t(pos); };
  std::vector<Item> stack;
  stack.reserve(8);
  stack.push_back(Item{0, start, 0, std::nullopt});
  std::vector<Reading> list;
  list.reserve(cp.pieces.size());
  ParseResults<String> alts;
  const std::size_t firstOut = out.size();
  // False when a reading ending at pos would fail at the next piece at once: a reading of
  // several is kept only when it may continue.
  auto mayContinue = [&](std::size_t next, std::size_t pos) {
    if (next >= cp.pieces.size()) {
      if (!filter) return true;
      filter->any = true;
      return pos >= filter->from;
    }
    return mayStart(cp.pieces[next], in, pos);
  };
  while (!stack.empty()) {
    if (filter && out.size() - firstOut >= enoughWholeReadings) break;
    Item item = std::move(stack.back());
    stack.pop_back();
    if (item.marker) {
      if (out.size() == item.resultsBefore) dead.insert(stateKey(item.piece, item.pos));
      continue;
    }
    if (filter) {
      if (dead.count(stateKey(item.piece, item.pos))) continue;
      stack.push_back(Item{item.piece, item.pos, 0, std::nullopt, true, out.size()});
    }
    list.resize(item.listLen);
    if (item.value) list.push_back(std::move(*item.value));
    std::size_t k = item.piece;
    std::size_t pos = item.pos;
    bool failed = false;
    for (; k < cp.pieces.size() && !failed; ++k) {
      const Piece& p = cp.pieces[k];
      switch (p.kind) {
        case Piece::Kind::Literal:
        case Piece::Kind::Percent:
        case Piece::Kind::Space:
          failed = !matchFixed(p, in, pos);
          break;
        case Piece::Kind::Specifier: {
          if (p.numeric) {
            const std::size_t base = stack.size();
            const bool cut = cutFractions && (p.numeric->kind == SpanKind::Picoseconds || p.numeric->kind == SpanKind::Fraction);
            spanReadings(*p.numeric, in, pos, [&](bool minus, std::size_t from, std::size_t to, std::size_t end) {
              if (cut) to = std::min(to, from + 12);
              if (mayContinue(k + 1, end))
                stack.push_back(Item{k + 1, end, list.size(), Reading{p.c, true, minus, from, to, String()}});
            });
            if (stack.size() == base + 1) {
              // One reading: this path goes on with it.
              list.push_back(std::move(*stack.back().value));
              pos = stack.back().pos;
              stack.pop_back();
              break;
            }
            // Several readings (or none): continue with each, first one first.
            std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end());
            failed = true;  // this path continues through the stack
            break;
          }
          alts.clear();
          cp.parsers[p.parser].runInto(in, pos, alts);
          if (alts.size() == 1) {
            list.push_back(Reading{p.c, false, false, 0, 0, std::move(alts[0].first)});
            pos = alts[0].second;
            break;
          }
          for (std::size_t a = alts.size(); a-- > 0;)
            if (mayContinue(k + 1, alts[a].second))
              stack.push_back(Item{k + 1, alts[a].second, list.size(), Reading{p.c, false, false, 0, 0, std::move(alts[a].first)}});
          failed = true;
          break;
        }
      }
    }
    if (!failed && filter) {
      filter->any = true;
      failed = pos < filter->from;
    }
    if (!failed) {
      // The last path hands its texts over; the others copy them, as later paths reuse its start.
      const bool last = stack.empty();
      Specifiers specs;
      specs.reserve(list.size());
      for (Reading& r : list) specs.emplace_back(r.letter, r.take(in, last));
      out.emplace_back(std::move(specs), pos);
    }
  }
  std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(firstOut), out.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
}

}  // namespace

namespace {
ReadP<Specifiers> specifiersParser(std::shared_ptr<const Compiled> cp, bool cutFractions = false) {
  if (!cp) return platform::readp::pfail<Specifiers>();
  return ReadP<Specifiers>(ReadP<Specifiers>::Run([cp, cutFractions](In in, std::size_t pos, ParseResults<Specifiers>& out) {
    matchPieces(*cp, in, pos, out, nullptr, cutFractions);
  }));
}

// The compiled forms of a few recent patterns of this thread in the default locale (which
// lives as long as the program and never changes, so a form compiled for it stays right).
struct CompiledCache {
  static constexpr std::size_t slots = 8;
  struct Slot {
    bool filled = false;
    detail::SubstituteFn substitute = nullptr;
    detail::SpecifierFn specifier = nullptr;
    String pattern;
    std::shared_ptr<const Compiled> compiled;  // absent for a pattern that expands too far
  };
  Slot slot[slots];
  std::size_t next = 0;
};

std::shared_ptr<const Compiled> compiledFor(detail::SubstituteFn substitute, detail::SpecifierFn specifier,
                                            const TimeLocale& locale, In pattern) {
  if (&locale != &defaultTimeLocale()) return compile(substitute, specifier, locale, pattern);
  thread_local CompiledCache cache;
  for (const CompiledCache::Slot& s : cache.slot)
    if (s.filled && s.substitute == substitute && s.specifier == specifier && In(s.pattern) == pattern) return s.compiled;
  std::shared_ptr<const Compiled> cp = compile(substitute, specifier, locale, pattern);
  CompiledCache::Slot& s = cache.slot[cache.next];
  cache.next = (cache.next + 1) % CompiledCache::slots;
  s.filled = true;
  s.substitute = substitute;
  s.specifier = specifier;
  s.pattern.assign(pattern);
  s.compiled = cp;
  return cp;
}
}  // namespace

namespace detail {
ReadP<Specifiers> parseSpecifiersWith(SubstituteFn substitute, SpecifierFn specifier, const TimeLocale& locale,
                                      std::u32string_view pattern) {
  return specifiersParser(compiledFor(substitute, specifier, locale, pattern));
}

ReadP<Specifiers> buildSpecifiersWith(SubstituteFn substitute, SpecifierFn specifier, const TimeLocale& locale,
                                      std::u32string_view pattern) {
  return specifiersParser(compiledFor(substitute, specifier, locale, pattern), true);
}

ParseResults<Specifiers> wholeSpecifiersWith(SubstituteFn substitute, SpecifierFn specifier, const TimeLocale& locale,
                                             std::u32string_view pattern, bool acceptWS, std::u32string_view input,
                                             std::size_t pos, bool& readAny) {
  ParseResults<Specifiers> out;
  readAny = false;
  std::shared_ptr<const Compiled> cp = compiledFor(substitute, specifier, locale, pattern);
  if (!cp) return out;
  EndFilter filter;
  filter.from = input.size();
  if (acceptWS)
    while (filter.from > 0 && platform::isSpace(input[filter.from - 1])) --filter.from;
  matchPieces(*cp, input, pos, out, &filter);
  readAny = filter.any;
  return out;
}

String DirectReading::text(std::u32string_view input, const DirectField& f) const {
  if (!f.spanned) return texts[f.text];
  String t;
  t.reserve(f.to - f.from + (f.minus ? 1 : 0));
  if (f.minus) t.push_back(U'-');
  t.append(input.substr(f.from, f.to - f.from));
  return t;
}

Specifiers DirectReading::specifiers(std::u32string_view input) const {
  Specifiers specs;
  specs.reserve(count);
  for (std::size_t i = 0; i < count; ++i) specs.emplace_back(fields[i].letter, text(input, fields[i]));
  return specs;
}

bool directSpecifiers(SubstituteFn substitute, SpecifierFn specifier, const TimeLocale& locale,
                      std::u32string_view pattern, bool acceptWS, std::u32string_view input, DirectReading& out) {
  std::shared_ptr<const Compiled> held = compiledFor(substitute, specifier, locale, pattern);
  if (!held) return false;
  const Compiled& cp = *held;
  const In in = input;
  // As the general walk: complete readings must end at `from` or later.
  std::size_t from = in.size();
  std::size_t pos = 0;
  if (acceptWS) {
    while (from > 0 && platform::isSpace(in[from - 1])) --from;
    while (pos < in.size() && platform::isSpace(in[pos])) ++pos;
  }
  // The general walk's test of whether a reading ending at p may go on to piece `next`.
  auto mayContinue = [&](std::size_t next, std::size_t p) {
    return next >= cp.pieces.size() ? p >= from : mayStart(cp.pieces[next], in, p);
  };
  out.count = 0;
  out.texts.clear();
  ParseResults<String> alts;
  for (std::size_t k = 0; k < cp.pieces.size(); ++k) {
    const Piece& p = cp.pieces[k];
    switch (p.kind) {
      case Piece::Kind::Literal:
      case Piece::Kind::Percent:
      case Piece::Kind::Space:
        if (!matchFixed(p, in, pos)) return false;
        break;
      case Piece::Kind::Specifier: {
        if (out.count == DirectReading::maxFields) return false;
        DirectField& f = out.fields[out.count];
        std::size_t ways = 0;
        std::size_t next = pos;
        if (p.numeric) {
          spanReadings(*p.numeric, in, pos, [&](bool minus, std::size_t a, std::size_t b, std::size_t end) {
            if (!mayContinue(k + 1, end)) return;
            if (++ways == 1) {
              f = DirectField{p.c, true, minus, a, b, 0};
              next = end;
            }
          });
        } else {
          alts.clear();
          cp.parsers[p.parser].runInto(in, pos, alts);
          std::size_t chosen = 0;
          for (std::size_t a = 0; a < alts.size(); ++a)
            if (alts.size() == 1 || mayContinue(k + 1, alts[a].second)) {
              if (++ways == 1) chosen = a;
            }
          if (ways == 1) {
            f = DirectField{p.c, false, false, 0, 0, out.texts.size()};
            out.texts.push_back(std::move(alts[chosen].first));
            next = alts[chosen].second;
          }
        }
        if (ways != 1) return false;
        ++out.count;
        pos = next;
        break;
      }
    }
  }
  if (pos < from) return false;
  for (std::size_t q = pos; q < in.size(); ++q)
    if (!acceptWS || !platform::isSpace(in[q])) return false;
  return true;
}
}  // namespace detail

std::optional<String> timeSubstituteTimeSpecifier(const TimeLocale& locale, Char letter) {
  switch (letter) {
    case U'c': return locale.dateTimeFmt;
    case U'x': return locale.dateFmt;
    case U'X': return locale.timeFmt;
    case U'r': return locale.time12Fmt;
    case U'R': return String(U"%H:%M");
    case U'T': return String(U"%H:%M:%S");
    case U'D': return String(U"%m/%d/%y");
    case U'F': return String(U"%Y-%m-%d");
    case U'h': return String(U"%b");
    default: return std::nullopt;
  }
}

ReadP<String> timeParseTimeSpecifier(const TimeLocale& locale, std::optional<ParseNumericPadding> padding, Char letter) {
  if (std::optional<NumericSpecifier> n = numericSpecifier(padding, letter)) return numericParser(*n);
  auto pad = [&](ParseNumericPadding d) { return padding.value_or(d); };
  switch (letter) {
    case U'B': return names(locale.months, true);
    case U'b': return names(locale.months, false);
    case U'A': return names(locale.wDays, true);
    case U'a': return names(locale.wDays, false);
    case U'u': return oneDigit(U'1', U'7');
    case U'w': return oneDigit(U'0', U'6');
    case U'P': case U'p': {
      std::vector<std::pair<String, String>> both{{locale.amPm.first, String()}, {locale.amPm.second, String()}};
      return names(both, true);
    }
    case U'q':
      return ReadP<String>(Run([p = pad(ZeroPadding)](In in, std::size_t pos, ParseResults<String>& out) {
        static const String none;
        paddedDigits(PostPadding, p, true, 12, in, pos, none, out);
      }));
    case U'Q': return fraction(pad(NoPadding));
    case U'z': return ReadP<String>(Run(numericOffset));
    case U'Z': return zoneName();
    case U's': return epochSeconds();
    default: return never();
  }
}

ReadP<String> durationParseTimeSpecifier(const TimeLocale&, std::optional<ParseNumericPadding> padding, Char letter) {
  const ParseNumericPadding p = padding.value_or(NoPadding);
  switch (letter) {
    case U'y': case U'b': case U'w': case U'd': case U'D': case U'h': case U'm': return signedPaddedDigits(p, 1);
    case U'B': case U'H': case U'M': return signedPaddedDigits(p, 2);
    case U's': case U'S': return signedDecimal();
    default: return never();
  }
}

ReadP<String> readPaddedDigits(PaddingSide side, ParseNumericPadding padding, bool allowEmpty, Int width) {
  return ReadP<String>(Run([=](In in, std::size_t pos, ParseResults<String>& out) {
    static const String none;
    paddedDigits(side, padding, allowEmpty, width, in, pos, none, out);
  }));
}

ReadP<String> matchCaseless(String s) {
  return ReadP<String>(Run([s = std::move(s)](In in, std::size_t pos, ParseResults<String>& out) {
    if (matchesCaseless(s, in, pos)) out.emplace_back(s, pos + s.size());
  }));
}

ReadP<String> readNumericOffset() { return ReadP<String>(Run(numericOffset)); }

}  // namespace horolo
