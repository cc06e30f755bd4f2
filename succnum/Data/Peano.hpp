#pragma once
// Peano naturals: `Zero`, or `Succ` of a predecessor that may be computed on demand.
//
// A `Peano` value is known to its outermost constructor; the predecessor of a `Succ` is a
// `Lazy<Peano>`, so a number may be partly known (at least three) or endless. `infinity()` is
// one cell that is its own predecessor. Copies share cells.
//
// Walks (comparison, equality, subtraction, counting, printing, destruction) are loops over
// the chain, so a number of any length is safe to compare, print and drop. Sums, products,
// conversions from integers, quotients and enumerations build one deferred level at a time.
//
// Operations that must walk a whole number need a finite one: `toInteger`, `fromEnum`,
// `toRational`, the enumerations, `range`, `index`, `rangeSize`, printing in full; comparisons
// need one finite side (two sides sharing the same cells compare equal at once); subtraction a
// finite right side. Stops: "Data.Peano.pred Zero", "Data.Peano.(-): underflow (negative)",
// "fromInteger n | n < 0", "Data.Peano.quotRem: zero divided by zero".
//
// The numeric classes `Num`, `Real` and `Integral` use these operations. Their class view of
// `quotRem` and `divMod` gives both components computed: the remainder is demanded at once,
// so a division whose remainder never ends stops with its message there; the free `quotRem`
// and `divMod` below keep the remainder on demand.
#include <compare>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include <platform/Data/Data.hpp>
#include <platform/Data/Enum.hpp>
#include <platform/Data/Ix.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Numeric/Classes.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace succnum {

using platform::Int;
using platform::Integer;
using platform::Lazy;
using platform::Ordering;

class Peano {
 public:
  // Zero.
  Peano() noexcept = default;
  // A successor over a predecessor that is not looked at.
  explicit Peano(Lazy<Peano> predecessor) noexcept : pred_(std::move(predecessor)) {}

  bool isZero() const noexcept { return !pred_; }
  bool isSucc() const noexcept { return pred_.has_value(); }
  // The predecessor of a `Succ` (undefined for `Zero`).
  const Lazy<Peano>& predecessor() const noexcept { return *pred_; }

 private:
  std::optional<Lazy<Peano>> pred_;
};

inline Peano Zero() noexcept { return Peano(); }
inline Peano Succ(Lazy<Peano> predecessor) noexcept { return Peano(std::move(predecessor)); }
inline Peano Succ(const Peano& predecessor) { return Peano(Lazy<Peano>::ready(predecessor)); }

// The endless number: one shared cell whose predecessor is itself.
const Peano& infinity();
// One, the static cell that `signum` returns.
const Peano& one();

// ---- Equality and ordering ----
bool eq(const Peano& a, const Peano& b);
Ordering compare(const Peano& a, const Peano& b);
bool lt(const Peano& a, const Peano& b);
// The second when it is less than the first, else the first (ties: the first).
const Peano& min(const Peano& a, const Peano& b);
// The first when the second is less than it, else the second (ties: the second).
const Peano& max(const Peano& a, const Peano& b);

inline bool operator==(const Peano& a, const Peano& b) { return eq(a, b); }
inline bool operator<(const Peano& a, const Peano& b) { return lt(a, b); }
inline bool operator>(const Peano& a, const Peano& b) { return lt(b, a); }
inline bool operator<=(const Peano& a, const Peano& b) { return !lt(b, a); }
inline bool operator>=(const Peano& a, const Peano& b) { return !lt(a, b); }

// ---- Arithmetic ----
Peano operator+(const Peano& m, const Peano& n);
Peano operator-(const Peano& m, const Peano& n);
Peano operator*(const Peano& m, const Peano& n);
Peano negate(const Peano& n);
inline const Peano& abs(const Peano& n) noexcept { return n; }
Peano signum(const Peano& n);
Peano fromInteger(const Integer& k);

// ---- Enumeration ----
inline Peano succ(const Peano& n) { return Succ(n); }
inline Peano succ(Lazy<Peano> n) noexcept { return Succ(std::move(n)); }
Peano pred(const Peano& n);
Peano toEnum(Int k);
Int fromEnum(const Peano& n);
platform::List<Peano> enumFrom(const Peano& a);
platform::List<Peano> enumFromThen(const Peano& a, const Peano& b);
platform::List<Peano> enumFromTo(const Peano& a, const Peano& b);
platform::List<Peano> enumFromThenTo(const Peano& a, const Peano& b, const Peano& c);

// ---- Conversions and division ----
Integer toInteger(const Peano& n);
platform::Rational toRational(const Peano& n);
// The quotient at once (its levels on demand), the remainder on demand. Demanding the
// remainder of a division of a non-zero number by zero, or of an endless number that is its
// own predecessor, stops with "Data.Peano.quotRem: remainder of a division that never ends".
std::pair<Peano, Lazy<Peano>> quotRem(const Peano& n, const Peano& d);
inline std::pair<Peano, Lazy<Peano>> divMod(const Peano& n, const Peano& d) { return quotRem(n, d); }
Peano quot(const Peano& n, const Peano& d);
Peano rem(const Peano& n, const Peano& d);
inline Peano div(const Peano& n, const Peano& d) { return quot(n, d); }
inline Peano mod(const Peano& n, const Peano& d) { return rem(n, d); }

// ---- Printing and reading ----
void showsPrec(int precedence, const Peano& n, platform::String& out);
// The first `limit` characters of the printed form, which may be endless.
platform::String showPrefix(int precedence, const Peano& n, std::size_t limit);
platform::ReadPrec<Peano> readPeano();

// The data-reflection descriptor "Data.Peano.Peano": "Zero" (index 1) and "Succ" (index 2,
// one child), both prefix, without field labels.
const platform::DataType& peanoDataType();

}  // namespace succnum

namespace platform {

template <>
struct Eq<succnum::Peano> : EqBase<succnum::Peano, Eq<succnum::Peano>> {
  static bool eq(const succnum::Peano& a, const succnum::Peano& b) { return succnum::eq(a, b); }
  static bool ne(const succnum::Peano& a, const succnum::Peano& b) { return !succnum::eq(a, b); }
};
template <>
struct Ord<succnum::Peano> : OrdBase<succnum::Peano, Ord<succnum::Peano>> {
  using P = succnum::Peano;
  static Ordering compare(const P& a, const P& b) { return succnum::compare(a, b); }
  static bool lt(const P& a, const P& b) { return succnum::lt(a, b); }
  static bool gt(const P& a, const P& b) { return succnum::lt(b, a); }
  static bool ge(const P& a, const P& b) { return !succnum::lt(a, b); }
  static bool le(const P& a, const P& b) { return !succnum::lt(b, a); }
  static const P& max(const P& a, const P& b) { return succnum::max(a, b); }
  static const P& min(const P& a, const P& b) { return succnum::min(a, b); }
};
template <>
struct Show<succnum::Peano> : ShowDefaults<succnum::Peano> {
  static void showsPrec(int d, const succnum::Peano& n, String& out) { succnum::showsPrec(d, n, out); }
};
template <>
struct Read<succnum::Peano> : ReadDefaults<succnum::Peano> {
  static ReadPrec<succnum::Peano> readPrec() { return succnum::readPeano(); }
};
template <>
struct Enum<succnum::Peano> {
  using P = succnum::Peano;
  static P succ(const P& n) { return succnum::succ(n); }
  static P pred(const P& n) { return succnum::pred(n); }
  static P toEnum(Int k) { return succnum::toEnum(k); }
  static Int fromEnum(const P& n) { return succnum::fromEnum(n); }
  static List<P> enumFrom(const P& a) { return succnum::enumFrom(a); }
  static List<P> enumFromThen(const P& a, const P& b) { return succnum::enumFromThen(a, b); }
  static List<P> enumFromTo(const P& a, const P& b) { return succnum::enumFromTo(a, b); }
  static List<P> enumFromThenTo(const P& a, const P& b, const P& c) { return succnum::enumFromThenTo(a, b, c); }
};
template <>
struct Bounded<succnum::Peano> {
  static succnum::Peano minBound() { return succnum::Zero(); }
  static succnum::Peano maxBound() { return succnum::infinity(); }
};
template <>
struct Data<succnum::Peano> : DataAlgebraic<succnum::Peano, Data<succnum::Peano>> {
  using P = succnum::Peano;
  static const DataType& dataTypeOf() { return succnum::peanoDataType(); }
  static int constrIndex(const P& n) { return n.isZero() ? 1 : 2; }
  template <class G>
  static void visit(const P& n, G&& g) {
    if (n.isZero()) g([] { return succnum::Zero(); });
    else g([](const P& p) { return succnum::Succ(p); }, n.predecessor().force());
  }
  template <class K>
  static P gunfold(const Constr& c, K&& k) {
    if (c.index() == 1) return succnum::Zero();
    return succnum::Succ(k(std::type_identity<P>{}));
  }
};
template <>
struct Ix<succnum::Peano> {
  using P = succnum::Peano;
  using Bounds = std::pair<P, P>;
  static std::vector<P> range(const Bounds& b);
  // The offset from the lower bound; the upper bound is not consulted.
  static Int index(const Bounds& b, const P& i);
  static Int unsafeIndex(const Bounds& b, const P& i) { return index(b, i); }
  static bool inRange(const Bounds& b, const P& i);
  static Int rangeSize(const Bounds& b);
  static Int unsafeRangeSize(const Bounds& b);
};

template <>
struct Num<succnum::Peano> : NumBase<succnum::Peano, Num<succnum::Peano>> {
  using P = succnum::Peano;
  static P plus(const P& a, const P& b) { return a + b; }
  static P minus(const P& a, const P& b) { return a - b; }
  static P times(const P& a, const P& b) { return a * b; }
  static P negate(const P& a) { return succnum::negate(a); }
  static P abs(const P& a) { return succnum::abs(a); }
  static P signum(const P& a) { return succnum::signum(a); }
  static P fromInteger(const Integer& i) { return succnum::fromInteger(i); }
};
template <>
struct Real<succnum::Peano> : RealBase<succnum::Peano, Real<succnum::Peano>> {
  static Rational toRational(const succnum::Peano& a) { return succnum::toRational(a); }
};
template <>
struct Integral<succnum::Peano> : IntegralBase<succnum::Peano, Integral<succnum::Peano>> {
  using P = succnum::Peano;
  static P quot(const P& a, const P& b) { return succnum::quot(a, b); }
  static P rem(const P& a, const P& b) { return succnum::rem(a, b); }
  static P div(const P& a, const P& b) { return succnum::div(a, b); }
  static P mod(const P& a, const P& b) { return succnum::mod(a, b); }
  static std::pair<P, P> quotRem(const P& a, const P& b) {
    auto [q, r] = succnum::quotRem(a, b);
    return {std::move(q), r.force()};
  }
  static std::pair<P, P> divMod(const P& a, const P& b) { return quotRem(a, b); }
  static Integer toInteger(const P& a) { return succnum::toInteger(a); }
};

}  // namespace platform
