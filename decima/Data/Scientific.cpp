#include <decima/Data/Scientific.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include <decima/Data/Scientific/Render.hpp>

namespace decima {

using platform::ArithException;
using platform::Ordering;
using platform::throwArith;

namespace {

__extension__ typedef __int128 I128;

Int checkedAddInt(Int a, Int b) { return detail::checkedAdd(a, b); }

// The number of times p divides x (x != 0), at most `bound`, and x divided by p that many
// times. Tests divisibility by p^(2^j) for j from high to low, so it costs a logarithmic
// number of divisions instead of one per factor.
std::pair<Integer, Int> stripPowers(Integer x, const Integer& p, Int bound) {
  if (bound <= 0) return {std::move(x), 0};
  std::vector<Integer> powers{p};  // p^(2^j)
  // Powers beyond |x| cannot divide it, so none larger is formed.
  const Int bits = bitLength(x);
  while ((Int(1) << powers.size()) <= bound && powers.size() < 62 && 2 * (bitLength(powers.back()) - 1) < bits) {
    powers.push_back(powers.back() * powers.back());
  }
  Int count = 0;
  for (std::size_t j = powers.size(); j-- > 0;) {
    const Int step = Int(1) << j;
    if (count + step > bound) continue;
    auto [q, r] = quotRem(x, powers[j]);
    if (r.isZero()) {
      x = std::move(q);
      count += step;
    }
  }
  return {std::move(x), count};
}

// The number of trailing zero bits of a non-zero x.
Int trailingZeroBits(const Integer& x) {
  Integer m = abs(x);
  return bitLength(m & negate(m)) - 1;
}

// The trailing decimal zeros of a non-zero c stripped: (c', count).
std::pair<Integer, Int> stripZeros(const Integer& c) {
  if (std::optional<Int> small = c.toInt()) {
    Int v = *small;
    Int count = 0;
    while (v % 10 == 0) {
      v /= 10;
      ++count;
    }
    return {Integer(v), count};
  }
  // A factor 10^k needs k factors 2.
  return stripPowers(c, Integer(10), trailingZeroBits(c));
}

// The normalised form with the exponent in 128 bits, so that equality, ordering and hashing
// stay exact for exponents next to the 64-bit limits.
struct Wide {
  Integer c;
  I128 e;
};
Wide normalizeWide(const Scientific& s) {
  if (s.coefficient().isZero()) return {Integer(), 0};
  auto [stripped, count] = stripZeros(s.coefficient());
  return {std::move(stripped), I128(s.base10Exponent()) + count};
}

// The positive comparison of two normalised positive values; never equal.
Ordering positiveCompare(const Integer& cx, I128 ex, const Integer& cy, I128 ey) {
  const Int lx = integerLog10(cx);
  const Int ly = integerLog10(cy);
  const I128 sx = ex + lx;
  const I128 sy = ey + ly;
  if (sx < sy) return Ordering::LT;
  if (sx > sy) return Ordering::GT;
  const Int d = lx - ly;
  if (d < 0) {
    const Integer q = quot(cy, magnitude<Integer>(-d));
    return cx <= q ? Ordering::LT : Ordering::GT;
  }
  if (d > 0) {
    const Integer q = quot(cx, magnitude<Integer>(d));
    return cy > q ? Ordering::LT : Ordering::GT;
  }
  return cx < cy ? Ordering::LT : Ordering::GT;
}

// The repeating-decimal stop.
[[noreturn]] void repeating() { platform::error(repeatingDecimalMessage); }

// The decimal of a rational whose denominator has no prime factor but 2 and 5, or nothing.
// Equal to the long division's result: an integer keeps its numerator and exponent 0;
// otherwise the exponent is minus the number of fractional digits, whose last is not 0.
Maybe<Scientific> terminatingDecimal(const Rational& r) {
  const Integer& n = r.numerator();
  const Integer& d = r.denominator();
  if (d == Integer(1)) return Scientific(n, 0);
  const Int twos = trailingZeroBits(d);
  Integer odd = shiftR(d, twos);
  auto [rest, fives] = stripPowers(odd, Integer(5), bitLength(odd));
  if (rest != Integer(1)) return std::nullopt;
  const Int k = std::max(twos, fives);
  Integer factor = shiftL(pow(Integer(5), k - fives), k - twos);
  return Scientific(n * factor, -k);
}

Integer digitsToInteger(std::u32string_view a, std::u32string_view b) {
  if (a.size() + b.size() <= 18) {
    Int v = 0;
    for (char32_t ch : a) v = v * 10 + static_cast<Int>(ch - U'0');
    for (char32_t ch : b) v = v * 10 + static_cast<Int>(ch - U'0');
    return Integer(v);
  }
  std::string text;
  text.reserve(a.size() + b.size());
  for (char32_t ch : a) text.push_back(static_cast<char>(ch));
  for (char32_t ch : b) text.push_back(static_cast<char>(ch));
  return *Integer::parseDecimal(text);
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The character string sink of the renderer.
struct StringSink {
  static constexpr bool makesWholeText = true;
  String& out;
  void ch(char32_t c) { out.push_back(c); }
  void run(const std::vector<Int>& ds, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) out.push_back(i2d(ds[i]));
  }
  void literal(std::string_view s) { out.append(s.begin(), s.end()); }
  void zeros(Int n) {
    if (n > 0) out.append(static_cast<std::size_t>(n), U'0');
  }
  void zeroPart() { out.push_back(U'0'); }
  void exponent(Int k) { platform::showSignedInt(0, k, out); }
};

template <class T>
std::string_view shortestScientific(T x, char* buf, std::size_t size) {
  auto r = std::to_chars(buf, buf + size, x, std::chars_format::scientific);
  return std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
}

template <class T>
Scientific fromFloatDigitsImpl(T x) {
  if (std::isnan(x) || std::isinf(x)) platform::error("fromFloatDigits: not a finite number");
  if (x == T(0)) return Scientific();
  if (x < T(0)) {
    Scientific s = fromFloatDigitsImpl(-x);
    return Scientific(negate(s.coefficient()), s.base10Exponent());
  }
  // The shortest digits that read back: "d[.ddd]e[+-]XX", value 0.d1d2.. * 10^(XX + 1).
  char buf[64];
  std::string_view text = shortestScientific(x, buf, sizeof buf);
  Int c = 0;
  Int n = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') continue;
    c = c * 10 + (text[i] - '0');
    ++n;
  }
  int sciExponent = 0;
  const char* p = text.data() + i + 1;
  if (*p == '+') ++p;
  std::from_chars(p, text.data() + text.size(), sciExponent);
  return Scientific(Integer(c), static_cast<Int>(sciExponent) + 1 - n);
}

// The long division with repetend detection on a non-negative numerator; the limit, when
// present, stops it with the remainder.
Either<std::pair<Scientific, Rational>, std::pair<Scientific, Maybe<Int>>> longDivision(const Integer& a,
                                                                                       const Integer& d,
                                                                                       Maybe<Int> limit) {
  using Result = Either<std::pair<Scientific, Rational>, std::pair<Scientific, Maybe<Int>>>;
  // The coefficient c is kept as the quotient of the integral part and the digits the
  // shifting steps added (each shift appends a 0, which the quotient step that may follow
  // replaces by its single digit q < 10), and is formed once when the loop ends: forming it
  // at every step would cost time quadratic in the number of digits.
  Integer whole(0);
  std::string digits;
  Int e = 0;
  Integer n = a;
  std::map<Integer, Int> seen;
  auto coefficientSoFar = [&]() -> Integer {
    if (digits.empty()) return whole;
    Integer fraction = *Integer::parseDecimal(digits);
    if (whole.isZero()) return fraction;
    return whole * magnitude<Integer>(static_cast<Int>(digits.size())) + fraction;
  };
  while (true) {
    if (n.isZero()) return Result::right({Scientific(coefficientSoFar(), e), std::nullopt});
    if (auto it = seen.find(n); it != seen.end()) return Result::right({Scientific(coefficientSoFar(), e), -it->second});
    if (limit && (*limit <= 0 || e <= -*limit)) {
      return Result::left({Scientific(coefficientSoFar(), e), Rational(n, d * magnitude<Integer>(-e))});
    }
    if (n < d) {
      seen.emplace(n, e);
      digits.push_back('0');
      e = checkedAddInt(e, -1);
      n = n * Integer(10);
    } else {
      auto [q, r] = quotRem(n, d);
      if (digits.empty()) {
        whole = whole + q;
      } else {
        // After a shift n < 10 d, so q is a single digit, added to the last one (a 0).
        digits.back() = static_cast<char>('0' + q.toInt().value_or(0));
      }
      n = std::move(r);
    }
  }
}

Either<std::pair<Scientific, Rational>, std::pair<Scientific, Maybe<Int>>> repetend(Maybe<Int> limit,
                                                                                   const Rational& r) {
  using Result = Either<std::pair<Scientific, Rational>, std::pair<Scientific, Maybe<Int>>>;
  const Integer& num = r.numerator();
  const Integer& den = r.denominator();
  if (den.isZero()) throwArith(ArithException::DivideByZero);
  if (num.sign() >= 0) return longDivision(num, den, limit);
  Result res = longDivision(negate(num), den, limit);
  if (res.isLeft()) {
    const auto& [s, x] = res.leftValue();
    return Result::left({-s, -x});
  }
  const auto& [s, i] = res.rightValue();
  return Result::right({-s, i});
}

}  // namespace

// ---- Normalisation, equality, ordering ----

Scientific normalize(const Scientific& s) {
  const Integer& c = s.coefficient();
  if (c.isZero()) return Scientific();
  auto [stripped, count] = stripZeros(c);
  return Scientific(std::move(stripped), checkedAddInt(s.base10Exponent(), count));
}

bool operator==(const Scientific& a, const Scientific& b) {
  const Wide x = normalizeWide(a);
  const Wide y = normalizeWide(b);
  return x.c == y.c && x.e == y.e;
}

Ordering compare(const Scientific& s1, const Scientific& s2) {
  const Wide a = normalizeWide(s1);
  const Wide b = normalizeWide(s2);
  const Integer& c1 = a.c;
  const Integer& c2 = b.c;
  if (c1 == c2 && a.e == b.e) return Ordering::EQ;
  const int sign1 = c1.sign();
  const int sign2 = c2.sign();
  if (sign1 < 0) return sign2 < 0 ? positiveCompare(negate(c2), b.e, negate(c1), a.e) : Ordering::LT;
  if (sign1 > 0) return sign2 > 0 ? positiveCompare(c1, a.e, c2, b.e) : Ordering::GT;
  return sign2 > 0 ? Ordering::LT : Ordering::GT;
}

Int detail::hashNormalized(Int salt, const Scientific& x) {
  const Wide n = normalizeWide(x);
  const Int h = platform::Hashable<Integer>::hashWithSalt(salt, n.c);
  if (n.e >= I128(std::numeric_limits<Int>::min()) && n.e <= I128(std::numeric_limits<Int>::max())) {
    return platform::Hashable<Int>::hashWithSalt(h, static_cast<Int>(n.e));
  }
  // An exponent beyond 64 bits (only from stripping zeros next to the limit).
  return platform::Hashable<Integer>::hashWithSalt(h, Integer::fromInt128(n.e));
}

// ---- Arithmetic ----

Integer detail::scalePower(Int k) {
  if (k < maxExpt) return expts10()[static_cast<std::size_t>(k)];
  if (k > maxScaleExponent) throwArith(ArithException::Overflow);
  return magnitude<Integer>(k);
}

namespace {
// 10^(big - small) for big > small, through the size guard.
Integer scaleBetween(Int big, Int small) {
  const std::uint64_t diff = static_cast<std::uint64_t>(big) - static_cast<std::uint64_t>(small);
  if (diff > static_cast<std::uint64_t>(maxScaleExponent)) throwArith(ArithException::Overflow);
  return detail::scalePower(static_cast<Int>(diff));
}
// c * 10^(big - small); no power for a zero coefficient.
Integer scaled(const Integer& c, Int big, Int small) {
  if (c.isZero() || big == small) return c;
  return c * scaleBetween(big, small);
}
}  // namespace

Scientific operator+(const Scientific& a, const Scientific& b) {
  const Int e1 = a.base10Exponent();
  const Int e2 = b.base10Exponent();
  if (e1 < e2) return Scientific(a.coefficient() + scaled(b.coefficient(), e2, e1), e1);
  return Scientific(scaled(a.coefficient(), e1, e2) + b.coefficient(), e2);
}
Scientific operator-(const Scientific& a, const Scientific& b) {
  const Int e1 = a.base10Exponent();
  const Int e2 = b.base10Exponent();
  if (e1 < e2) return Scientific(a.coefficient() - scaled(b.coefficient(), e2, e1), e1);
  return Scientific(scaled(a.coefficient(), e1, e2) - b.coefficient(), e2);
}
Scientific operator*(const Scientific& a, const Scientific& b) {
  return Scientific(a.coefficient() * b.coefficient(), checkedAddInt(a.base10Exponent(), b.base10Exponent()));
}
Scientific operator-(const Scientific& a) { return Scientific(negate(a.coefficient()), a.base10Exponent()); }
Scientific negate(const Scientific& a) { return -a; }
Scientific abs(const Scientific& a) { return Scientific(abs(a.coefficient()), a.base10Exponent()); }
Scientific signum(const Scientific& a) { return Scientific(Integer(a.coefficient().sign()), 0); }

Scientific operator/(const Scientific& a, const Scientific& b) {
  const Rational x(a.coefficient(), b.coefficient());  // a zero divisor raises here
  const Int e1 = a.base10Exponent();
  const Int e2 = b.base10Exponent();
  if (x.numerator().isZero() || e1 == e2) return fromRational(x);
  if (e1 < e2) return fromRational(Rational(x.numerator(), x.denominator() * scaleBetween(e2, e1)));
  return fromRational(Rational(x.numerator() * scaleBetween(e1, e2), x.denominator()));
}

Scientific recip(const Scientific& a) {
  const Rational r = toRational(a);
  if (r.numerator().isZero()) throwArith(ArithException::RatioZeroDenominator);
  return fromRational(Rational(r.denominator(), r.numerator()));
}

// ---- Rationals ----

Rational toRational(const Scientific& s) {
  const Integer& c = s.coefficient();
  const Int e = s.base10Exponent();
  if (c.isZero()) return Rational();
  if (e < 0) return Rational(c, scaleBetween(0, e));
  return Rational(scaled(c, e, 0));
}

Scientific fromRational(const Rational& r) {
  if (Maybe<Scientific> s = terminatingDecimal(r)) return std::move(*s);
  repeating();
}

Scientific unsafeFromRational(const Rational& r) {
  if (r.denominator().isZero()) throwArith(ArithException::DivideByZero);
  return fromRational(r);
}

std::pair<Scientific, Maybe<Int>> fromRationalRepetendUnlimited(const Rational& r) {
  return repetend(std::nullopt, r).rightValue();
}

Either<std::pair<Scientific, Rational>, std::pair<Scientific, Maybe<Int>>> fromRationalRepetendLimited(
    Int limit, const Rational& r) {
  return repetend(limit, r);
}

Either<std::pair<Scientific, Rational>, std::pair<Scientific, Maybe<Int>>> fromRationalRepetend(Maybe<Int> limit,
                                                                                              const Rational& r) {
  return repetend(limit, r);
}

Rational toRationalRepetend(const Scientific& s, Int r) {
  if (r < 0) platform::error("toRationalRepetend: Negative repetend index!");
  const Int e = s.base10Exponent();
  // f = -e fractional digits; r must leave at least one for the repeating block.
  if (e >= 0 || static_cast<std::uint64_t>(r) >= static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(e)) {
    platform::error("toRationalRepetend: Repetend index >= than number of digits in the fractional part!");
  }
  const Integer m = scaleBetween(0, checkedAddInt(e, r));  // 10^(f - r)
  auto [nonRepetend, rep] = quotRem(s.coefficient(), m);
  const Rational value = Rational(nonRepetend) + Rational(rep, m - Integer(1));
  return value / Rational(detail::scalePower(r));
}

// ---- Rounding helpers ----

Int detail::digitCount(const Integer& c) { return c.isZero() ? 1 : integerLog10(abs(c)) + 1; }

bool detail::isSmall(const Integer& c, Int e) { return e < -maxExpt && e + digitCount(c) < 0; }

const Scientific& detail::oneHalf() {
  static const Scientific* half = new Scientific(fromRational(Rational(Integer(1), Integer(2))));
  return *half;
}

// ---- Floating point and bounded integers ----

Scientific fromFloatDigits(double x) { return fromFloatDigitsImpl(x); }
Scientific fromFloatDigits(float x) { return fromFloatDigitsImpl(x); }

bool isInteger(const Scientific& s) {
  if (s.base10Exponent() >= 0) return true;
  return normalize(s).base10Exponent() >= 0;
}

Maybe<Integer> detail::toBoundedIntegerCore(const Scientific& s, const Integer& lo, const Integer& hi, Int digitLimit) {
  const Integer& c = s.coefficient();
  const Int e = s.base10Exponent();
  if (c.isZero()) {
    if (lo <= Integer(0) && Integer(0) <= hi) return Integer(0);
    return std::nullopt;
  }
  Scientific n = s;
  if (e < 0) {
    n = normalize(s);
    if (n.base10Exponent() < 0) return std::nullopt;
  }
  // Overflow guard on the stored exponent, before any power is formed.
  if (e > maxExpt && e > digitLimit) return std::nullopt;
  if (e >= 0) n = normalize(s);
  Integer v = n.coefficient() * magnitude<Integer>(n.base10Exponent());
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

Maybe<Int> detail::toBoundedInt64(const Scientific& s) {
  static const Integer* lo = new Integer(std::numeric_limits<Int>::min());
  static const Integer* hi = new Integer(std::numeric_limits<Int>::max());
  Maybe<Integer> v = toBoundedIntegerCore(s, *lo, *hi, 18);
  if (!v) return std::nullopt;
  return v->toIntWrapping();
}
Maybe<Word> detail::toBoundedWord64(const Scientific& s) {
  static const Integer* hi = new Integer(std::numeric_limits<Word>::max());
  Maybe<Integer> v = toBoundedIntegerCore(s, Integer(0), *hi, 19);
  if (!v) return std::nullopt;
  return v->toWordWrapping();
}

namespace {
template <class F>
detail::FloatLimits limitsOf() {
  // lambda = ln r / ln 10; U = ceil(hi * lambda); L = floor(lo * lambda) - ceil(p * lambda).
  const double lambda = std::log(static_cast<double>(std::numeric_limits<F>::radix)) / std::log(10.0);
  const double hi = std::numeric_limits<F>::max_exponent;
  const double lo = std::numeric_limits<F>::min_exponent;
  const double p = std::numeric_limits<F>::digits;
  return {static_cast<Int>(std::ceil(hi * lambda)),
          static_cast<Int>(std::floor(lo * lambda)) - static_cast<Int>(std::ceil(p * lambda))};
}
}  // namespace

const detail::FloatLimits& detail::doubleLimits() {
  static const FloatLimits limits = limitsOf<double>();
  return limits;
}
const detail::FloatLimits& detail::floatLimits() {
  static const FloatLimits limits = limitsOf<float>();
  return limits;
}

detail::Saturation detail::saturation(const Scientific& s, const FloatLimits& limits) {
  const Int e = s.base10Exponent();
  if (e > maxExpt && e > limits.upper) return Saturation::Infinity;
  if (e < -maxExpt && e < limits.lower && e + integerLog10(abs(s.coefficient())) < limits.lower) return Saturation::Zero;
  return Saturation::None;
}

double detail::rationalToDouble(const Rational& r) { return r.toDouble(); }

// ---- Digits and text ----

std::pair<std::vector<Int>, Int> toDecimalDigits(const Scientific& s) {
  const Integer& c = s.coefficient();
  if (c.isZero()) return {{0}, 0};
  auto [stripped, count] = stripZeros(c);
  const Int e = checkedAddInt(s.base10Exponent(), count);
  const std::string text = abs(stripped).toDecimal();
  const Int sign = stripped.sign() < 0 ? -1 : 1;
  std::vector<Int> ds;
  ds.reserve(text.size());
  for (char ch : text) ds.push_back(sign * (ch - '0'));
  return {std::move(ds), checkedAddInt(static_cast<Int>(ds.size()), e)};
}

std::pair<std::vector<Int>, detail::WideInt> detail::decimalDigitsWide(const Scientific& x) {
  const Integer& c = x.coefficient();
  if (c.isZero()) return {{0}, 0};
  auto [stripped, count] = stripZeros(c);
  const std::string text = abs(stripped).toDecimal();
  std::vector<Int> ds;
  ds.reserve(text.size());
  for (char ch : text) ds.push_back(ch - '0');
  const WideInt e = WideInt(x.base10Exponent()) + count + static_cast<WideInt>(ds.size());
  return {std::move(ds), e};
}

String fmtAsExponent(const std::vector<Int>& digits, Int e) {
  String out;
  StringSink sink{out};
  detail::renderExponentPlain(sink, digits, e, "formatScientific/doFmt/FFExponent: []");
  return out;
}

String fmtAsFixed(const std::vector<Int>& digits, Int e) {
  if (e > static_cast<Int>(digits.size()) + detail::maxFixedZeros || e < -detail::maxFixedZeros)
    platform::throwArith(platform::ArithException::Overflow);
  String out;
  StringSink sink{out};
  detail::renderFixedPlain(sink, digits, e);
  return out;
}

String formatScientific(FormatStyle style, Maybe<Int> decimals, const Scientific& s) {
  String out;
  StringSink sink{out};
  detail::render(sink, style, decimals, s, "formatScientific/doFmt/FFExponent: []");
  return out;
}

// ---- Parsing ----

platform::ReadP<Scientific> scientificP() {
  return platform::ReadP<Scientific>([](std::u32string_view in, std::size_t pos, platform::ParseResults<Scientific>& out) {
    const std::size_t size = in.size();
    std::size_t i = pos;
    bool negative = false;
    if (i < size && (in[i] == U'+' || in[i] == U'-')) {
      negative = in[i] == U'-';
      ++i;
    }
    const std::size_t intStart = i;
    while (i < size && isDigit(in[i])) ++i;
    if (i == intStart) return;
    const std::size_t intEnd = i;
    std::size_t fracStart = i;
    std::size_t fracEnd = i;
    if (i + 1 < size && in[i] == U'.' && isDigit(in[i + 1])) {
      fracStart = i + 1;
      fracEnd = fracStart;
      while (fracEnd < size && isDigit(in[fracEnd])) ++fracEnd;
      i = fracEnd;
    }
    Integer a = digitsToInteger(in.substr(intStart, intEnd - intStart), in.substr(fracStart, fracEnd - fracStart));
    if (negative) a = negate(a);
    const std::size_t fracDigits = fracEnd - fracStart;
    if (fracDigits > static_cast<std::size_t>(std::numeric_limits<Int>::max())) return;
    const Int e = -static_cast<Int>(fracDigits);
    out.emplace_back(Scientific(a, e), i);
    // The exponent alternative; one whose value leaves the 64-bit range gives no reading.
    if (i < size && (in[i] == U'e' || in[i] == U'E')) {
      std::size_t j = i + 1;
      bool expNegative = false;
      if (j < size && (in[j] == U'+' || in[j] == U'-')) {
        expNegative = in[j] == U'-';
        ++j;
      }
      const std::size_t expStart = j;
      // The digits' value, capped once it is beyond any 64-bit exponent.
      constexpr I128 cap = I128(1) << 65;
      I128 x = 0;
      while (j < size && isDigit(in[j])) {
        if (x < cap) x = x * 10 + static_cast<I128>(in[j] - U'0');
        ++j;
      }
      if (j == expStart) return;
      I128 wide = expNegative ? I128(e) - x : I128(e) + x;
      if (wide > I128(std::numeric_limits<Int>::max())) {
        // The same value with the excess moved into the coefficient as zeros: the printed
        // form of a coefficient with trailing zeros at the largest exponent names a larger
        // exponent ("6.6498e9223372036854775812" for 664980…0 at 9223372036854775786).
        // Bounded like every power of ten formed here; a zero needs no power.
        const I128 excess = wide - I128(std::numeric_limits<Int>::max());
        if (excess > I128(maxScaleExponent)) return;
        if (!a.isZero()) a = a * detail::scalePower(static_cast<Int>(excess));
        wide = std::numeric_limits<Int>::max();
      }
      if (wide < I128(std::numeric_limits<Int>::min())) {
        // The same value with trailing zero digits of the coefficient taken into the
        // exponent, when there are enough of them: the printed form of a value whose exponent
        // is the least Int has one more digit ("1.0e-9223372036854775808") and reads back so.
        const I128 need = I128(std::numeric_limits<Int>::min()) - wide;
        std::u32string digits(in.substr(intStart, intEnd - intStart));
        digits.append(in.substr(fracStart, fracEnd - fracStart));
        std::size_t zeros = 0;
        while (zeros < digits.size() && digits[digits.size() - 1 - zeros] == U'0') ++zeros;
        if (a.isZero() || I128(zeros) < need) return;
        digits.resize(digits.size() - static_cast<std::size_t>(need));
        a = digitsToInteger(digits, std::u32string_view());
        if (negative) a = negate(a);
        wide = std::numeric_limits<Int>::min();
      }
      const Int total = static_cast<Int>(wide);
      out.emplace_back(Scientific(std::move(a), total), j);
    }
  });
}

}  // namespace decima

// ---- Class instances ----

void platform::Show<decima::Scientific>::showsPrec(int precedence, const decima::Scientific& x, String& out) {
  if (x.coefficient().sign() >= 0) {
    out += decima::formatScientific(decima::FormatStyle::Generic, std::nullopt, x);
    return;
  }
  showParen(precedence > 6, out, [&] {
    out.push_back(U'-');
    out += decima::formatScientific(decima::FormatStyle::Generic, std::nullopt, -x);
  });
}

platform::ReadPrec<decima::Scientific> platform::Read<decima::Scientific>::readPrec() {
  return readprec::parens(readprec::lift(readp::skipSpaces().then(decima::scientificP())));
}

platform::Int platform::Hashable<decima::Scientific>::hashWithSalt(Int salt, const decima::Scientific& x) {
  return decima::detail::hashNormalized(salt, x);
}

const platform::DataType& platform::Data<decima::Scientific>::dataTypeOf() {
  static const DataType* dt = [] {
    auto* t = new DataType("Data.Scientific.Scientific", DataRepKind::AlgRep);
    t->addConstructor("Scientific", {"coefficient", "base10Exponent"}, ConstrFixity::Prefix);
    return t;
  }();
  return *dt;
}

serix::Put serix::Binary<decima::Scientific>::put(const decima::Scientific& x) {
  return serix::mappend(putInteger(x.coefficient()), putInteger(Integer(x.base10Exponent())));
}

serix::Get<decima::Scientific> serix::Binary<decima::Scientific>::get() {
  return serix::liftA2([](const Integer& c, const Integer& e) { return decima::Scientific(c, e.toIntWrapping()); },
                       getInteger(), getInteger());
}
