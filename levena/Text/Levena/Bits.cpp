#include <levena/Text/Levena/Bits.hpp>

#include <algorithm>
#include <map>

#include <platform/Control/Exception.hpp>
#include <platform/Numeric/Integer.hpp>

namespace levena::Bits {

namespace {

using platform::Char;
using platform::Integer;
using platform::Word;

[[noreturn]] void negativeExponent() { platform::error("Negative exponent"); }

// 64-bit word vectors: sums wrap modulo 2^64 and left shifts drop what passes bit 63.
struct WordVectors {
  using Mask = Word;
  static Mask zero() { return 0; }
  // 2^m - 1 for 0 <= m <= 64 (the text, and so the pattern, has at most 64 characters).
  static Mask vectorMask(Int m) { return m >= 64 ? ~Word{0} : (Word{1} << m) - 1; }
  static Mask bit(Int i) { return i >= 64 ? 0 : Word{1} << i; }
  static Mask shiftedUp(Mask x) { return x << 1; }
  static bool isZero(Mask x) { return x == 0; }
};

// Big-integer vectors of any width.
struct BigVectors {
  using Mask = Integer;
  static Mask zero() { return Integer(0); }
  static Mask vectorMask(Int m) { return pow(Integer(2), m) - Integer(1); }
  static Mask bit(Int i) { return shiftL(Integer(1), i); }
  static Mask shiftedUp(const Mask& x) { return shiftL(x, 1); }
  static bool isZero(const Mask& x) { return x.isZero(); }
};

// The distance between pattern p (claimed length m) and text t (claimed length n, m <= n);
// Transpose adds the transposition term.
template <class V, bool Transpose>
Int distance(Int m, Int n, const String& p, const String& t) {
  using Mask = typename V::Mask;
  if (p.empty()) return n;
  if (m < 0) negativeExponent();
  const Mask vmask = V::vectorMask(m);
  if (t.empty()) return m;
  if (m - 1 < 0) platform::throwArith(platform::ArithException::Overflow);
  const Mask top = V::bit(m - 1);

  // Match masks: bit i under the code point of p[i], for the first m pattern positions.
  std::map<Int, Mask> table;
  const Int used = std::min(m, static_cast<Int>(p.size()));
  for (Int i = 0; i < used; ++i) {
    Mask& slot = table.try_emplace(static_cast<Int>(p[static_cast<std::size_t>(i)]), V::zero()).first->second;
    slot = V::bit(i) | slot;
  }

  const Mask none = V::zero();
  Mask vp = vmask;
  Mask vn = V::zero();
  Mask d0prev = V::zero();
  Mask pmprev = V::zero();
  Int d = m;
  for (const Char c : t) {
    const auto found = table.find(static_cast<Int>(c));
    const Mask& pm = found == table.end() ? none : found->second;
    Mask d0 = ((((pm & vp) + vp) & vmask) ^ vp) | pm | vn;
    if constexpr (Transpose) {
      const Mask tr = V::shiftedUp((vmask ^ d0prev) & pm) & pmprev;
      d0 = tr | d0;
    }
    const Mask hn = d0 & vp;
    const Mask hp = vn | (vmask ^ (d0 | vp));
    const Mask hps = (V::shiftedUp(hp) | Mask(1)) & vmask;
    const Mask hns = V::shiftedUp(hn) & vmask;
    vn = d0 & hps;
    vp = hns | (vmask ^ (d0 | hps));
    if (!V::isZero(hp & top)) ++d;
    else if (!V::isZero(hn & top)) --d;
    if constexpr (Transpose) {
      d0prev = std::move(d0);
      pmprev = pm;
    }
  }
  return d;
}

// The roles and the vector type: the shorter string is the pattern (s1 on a tie), and the
// vectors are big integers when the longer one has more than 64 characters.
template <bool Transpose>
Int withLengths(Int len1, Int len2, const String& s1, const String& s2) {
  const bool swap = len1 > len2;
  const Int m = swap ? len2 : len1;
  const Int n = swap ? len1 : len2;
  const String& p = swap ? s2 : s1;
  const String& t = swap ? s1 : s2;
  if (n > 64) return distance<BigVectors, Transpose>(m, n, p, t);
  return distance<WordVectors, Transpose>(m, n, p, t);
}

}  // namespace

Int levenshteinDistanceWithLengths(Int len1, Int len2, const String& s1, const String& s2) {
  return withLengths<false>(len1, len2, s1, s2);
}
Int levenshteinDistance(const String& s1, const String& s2) {
  return withLengths<false>(static_cast<Int>(s1.size()), static_cast<Int>(s2.size()), s1, s2);
}
Int restrictedDamerauLevenshteinDistanceWithLengths(Int len1, Int len2, const String& s1, const String& s2) {
  return withLengths<true>(len1, len2, s1, s2);
}
Int restrictedDamerauLevenshteinDistance(const String& s1, const String& s2) {
  return withLengths<true>(static_cast<Int>(s1.size()), static_cast<Int>(s2.size()), s1, s2);
}

}  // namespace levena::Bits
