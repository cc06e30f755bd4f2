#include <succnum/Data/Peano.hpp>

#include <limits>

#include <platform/Control/Exception.hpp>
#include <platform/Text/Read/Nested.hpp>

namespace succnum {

using platform::error;

namespace {

using platform::detail::I128;

constexpr std::string_view underflowMessage = "Data.Peano.(-): underflow (negative)";

// The predecessor of a Succ, forced; it lives as long as the number it came from.
const Peano& down(const Peano& n) { return n.predecessor().force(); }

// Two numbers whose predecessors are the very same cell are the same number.
bool sameRest(const Peano& a, const Peano& b) {
  return a.isSucc() && b.isSucc() && a.predecessor().sameCell(b.predecessor());
}

// m + n with the right side on demand: Zero plus n is n; Succ m' plus n is a Succ over m' + n.
Peano plus(const Peano& m, const Lazy<Peano>& n) {
  if (m.isZero()) return n.force();
  Lazy<Peano> mp = m.predecessor();
  return Succ(Lazy<Peano>::delay([mp, n] { return plus(mp.force(), n); }));
}

Peano times(const Peano& m, const Peano& n) {
  if (m.isZero()) return Zero();
  if (n.isZero()) {
    // Every level of the product is n plus a smaller product, so the result is Zero once the
    // left side is used up: walk it with a loop rather than nest the sums.
    const Peano* cur = &m;
    while (cur->isSucc()) cur = &down(*cur);
    return Zero();
  }
  Lazy<Peano> mp = m.predecessor();
  return plus(n, Lazy<Peano>::delay([mp, n] { return times(mp.force(), n); }));
}

Peano fromPositive(Integer k) {
  if (k == Integer(0)) return Zero();
  return Succ(Lazy<Peano>::delay([k = std::move(k)] { return fromPositive(k - Integer(1)); }));
}

Peano quotPart(const Peano& n, const Peano& d) {
  if (lt(n, d)) return Zero();
  return Succ(Lazy<Peano>::delay([n, d] { return quotPart(n - d, d); }));
}

Peano remPart(Peano n, const Peano& d) {
  while (!lt(n, d)) {
    Peano next = n - d;
    if (d.isZero() || sameRest(next, n)) error("Data.Peano.quotRem: remainder of a division that never ends");
    n = std::move(next);
  }
  return n;
}

// The arithmetic progression first, first + step, … while it stays within [low, high].
platform::List<Peano> progression(I128 first, I128 step, I128 low, I128 high) {
  return platform::List<Peano>::unfoldr(
      [step, low, high](I128 x) -> std::optional<std::pair<Peano, I128>> {
        if (x < low || x > high) return std::nullopt;
        return std::pair<Peano, I128>(toEnum(static_cast<Int>(x)), x + step);
      },
      first);
}

constexpr I128 intMax = std::numeric_limits<Int>::max();
constexpr I128 intMin = std::numeric_limits<Int>::min();

void closeParens(std::size_t n, platform::String& out) { out.append(n, U')'); }

}  // namespace

const Peano& infinity() {
  // Leaked on purpose: the cell refers to itself and lives as long as the program.
  static const Lazy<Peano>* cell =
      new Lazy<Peano>(Lazy<Peano>::fix([](const platform::LazyRef<Peano>& self) { return Succ(*self.lock()); }));
  return cell->force();
}

const Peano& one() {
  static const Peano* value = new Peano(Succ(Zero()));
  return *value;
}

bool eq(const Peano& a, const Peano& b) {
  const Peano* x = &a;
  const Peano* y = &b;
  while (true) {
    if (x->isZero() != y->isZero()) return false;
    if (x->isZero() || sameRest(*x, *y)) return true;
    x = &down(*x);
    y = &down(*y);
  }
}

Ordering compare(const Peano& a, const Peano& b) {
  const Peano* x = &a;
  const Peano* y = &b;
  while (true) {
    if (x->isZero()) return y->isZero() ? Ordering::EQ : Ordering::LT;
    if (y->isZero()) return Ordering::GT;
    if (sameRest(*x, *y)) return Ordering::EQ;
    x = &down(*x);
    y = &down(*y);
  }
}

bool lt(const Peano& a, const Peano& b) { return compare(a, b) == Ordering::LT; }

const Peano& min(const Peano& a, const Peano& b) { return lt(b, a) ? b : a; }
const Peano& max(const Peano& a, const Peano& b) { return lt(b, a) ? a : b; }

Peano operator+(const Peano& m, const Peano& n) { return plus(m, Lazy<Peano>::ready(n)); }

Peano operator-(const Peano& m, const Peano& n) {
  const Peano* x = &m;
  const Peano* y = &n;
  while (y->isSucc()) {
    if (x->isZero()) error(underflowMessage);
    x = &down(*x);
    y = &down(*y);
  }
  return *x;
}

Peano operator*(const Peano& m, const Peano& n) { return times(m, n); }

Peano negate(const Peano& n) { return fromInteger(Integer(0)) - n; }

Peano signum(const Peano& n) { return n.isZero() ? Zero() : one(); }

Peano fromInteger(const Integer& k) {
  if (k < Integer(0)) error("fromInteger n | n < 0");
  return fromPositive(k);
}

Peano pred(const Peano& n) {
  if (n.isZero()) error("Data.Peano.pred Zero");
  return down(n);
}

Peano toEnum(Int k) { return fromInteger(Integer(k)); }

Integer toInteger(const Peano& n) {
  // Counted in a machine word while it fits: a chain longer than 2^63 cannot be walked anyway.
  std::uint64_t count = 0;
  for (const Peano* x = &n; x->isSucc(); x = &down(*x)) ++count;
  return Integer(count);
}

Int fromEnum(const Peano& n) { return toInteger(n).toIntWrapping(); }

platform::Rational toRational(const Peano& n) { return platform::Rational(toInteger(n)); }

platform::List<Peano> enumFrom(const Peano& a) { return progression(fromEnum(a), 1, intMin, intMax); }

platform::List<Peano> enumFromTo(const Peano& a, const Peano& b) {
  Int x = fromEnum(a);
  Int y = fromEnum(b);
  return progression(x, 1, intMin, y);
}

platform::List<Peano> enumFromThen(const Peano& a, const Peano& b) {
  I128 x = fromEnum(a);
  I128 y = fromEnum(b);
  return progression(x, y - x, intMin, intMax);
}

platform::List<Peano> enumFromThenTo(const Peano& a, const Peano& b, const Peano& c) {
  I128 x = fromEnum(a);
  I128 y = fromEnum(b);
  I128 z = fromEnum(c);
  if (y >= x) return progression(x, y - x, intMin, z);
  return progression(x, y - x, z, intMax);
}

std::pair<Peano, Lazy<Peano>> quotRem(const Peano& n, const Peano& d) {
  if (n.isZero() && d.isZero()) error("Data.Peano.quotRem: zero divided by zero");
  Peano q = quotPart(n, d);
  return {std::move(q), Lazy<Peano>::delay([n, d] { return remPart(n, d); })};
}

Peano quot(const Peano& n, const Peano& d) { return quotRem(n, d).first; }
Peano rem(const Peano& n, const Peano& d) { return quotRem(n, d).second.force(); }

void showsPrec(int precedence, const Peano& n, platform::String& out) {
  // "Succ " and the predecessor at precedence 11: every level below the first is in parentheses.
  std::size_t open = 0;
  bool parenthesise = precedence > 10;
  for (const Peano* x = &n; x->isSucc(); x = &down(*x)) {
    if (parenthesise) {
      out.push_back(U'(');
      ++open;
    }
    platform::showString("Succ ", out);
    parenthesise = true;
  }
  platform::showString("Zero", out);
  closeParens(open, out);
}

platform::String showPrefix(int precedence, const Peano& n, std::size_t limit) {
  platform::String out;
  std::size_t open = 0;
  bool parenthesise = precedence > 10;
  const Peano* x = &n;
  for (; out.size() < limit && x->isSucc(); x = &down(*x)) {
    if (parenthesise) {
      out.push_back(U'(');
      ++open;
    }
    platform::showString("Succ ", out);
    parenthesise = true;
  }
  if (out.size() < limit) {
    platform::showString("Zero", out);
    closeParens(open, out);
  }
  if (out.size() > limit) out.resize(limit);
  return out;
}

platform::ReadPrec<Peano> readPeano() {
  // The predecessor's reader is built when it is used, so the definition is not endless.
  // Each predecessor is an inner layer (`nested`): deep input runs with stack room, and
  // more than `readprec::maxNestingDepth` nested `Succ` give no reading.
  platform::ReadPrec<Peano> inner = platform::readprec::nested(platform::ReadPrec<Peano>([](int d) { return readPeano().at(d); }));
  return platform::readprec::alt(platform::readprec::nullary<Peano>("Zero", Zero()),
                                 platform::readprec::constructor("Succ", [](const Peano& p) { return Succ(p); }, inner));
}

const platform::DataType& peanoDataType() {
  static const platform::DataType* dt = [] {
    auto* d = new platform::DataType("Data.Peano.Peano", platform::DataRepKind::AlgRep);
    d->addConstructor("Zero", {}, platform::ConstrFixity::Prefix);
    d->addConstructor("Succ", {}, platform::ConstrFixity::Prefix);
    return d;
  }();
  return *dt;
}

}  // namespace succnum

namespace platform {

std::vector<succnum::Peano> Ix<succnum::Peano>::range(const Bounds& b) {
  std::vector<succnum::Peano> out;
  for (const auto& x : succnum::enumFromTo(b.first, b.second)) out.push_back(x);
  return out;
}
Int Ix<succnum::Peano>::index(const Bounds& b, const succnum::Peano& i) { return succnum::fromEnum(i - b.first); }
bool Ix<succnum::Peano>::inRange(const Bounds& b, const succnum::Peano& i) {
  if (succnum::lt(i, b.first)) return false;
  return !succnum::lt(b.second, i);
}
Int Ix<succnum::Peano>::rangeSize(const Bounds& b) { return succnum::fromEnum(succnum::Succ(b.second) - b.first); }
Int Ix<succnum::Peano>::unsafeRangeSize(const Bounds& b) { return succnum::fromEnum(b.second - b.first) + 1; }

}  // namespace platform
