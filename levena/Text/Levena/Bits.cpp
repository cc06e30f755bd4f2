#include <levena/Text/Levena/Bits.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>

namespace levena::Bits {

namespace {

using platform::Char;
using platform::Word;

[[noreturn]] void negativeExponent() { platform::error("Negative exponent"); }

// The widest vector the shared big-integer type holds (2^31 / 2 limbs of 64 bits): a claimed
// pattern length beyond it raises the big integer's overflow error, before any allocation.
constexpr Int maxVectorBits = Int{0x7fffffff / 2} * 64;

// The match masks of the pattern: for each character, the bit vector with bit i set where
// pattern position i holds that character. Vectors are `words` 64-bit words long (bit i in
// word i / 64); characters below 256 sit in a flat table, the others in a hash map, and a
// character that does not occur gets the shared zero vector.
class MatchMasks {
 public:
  MatchMasks(const String& p, Int used, std::size_t words) : words_(words), zero_(words, 0) {
    small_.fill(npos);
    for (Int i = 0; i < used; ++i) {
      const Char c = p[static_cast<std::size_t>(i)];
      std::size_t slot;
      if (c < small_.size()) {
        if (small_[c] == npos) small_[c] = fresh();
        slot = small_[c];
      } else {
        auto [it, added] = large_.try_emplace(c, 0);
        if (added) it->second = fresh();
        slot = it->second;
      }
      const auto bit = static_cast<std::size_t>(i);
      storage_[slot + bit / 64] |= Word{1} << (bit % 64);
    }
  }

  const Word* of(Char c) const {
    std::size_t slot = npos;
    if (c < small_.size()) {
      slot = small_[c];
    } else if (!large_.empty()) {
      const auto it = large_.find(c);
      if (it != large_.end()) slot = it->second;
    }
    return slot == npos ? zero_.data() : storage_.data() + slot;
  }

 private:
  static constexpr std::size_t npos = ~std::size_t{0};
  std::size_t fresh() {
    const std::size_t at = storage_.size();
    storage_.resize(at + words_, 0);
    return at;
  }

  std::size_t words_;
  std::vector<Word> zero_;
  std::vector<Word> storage_;
  std::array<std::size_t, 256> small_{};
  std::unordered_map<Char, std::size_t> large_;
};

// One step of the recurrence on one 64-bit word of every vector. `carry` is the carry of the
// sum out of the word below; `hpLow`/`hnLow` the top bits of the horizontal vectors of the
// word below (the first word shifts a 1 into hp and a 0 into hn); `trLow` the top bit of the
// transposition operand of the word below. Sums wrap and shifts drop what passes the top of
// the vector, exactly as on vectors of any width masked to the pattern length.
template <bool Transpose>
struct Step {
  Word carry = 0, hpLow = 1, hnLow = 0, trLow = 0;

  // Returns the word's horizontal vectors (hp, hn) before their shift, for the score.
  std::pair<Word, Word> operator()(Word pm, Word mask, Word& vp, Word& vn, Word& d0prev, Word& pmprev) {
    const Word x = pm & vp;
    Word sum = x + vp;
    const Word c1 = sum < x ? 1 : 0;
    sum += carry;
    const Word c2 = sum < carry ? 1 : 0;
    carry = c1 | c2;
    Word d0 = (((sum & mask) ^ vp) | pm | vn);
    if constexpr (Transpose) {
      const Word operand = (mask ^ d0prev) & pm;
      const Word tr = ((operand << 1) | trLow) & pmprev;
      trLow = operand >> 63;
      d0 = tr | d0;
    }
    const Word hn = d0 & vp;
    const Word hp = vn | (mask ^ (d0 | vp));
    const Word hps = ((hp << 1) | hpLow) & mask;
    const Word hns = ((hn << 1) | hnLow) & mask;
    hpLow = hp >> 63;
    hnLow = hn >> 63;
    vn = d0 & hps;
    vp = hns | (mask ^ (d0 | hps));
    if constexpr (Transpose) {
      d0prev = d0;
      pmprev = pm;
    }
    return {hp, hn};
  }
};

// The distance between pattern p (claimed length m) and text t (claimed length n, m <= n);
// Transpose adds the transposition term. The vectors are m bits wide, held in
// ceil(m / 64) words: one word is the common case, and the step runs on word arrays
// otherwise, with the carry of the sum and the bits of the shifts passed upwards.
template <bool Transpose>
Int distance(Int m, Int n, const String& p, const String& t) {
  if (p.empty()) return n;
  if (m < 0) negativeExponent();
  if (t.empty()) return m;
  if (m - 1 < 0 || m > maxVectorBits) platform::throwArith(platform::ArithException::Overflow);

  const auto bits = static_cast<std::size_t>(m);
  const std::size_t words = (bits + 63) / 64;
  const std::size_t last = words - 1;
  const Word lastMask = bits % 64 == 0 ? ~Word{0} : (Word{1} << (bits % 64)) - 1;
  const Word topBit = Word{1} << ((bits - 1) % 64);
  const Int used = std::min(m, static_cast<Int>(p.size()));

  Int d = m;
  if (words == 1) {
    // One word: the masks of characters below 256 in a flat table, the others in a short
    // sorted list (at most 64 entries).
    std::array<Word, 256> small{};
    std::vector<std::pair<Char, Word>> large;
    for (Int i = 0; i < used; ++i) {
      const Char c = p[static_cast<std::size_t>(i)];
      const Word bit = Word{1} << i;
      if (c < small.size()) {
        small[c] |= bit;
        continue;
      }
      const auto at = std::lower_bound(large.begin(), large.end(), c, [](const auto& e, Char k) { return e.first < k; });
      if (at != large.end() && at->first == c) at->second |= bit;
      else large.insert(at, {c, bit});
    }
    Word vp = lastMask, vn = 0, d0prev = 0, pmprev = 0;
    for (const Char c : t) {
      Word pm = 0;
      if (c < small.size()) {
        pm = small[c];
      } else if (!large.empty()) {
        const auto at = std::lower_bound(large.begin(), large.end(), c, [](const auto& e, Char k) { return e.first < k; });
        if (at != large.end() && at->first == c) pm = at->second;
      }
      Step<Transpose> step;
      const auto [hp, hn] = step(pm, lastMask, vp, vn, d0prev, pmprev);
      if (hp & topBit) ++d;
      else if (hn & topBit) --d;
    }
    return d;
  }

  const MatchMasks masks(p, used, words);

  std::vector<Word> vp(words, ~Word{0}), vn(words, 0), d0prev(words, 0), pmprev(words, 0);
  vp[last] = lastMask;
  for (const Char c : t) {
    const Word* pm = masks.of(c);
    Step<Transpose> step;
    for (std::size_t w = 0; w < last; ++w) step(pm[w], ~Word{0}, vp[w], vn[w], d0prev[w], pmprev[w]);
    const auto [hp, hn] = step(pm[last], lastMask, vp[last], vn[last], d0prev[last], pmprev[last]);
    if (hp & topBit) ++d;
    else if (hn & topBit) --d;
  }
  return d;
}

// The roles: the shorter string is the pattern (s1 on a tie).
template <bool Transpose>
Int withLengths(Int len1, Int len2, const String& s1, const String& s2) {
  const bool swap = len1 > len2;
  const Int m = swap ? len2 : len1;
  const Int n = swap ? len1 : len2;
  const String& p = swap ? s2 : s1;
  const String& t = swap ? s1 : s2;
  return distance<Transpose>(m, n, p, t);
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
