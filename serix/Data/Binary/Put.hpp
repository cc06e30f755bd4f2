#pragma once
// The writer. A `PutM<A>` pairs a result value with a byte builder (the platform's
// `Builder`); composing writers composes their builders, and running a writer turns its
// builder into a lazy byte string, buffer by buffer, as the consumer walks its chunks.
// `Put` is `PutM<Unit>`. Building a writer writes nothing.
//
// The record is `PairS<A>` (value, builder); `m.unPut()` gives it and `PutM<A>(pairs)`
// wraps one. Other libraries build writers directly from a record of the unit value and a
// builder they made themselves, typically from raw build steps (`Builder::step`): test the
// free range once, store in place and answer `done`, else answer `bufferFull` with the
// field's width and a step that stores at the start of the new range.
//
// Composition (`then`, `bind`, `liftA2`, `ap`, `thenLeft`, `mappend`, …) puts the left
// operand's bytes first. `bind(m, f)` computes the writer f(value) once, when its bytes
// or its value are first needed; result values are never computed by running a builder
// (but for the steps of a platform loop, below).
//
// Primitive writes (`putWord8` … `putDoublehost`, `putCharUtf8`) check the free space once
// and store the whole field; a field never straddles buffers. A primitive write holds its
// value inline and allocates nothing; `mappend` of runs of them (up to `maxFusedWrites`
// writes, and at most one strict byte string of `putByteString`) is again such a run, so a
// record written as the mappend of its fields' writes costs no builder node; `mapM_` stores
// a sequence of runs straight into the buffer, with one bounds check per element and no
// node per element. Other compositions (`then`, `bind`, builders) make nodes.
//
// Byte strings longer than 8160 bytes become output chunks of their own (no copy); shorter
// ones are copied, across buffers when needed. Short byte strings are always copied.
// `flush` ends the current output chunk. Host order is little-endian here.
//
// `PutMTag` is the writer's type constructor for the platform classes: `PutM` is a
// `Functor`, `Applicative` and `Monad` whose operations are the free functions below, so
// `platform::fmap`, `platform::bind` or a traversal work on writers. `Put` alone is a
// `Semigroup` and `Monoid` (the unit value, m's bytes then k's). Its binds are deferred
// (`platform::defersBind`), and the platform's combinators over writers (traverse, mapM,
// foldM, mapM_, …) are one loop, made when the writer's bytes or value are first needed:
// the steps' bytes in order, their values computed with them.
//
// Values (of a `PutM<A>` other than `Put`) are computed on the platform's run loop (see
// detail::ValueCell), so a chain of any length or a recursion through bind computes its
// value in constant stack; building and dropping chains of any length needs none either.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/Loop.hpp>
#include <platform/Control/Monad/RunLoop.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/Semigroup.hpp>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Builder.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/ByteString/Short.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Unit.hpp>
#include <serix/Data/Binary/FloatCast.hpp>

namespace serix {

using platform::Int;
using platform::Unit;

// The writer's record: the result value (computed when first needed) and the builder.
// (The writer itself holds its value as a cell of the run loop, see detail::ValueCell; the
// record hands it over as a `Lazy`.)
template <class A>
struct PairS {
  PairS(A v, platform::Builder b) : value(platform::Lazy<A>::ready(std::move(v))), builder(std::move(b)) {}
  PairS(platform::Lazy<A> v, platform::Builder b) : value(std::move(v)), builder(std::move(b)) {}
  platform::Lazy<A> value;
  platform::Builder builder;
};
template <>
struct PairS<Unit> {
  Unit value;
  platform::Builder builder;
};

namespace detail {
// ---- The values of writers ----
//
// The value of a `PutM<A>` (A other than Unit) is a cell computed at most once, when first
// needed, by a program of the platform's run loop (platform/Control/Monad/RunLoop.hpp): the
// program of a composite writer demands the cells of its parts (`ValueCell::demand`), and a
// demanded cell that is not computed yet runs its own program in the same loop, under a
// scope that keeps the value in the cell when it comes out. So the value of a chain of any
// length and association (a recursion through bind, a left-nested fold) is computed with a
// heap stack of frames, never by nesting calls, and each cell's computation runs once
// whoever needs it first (the bytes of a bind, the value, another writer's value).
//
// Several threads may need one cell: one computes it, the others wait. A computation that
// throws keeps its exception, rethrown to every later demand; an asynchronous exception
// (cancellation, a stack overflow) is not kept: the cell goes back to uncomputed. Once the
// value is there, the computation and what it held are released; a cell dropped before
// that hands what it held to the run loop's disposal queue, so a long chain of cells is
// freed with a loop.
class ValueCellBase {
 public:
  ValueCellBase(const ValueCellBase&) = delete;
  ValueCellBase& operator=(const ValueCellBase&) = delete;
  bool ready() const noexcept { return state_.load(std::memory_order_acquire) == Ready; }

 protected:
  enum State : std::uint32_t { Pending, Running, Ready, Failed };
  explicit ValueCellBase(State s) noexcept : state_(s) {}
  virtual ~ValueCellBase() = default;
  // True when the calling thread is to compute the value now (the cell is Running for it);
  // false when the value is there (after waiting for another thread that computes it).
  // Rethrows a kept failure; NonTermination when the value would depend on itself.
  bool claim() const;
  // Leaves Running: the value is there / the computation failed with e (true when the
  // failure is kept: not an asynchronous exception).
  void settle() const noexcept;
  bool fail(const std::exception_ptr& e) const noexcept;

 private:
  void leaveRunning(State next) const noexcept;
  mutable std::atomic<std::uint32_t> state_;
  mutable std::atomic<const void*> owner_{nullptr};
  mutable std::exception_ptr error_;
};

template <class A>
class ValueCell;
template <class A>
using ValueRef = std::shared_ptr<const ValueCell<A>>;

// The node that demands a cell: gives its value (a copy; or Unit, for a caller that reads
// the cell itself), computing it first when it is not there.
template <class A>
class DemandNode final : public platform::runloop::Node {
 public:
  DemandNode(ValueRef<A> cell, bool give) noexcept : cell_(std::move(cell)), give_(give) {}
  const platform::runloop::Node* eval(platform::runloop::Machine& m) const override;
  void leave(platform::runloop::Machine& m, void*) const override;
  const platform::runloop::Node* unwind(platform::runloop::Machine&, void*, const std::exception_ptr& e) const override;

 private:
  void give(platform::runloop::Machine& m) const;
  ValueRef<A> cell_;
  bool give_;
};

template <class A>
class ValueCell : public ValueCellBase, public std::enable_shared_from_this<ValueCell<A>> {
 public:
  // The value, computed first when it is not there.
  const A& force() const {
    if (!ready()) platform::Program<Unit>(new DemandNode<A>(this->shared_from_this(), false)).run();
    return *value_;
  }
  // A program whose value is (a copy of) this cell's.
  platform::Program<A> demand() const { return platform::Program<A>(new DemandNode<A>(this->shared_from_this(), true)); }

 protected:
  ValueCell() noexcept : ValueCellBase(Pending) {}
  explicit ValueCell(A v) : ValueCellBase(Ready), value_(std::move(v)) {}
  // The program that computes the value (called by the thread that claimed the cell), and
  // the release of what it is made from once the value is there.
  virtual platform::Program<A> body() const = 0;
  virtual void dropBody() const noexcept = 0;

 private:
  friend class DemandNode<A>;
  // The end of a run of the body: its program goes, and with a result (a value or a kept
  // failure) so does what the body was made from.
  void finishRun(bool done) const noexcept {
    platform::Program<A> ran = std::move(running_);
    if (done) dropBody();
  }
  mutable std::optional<A> value_;
  mutable platform::Program<A> running_;
};

template <class A>
class ReadyCell final : public ValueCell<A> {
 public:
  explicit ReadyCell(A v) : ValueCell<A>(std::move(v)) {}

 private:
  platform::Program<A> body() const override { return {}; }
  void dropBody() const noexcept override {}
};
// f() gives the computation of the value (any computation type of the run loop).
template <class A, class F>
class ProgramCell final : public ValueCell<A> {
 public:
  explicit ProgramCell(F f) : f_(std::move(f)) {}
  // A cell never computed still holds what its value is made from, which may hold cells of
  // its own (a chain built and dropped): that goes through the run loop's disposal queue,
  // so that freeing a chain of any length is a loop.
  ~ProgramCell() override {
    if (!f_) return;
    F* held = new (std::nothrow) F(std::move(*f_));
    f_.reset();
    if (held) platform::runloop::disposeLater(held, [](void* q) noexcept { delete static_cast<F*>(q); });
  }

 private:
  platform::Program<A> body() const override { return platform::runloop::programOf((*f_)()); }
  void dropBody() const noexcept override { f_.reset(); }
  mutable std::optional<F> f_;
};

template <class A>
ValueRef<A> readyValue(A v) {
  return std::make_shared<const ReadyCell<A>>(std::move(v));
}
template <class A, class F>
ValueRef<A> delayedValue(F f) {
  return std::make_shared<const ProgramCell<A, std::decay_t<F>>>(std::move(f));
}

template <class A>
const platform::runloop::Node* DemandNode<A>::eval(platform::runloop::Machine& m) const {
  if (cell_->ready() || !cell_->claim()) {
    give(m);
    return nullptr;
  }
  // The cell holds the body's program while it runs (its frames are gone by the time the
  // scope is left), and the scope keeps the value in the cell, or the failure.
  m.pushScope(this);
  cell_->running_ = cell_->body();
  return cell_->running_.root();
}
template <class A>
void DemandNode<A>::leave(platform::runloop::Machine& m, void*) const {
  try {
    cell_->value_.emplace(m.slot.take<A>());
  } catch (...) {
    cell_->finishRun(cell_->fail(std::current_exception()));
    throw;
  }
  cell_->finishRun(true);
  cell_->settle();
  give(m);
}
template <class A>
const platform::runloop::Node* DemandNode<A>::unwind(platform::runloop::Machine&, void*, const std::exception_ptr& e) const {
  cell_->finishRun(cell_->fail(e));
  return nullptr;
}
template <class A>
void DemandNode<A>::give(platform::runloop::Machine& m) const {
  if (give_) {
    m.slot.put<A>(*cell_->value_);
  } else {
    m.slot.put<Unit>();
  }
}

// A primitive write held inline: store(bits, at) writes at most width bytes and returns
// the position after them. Width 0: none.
struct PrimWrite {
  std::uint8_t width;
  platform::Word8* (*store)(std::uint64_t, platform::Word8*) noexcept;
  std::uint64_t bits;
};
// The most primitive writes one writer holds inline; composing beyond them gives a
// builder node.
inline constexpr std::size_t maxFusedWrites = 8;
// A run of primitive writes held inline, stored one after the other, and at most one byte
// string written between them (after the first `bytesAt` writes). Each write keeps its own
// room test and the byte string is written as its own builder would be (copied across
// buffers, or inserted as a chunk when long), so the bytes and the chunk boundaries are
// those of the writes composed one by one; only the builder nodes are saved.
struct PrimRun {
  static constexpr std::uint8_t noBytes = 0xFF;
  std::uint8_t count = 0;
  std::uint8_t bytesAt = noBytes;
  platform::ByteString bytes;      // when bytesAt is set
  PrimWrite slot[maxFusedWrites];  // the first count are set

  PrimRun() noexcept {}
  // Copies only the writes that are set.
  PrimRun(const PrimRun& o) noexcept : count(o.count), bytesAt(o.bytesAt), bytes(o.bytes) { copyFrom(o, 0); }
  PrimRun& operator=(const PrimRun& o) noexcept {
    count = o.count;
    bytesAt = o.bytesAt;
    bytes = o.bytes;
    copyFrom(o, 0);
    return *this;
  }
  // The same, taking o's byte string.
  PrimRun(PrimRun&& o) noexcept : count(o.count), bytesAt(o.bytesAt), bytes(std::move(o.bytes)) { copyFrom(o, 0); }
  PrimRun& operator=(PrimRun&& o) noexcept {
    count = o.count;
    bytesAt = o.bytesAt;
    bytes = std::move(o.bytes);
    copyFrom(o, 0);
    return *this;
  }
  bool hasBytes() const noexcept { return bytesAt != noBytes; }
  // Whether nothing is written.
  bool empty() const noexcept { return count == 0 && !hasBytes(); }
  // Whether o's writes can follow these in one run.
  bool fits(const PrimRun& o) const noexcept {
    return count + o.count <= maxFusedWrites && !(hasBytes() && o.hasBytes());
  }
  // Appends o's writes, which must fit (taking o's byte string when o is an rvalue).
  template <class R>
  void append(R&& o) noexcept {
    std::size_t at = count;
    count = static_cast<std::uint8_t>(count + o.count);
    if (o.hasBytes()) {
      bytesAt = static_cast<std::uint8_t>(at + o.bytesAt);
      bytes = std::forward<R>(o).bytes;
    }
    copyFrom(o, at);
  }
  const PrimWrite* begin() const noexcept { return slot; }
  const PrimWrite* end() const noexcept { return slot + count; }
  std::size_t bound() const noexcept {
    std::size_t n = 0;
    for (const PrimWrite& w : *this) n += w.width;
    return n;
  }
  platform::Builder toBuilder() const;

 private:
  void copyFrom(const PrimRun& o, std::size_t at) noexcept {
    for (std::size_t i = 0; i < o.count; ++i) {
      PrimWrite& d = slot[at + i];
      const PrimWrite& w = o.slot[i];
      d.width = w.width;
      d.store = w.store;
      d.bits = w.bits;
    }
  }
};
}  // namespace detail

template <class A>
class PutM {
 public:
  using value_type = A;
  explicit PutM(PairS<A> p)
      : v_(p.value.isEvaluated() ? detail::readyValue<A>(p.value.force())
                                 : detail::delayedValue<A>([v = p.value] { return platform::Program<A>::delay([v] { return v.force(); }); })),
        b_(std::move(p.builder)) {}
  PutM(detail::ValueRef<A> v, platform::Builder b) noexcept : v_(std::move(v)), b_(std::move(b)) {}
  PairS<A> unPut() const {
    if (v_->ready()) return PairS<A>(v_->force(), b_);
    return PairS<A>(platform::Lazy<A>::delay([v = v_] { return v->force(); }), b_);
  }
  // The value (computed when first needed, then kept).
  const A& value() const { return v_->force(); }
  const detail::ValueRef<A>& valueRef() const noexcept { return v_; }
  const platform::Builder& builder() const noexcept { return b_; }

 private:
  detail::ValueRef<A> v_;
  platform::Builder b_;
};

// A `Put` is a builder, or a run of primitive writes held inline (see mappend).
template <>
class PutM<Unit> {
 public:
  using value_type = Unit;
  // The empty writer.
  PutM() noexcept = default;
  explicit PutM(PairS<Unit> p) noexcept : b_(std::move(p.builder)) {}
  PutM(const PutM&) = default;
  PutM(PutM&&) noexcept = default;
  PutM& operator=(const PutM&) = default;
  PutM& operator=(PutM&&) noexcept = default;
  // Inlined, so that the temporaries of a record's writes composed by mappend stay out of
  // memory (a call would make each of them a stack object of its own).
  [[gnu::always_inline]] ~PutM() {}
  static PutM primitive(detail::PrimWrite w) noexcept {
    PutM m;
    m.prims_.slot[0] = w;
    m.prims_.count = 1;
    return m;
  }
  // A strict byte string as a run (see PrimRun); an empty one is the empty writer.
  static PutM bytes(const platform::ByteString& bs) noexcept {
    PutM m;
    if (bs.null()) return m;
    m.prims_.bytesAt = 0;
    m.prims_.bytes = bs;
    return m;
  }
  // a's writes then b's, which must fit together.
  static PutM fused(const detail::PrimRun& a, const detail::PrimRun& b) noexcept {
    PutM m;
    m.prims_ = a;
    m.prims_.append(b);
    return m;
  }
  // Moves k's run after this one's when both are runs that fit together (see mappend).
  bool fuse(PutM&& k) noexcept {
    if (prims_.empty() || k.prims_.empty() || !prims_.fits(k.prims_)) return false;
    prims_.append(std::move(k.prims_));
    return true;
  }
  PairS<Unit> unPut() const { return PairS<Unit>{Unit{}, builder()}; }
  platform::Builder builder() const { return prims_.empty() ? b_ : prims_.toBuilder(); }
  // The run of primitive writes (and byte string) this writer consists of, or none when it
  // is a builder.
  const detail::PrimRun* prims() const noexcept { return prims_.empty() ? nullptr : &prims_; }
  detail::PrimRun* prims() noexcept { return prims_.empty() ? nullptr : &prims_; }

 private:
  platform::Builder b_;
  detail::PrimRun prims_;
};
using Put = PutM<Unit>;

// The writer's type constructor.
struct PutMTag {
  template <class A>
  using apply = PutM<A>;
};

// ---- Running ----

// The builder, converted by the platform's lazy conversion. A run of primitive writes (and
// byte string) whose bytes fit the runner's first buffer is stored straight into one chunk
// of exactly its bytes: the runner too makes one chunk of them.
inline platform::LazyByteString runPut(const Put& p);
template <class A>
std::pair<A, platform::LazyByteString> runPutM(const PutM<A>& m) {
  return {m.value(), platform::toLazyByteString(m.builder())};
}
inline std::pair<Unit, platform::LazyByteString> runPutM(const Put& m) { return {Unit{}, runPut(m)}; }
template <class A>
platform::Builder execPut(const PutM<A>& m) {
  return m.builder();
}
inline Put putBuilder(platform::Builder b) { return Put(PairS<Unit>{Unit{}, std::move(b)}); }
inline Put tell(platform::Builder b) { return putBuilder(std::move(b)); }
// Ends the current output chunk here; adds no bytes.
Put flush();

// ---- Composition ----

namespace detail {
// What a composition keeps of an operand for its value: the operand's cell (nothing for a
// Put), and the program that gives the value from it.
template <class A>
ValueRef<A> valueSource(const PutM<A>& m) {
  return m.valueRef();
}
inline Unit valueSource(const Put&) { return Unit{}; }
template <class A>
platform::Program<A> sourceProgram(const ValueRef<A>& v) {
  return v->demand();
}
inline platform::Program<Unit> sourceProgram(Unit) { return platform::Program<Unit>::pure(Unit{}); }
template <class A>
platform::Program<A> valueProgram(const PutM<A>& m) {
  return sourceProgram(valueSource(m));
}
// The value of a composition as a cell (for Unit: none).
template <class B, class F>
auto composedValue(F f) {
  if constexpr (std::is_same_v<B, Unit>) {
    return Unit{};
  } else {
    return delayedValue<B>(std::move(f));
  }
}
template <class B, class V>
PutM<B> makePut(V v, platform::Builder b) {
  if constexpr (std::is_same_v<B, Unit>) {
    return Put(PairS<Unit>{Unit{}, std::move(b)});
  } else {
    return PutM<B>(std::move(v), std::move(b));
  }
}
// The value from src, then f of it (a function of const A&, as the writer's operations take it).
template <class B, class S, class F>
platform::Program<B> mapValue(const S& src, const F& f) {
  using A = typename decltype(sourceProgram(src))::value_type;
  return platform::runloop::map(sourceProgram(src), [f](A a) -> B { return f(a); });
}
}  // namespace detail

template <class A>
PutM<A> pure(A x) {
  if constexpr (std::is_same_v<A, Unit>) {
    return Put();
  } else {
    return PutM<A>(detail::readyValue<A>(std::move(x)), platform::Builder());
  }
}
template <class A, class F>
auto fmap(F f, const PutM<A>& m) {
  using B = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  return detail::makePut<B>(detail::composedValue<B>([f, v = detail::valueSource(m)] { return detail::mapValue<B>(v, f); }), execPut(m));
}
template <class A, class B>
PutM<B> replace(B x, const PutM<A>& m) {
  if constexpr (std::is_same_v<B, Unit>) {
    return Put(PairS<Unit>{Unit{}, execPut(m)});
  } else {
    return PutM<B>(detail::readyValue<B>(std::move(x)), execPut(m));
  }
}
template <class A, class B, class F>
auto liftA2(F f, const PutM<A>& ma, const PutM<B>& mb) {
  using C = std::decay_t<std::invoke_result_t<const F&, const A&, const B&>>;
  return detail::makePut<C>(detail::composedValue<C>([f, a = detail::valueSource(ma), b = detail::valueSource(mb)] {
                              return platform::runloop::lift2([f](A x, B y) -> C { return f(x, y); }, detail::sourceProgram(a),
                                                              detail::sourceProgram(b));
                            }),
                            execPut(ma).append(execPut(mb)));
}
template <class F, class A>
auto ap(const PutM<F>& mf, const PutM<A>& ma) {
  return liftA2([](const F& f, const A& a) { return f(a); }, mf, ma);
}
// *> and >>: m's bytes, then k's; k's value.
template <class A, class B>
PutM<B> then(const PutM<A>& m, const PutM<B>& k) {
  if constexpr (std::is_same_v<B, Unit>) {
    return Put(PairS<Unit>{Unit{}, execPut(m).append(execPut(k))});
  } else {
    return PutM<B>(k.valueRef(), execPut(m).append(execPut(k)));
  }
}
// <*: m's value.
template <class A, class B>
PutM<A> thenLeft(const PutM<A>& m, const PutM<B>& k) {
  if constexpr (std::is_same_v<A, Unit>) {
    return Put(PairS<Unit>{Unit{}, execPut(m).append(execPut(k))});
  } else {
    return PutM<A>(m.valueRef(), execPut(m).append(execPut(k)));
  }
}
// >>=: the writer f(value) is computed once, when its bytes or its value are first needed.
template <class A, class F>
auto bind(const PutM<A>& m, F f) {
  using MB = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  using B = typename MB::value_type;
  detail::ValueRef<MB> w = detail::delayedValue<MB>([f, v = detail::valueSource(m)] { return detail::mapValue<MB>(v, f); });
  platform::Builder rest = platform::Builder::delay([w] { return execPut(w->force()); });
  return detail::makePut<B>(detail::composedValue<B>([w] {
                              return platform::runloop::bind(w->demand(), [](MB mb) { return detail::valueProgram(mb); });
                            }),
                            execPut(m).append(rest));
}

// The monoid of Put: the unit value, m's bytes then k's. Two runs of primitive writes
// (`putWord8` … `putCharUtf8`, `putByteString` and their compositions by mappend) of at
// most `maxFusedWrites` writes and one strict byte string together fuse into one run held
// inline: a record written as the mappend of its fields' primitive writes (and one byte
// string), in any grouping, costs no builder node, and `mapM_` of such records stores
// every field in one loop.
inline Put mappend(const Put& m, const Put& k) {
  const detail::PrimRun* a = m.prims();
  const detail::PrimRun* b = a ? k.prims() : nullptr;
  if (b && a->fits(*b)) return Put::fused(*a, *b);
  if (!a && m.builder().isEmpty()) return k;
  if (!k.prims() && k.builder().isEmpty()) return m;
  return putBuilder(m.builder().append(k.builder()));
}
// The same for temporaries: their runs (and byte string) are moved, not copied.
inline Put mappend(Put&& m, Put&& k) {
  if (m.fuse(std::move(k))) return std::move(m);
  return mappend(static_cast<const Put&>(m), static_cast<const Put&>(k));
}
inline Put mempty() { return Put(); }
// x1 <> (x2 <> (… <> xn)); one element is returned itself. The list must not be empty.
Put sconcat(const std::vector<Put>& xs);
// n copies (n must be positive).
Put stimes(Int n, const Put& x);
// The writers of a list, walked as the run reaches them.
Put mconcat(const platform::List<Put>& xs);
Put mconcat(const std::vector<Put>& xs);

// Optimised builds flatten the element loop of `mapM_`, which keeps a record's temporary
// writers in registers; under the sanitizers, and without optimisation, flattening gains
// nothing and multiplies compile time and memory, so it is left out there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SERIX_NO_FLATTEN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__OPTIMIZE__)
#define SERIX_NO_FLATTEN 1
#endif
#ifdef SERIX_NO_FLATTEN
#define SERIX_FLATTEN
#else
#define SERIX_FLATTEN [[gnu::flatten]]
#endif

namespace detail {
// Whether a run's writes and byte string all fit in `free` bytes with the byte string
// copied (not inserted as a chunk of its own): then every room test of its writes passes
// and it may be stored without them.
inline bool fitsWhole(const PrimRun& r, std::size_t free) noexcept {
  std::size_t n = r.hasBytes() ? r.bytes.size() : 0;
  if (n > platform::byteStringCopyThreshold) return false;
  for (const PrimWrite& w : r) n += w.width;
  return n <= free;
}
// Stores a run that fits whole at p (see fitsWhole) and returns the position after it.
inline platform::Word8* storeWhole(const PrimRun& r, platform::Word8* p) noexcept {
  const std::size_t at = r.hasBytes() ? r.bytesAt : r.count;
  for (std::size_t i = 0; i < at; ++i) p = r.slot[i].store(r.slot[i].bits, p);
  if (r.hasBytes()) {
    std::memcpy(p, r.bytes.data(), r.bytes.size());
    p += r.bytes.size();
  }
  for (std::size_t i = at; i < r.count; ++i) p = r.slot[i].store(r.slot[i].bits, p);
  return p;
}
// runPut of anything but a single primitive write.
platform::LazyByteString runPutGeneral(const Put& p);
// A run's writes into r from the first, each with its own room test, as the run's own
// builder writes them; done at its end.
platform::BuildSignal runWrites(const PrimRun& run, platform::BufferRange r);
// A builder into r as the runner would run it (given at least one free byte, as the
// runner gives a step); done at its end.
platform::BuildSignal runBuilder(const platform::Builder& b, platform::BufferRange r);
// sig (not done), whose resumes go on until one is done and then call next on the rest of
// that range.
platform::BuildSignal continueWith(platform::BuildSignal sig, platform::BuildStep next);

// The build step of mapM_: f(x) for each element from i on, in order. An element whose
// writer is a run that fits whole in the free room is stored straight into the buffer;
// one that does not (or a writer that is a builder) runs as its own builder would, so the
// bytes and the chunk boundaries are those of the writers appended one by one.
template <class T, class F>
struct MapStep {
  std::shared_ptr<const std::vector<T>> xs;
  F f;
  SERIX_FLATTEN platform::BuildSignal operator()(std::size_t i, platform::BufferRange r) const {
    const std::vector<T>& v = *xs;
    const std::size_t n = v.size();
    platform::Word8* p = r.next;
    platform::Word8* const end = r.end;
    for (; i < n; ++i) {
      const Put w = f(v[i]);
      const PrimRun* run = w.prims();
      if (run && fitsWhole(*run, static_cast<std::size_t>(end - p))) {
        p = storeWhole(*run, p);
        continue;
      }
      if (!run && w.builder().isEmpty()) continue;
      platform::BuildSignal sig = run ? runWrites(*run, platform::BufferRange{p, end}) : runBuilder(w.builder(), platform::BufferRange{p, end});
      if (sig.kind != platform::BuildSignal::Kind::Done) {
        MapStep self = *this;
        return continueWith(std::move(sig), [self, i](platform::BufferRange r2) { return self(i + 1, r2); });
      }
      p = sig.position;
    }
    return platform::BuildSignal::done(p);
  }
};
#undef SERIX_FLATTEN
#undef SERIX_NO_FLATTEN
}  // namespace detail

inline platform::LazyByteString runPut(const Put& p) {
  // A single primitive write (the common small value) is inlined here; see runPutGeneral.
  const detail::PrimRun* r = p.prims();
  if (r && r->count == 1 && !r->hasBytes()) {
    const detail::PrimWrite& w = r->slot[0];
    return platform::LazyByteString::fromStrict(platform::ByteString::createAndTrim(
        w.width, [&w](platform::Word8* at) { return w.store(w.bits, at) - at; }));
  }
  return detail::runPutGeneral(p);
}

// f(x) for each x in order, as one writer; f is called as the run reaches each element
// (again on every run). Elements whose writer is a run of primitive writes (and byte
// string) are stored in one loop, with one bounds check per element when it fits the
// current buffer and no builder node per element.
template <class T, class F>
Put mapM_(F f, std::shared_ptr<const std::vector<T>> xs) {
  if (!xs || xs->empty()) return Put();
  detail::MapStep<T, F> step{std::move(xs), std::move(f)};
  return putBuilder(platform::Builder::step([step](platform::BufferRange r) { return step(0, r); }));
}
template <class T, class F>
Put mapM_(F f, std::vector<T> xs) {
  return mapM_(std::move(f), std::make_shared<const std::vector<T>>(std::move(xs)));
}

// ---- Primitive writes ----

namespace detail {
template <class U>
platform::Word8* storeBE(std::uint64_t bits, platform::Word8* p) noexcept {
  return platform::prim::storeBE<U>(static_cast<U>(bits), p);
}
template <class U>
platform::Word8* storeLE(std::uint64_t bits, platform::Word8* p) noexcept {
  return platform::prim::storeLE<U>(static_cast<U>(bits), p);
}
template <class U>
platform::Word8* storeHost(std::uint64_t bits, platform::Word8* p) noexcept {
  return platform::prim::storeHost<U>(static_cast<U>(bits), p);
}
inline platform::Word8* storeChar(std::uint64_t bits, platform::Word8* p) noexcept {
  return platform::prim::storeCharUtf8(static_cast<platform::Char>(bits), p);
}
template <class U>
Put prim(platform::Word8* (*store)(std::uint64_t, platform::Word8*) noexcept, U bits) noexcept {
  return Put::primitive(PrimWrite{static_cast<std::uint8_t>(sizeof(U)), store, static_cast<std::uint64_t>(bits)});
}
template <class U, class T>
U bitsOf(T x) noexcept {
  return std::bit_cast<U>(x);
}
}  // namespace detail

inline Put putWord8(std::uint8_t x) noexcept { return detail::prim<std::uint8_t>(&detail::storeHost<std::uint8_t>, x); }
inline Put putInt8(std::int8_t x) noexcept {
  return detail::prim<std::uint8_t>(&detail::storeHost<std::uint8_t>, detail::bitsOf<std::uint8_t>(x));
}

#define SERIX_FIXED_WRITES(Bits, WordT, IntT)                                                                          \
  inline Put putWord##Bits##be(WordT x) noexcept { return detail::prim<WordT>(&detail::storeBE<WordT>, x); }           \
  inline Put putWord##Bits##le(WordT x) noexcept { return detail::prim<WordT>(&detail::storeLE<WordT>, x); }           \
  inline Put putWord##Bits##host(WordT x) noexcept { return detail::prim<WordT>(&detail::storeHost<WordT>, x); }       \
  inline Put putInt##Bits##be(IntT x) noexcept {                                                                       \
    return detail::prim<WordT>(&detail::storeBE<WordT>, detail::bitsOf<WordT>(x));                                     \
  }                                                                                                                    \
  inline Put putInt##Bits##le(IntT x) noexcept {                                                                       \
    return detail::prim<WordT>(&detail::storeLE<WordT>, detail::bitsOf<WordT>(x));                                     \
  }                                                                                                                    \
  inline Put putInt##Bits##host(IntT x) noexcept {                                                                     \
    return detail::prim<WordT>(&detail::storeHost<WordT>, detail::bitsOf<WordT>(x));                                  \
  }
SERIX_FIXED_WRITES(16, std::uint16_t, std::int16_t)
SERIX_FIXED_WRITES(32, std::uint32_t, std::int32_t)
SERIX_FIXED_WRITES(64, std::uint64_t, std::int64_t)
#undef SERIX_FIXED_WRITES

inline Put putWordhost(platform::Word x) noexcept { return putWord64host(x); }
inline Put putInthost(platform::Int x) noexcept { return putInt64host(x); }
inline Put putFloatbe(float x) noexcept { return putWord32be(floatToWord(x)); }
inline Put putFloatle(float x) noexcept { return putWord32le(floatToWord(x)); }
inline Put putFloathost(float x) noexcept { return putWord32host(floatToWord(x)); }
inline Put putDoublebe(double x) noexcept { return putWord64be(doubleToWord(x)); }
inline Put putDoublele(double x) noexcept { return putWord64le(doubleToWord(x)); }
inline Put putDoublehost(double x) noexcept { return putWord64host(doubleToWord(x)); }

// Byte strings (see the header comment for copying and inserting).
Put putByteString(const platform::ByteString& bs);
Put putLazyByteString(const platform::LazyByteString& lbs);
Put putShortByteString(const platform::ShortByteString& sbs);

// UTF-8: each character reserves 4 free bytes, whatever its length; surrogates take the
// three-byte form.
inline Put putCharUtf8(platform::Char c) noexcept {
  return Put::primitive(detail::PrimWrite{4, &detail::storeChar, static_cast<std::uint64_t>(c)});
}
Put putStringUtf8(const platform::String& s);

namespace detail {
// The loop of `platform::loopM` over writers (traverse, mapM, foldM, mapM_, … over
// `PutMTag`): one writer whose value and bytes come from one run of the loop, made when its
// bytes or its value are first needed (as a bind's next writer is). The run is a loop node
// of the run loop: step(acc, i) for i = 0, 1, … while more(acc, i), each step's value handed
// to absorb(acc, i, value) and its builder kept; the bytes are the steps' builders in order
// and the value finish(acc). So any number of steps is made in constant stack, their values
// computed in the same loop, and the accumulator is never copied from step to step.
template <class Step, class R, class Start, class StepF, class More, class Absorb, class Finish>
struct PutLoop {
  struct Out {
    R value;
    platform::Builder bytes;
  };
  struct Body {
    using AccValue = std::invoke_result_t<const Start&>;
    struct Acc {
      AccValue value;
      std::size_t i;
      std::vector<platform::Builder> parts;
    };
    using StepType = Step;
    using Result = Out;
    Body(Start s, StepF st, More m, Absorb a, Finish f)
        : start_(std::move(s)), step_(std::move(st)), more_(std::move(m)), absorb_(std::move(a)), finish_(std::move(f)) {}
    Acc start() const { return Acc{start_(), 0, {}}; }
    bool more(const Acc& a) const { return more_(a.value, a.i); }
    platform::runloop::LoopStep step(Acc& a) const {
      const auto& m = step_(a.value, a.i);
      a.parts.push_back(execPut(m));
      if constexpr (std::is_same_v<Step, Unit>) {
        return platform::runloop::borrowStep(unit_);
      } else {
        return platform::runloop::ownStep(valueProgram(m));
      }
    }
    template <class X>
    void absorb(Acc& a, X&& x) const {
      absorb_(a.value, a.i, std::forward<X>(x));
      ++a.i;
    }
    Out finish(Acc&& a) const {
      R r = finish_(std::move(a.value));
      return Out{std::move(r), platform::Builder::concat(std::span<const platform::Builder>(a.parts))};
    }
    Start start_;
    StepF step_;
    More more_;
    Absorb absorb_;
    Finish finish_;
    platform::Program<Unit> unit_ = platform::Program<Unit>::pure(Unit{});
  };
  static PutM<R> make(Start start, StepF step, More more, Absorb absorb, Finish finish) {
    ValueRef<Out> out = delayedValue<Out>([start = std::move(start), step = std::move(step), more = std::move(more),
                                           absorb = std::move(absorb), finish = std::move(finish)] {
      return platform::Program<Out>::template loop<Body>(start, step, more, absorb, finish);
    });
    platform::Builder bytes = platform::Builder::delay([out] { return out->force().bytes; });
    if constexpr (std::is_same_v<R, Unit>) {
      return Put(PairS<Unit>{Unit{}, std::move(bytes)});
    } else {
      return PutM<R>(delayedValue<R>([out] { return platform::runloop::map(out->demand(), [](Out o) -> R { return std::move(o.value); }); }),
                     std::move(bytes));
    }
  }
};
}  // namespace detail

}  // namespace serix

// ---- Class instances ----
namespace platform {

template <class A>
struct TagOf<serix::PutM<A>> {
  using type = serix::PutMTag;
  using elem = A;
};

template <>
struct Functor<serix::PutMTag> : FunctorBase<serix::PutMTag, Functor<serix::PutMTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const serix::PutM<A>& m) {
    return serix::fmap(std::decay_t<Fn>(std::forward<Fn>(f)), m);
  }
  template <class B, class A>
  static serix::PutM<B> replace(const B& b, const serix::PutM<A>& m) {
    return serix::replace(b, m);
  }
};
template <>
struct Applicative<serix::PutMTag> : ApplicativeBase<serix::PutMTag, Applicative<serix::PutMTag>> {
  // The decoder's `pure` has the same parameters, so the writer's is picked by its type.
  template <class A>
  static serix::PutM<std::decay_t<A>> pure(A&& a) {
    using T = std::decay_t<A>;
    return static_cast<serix::PutM<T> (*)(T)>(&serix::pure<T>)(std::forward<A>(a));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const serix::PutM<A>& a, const serix::PutM<B>& b) {
    return serix::liftA2(std::decay_t<Fn>(std::forward<Fn>(f)), a, b);
  }
  template <class F, class A>
  static auto ap(const serix::PutM<F>& mf, const serix::PutM<A>& ma) {
    return serix::ap(mf, ma);
  }
  template <class A, class B>
  static serix::PutM<B> thenR(const serix::PutM<A>& a, const serix::PutM<B>& b) {
    return serix::then(a, b);
  }
  template <class A, class B>
  static serix::PutM<A> thenL(const serix::PutM<A>& a, const serix::PutM<B>& b) {
    return serix::thenLeft(a, b);
  }
};
template <>
struct Monad<serix::PutMTag> : MonadBase<serix::PutMTag, Monad<serix::PutMTag>> {
  template <class A, class K>
  static auto bind(const serix::PutM<A>& m, K&& k) {
    return serix::bind(m, std::decay_t<K>(std::forward<K>(k)));
  }
  template <class A, class B>
  static serix::PutM<B> then(const serix::PutM<A>& a, const serix::PutM<B>& b) {
    return serix::then(a, b);
  }
};

// A writer's next writer and value are made when first needed, and the platform's
// combinators over writers are one loop (serix::detail::PutLoop).
template <>
inline constexpr bool defersBind<serix::PutMTag> = true;
template <>
struct MonadLoop<serix::PutMTag> {
  static constexpr bool isInstance = true;
  template <class Step, class R, class Start, class StepF, class More, class Absorb, class Finish>
  static serix::PutM<R> loop(Start start, StepF step, More more, Absorb absorb, Finish finish) {
    return serix::detail::PutLoop<Step, R, Start, StepF, More, Absorb, Finish>::make(
        std::move(start), std::move(step), std::move(more), std::move(absorb), std::move(finish));
  }
};

template <>
struct Semigroup<serix::Put> : SemigroupBase<serix::Put, Semigroup<serix::Put>> {
  static serix::Put sappend(const serix::Put& a, const serix::Put& b) { return serix::mappend(a, b); }
  static serix::Put sconcat(const NonEmpty<serix::Put>& xs) { return serix::sconcat(xs.toVector()); }
  // Counts that fit an Int go to the writer's own repetition; others (wider or unbounded
  // counts) take the repetition by doubling.
  template <class N>
  static serix::Put stimes(const N& n, const serix::Put& x) {
    if constexpr (std::is_integral_v<N> && !std::is_same_v<N, bool>) {
      if (n <= N(0)) return serix::stimes(0, x);
      if (static_cast<std::make_unsigned_t<N>>(n) <= static_cast<std::uint64_t>(std::numeric_limits<serix::Int>::max()))
        return serix::stimes(static_cast<serix::Int>(n), x);
    }
    return SemigroupBase::stimes(n, x);
  }
};
template <>
struct Monoid<serix::Put> : MonoidBase<serix::Put, Monoid<serix::Put>> {
  static serix::Put mempty() { return serix::mempty(); }
  static serix::Put mappend(const serix::Put& a, const serix::Put& b) { return serix::mappend(a, b); }
  static serix::Put mconcat(const std::vector<serix::Put>& xs) { return serix::mconcat(xs); }
};

}  // namespace platform
