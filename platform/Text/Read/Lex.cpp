/*
 * Turns source text into lexemes, and lexed numerals into machine numbers. lexAt is the core: it
 * picks a case from the first character, hands quoted text to lexCharAt, and returns the position
 * after the lexeme, or npos when nothing can be read. lexCharged wraps it to charge the thread's
 * workBudget; the parsers lex, expect and hsLex skip white space, go through it, and add one
 * result on success or none on failure. lexChar uses neither the skipping nor the budget. The
 * number converters run later, on a LexNumber whose digits are still text.
 */
#include <platform/Text/Read/Lex.hpp>

#include <platform/Data/Char.hpp>


#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace {

bool isPunctuationOrSymbol(Char c) { return isPunctuation(c) || isSymbol(c); }
bool isLetter(Char c) { return isAlpha(c); }
bool isAlphaNumChar(Char c) { return isAlphaNum(c); }

bool isPuncChar(Char c) { return std::u32string_view(U",;()[]{}`").find(c) != std::u32string_view::npos; }
bool isSymbolChar(Char c) {
  // Below 0x80 a fixed list decides, which keeps quotes, brackets, commas and the underscore out
  // of operators; from 0x80 on the character class decides.
  if (c < 0x80) return std::u32string_view(U"!@#$%&*+./<=>?\\^|:-~").find(c) != std::u32string_view::npos;
  return isPunctuationOrSymbol(c);
}
bool isIdStart(Char c) { return c == U'_' || isLetter(c); }
// A prime may continue an identifier but not start one: x' is one identifier, while a leading
// quote opens a character literal.
bool isIdChar(Char c) { return c == U'_' || c == U'\'' || isAlphaNumChar(c); }

int digitValue(Char c, int base) {
  int v = -1;
  if (c >= U'0' && c <= U'9') v = static_cast<int>(c - U'0');
  else if (c >= U'a' && c <= U'f') v = static_cast<int>(c - U'a') + 10;
  else if (c >= U'A' && c <= U'F') v = static_cast<int>(c - U'A') + 10;
  // A digit too large for the base counts as no digit, so 8 ends an octal run and f ends a decimal
  // one.
  return v >= 0 && v < base ? v : -1;
}

// Returns pos itself when no digit stands there; callers compare the two to detect an empty run.
std::size_t digitRun(std::u32string_view in, std::size_t pos, int base) {
  std::size_t e = pos;
  while (e < in.size() && digitValue(in[e], base) >= 0) ++e;
  return e;
}

constexpr std::array<std::pair<std::u32string_view, Char>, 34> kAsciiNames = {{
    {U"NUL", 0x00}, {U"SOH", 0x01}, {U"STX", 0x02}, {U"ETX", 0x03}, {U"EOT", 0x04}, {U"ENQ", 0x05},
    {U"ACK", 0x06}, {U"BEL", 0x07}, {U"BS", 0x08},  {U"HT", 0x09},  {U"LF", 0x0A},  {U"VT", 0x0B},
    {U"FF", 0x0C},  {U"CR", 0x0D},  {U"SOH", 0x01}, {U"SO", 0x0E},  {U"SI", 0x0F},  {U"DLE", 0x10},
    {U"DC1", 0x11}, {U"DC2", 0x12}, {U"DC3", 0x13}, {U"DC4", 0x14}, {U"NAK", 0x15}, {U"SYN", 0x16},
    {U"ETB", 0x17}, {U"CAN", 0x18}, {U"EM", 0x19},  {U"SUB", 0x1A}, {U"ESC", 0x1B}, {U"FS", 0x1C},
    {U"GS", 0x1D},  {U"RS", 0x1E},  {U"US", 0x1F},  {U"SP", 0x20},
}};

// One character of literal syntax at pos; returns the end position or npos. `escaped`
// tells whether it was written as an escape.
std::size_t lexCharAt(std::u32string_view in, std::size_t pos, Char& out, bool& escaped) {
  constexpr std::size_t bad = std::u32string_view::npos;
  if (pos >= in.size()) return bad;
  if (in[pos] != U'\\') {
    out = in[pos];
    escaped = false;
    return pos + 1;
  }
  escaped = true;
  std::size_t p = pos + 1;
  if (p >= in.size()) return bad;
  const Char c = in[p];
  switch (c) {
    case U'a': out = 0x07; return p + 1;
    case U'b': out = 0x08; return p + 1;
    case U'f': out = 0x0C; return p + 1;
    case U'n': out = 0x0A; return p + 1;
    case U'r': out = 0x0D; return p + 1;
    case U't': out = 0x09; return p + 1;
    case U'v': out = 0x0B; return p + 1;
    case U'\\': out = U'\\'; return p + 1;
    case U'"': out = U'"'; return p + 1;
    case U'\'': out = U'\''; return p + 1;
    default: break;
  }
  if (c == U'^') {
    if (p + 1 < in.size() && in[p + 1] >= U'@' && in[p + 1] <= U'_') {
      // Subtracting '@' maps the range '@' to '_' onto 0 to 31: \^A gives 65 - 64 = 1.
      out = in[p + 1] - U'@';
      return p + 2;
    }
    return bad;
  }
  int base = 0;
  // A decimal escape starts with its own first digit, while o and x are markers to step over.
  std::size_t start = p;
  if (c >= U'0' && c <= U'9') {
    base = 10;
  } else if (c == U'o') {
    base = 8;
    start = p + 1;
  } else if (c == U'x') {
    base = 16;
    start = p + 1;
  }
  if (base != 0) {
    // The run is taken whole, so \1234 is the single character 1234 and not \123 followed by 4. In
    // a string, \& separates an escape from a digit that follows it.
    const std::size_t end = digitRun(in, start, base);
    if (end == start) return bad;
    std::uint64_t v = 0;
    for (std::size_t i = start; i < end; ++i) {
      v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digitValue(in[i], base));
      // Testing after each digit also bounds v before the next multiplication, so a run of any
      // length cannot overflow the 64-bit value.
      if (v > 0x10FFFF) return bad;
    }
    out = static_cast<Char>(v);
    return end;
  }
  if (in.substr(p).starts_with(U"DEL")) {
    out = 0x7F;
    return p + 3;
  }
  // The first match wins, so a name that begins another must come later: with SO first, \SOH would
  // give 0x0E and leave the H unread.
  for (const auto& [name, value] : kAsciiNames) {  // SOH is listed before SO
    if (in.substr(p).starts_with(name)) {
      out = value;
      return p + name.size();
    }
  }
  return bad;
}

std::size_t skipSpace(std::u32string_view in, std::size_t pos) {
  while (pos < in.size() && readp::isReadSpace(in[pos])) ++pos;
  return pos;
}

// One lexeme at pos (no leading white space); npos when there is none.
std::size_t lexAt(std::u32string_view in, std::size_t pos, Lexeme& out) {
  constexpr std::size_t bad = std::u32string_view::npos;
  if (pos >= in.size()) {
    // The end of input is a successful lexeme of length zero, so callers must not take success as
    // a sign of progress.
    out = Lexeme::endOfInput();
    return pos;
  }
  const Char c = in[pos];
  if (c == U'\'') {
    Char ch = 0;
    bool escaped = false;
    const std::size_t e = lexCharAt(in, pos + 1, ch, escaped);
    // An unescaped quote is refused as the character itself, which rules out both '' and '''; the
    // form '\'' passes because escaped is set. The closing quote must follow at once, so 'ab'
    // fails too.
    if (e == bad || (ch == U'\'' && !escaped) || e >= in.size() || in[e] != U'\'') return bad;
    out = Lexeme::character(ch);
    return e + 1;
  }
  if (c == U'"') {
    String s;
    std::size_t p = pos + 1;
    for (;;) {
      if (p >= in.size()) return bad;
      if (in[p] == U'"') break;
      // The empty escape and gaps add no character to the string, and lexCharAt would reject both,
      // so they are handled before it is called. A lone backslash at the end of the input falls
      // through to lexCharAt and fails there.
      if (in[p] == U'\\' && p + 1 < in.size()) {
        if (in[p + 1] == U'&') {  // the empty escape
          p += 2;
          continue;
        }
        if (readp::isReadSpace(in[p + 1])) {  // a gap: backslash, white space, backslash
          std::size_t q = skipSpace(in, p + 1);
          if (q >= in.size() || in[q] != U'\\') return bad;
          p = q + 1;
          continue;
        }
      }
      Char ch = 0;
      bool escaped = false;
      const std::size_t e = lexCharAt(in, p, ch, escaped);
      if (e == bad) return bad;
      s.push_back(ch);
      p = e;
    }
    out = Lexeme::string(std::move(s));
    return p + 1;
  }
  if (isPuncChar(c)) {
    out = Lexeme{Lexeme::Kind::Punc, String(1, c), {}};
    return pos + 1;
  }
  if (isSymbolChar(c)) {
    // The whole run is taken before the reserved list is consulted: "=" becomes Punc, but "==" and
    // "=-" are each one Symbol. A minus sign is lexed here too, so it is never part of a numeral.
    std::size_t e = pos;
    while (e < in.size() && isSymbolChar(in[e])) ++e;
    String s(in.substr(pos, e - pos));
    static constexpr std::u32string_view reserved[] = {U"..", U"::", U"=", U"\\", U"|", U"<-",
                                                       U"->", U"@",  U"~", U"=>"};
    bool isReserved = false;
    for (auto r : reserved) isReserved = isReserved || s == r;
    out = Lexeme{isReserved ? Lexeme::Kind::Punc : Lexeme::Kind::Symbol, std::move(s), {}};
    return e;
  }
  if (isIdStart(c)) {
    std::size_t e = pos + 1;
    while (e < in.size() && isIdChar(in[e])) ++e;
    out = Lexeme::ident(String(in.substr(pos, e - pos)));
    return e;
  }
  if (c >= U'0' && c <= U'9') {
    LexNumber n;
    // A prefix counts only when at least one digit of its base follows. Otherwise the decimal path
    // below reads just the 0: "0xg" yields the number 0 and leaves "xg" for the next lexeme.
    if (c == U'0' && pos + 2 < in.size()) {
      const Char m = in[pos + 1];
      const int base = (m == U'x' || m == U'X') ? 16 : (m == U'o' || m == U'O') ? 8 : 0;
      if (base != 0) {
        const std::size_t e = digitRun(in, pos + 2, base);
        if (e > pos + 2) {
          n.base = base;
          n.digits = String(in.substr(pos + 2, e - pos - 2));
          out = Lexeme::num(std::move(n));
          return e;
        }
      }
    }
    std::size_t e = digitRun(in, pos, 10);
    n.digits = String(in.substr(pos, e - pos));
    // The dot is consumed only with a digit behind it, so "1..5" yields 1 and leaves "..5" unread.
    if (e + 1 < in.size() && in[e] == U'.' && digitValue(in[e + 1], 10) >= 0) {
      const std::size_t f = digitRun(in, e + 1, 10);
      n.fraction = String(in.substr(e + 1, f - e - 1));
      e = f;
    }
    // The exponent is tentative: e moves past it only once a digit is found, so "3e" and "3e+"
    // yield 3 and leave the rest. A plus sign is dropped, which makes "1e+5" and "1e5" equal as
    // lexemes.
    if (e < in.size() && (in[e] == U'e' || in[e] == U'E')) {
      std::size_t p = e + 1;
      String sign;
      if (p < in.size() && (in[p] == U'-' || in[p] == U'+')) {
        if (in[p] == U'-') sign = U"-";
        ++p;
      }
      const std::size_t x = digitRun(in, p, 10);
      if (x > p) {
        n.exponent = sign + String(in.substr(p, x - p));
        e = x;
      }
    }
    out = Lexeme::num(std::move(n));
    return e;
  }
  return bad;
}

// skipSpace, with the white space skipped charged to the open budget.
std::size_t skipSpaceCharged(std::u32string_view in, std::size_t pos) {
  const std::size_t s = skipSpace(in, pos);
  lex::workBudget.charge(s - pos);
  return s;
}

// lexAt, with the work charged to the open budget: the lexeme's length, or for a
// malformed string or character literal the rest of the input it may have scanned.
std::size_t lexCharged(std::u32string_view in, std::size_t pos, Lexeme& out) {
  // The charge comes after the scan, so one long lexeme can take the balance below zero; the
  // reading is given up at the next check of exhausted().
  const std::size_t e = lexAt(in, pos, out);
  if (lex::workBudget.open) {
    std::size_t units = 1;
    if (e != std::u32string_view::npos) units += e - pos;
    else if (pos < in.size() && (in[pos] == U'"' || in[pos] == U'\'')) units += in.size() - pos;
    lex::workBudget.charge(units);
  }
  return e;
}

// Whether the lexeme at pos (no leading white space) can equal `expected`: the text of an
// identifier, symbol or punctuation lexeme is its source text, so the input must start with
// it. Refusing on that test alone keeps a mismatch from lexing a long lexeme in full.
bool mayBe(std::u32string_view in, std::size_t pos, const Lexeme& expected) {
  // Passing is only a hint, since "=" also begins "==", and expect still compares the full lexeme.
  // The other kinds cannot be judged by their source: "A" and "\65" are the same string. At the
  // end of input substr yields an empty view, so any non-empty text is refused.
  switch (expected.kind) {
    case Lexeme::Kind::Punc:
    case Lexeme::Kind::Ident:
    case Lexeme::Kind::Symbol:
      return in.substr(pos).starts_with(expected.text);
    default:
      return true;
  }
}

}  // namespace

bool readp::isReadSpace(Char c) noexcept { return isSpace(c); }

namespace lex {

ReadP<Lexeme> lex() {
  return ReadP<Lexeme>([](std::u32string_view in, std::size_t pos, ParseResults<Lexeme>& out) {
    Lexeme l;
    const std::size_t e = lexCharged(in, skipSpaceCharged(in, pos), l);
    if (e != std::u32string_view::npos) out.emplace_back(std::move(l), e);
  });
}

ReadP<readp::Unit> expect(Lexeme expected) {
  return ReadP<readp::Unit>([expected = std::move(expected)](std::u32string_view in, std::size_t pos,
                                                             ParseResults<readp::Unit>& out) {
    const std::size_t s = skipSpaceCharged(in, pos);
    if (!mayBe(in, s, expected)) {
      // The early refusal still costs a unit, so that repeated failing attempts use up the budget.
      workBudget.charge(1);
      return;
    }
    Lexeme l;
    const std::size_t e = lexCharged(in, s, l);
    // Equality covers kind, text and number, so expecting the identifier "in" fails on "into",
    // which passed the prefix test but was lexed whole.
    if (e != std::u32string_view::npos && l == expected) out.emplace_back(readp::Unit{}, e);
  });
}

ReadP<String> hsLex() {
  return ReadP<String>([](std::u32string_view in, std::size_t pos, ParseResults<String>& out) {
    Lexeme l;
    const std::size_t s = skipSpaceCharged(in, pos);
    const std::size_t e = lexCharged(in, s, l);
    // At the end of input e equals s, so this succeeds with an empty text.
    if (e != std::u32string_view::npos) out.emplace_back(String(in.substr(s, e - s)), e);
  });
}

ReadP<Char> lexChar() {
  return ReadP<Char>([](std::u32string_view in, std::size_t pos, ParseResults<Char>& out) {
    Char c = 0;
    bool escaped = false;
    // The escaped flag is ignored here, so a bare quote is accepted as a plain character. The
    // empty escape \& fails, as it stands for no character.
    const std::size_t e = lexCharAt(in, pos, c, escaped);
    if (e != std::u32string_view::npos) out.emplace_back(c, e);
  });
}

std::optional<std::uint64_t> numberToWord(const LexNumber& n) {
  // The test is on the written form, not the value: 1e3 gives nullopt although it denotes an
  // integer.
  if (!n.isIntegral()) return std::nullopt;
  std::uint64_t v = 0;
  for (Char c : n.digits) v = v * static_cast<std::uint64_t>(n.base) + static_cast<std::uint64_t>(digitValue(c, n.base));
  return v;
}

namespace {
// The numeral as text for std::from_chars: decimal "d.fe±x" or hexadecimal digits.
template <class F>
F numberToFloating(const LexNumber& n) {
  std::string text;
  std::chars_format format = std::chars_format::general;
  if (n.base == 10) {
    for (Char c : n.digits) text.push_back(static_cast<char>(c));
    if (n.fraction) {
      text.push_back('.');
      for (Char c : *n.fraction) text.push_back(static_cast<char>(c));
    }
    if (n.exponent) {
      // Clamp the exponent: beyond this size every value is already 0 or infinite.
      const String& x = *n.exponent;
      const bool negative = !x.empty() && x[0] == U'-';
      std::size_t i = negative ? 1 : 0;
      while (i < x.size() && x[i] == U'0') ++i;
      const std::size_t significant = x.size() - i;
      std::int64_t e = 0;
      if (significant > 15) {
        e = 1'000'000'000'000'000;
      } else {
        for (; i < x.size(); ++i) e = e * 10 + static_cast<std::int64_t>(x[i] - U'0');
      }
      const auto digitsCount = static_cast<std::int64_t>(n.digits.size() + (n.fraction ? n.fraction->size() : 0));
      // The digit count is part of the limit because many digits can offset a large exponent, as
      // in a long run of zeros after the point. For "1e999999999" the limit is 1 + 100000, so the
      // text becomes "1e100001", still far out of range.
      const std::int64_t limit = digitsCount + 100000;
      if (e > limit) e = limit;
      text.push_back('e');
      if (negative) text.push_back('-');
      text += std::to_string(e);
    }
  } else {
    // std::from_chars takes hexadecimal digits without a 0x prefix, so none is written.
    format = std::chars_format::hex;
    if (n.base == 16) {
      for (Char c : n.digits) text.push_back(static_cast<char>(c));
    } else {  // octal: three bits a digit, regrouped into hexadecimal digits
      // Octal 17 becomes the bits 001111, is padded on the left to 00001111 and ends as "0f",
      // which is 15. The padding must go in front, as zeros at the end would multiply the value.
      std::string bits;
      for (Char c : n.digits) {
        const int d = static_cast<int>(c - U'0');
        bits.push_back(static_cast<char>('0' + ((d >> 2) & 1)));
        bits.push_back(static_cast<char>('0' + ((d >> 1) & 1)));
        bits.push_back(static_cast<char>('0' + (d & 1)));
      }
      while (bits.size() % 4 != 0) bits.insert(bits.begin(), '0');
      for (std::size_t i = 0; i < bits.size(); i += 4) {
        const int v = (bits[i] - '0') * 8 + (bits[i + 1] - '0') * 4 + (bits[i + 2] - '0') * 2 + (bits[i + 3] - '0');
        text.push_back("0123456789abcdef"[v]);
      }
    }
  }
  // A numeral without any digits makes std::from_chars fail with a different error and leaves this
  // 0 as the result.
  F value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value, format);
  // On a range error std::from_chars does not say which side was missed, so the text is examined
  // again.
  if (r.ec == std::errc::result_out_of_range) {
    // Too large gives infinity, too small zero: decided by the decimal order of magnitude.
    if (n.base != 10) return std::numeric_limits<F>::infinity();
    std::int64_t order = 0;
    std::size_t i = 0;
    while (i < n.digits.size() && n.digits[i] == U'0') ++i;
    if (i < n.digits.size()) {
      // Counts the digits before the point from the first non-zero one; for a pure fraction, the
      // zeros after the point count negatively. With the exponent added, "123e400" gives 3 + 400,
      // hence infinity, and "0.001e-400" gives -2 - 400, hence 0. A rough order is enough, because
      // values out of range lie far from 1.
      order = static_cast<std::int64_t>(n.digits.size() - i);
    } else if (n.fraction) {
      std::size_t z = 0;
      while (z < n.fraction->size() && (*n.fraction)[z] == U'0') ++z;
      order = -static_cast<std::int64_t>(z);
    }
    const auto ePos = text.find('e');
    // std::stoll cannot overflow here, as the exponent was clamped when the text was built.
    if (n.base == 10 && ePos != std::string::npos) order += std::stoll(text.substr(ePos + 1));
    return order > 0 ? std::numeric_limits<F>::infinity() : F(0);
  }
  return value;
}
}  // namespace

double numberToDouble(const LexNumber& n) { return numberToFloating<double>(n); }
// Parses the text directly as a float; going through numberToDouble would round twice.
float numberToFloat(const LexNumber& n) { return numberToFloating<float>(n); }

}  // namespace lex
}  // namespace platform
