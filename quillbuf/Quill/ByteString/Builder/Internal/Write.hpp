#pragma once
// Bounded writes: `Poke` (a buffer action: write position in, position after out) and
// `Write` (a poke with the largest number of bytes it may write, known before any byte is
// written), their combination, the conditional writes and the adapters into builders.
//
// Every builder made here tests the free space against a write's bound once; when the
// bound does not fit, it asks the runner for a buffer of at least the bound and resumes at
// the same element. A write's poke must stay within its bound (nothing checks it).
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/ByteString/Builder.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/Ord.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Data/String.hpp>
#include <platform/Foreign/Storable.hpp>

namespace quillbuf {

namespace detail {
struct PokeSequence;
}  // namespace detail

using platform::BuildSignal;
using platform::BufferRange;
using platform::Builder;
using platform::Int;
using platform::Word8;

// A buffer action: given the write position it writes its bytes and returns the position
// just after them. The default poke writes nothing.
//
// Append and concatenation make a poke whose action runs a shared sequence of the pokes
// they were given (`detail::PokeSequence`), so combining costs constant time whatever the
// operands hold. A sequence runs the sequences inside it with a loop over an explicit
// stack and frees them with a loop, so pokes combined a million times over, in any
// association, run and drop in constant stack.
class Poke {
 public:
  using Action = std::function<Word8*(Word8*)>;
  Poke() = default;
  explicit Poke(Action a) : act_(std::move(a)) {}
  Word8* runPoke(Word8* op) const { return act_ ? act_(op) : op; }
  bool isEmpty() const noexcept { return !act_; }

 private:
  friend struct detail::PokeSequence;
  Action act_;
};

namespace detail {
// The action of a combined poke: its parts in order, none of them empty.
struct PokeSequence {
  struct Parts {
    std::vector<Poke> parts;
    explicit Parts(std::vector<Poke> ps) noexcept : parts(std::move(ps)) {}
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;
    ~Parts();
  };
  std::shared_ptr<const Parts> seq;

  static Poke of(std::vector<Poke> parts);
  Word8* operator()(Word8* op) const;

 private:
  // The sequence a part runs, when it is one.
  static const PokeSequence* sequenceOf(const Poke& p) noexcept { return p.act_.target<PokeSequence>(); }
  static PokeSequence* sequenceOf(Poke& p) noexcept { return p.act_.target<PokeSequence>(); }
};
}  // namespace detail

inline Word8* runPoke(const Poke& p, Word8* op) { return p.runPoke(op); }

// A poke with its bound: the poke writes at most `bound` bytes.
struct Write {
  Int bound = 0;
  Poke poke;
};

inline Poke getPoke(const Write& w) { return w.poke; }
inline Int getBound(const Write& w) noexcept { return w.bound; }
inline Word8* runWrite(const Write& w, Word8* op) { return w.poke.runPoke(op); }

// The write of that bound and poke.
inline Write boundedWrite(Int bound, Poke poke) { return Write{bound, std::move(poke)}; }

// The poke that runs action(position) and returns the position plus n, whatever it wrote.
template <class F>
Poke pokeN(Int n, F action) {
  return Poke([n, action = std::move(action)](Word8* op) {
    action(op);
    return op + n;
  });
}
// Bound n and the poke of `pokeN`: the action must write exactly n bytes.
template <class F>
Write exactWrite(Int n, F action) {
  return Write{n, pokeN(n, std::move(action))};
}

// Append: the first's bytes, then the second's; bounds add.
Poke appendPoke(const Poke& a, const Poke& b);
Write appendWrite(const Write& a, const Write& b);
Poke concatPokes(const std::vector<Poke>& ps);
Write concatWrites(const std::vector<Write>& ws);

// ---- bounds that do not depend on data -------------------------------------------------

namespace detail {
[[noreturn]] void notDataIndependent(const platform::String& caller);
template <class A>
platform::Lazy<A> boundPlaceholder(platform::String caller) {
  return platform::Lazy<A>::delay([caller]() -> A { notDataIndependent(caller); });
}
}  // namespace detail

// The bound that f gives for every argument. A write function over `Lazy<A>` receives a
// placeholder that stops with "getBound' called from <caller>: write bound is not
// data-independent." when forced, so a bound that looks at its argument fails. A write
// function over plain values cannot have its reads seen in C++: it is applied to the
// value-initialised A, and the bound it gives is taken to be its bound for every value.
template <class A, class F>
Int getBoundPrime(const platform::String& caller, F&& f) {
  if constexpr (std::is_invocable_v<F&, const platform::Lazy<A>&>) {
    return f(detail::boundPlaceholder<A>(caller)).bound;
  } else {
    return f(A{}).bound;
  }
}

// A write that runs io when it pokes and writes the write of its result; the bound is
// `getBoundPrime` "writeLiftIO" f, computed now.
template <class A, class F, class IO>
Write writeLiftIO(F f, IO io) {
  Int bound = getBoundPrime<A>(U"writeLiftIO", f);
  return Write{bound, Poke([f = std::move(f), io = std::move(io)](Word8* op) {
                 if constexpr (std::is_invocable_v<F&, const platform::Lazy<A>&>) {
                   return f(platform::Lazy<A>::ready(io())).poke.runPoke(op);
                 } else {
                   return f(io()).poke.runPoke(op);
                 }
               })};
}

// ---- conditional writes -----------------------------------------------------------------

// A write function choosing between two: both writes are built, the bound is the larger,
// the predicate is applied when the poke runs.
template <class P, class WT, class WF>
auto writeIf(P p, WT wTrue, WF wFalse) {
  return [p = std::move(p), wTrue = std::move(wTrue), wFalse = std::move(wFalse)](const auto& x) -> Write {
    Write t = wTrue(x);
    Write f = wFalse(x);
    Int bound = std::max(t.bound, f.bound);
    using X = std::decay_t<decltype(x)>;
    return Write{bound, Poke([p, x = X(x), t = std::move(t.poke), f = std::move(f.poke)](Word8* op) {
                   return p(x) ? t.runPoke(op) : f.runPoke(op);
                 })};
  };
}
// wEq for values equal to t (t on the left of ==), wNe otherwise.
template <class T, class WE, class WN>
auto writeEq(T t, WE wEq, WN wNe) {
  return writeIf([t = std::move(t)](const auto& x) { return t == x; }, std::move(wEq), std::move(wNe));
}
// Three ways by ord(x): wLT, wEQ, wGT are built in this order; the bound is the largest.
template <class O, class WL, class WE, class WG>
auto writeOrdering(O ord, WL wLT, WE wEQ, WG wGT) {
  return [ord = std::move(ord), wLT = std::move(wLT), wEQ = std::move(wEQ), wGT = std::move(wGT)](const auto& x) -> Write {
    Write l = wLT(x);
    Write e = wEQ(x);
    Write g = wGT(x);
    Int bound = std::max(l.bound, std::max(e.bound, g.bound));
    using X = std::decay_t<decltype(x)>;
    return Write{bound, Poke([ord, x = X(x), l = std::move(l.poke), e = std::move(e.poke), g = std::move(g.poke)](Word8* op) {
                   platform::Ordering o = ord(x);
                   return o == platform::Ordering::LT ? l.runPoke(op) : o == platform::Ordering::EQ ? e.runPoke(op) : g.runPoke(op);
                 })};
  };
}
// By the comparison of x against t (x on the left).
template <class T, class WL, class WE, class WG>
auto writeOrd(T t, WL wLT, WE wEQ, WG wGT) {
  return writeOrdering(
      [t = std::move(t)](const auto& x) {
        return x < t ? platform::Ordering::LT : x == t ? platform::Ordering::EQ : platform::Ordering::GT;
      },
      std::move(wLT), std::move(wEQ), std::move(wGT));
}

// ---- into builders ----------------------------------------------------------------------

// A builder that runs the write once.
Builder fromWrite(const Write& w);

// A function from a value to the builder of its write.
template <class F>
auto fromWriteSingleton(F f) {
  return [f = std::move(f)](const auto& x) { return fromWrite(f(x)); };
}

namespace detail {
// Walks xs from element i, building each element's write and testing its own bound.
template <class T, class F>
BuildSignal writeListFrom(const std::shared_ptr<const std::vector<T>>& xs, const std::shared_ptr<const F>& f,
                          std::size_t i, BufferRange r) {
  Word8* op = r.next;
  const std::size_t n = xs->size();
  for (; i < n; ++i) {
    Write w = (*f)((*xs)[i]);
    std::size_t bound = static_cast<std::size_t>(std::max<Int>(w.bound, 0));
    if (static_cast<std::size_t>(r.end - op) < bound)
      return BuildSignal::bufferFull(bound, op, [xs, f, i](BufferRange r2) { return writeListFrom(xs, f, i, r2); });
    op = w.poke.runPoke(op);
  }
  return BuildSignal::done(op);
}
}  // namespace detail

// A builder of every element's write, in order.
template <class F, class T>
Builder fromWriteList(F f, std::vector<T> xs) {
  if (xs.empty()) return Builder();
  auto sx = std::make_shared<const std::vector<T>>(std::move(xs));
  auto sf = std::make_shared<const F>(std::move(f));
  return Builder::step([sx, sf](BufferRange r) { return detail::writeListFrom(sx, sf, 0, r); });
}

// ---- storable values --------------------------------------------------------------------

template <class T>
Write writeStorable(const T& x) {
  return exactWrite(platform::Storable<T>::sizeOf(),
                    [x](Word8* op) { platform::Storable<T>::pokeByteOff(op, 0, x); });
}
template <class T>
Builder fromStorable(const T& x) {
  return fromWrite(writeStorable(x));
}
// The values back to back, unaligned, each tested for its size before it is stored.
template <class T>
Builder fromStorables(std::vector<T> xs) {
  constexpr std::size_t size = static_cast<std::size_t>(platform::Storable<T>::sizeOf());
  return platform::detail::primMap<T>(
      size,
      [](const T& x, Word8* op) noexcept {
        platform::Storable<T>::pokeByteOff(op, 0, x);
        return op + size;
      },
      std::make_shared<const std::vector<T>>(std::move(xs)));
}

}  // namespace quillbuf

// The classes of the functional core: append, the empty write and concatenation.
namespace platform {
template <>
struct Semigroup<quillbuf::Poke> : SemigroupBase<quillbuf::Poke, Semigroup<quillbuf::Poke>> {
  static quillbuf::Poke sappend(const quillbuf::Poke& a, const quillbuf::Poke& b) { return quillbuf::appendPoke(a, b); }
};
template <>
struct Monoid<quillbuf::Poke> : MonoidBase<quillbuf::Poke, Monoid<quillbuf::Poke>> {
  static quillbuf::Poke mempty() { return quillbuf::Poke(); }
  static quillbuf::Poke mconcat(const std::vector<quillbuf::Poke>& xs) { return quillbuf::concatPokes(xs); }
};
template <>
struct Semigroup<quillbuf::Write> : SemigroupBase<quillbuf::Write, Semigroup<quillbuf::Write>> {
  static quillbuf::Write sappend(const quillbuf::Write& a, const quillbuf::Write& b) { return quillbuf::appendWrite(a, b); }
};
template <>
struct Monoid<quillbuf::Write> : MonoidBase<quillbuf::Write, Monoid<quillbuf::Write>> {
  static quillbuf::Write mempty() { return quillbuf::Write(); }
  static quillbuf::Write mconcat(const std::vector<quillbuf::Write>& xs) { return quillbuf::concatWrites(xs); }
};
}  // namespace platform
