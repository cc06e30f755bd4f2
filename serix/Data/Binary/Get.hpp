#pragma once
// Decoding: the public incremental decoder with byte offsets, its runners over lazy byte
// strings, and the primitive reads. The decoder `Get`, its combinators and the slow read
// path come from the core (serix/Data/Binary/Get/Internal.hpp), included here.
//
// A public `Decoder<A>` is one of
//   - `Fail(chunk, offset, message)`: offset = bytes consumed up to the failure (the
//     offset of the first byte of chunk);
//   - `Partial(k)`: k takes the next chunk, or none for the end of input;
//   - `Done(chunk, offset, value)`: offset = bytes consumed by the decoder.
// Offsets count from the first byte given. Offset queries of the decoder are answered
// inside, so the public decoder has no BytesRead. The chunk of Fail and Done holds only
// bytes the caller has given.
//
// Primitive reads are functions with no arguments returning the Get (`getWord8()`,
// `getWord32be()`, …). Fixed-width reads take their bytes in place when the current
// chunk holds them; a read that straddles chunks joins just the chunks it needs. Input
// that ends first gives Fail "not enough bytes" holding the unconsumed input.
//
// Record decoders: write them applicatively (`liftA2`, `ap`, `fmap`, `then`, `thenLeft`,
// or the tuple instance) over fixed-width reads, `getChar` and the strict byte string's
// `get` (its value a slice of the chunk). Such a composition decodes
// a record that lies wholly in the current chunk in one in-place step, and `replicateM`
// of it runs in place over each chunk; a `bind` always runs its parts one by one.
//
// `runGet` and `runGetState` stop with `ErrorCall` ("Data.Binary.Get.runGet at position
// N: message"); every other operation reports failure as a value.
//
// `GetTag` is the decoder's type constructor for the platform classes: `Get` is a
// `Functor`, `Applicative`, `Monad`, `MonadFail`, `Alternative` (backtracking choice, with
// `some` and `many`) and `MonadPlus`, whose operations are the free functions of the core,
// so `platform::fmap`, `platform::bind` or `platform::traverse` work on decoders. Its binds
// are deferred (`platform::defersBind`) and its `platform::MonadLoop` runs the platform's
// combinators (traverse, mapM, foldM, mapM_, …) as one decoder that reads the steps in a
// loop: any number of elements in constant stack and linear time, also fed in small chunks.
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/Loop.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/ByteString/Builder.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/Either.hpp>
#include <serix/Data/Binary/FloatCast.hpp>
#include <serix/Data/Binary/Get/Internal.hpp>

namespace serix {

using platform::LazyByteString;

// The decoder's type constructor.
struct GetTag {
  template <class A>
  using apply = Get<A>;
};

template <class A>
class Decoder;
namespace detail {
template <class A>
A takeValue(Decoder<A>&& d);
}

template <class A>
class Decoder {
 public:
  enum class Kind : std::uint8_t { Fail, Partial, Done };
  using Resume = std::function<Decoder(std::optional<ByteString>)>;

  static Decoder Fail(ByteString chunk, Int64 offset, String message) {
    auto n = std::make_shared<Node>(Kind::Fail);
    n->chunk = std::move(chunk);
    n->offset = offset;
    n->message = std::move(message);
    return Decoder(std::move(n));
  }
  static Decoder Done(ByteString chunk, Int64 offset, A value) {
    return Done(std::move(chunk), offset, std::make_shared<A>(std::move(value)));
  }
  static Decoder Done(ByteString chunk, Int64 offset, std::shared_ptr<const A> value) {
    auto n = std::make_shared<Node>(Kind::Done);
    n->chunk = std::move(chunk);
    n->offset = offset;
    n->value = std::move(value);
    return Decoder(std::move(n));
  }
  // k(input); the result for the end of input is computed at most once.
  static Decoder Partial(Resume k) {
    return PartialTaking([k = std::move(k)](std::optional<ByteString> in, bool) { return k(std::move(in)); });
  }
  // k(input, last): as Partial, where last says that the result was fed through its last
  // handle (an rvalue feed), so k may take over what it holds instead of copying it.
  using ResumeTaking = std::function<Decoder(std::optional<ByteString>, bool)>;
  static Decoder PartialTaking(ResumeTaking k) {
    auto n = std::make_shared<Node>(Kind::Partial);
    n->resume = std::move(k);
    // The result for the end of input lives in the node, so it may refer to the node.
    const Node* self = n.get();
    n->eof = std::make_shared<platform::Lazy<Decoder>>(platform::Lazy<Decoder>::delay([self] { return self->resume(std::nullopt, false); }));
    return Decoder(std::move(n));
  }

  Kind kind() const noexcept { return n_->kind; }
  bool isFail() const noexcept { return n_->kind == Kind::Fail; }
  bool isPartial() const noexcept { return n_->kind == Kind::Partial; }
  bool isDone() const noexcept { return n_->kind == Kind::Done; }
  const ByteString& chunk() const noexcept { return n_->chunk; }
  Int64 offset() const noexcept { return n_->offset; }
  const String& message() const noexcept { return n_->message; }
  const A& value() const {
    if (n_->kind != Kind::Done) detail::wrongAlternative("Decoder.value: not Done");
    return *n_->value;
  }
  const std::shared_ptr<const A>& sharedValue() const noexcept { return n_->value; }
  // Partial: the next result for a chunk or, with none, for the end of input. Fed as an
  // rvalue, a result of which this was the last handle may hand its state on (the same
  // result, without a copy of what the decoding has gathered).
  Decoder feed(std::optional<ByteString> input) const& {
    if (n_->kind != Kind::Partial) detail::wrongAlternative("Decoder.feed: not Partial");
    if (!input) return n_->eof->force();
    return n_->resume(std::move(input), false);
  }
  Decoder feed(std::optional<ByteString> input) && {
    if (n_->kind != Kind::Partial) detail::wrongAlternative("Decoder.feed: not Partial");
    std::shared_ptr<const Node> n = std::move(n_);
    if (!input) return n->eof->force();
    const bool last = n.use_count() == 1;
    return n->resume(std::move(input), last);
  }

 private:
  template <class B>
  friend B detail::takeValue(Decoder<B>&& d);
  struct Node {
    explicit Node(Kind k) : kind(k) {}
    Kind kind;
    ByteString chunk;
    Int64 offset = 0;
    String message;
    std::shared_ptr<const A> value;
    ResumeTaking resume;
    std::shared_ptr<platform::Lazy<Decoder>> eof;
  };
  explicit Decoder(std::shared_ptr<const Node> n) : n_(std::move(n)) {}
  std::shared_ptr<const Node> n_;
};

// ---- The bound on elements of no bytes ----
//
// Elements whose form takes no bytes (see `BinaryNoBytes`) cost memory and time without
// consuming input, so a few bytes of counts could ask for any number of them. Each decode
// therefore has a budget: the total count of such elements in all its lists together may
// not exceed `defaultMaxNoBytesTotal`; a list that would exceed what is left fails (see
// `getListOfLength`). A decode is what one `runGetIncremental` starts (so also `runGet`,
// `runGetOrFail`, `decode`, `decodeOrFail`, `decodeFile…`), with every chunk fed to it.
// `NoBytesTotalLimit` sets another total for the decodes started on this thread while it
// is alive (the innermost one counts). A decoder run by other means than these entry points
// is bounded per list only.
inline constexpr Int defaultMaxNoBytesTotal = Int(1) << 24;

class NoBytesTotalLimit {
 public:
  explicit NoBytesTotalLimit(Int total) noexcept;
  ~NoBytesTotalLimit();
  NoBytesTotalLimit(const NoBytesTotalLimit&) = delete;
  NoBytesTotalLimit& operator=(const NoBytesTotalLimit&) = delete;

 private:
  Int previous_;
};

namespace detail {
// What one decode may still read of elements of no bytes.
struct NoBytesBudget {
  Int remaining;
};
// The total that new decodes of this thread get, and the budget of the decode running now.
Int noBytesTotal() noexcept;
void setNoBytesTotal(Int total) noexcept;
NoBytesBudget* currentNoBytesBudget() noexcept;
// Makes the budget current for the scope.
class NoBytesBudgetScope {
 public:
  explicit NoBytesBudgetScope(NoBytesBudget* b) noexcept;
  ~NoBytesBudgetScope();
  NoBytesBudgetScope(const NoBytesBudgetScope&) = delete;
  NoBytesBudgetScope& operator=(const NoBytesBudgetScope&) = delete;

 private:
  NoBytesBudget* previous_;
};
}  // namespace detail

namespace detail {
// The value of a Done result: moved out when this handle is the only holder of the result
// and of the value (values are never const objects, see Internal::Done), else copied.
template <class A>
A takeValue(Decoder<A>&& d) {
  std::shared_ptr<const typename Decoder<A>::Node> n = std::move(d.n_);
  if (n.use_count() == 1 && n->value.use_count() == 1) return std::move(const_cast<A&>(*n->value));
  return *n->value;
}
// Offsets over an internal result: fed is the count of bytes given so far.
// Every step runs with the decode's budget current.
template <class A>
Decoder<A> trackOffsets(Internal::Decoder r, Int64 fed, std::shared_ptr<NoBytesBudget> budget) {
  NoBytesBudgetScope scope(budget.get());
  for (;;) {
    r = std::move(r).settled();
    switch (r.kind()) {
      case Internal::Decoder::Kind::Partial:
        return Decoder<A>::PartialTaking([r, fed, budget](std::optional<ByteString> in, bool last) mutable {
          Int64 more = in ? in->length() : 0;
          NoBytesBudgetScope step(budget.get());
          Internal::Decoder next = takeOrCopy(r, last).feed(std::move(in));
          return trackOffsets<A>(std::move(next), fed + more, budget);
        });
      case Internal::Decoder::Kind::BytesRead: {
        const Int64 consumed = fed - r.count();
        r = std::move(r).answer(consumed);
        continue;
      }
      case Internal::Decoder::Kind::Done:
        return Decoder<A>::Done(r.chunk(), fed - r.chunk().length(), r.sharedValue<A>());
      case Internal::Decoder::Kind::Fail:
        return Decoder<A>::Fail(r.chunk(), fed - r.chunk().length(), r.message());
    }
  }
}
}  // namespace detail

// Starts the decoder; the first result of any decoder that reads is a Partial.
template <class A>
Decoder<A> runGetIncremental(const Get<A>& g) {
  auto budget = std::make_shared<detail::NoBytesBudget>(detail::NoBytesBudget{detail::noBytesTotal()});
  detail::NoBytesBudgetScope scope(budget.get());
  Internal::Decoder first = Internal::runGetIncremental(g);
  return detail::trackOffsets<A>(std::move(first), 0, std::move(budget));
}

template <class A>
Decoder<A> pushChunk(const Decoder<A>& d, const ByteString& chunk) {
  switch (d.kind()) {
    case Decoder<A>::Kind::Partial:
      return d.feed(chunk);
    case Decoder<A>::Kind::Done:
      return Decoder<A>::Done(ByteString::concat({d.chunk(), chunk}), d.offset(), d.sharedValue());
    default:
      return Decoder<A>::Fail(ByteString::concat({d.chunk(), chunk}), d.offset(), d.message());
  }
}
// The same for a result the caller gives up: fed through its last handle (see feed).
template <class A>
Decoder<A> pushChunk(Decoder<A>&& d, const ByteString& chunk) {
  if (d.kind() == Decoder<A>::Kind::Partial) return std::move(d).feed(chunk);
  return pushChunk(static_cast<const Decoder<A>&>(d), chunk);
}
template <class A>
Decoder<A> pushChunks(Decoder<A> d, const LazyByteString& input) {
  platform::List<ByteString> rest = input.toChunks();
  while (!rest.null() && d.isPartial()) {
    d = std::move(d).feed(rest.head());
    rest = rest.tail();
  }
  if (rest.null()) return d;
  std::vector<ByteString> parts{d.chunk()};
  for (const ByteString& c : rest) parts.push_back(c);
  ByteString all = ByteString::concat(parts);
  if (d.isDone()) return Decoder<A>::Done(std::move(all), d.offset(), d.sharedValue());
  return Decoder<A>::Fail(std::move(all), d.offset(), d.message());
}
template <class A>
Decoder<A> pushEndOfInput(const Decoder<A>& d) {
  return d.isPartial() ? d.feed(std::nullopt) : d;
}

std::optional<ByteString> takeHeadChunk(const LazyByteString& input);
LazyByteString dropFirstChunk(const LazyByteString& input);

namespace detail {
// Feeds a whole lazy input; the result and the input not yet fed.
template <class A>
std::pair<Decoder<A>, LazyByteString> feedAll(const Get<A>& g, LazyByteString input) {
  Decoder<A> d = runGetIncremental(g);
  while (d.isPartial()) {
    std::optional<ByteString> c = takeHeadChunk(input);
    input = dropFirstChunk(input);
    d = std::move(d).feed(std::move(c));
  }
  return {d, LazyByteString::chunk(d.chunk(), input)};
}
[[noreturn]] void stopAt(const char* prefix, Int64 offset, const String& message);
// The first chunk when g is a fixed-width read whose bytes all lie in it: such a read is
// decoded in place, without running the incremental decoder (same value, rest and offset).
template <class A>
const ByteString* fixedInFirstChunk(const Get<A>& g, const LazyByteString& input) {
  if (!g.isFixed()) return nullptr;
  const ByteString* c = input.firstChunk();
  return c && c->size() >= g.fixedWidth() ? c : nullptr;
}
}  // namespace detail

template <class A>
using RunGetResult = platform::Either<std::tuple<LazyByteString, Int64, String>, std::tuple<LazyByteString, Int64, A>>;

namespace detail {
// The runners past their fast path (kept out of line, so that the fast path of a small
// value stays short where the runner is inlined).
template <class A>
[[gnu::noinline]] RunGetResult<A> runGetOrFailFull(const Get<A>& g, const LazyByteString& input) {
  auto [d, rest] = feedAll(g, input);
  const Int64 offset = d.offset();
  if (d.isDone()) return RunGetResult<A>::right(std::make_tuple(std::move(rest), offset, takeValue(std::move(d))));
  return RunGetResult<A>::left(std::make_tuple(std::move(rest), offset, d.message()));
}
template <class A>
[[gnu::noinline]] A runGetFull(const Get<A>& g, const LazyByteString& input) {
  auto [d, rest] = feedAll(g, input);
  if (!d.isDone()) stopAt("Data.Binary.Get.runGet at position ", d.offset(), d.message());
  return takeValue(std::move(d));
}
}  // namespace detail

// Never stops: either failure (rest, offset, message) or success (rest, offset, value).
template <class A>
RunGetResult<A> runGetOrFail(const Get<A>& g, const LazyByteString& input) {
  if (const ByteString* c = detail::fixedInFirstChunk(g, input)) {
    const Int w = static_cast<Int>(g.fixedWidth());
    A v = g.fixedDecode()(c->data());
    return RunGetResult<A>::right(std::make_tuple(LazyByteString::chunk(c->drop(w), dropFirstChunk(input)), Int64(w), std::move(v)));
  }
  return detail::runGetOrFailFull(g, input);
}
template <class A>
A runGet(const Get<A>& g, const LazyByteString& input) {
  if (const ByteString* c = detail::fixedInFirstChunk(g, input)) return g.fixedDecode()(c->data());
  return detail::runGetFull(g, input);
}
// (value, rest, start + offset).
template <class A>
std::tuple<A, LazyByteString, Int64> runGetState(const Get<A>& g, const LazyByteString& input, Int64 start) {
  auto [d, rest] = detail::feedAll(g, input);
  if (!d.isDone()) detail::stopAt("Data.Binary.Get.runGetState at position ", d.offset(), d.message());
  Int64 off = static_cast<Int64>(static_cast<std::uint64_t>(start) + static_cast<std::uint64_t>(d.offset()));
  return {d.value(), rest, off};
}

// ---- Primitive reads ----

namespace detail {
template <class U>
U loadHost(const Word8* p) noexcept {
  U u;
  std::memcpy(&u, p, sizeof u);
  return u;
}
template <class U>
U loadBE(const Word8* p) noexcept {
  U u = loadHost<U>(p);
  if constexpr (std::endian::native == std::endian::little) u = platform::prim::byteSwap(u);
  return u;
}
template <class U>
U loadLE(const Word8* p) noexcept {
  U u = loadHost<U>(p);
  if constexpr (std::endian::native == std::endian::big) u = platform::prim::byteSwap(u);
  return u;
}
template <class T, class U, U (*Load)(const Word8*) noexcept>
T decodeAs(const Word8* p) noexcept {
  return std::bit_cast<T>(Load(p));
}
template <class T, class U, U (*Load)(const Word8*) noexcept>
void decodeManyAs(const Word8* p, std::size_t n, T* out) noexcept {
  for (std::size_t i = 0; i < n; ++i) out[i] = std::bit_cast<T>(Load(p + i * sizeof(U)));
}
template <class T, class U, U (*Load)(const Word8*) noexcept>
Get<T> fixedRead() noexcept {
  return Get<T>::fixed(sizeof(U), &decodeAs<T, U, Load>, &decodeManyAs<T, U, Load>);
}
}  // namespace detail

inline Get<std::uint8_t> getWord8() noexcept { return detail::fixedRead<std::uint8_t, std::uint8_t, detail::loadHost<std::uint8_t>>(); }
inline Get<std::int8_t> getInt8() noexcept { return detail::fixedRead<std::int8_t, std::uint8_t, detail::loadHost<std::uint8_t>>(); }

#define SERIX_FIXED_READS(Bits, WordT, IntT)                                                                              \
  inline Get<WordT> getWord##Bits##be() noexcept { return detail::fixedRead<WordT, WordT, detail::loadBE<WordT>>(); }     \
  inline Get<WordT> getWord##Bits##le() noexcept { return detail::fixedRead<WordT, WordT, detail::loadLE<WordT>>(); }     \
  inline Get<WordT> getWord##Bits##host() noexcept { return detail::fixedRead<WordT, WordT, detail::loadHost<WordT>>(); } \
  inline Get<IntT> getInt##Bits##be() noexcept { return detail::fixedRead<IntT, WordT, detail::loadBE<WordT>>(); }        \
  inline Get<IntT> getInt##Bits##le() noexcept { return detail::fixedRead<IntT, WordT, detail::loadLE<WordT>>(); }        \
  inline Get<IntT> getInt##Bits##host() noexcept { return detail::fixedRead<IntT, WordT, detail::loadHost<WordT>>(); }
SERIX_FIXED_READS(16, std::uint16_t, std::int16_t)
SERIX_FIXED_READS(32, std::uint32_t, std::int32_t)
SERIX_FIXED_READS(64, std::uint64_t, std::int64_t)
#undef SERIX_FIXED_READS

inline Get<platform::Word> getWordhost() noexcept { return detail::fixedRead<platform::Word, std::uint64_t, detail::loadHost<std::uint64_t>>(); }
inline Get<Int> getInthost() noexcept { return detail::fixedRead<Int, std::uint64_t, detail::loadHost<std::uint64_t>>(); }
inline Get<float> getFloatbe() noexcept { return detail::fixedRead<float, std::uint32_t, detail::loadBE<std::uint32_t>>(); }
inline Get<float> getFloatle() noexcept { return detail::fixedRead<float, std::uint32_t, detail::loadLE<std::uint32_t>>(); }
inline Get<float> getFloathost() noexcept { return detail::fixedRead<float, std::uint32_t, detail::loadHost<std::uint32_t>>(); }
inline Get<double> getDoublebe() noexcept { return detail::fixedRead<double, std::uint64_t, detail::loadBE<std::uint64_t>>(); }
inline Get<double> getDoublele() noexcept { return detail::fixedRead<double, std::uint64_t, detail::loadLE<std::uint64_t>>(); }
inline Get<double> getDoublehost() noexcept { return detail::fixedRead<double, std::uint64_t, detail::loadHost<std::uint64_t>>(); }

// Consume steps for withInputChunks.
ConsumeResult<Int64> consumeBytes(Int64 wanted, const ByteString& chunk);
ConsumeResult<Unit> consumeUntilNul(Unit, const ByteString& chunk);
ConsumeResult<Unit> consumeAll(Unit, const ByteString& chunk);

// Drops the next n bytes (none for n of 0 or less).
Get<Unit> skip(Int n);
// The next n bytes as slices of the input (none, consuming nothing, for n of 0 or less).
Get<LazyByteString> getLazyByteString(Int64 n);
// The bytes up to the next zero byte, which is consumed and left out.
Get<LazyByteString> getLazyByteStringNul();
// All remaining input; never fails.
Get<LazyByteString> getRemainingLazyByteString();

}  // namespace serix

// ---- Class instances ----
namespace platform {

template <class A>
struct TagOf<serix::Get<A>> {
  using type = serix::GetTag;
  using elem = A;
};

template <>
struct Functor<serix::GetTag> : FunctorBase<serix::GetTag, Functor<serix::GetTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const serix::Get<A>& g) {
    return serix::fmap(std::decay_t<Fn>(std::forward<Fn>(f)), g);
  }
  template <class B, class A>
  static serix::Get<B> replace(const B& b, const serix::Get<A>& g) {
    return serix::replace(b, g);
  }
};
template <>
struct Applicative<serix::GetTag> : ApplicativeBase<serix::GetTag, Applicative<serix::GetTag>> {
  // The writer's `pure` has the same parameters, so the decoder's is picked by its type.
  template <class A>
  static serix::Get<std::decay_t<A>> pure(A&& a) {
    using T = std::decay_t<A>;
    return static_cast<serix::Get<T> (*)(T)>(&serix::pure<T>)(std::forward<A>(a));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const serix::Get<A>& a, const serix::Get<B>& b) {
    return serix::liftA2(std::decay_t<Fn>(std::forward<Fn>(f)), a, b);
  }
  template <class F, class A>
  static auto ap(const serix::Get<F>& gf, const serix::Get<A>& ga) {
    return serix::ap(gf, ga);
  }
  template <class A, class B>
  static serix::Get<B> thenR(const serix::Get<A>& a, const serix::Get<B>& b) {
    return serix::then(a, b);
  }
  template <class A, class B>
  static serix::Get<A> thenL(const serix::Get<A>& a, const serix::Get<B>& b) {
    return serix::thenLeft(a, b);
  }
};
template <>
struct Monad<serix::GetTag> : MonadBase<serix::GetTag, Monad<serix::GetTag>> {
  template <class A, class K>
  static auto bind(const serix::Get<A>& g, K&& k) {
    return serix::bind(g, std::decay_t<K>(std::forward<K>(k)));
  }
  template <class A, class B>
  static serix::Get<B> then(const serix::Get<A>& a, const serix::Get<B>& b) {
    return serix::then(a, b);
  }
};
// The decoder builds nothing of a continuation's decoder until it runs, and the platform's
// combinators over it (traverse, mapM, foldM, mapM_, …) are one decoder that reads their
// steps in a loop (serix::detail::GetLoop): constant stack, no continuation per step, and an
// accumulator that is never copied from step to step.
template <>
inline constexpr bool defersBind<serix::GetTag> = true;
template <>
struct MonadLoop<serix::GetTag> {
  static constexpr bool isInstance = true;
  template <class Step, class R, class Start, class StepF, class More, class Absorb, class Finish>
  static serix::Get<R> loop(Start start, StepF step, More more, Absorb absorb, Finish finish) {
    return serix::detail::GetLoop<Step, R, Start, StepF, More, Absorb, Finish>::make(
        std::move(start), std::move(step), std::move(more), std::move(absorb), std::move(finish));
  }
};
template <>
struct MonadFail<serix::GetTag> {
  template <class A>
  static serix::Get<A> fail(const String& message) {
    return serix::fail<A>(message);
  }
};
template <>
struct Alternative<serix::GetTag> : AlternativeBase<serix::GetTag, Alternative<serix::GetTag>> {
  template <class A>
  static serix::Get<A> empty() {
    return serix::empty<A>();
  }
  template <class A>
  static serix::Get<A> alt(const serix::Get<A>& a, const serix::Get<A>& b) {
    return serix::alt(a, b);
  }
  template <class A>
  static serix::Get<std::vector<A>> some(const serix::Get<A>& p) {
    return serix::some(p);
  }
  template <class A>
  static serix::Get<std::vector<A>> many(const serix::Get<A>& p) {
    return serix::many(p);
  }
};
template <>
struct MonadPlus<serix::GetTag> {
  static constexpr bool isInstance = true;
  template <class A>
  static serix::Get<A> mzero() {
    return serix::mzero<A>();
  }
  template <class A>
  static serix::Get<A> mplus(const serix::Get<A>& a, const serix::Get<A>& b) {
    return serix::mplus(a, b);
  }
};

}  // namespace platform
