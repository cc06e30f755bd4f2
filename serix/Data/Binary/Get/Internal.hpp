#pragma once
// The incremental decoder core.
//
// A `Get<A>` decodes a value of type A from input that arrives as a sequence of strict
// chunks. It is a function of two arguments:
//   1. the current chunk: the input received and not yet consumed (possibly empty);
//   2. the success continuation `Cont<A>`: called with (the chunk left unconsumed, the
//      value); it gives the `Internal::Decoder` that the whole decoding goes on with.
// and it returns an `Internal::Decoder`. Running a decoder that needs no more input never
// builds an intermediate result: success is a call of the continuation.
//
// `Internal::Decoder` is the result a running decoder answers with, one of
//   - `Fail(chunk, message)`: the decoding failed; chunk is the input left unconsumed;
//   - `Partial(k)`: more input is needed; k takes the next chunk, or no chunk for the end
//     of input, and gives the next result;
//   - `Done(chunk, value)`: finished with the value and the unconsumed chunk;
//   - `BytesRead(count, k)`: asks its driver how many bytes were consumed so far; count is
//     the number of bytes of the current chunk still unconsumed, k takes the answer.
// Results are immutable values; continuations are pure and may be called more than once,
// each call giving an independent result. The final value of an internal result is held
// without its type: `Decoder::value<R>()` reads it back as the R it was made with.
//
// Writing decoders against the core (other libraries do):
//   - `Get<A>::make(f)` with f(ByteString chunk, const Cont<A>& k) -> Internal::Decoder. f
//     reads from chunk, and on success returns k(rest, value); on failure it returns
//     `Internal::Fail(chunk, message)` (as a rule with the chunk it was given, unchanged)
//     and does not call k. `runCont(g, chunk, k)` runs a Get the same way.
//   - When the chunk holds too few bytes, `withInputChunks(state, consume, success,
//     failure, chunk, k)` gathers further chunks: consume(state, chunk) answers
//     `ConsumeResult<S>::more(newState)` or `ConsumeResult<S>::split(want, rest)`; success
//     maps the gathered pieces (arrival order, `want` last) to the value; failure maps the
//     gathered chunks to the Get run at the end of input. With the fixed-size read's steps
//     (`consumeAtLeast`, `joinChunks`, `failOnEOF<ByteString>`) and the byte count n as the
//     state, k is called with (the empty chunk, a string of at least n bytes beginning with
//     the first unconsumed byte): k takes its n bytes and leaves the rest as the chunk.
//   - `readN(n, f)` does all of this for a read of n bytes: f(chunk) reads the first n
//     bytes of a chunk that holds at least n.
//
// Depth. Calls of decoders and of continuations nest on the C++ stack: a long sequence of
// reads (a right-nested chain, a recursion through bind) nests through its continuations,
// and a left-nested chain of binds (`bind(bind(bind(g, f1), f2), f3)`, as a fold builds it)
// nests through the decoders it starts. Every call through a `Cont`, and every call of a
// decoder built by `Get::make`, counts its nesting on the calling thread, and beyond a fixed
// depth it returns a hidden deferred result instead of calling on; every driver resolves
// such results in a loop. `Decoder::kind()` and the other accessors resolve them too, so
// code that inspects results never sees one. Decoding therefore needs a bounded stack
// whatever the length or the association of its chain. The combinators' loops of the
// platform (traverse, mapM_, foldM, … over `GetTag`) run as one decoder that reads its steps
// one after another (see `platform::MonadLoop<GetTag>` in serix/Data/Binary/Get.hpp).
//
// Release. Decoders, continuations and results hold further ones of their kind, as deep as
// the chain they describe; the last release of any of them is queued while another such
// release is in progress on the thread, so that freeing a chain of any length (a decoder
// built and never run, a suspended decoding dropped) is a loop.
//
// Resumption. A result may be fed (or answered) more than once, so a continuation that
// holds state keeps it unchanged for every later call. A driver that holds the last handle
// of a result says so by feeding it as an rvalue (`std::move(r).feed(input)`,
// `std::move(r).answer(n)`): a result made by `PartialTaking` or `BytesReadTaking` is then
// told that it is the last one and may hand its state on instead of copying it (the
// platform's loops keep their accumulator that way, so that a loop fed in many chunks does
// not copy what it has gathered at every chunk).
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/System/StackGuard.hpp>
#include <platform/Text/Show.hpp>

namespace serix {

using platform::ByteString;
using platform::Int;
using platform::String;
using platform::Unit;
using platform::Word8;
using Int64 = std::int64_t;

namespace Internal {
class Decoder;
}

namespace detail {

// Nesting of continuation calls on this thread, and the depth at which they are deferred.
inline thread_local int contDepth = 0;
inline constexpr int maxContDepth = 200;
struct DepthGuard {
  DepthGuard() noexcept { ++contDepth; }
  ~DepthGuard() { --contDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

struct DecoderNode;
using DecoderPtr = std::shared_ptr<const DecoderNode>;

// Drops the last reference to a decoder, a continuation or a result. Each captures further
// ones, so a pending chain is as long as the input is deep; releases that happen while one
// is being destroyed are queued and destroyed by the outermost release in a loop, so
// destroying a chain of any length needs a bounded stack.
// Releases nest in place up to a small depth (most free a handful of further ones), and
// deeper ones are queued: the outermost release frees the queued ones one after another.
inline thread_local int releaseDepth = 0;
inline thread_local bool sharedQueued = false;
inline constexpr int maxReleaseDepth = 64;
void queueShared(std::shared_ptr<const void> last) noexcept;
void drainShared() noexcept;
[[gnu::noinline]] inline void releaseShared(std::shared_ptr<const void> last) noexcept {
  if (releaseDepth >= maxReleaseDepth) {
    queueShared(std::move(last));
    return;
  }
  ++releaseDepth;
  last.reset();
  --releaseDepth;
  if (releaseDepth == 0 && sharedQueued) drainShared();
}
template <class T>
void releaseIfLast(std::shared_ptr<T>& p) noexcept {
  if (p && p.use_count() == 1) releaseShared(std::move(p));
}
// x itself when the caller may take it over, else a copy.
template <class T>
T takeOrCopy(T& x, bool take) {
  if (take) return std::move(x);
  return x;
}

// Stops with the message: a result was asked for what its alternative does not hold.
[[noreturn]] void wrongAlternative(const char* what);

// The result of f(), computed on more stack when the thread's runs low. The combinators
// that wait for the result of an inner decoder (label, isolate, lookAhead and its forms,
// alt) run it, and feed and answer it, through here: a decoder that recurses through them
// nests one such wait per level, so it may go as deep as the thread's stack bound allows
// and stops with `platform::StackOverflow` beyond it. The waits nested on this thread are
// counted, and the first few run in place (they need far less than the guard's margin).
inline thread_local int waitDepth = 0;
inline constexpr int maxWaitsInPlace = 16;
// One more level of a nesting count for the scope.
class NestingLevel {
 public:
  explicit NestingLevel(int& count) noexcept : count_(count) { ++count_; }
  ~NestingLevel() { --count_; }
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;

 private:
  int& count_;
};
template <class F>
auto withRoom(F&& f) {
  if (waitDepth < maxWaitsInPlace) {
    NestingLevel level(waitDepth);
    return f();
  }
  std::optional<std::invoke_result_t<F&>> r;
  platform::withStackRoom([&] {
    NestingLevel level(waitDepth);
    r.emplace(f());
  });
  return std::move(*r);
}

}  // namespace detail

namespace Internal {

class Decoder {
 public:
  enum class Kind : std::uint8_t { Fail, Partial, Done, BytesRead };

  Decoder() = delete;
  explicit Decoder(detail::DecoderPtr n) noexcept : n_(std::move(n)) {}
  Decoder(const Decoder&) = default;
  Decoder(Decoder&&) noexcept = default;
  Decoder& operator=(const Decoder& o) {
    Decoder copy(o);
    std::swap(n_, copy.n_);
    return *this;
  }
  Decoder& operator=(Decoder&& o) noexcept {
    Decoder moved(std::move(o));
    std::swap(n_, moved.n_);
    return *this;
  }
  // The last handle's release goes through the loop of releaseShared.
  ~Decoder() { detail::releaseIfLast(n_); }

  // The alternative (deferred results are resolved first).
  Kind kind() const;
  bool isFail() const { return kind() == Kind::Fail; }
  bool isPartial() const { return kind() == Kind::Partial; }
  bool isDone() const { return kind() == Kind::Done; }
  bool isBytesRead() const { return kind() == Kind::BytesRead; }
  // Fail and Done: the unconsumed chunk.
  const ByteString& chunk() const;
  // Fail: the message.
  const String& message() const;
  // Done: the value, as the type it was made with.
  template <class R>
  const R& value() const {
    return *static_cast<const R*>(valuePtr());
  }
  // Done: the value shared with this result.
  template <class R>
  std::shared_ptr<const R> sharedValue() const {
    return std::static_pointer_cast<const R>(sharedValuePtr());
  }
  // Done: the value, moved out when this handle is the last one of the result and of the
  // value, else copied.
  template <class R>
  R takeValue() && {
    Decoder self = std::move(*this).settled();
    const void* p = self.valuePtr();
    if (self.n_.use_count() == 1 && self.valueIsLast()) return std::move(*static_cast<R*>(const_cast<void*>(p)));
    return *static_cast<const R*>(p);
  }
  // Partial: the next result for a chunk, or for the end of input (no chunk). Fed as an
  // rvalue, a result of which this was the last handle may hand its state on.
  Decoder feed(std::optional<ByteString> input) const&;
  Decoder feed(std::optional<ByteString> input) &&;
  // BytesRead: the count of unconsumed bytes, and the result for an answer (as for feed).
  Int64 count() const;
  Decoder answer(Int64 consumed) const&;
  Decoder answer(Int64 consumed) &&;

  // This result with deferred results resolved.
  Decoder settled() const&;
  Decoder settled() &&;
  const detail::DecoderPtr& node() const noexcept { return n_; }
  // Whether two handles are the very same result.
  bool sameAs(const Decoder& o) const noexcept { return n_ == o.n_; }

 private:
  const void* valuePtr() const;
  bool valueIsLast() const;
  std::shared_ptr<const void> sharedValuePtr() const;
  detail::DecoderPtr n_;
};

}  // namespace Internal

namespace detail {

struct DecoderNode : std::enable_shared_from_this<DecoderNode> {
  enum class Kind : std::uint8_t { Fail, Partial, Done, BytesRead, Deferred };
  explicit DecoderNode(Kind k) noexcept : kind(k) {}
  virtual ~DecoderNode() = default;
  const Kind kind;
};
struct FailNode final : DecoderNode {
  FailNode(ByteString c, String m) : DecoderNode(Kind::Fail), chunk(std::move(c)), message(std::move(m)) {}
  ByteString chunk;
  String message;
};
struct DoneNode final : DecoderNode {
  DoneNode(ByteString c, std::shared_ptr<const void> v) : DecoderNode(Kind::Done), chunk(std::move(c)), value(std::move(v)) {}
  ByteString chunk;
  std::shared_ptr<const void> value;
};
struct PartialNode : DecoderNode {
  PartialNode() : DecoderNode(Kind::Partial) {}
  // A present chunk; `self` is the handle of this very result.
  virtual Internal::Decoder feedChunk(const Internal::Decoder& self, ByteString chunk) const = 0;
  // The same, `self` being the last handle of this result (the node may take its state).
  virtual Internal::Decoder feedLast(const Internal::Decoder& self, ByteString chunk) const { return feedChunk(self, std::move(chunk)); }
  // The end of input; computed at most once.
  virtual const Internal::Decoder& endOfInput() const = 0;
};
struct BytesReadNode : DecoderNode {
  explicit BytesReadNode(Int64 n) : DecoderNode(Kind::BytesRead), count(n) {}
  virtual Internal::Decoder answer(Int64 consumed) const = 0;
  // The same, from the last handle of this result.
  virtual Internal::Decoder answerLast(Int64 consumed) const { return answer(consumed); }
  const Int64 count;
};
struct DeferredNode final : DecoderNode {
  explicit DeferredNode(platform::Lazy<Internal::Decoder> r) : DecoderNode(Kind::Deferred), result(std::move(r)) {}
  platform::Lazy<Internal::Decoder> result;
};

template <class F>
struct PartialImpl final : PartialNode {
  explicit PartialImpl(F g)
      : f(std::move(g)), eof(platform::Lazy<Internal::Decoder>::delay([this] {
          return f(Internal::Decoder(shared_from_this()), std::optional<ByteString>());
        })) {}
  Internal::Decoder feedChunk(const Internal::Decoder& self, ByteString c) const override {
    return f(self, std::optional<ByteString>(std::move(c)));
  }
  const Internal::Decoder& endOfInput() const override { return eof.force(); }
  F f;
  platform::Lazy<Internal::Decoder> eof;
};
template <class F>
struct BytesReadImpl final : BytesReadNode {
  BytesReadImpl(Int64 n, F g) : BytesReadNode(n), f(std::move(g)) {}
  Internal::Decoder answer(Int64 consumed) const override { return f(consumed); }
  F f;
};
// Results whose continuation f(…, last) is told whether it was called through the last
// handle of the result: only then may it take over (move from) what it holds; otherwise it
// leaves it unchanged (it may be called again, also from several threads).
template <class F>
struct PartialTakingImpl final : PartialNode {
  explicit PartialTakingImpl(F g)
      : f(std::move(g)), eof(platform::Lazy<Internal::Decoder>::delay([this] {
          return f(Internal::Decoder(shared_from_this()), std::optional<ByteString>(), false);
        })) {}
  Internal::Decoder feedChunk(const Internal::Decoder& self, ByteString c) const override {
    return f(self, std::optional<ByteString>(std::move(c)), false);
  }
  Internal::Decoder feedLast(const Internal::Decoder& self, ByteString c) const override {
    return f(self, std::optional<ByteString>(std::move(c)), true);
  }
  const Internal::Decoder& endOfInput() const override { return eof.force(); }
  mutable F f;
  platform::Lazy<Internal::Decoder> eof;
};
template <class F>
struct BytesReadTakingImpl final : BytesReadNode {
  BytesReadTakingImpl(Int64 n, F g) : BytesReadNode(n), f(std::move(g)) {}
  Internal::Decoder answer(Int64 consumed) const override { return f(consumed, false); }
  Internal::Decoder answerLast(Int64 consumed) const override { return f(consumed, true); }
  mutable F f;
};

// A result computed when resolved (the trampoline of deep continuation chains).
template <class F>
Internal::Decoder deferred(F&& f) {
  return Internal::Decoder(std::make_shared<const DeferredNode>(platform::Lazy<Internal::Decoder>::delay(std::forward<F>(f))));
}

}  // namespace detail

namespace Internal {

// The alternatives.
Decoder Fail(ByteString chunk, String message);
template <class R>
Decoder Done(ByteString chunk, R value) {
  // The value object itself is not const: a runner that holds the only reference may move
  // it out (see serix/Data/Binary/Get.hpp).
  return Decoder(std::make_shared<const detail::DoneNode>(std::move(chunk), std::make_shared<R>(std::move(value))));
}
// k(self, input): self is this very Partial (a continuation may answer an empty chunk with
// it), input the next chunk or none for the end of input.
template <class F>
Decoder PartialSelf(F k) {
  return Decoder(std::make_shared<const detail::PartialImpl<std::decay_t<F>>>(std::move(k)));
}
// k(input).
template <class F>
Decoder Partial(F k) {
  return PartialSelf([k = std::move(k)](const Decoder&, std::optional<ByteString> in) { return k(std::move(in)); });
}
template <class F>
Decoder BytesRead(Int64 unconsumed, F k) {
  return Decoder(std::make_shared<const detail::BytesReadImpl<std::decay_t<F>>>(unconsumed, std::move(k)));
}
// k(self, input, last), k(consumed, last): as PartialSelf and BytesRead, where last says that
// the result was fed (answered) through its last handle, so k may take over what it holds
// (see "Resumption" in the header comment).
template <class F>
Decoder PartialTaking(F k) {
  return Decoder(std::make_shared<const detail::PartialTakingImpl<std::decay_t<F>>>(std::move(k)));
}
template <class F>
Decoder BytesReadTaking(Int64 unconsumed, F k) {
  return Decoder(std::make_shared<const detail::BytesReadTakingImpl<std::decay_t<F>>>(unconsumed, std::move(k)));
}

// Mapping a result whose value has type A: Fail is returned unchanged, Done (c, v) becomes
// Done (c, f(v)), and Partial and BytesRead keep their form and map whatever their
// continuation gives.
template <class A, class F>
Decoder fmap(F f, const Decoder& d) {
  using B = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  Decoder r = d.settled();
  switch (r.kind()) {
    case Decoder::Kind::Fail:
      return r;
    case Decoder::Kind::Done:
      return Done<B>(r.chunk(), f(r.value<A>()));
    case Decoder::Kind::Partial:
      return Partial([f, r](std::optional<ByteString> in) { return fmap<A>(f, r.feed(std::move(in))); });
    case Decoder::Kind::BytesRead:
      break;
  }
  return BytesRead(r.count(), [f, r](Int64 n) { return fmap<A>(f, r.answer(n)); });
}
// Replacing the value of a result whose value has type A by x.
template <class A, class B>
Decoder replace(B x, const Decoder& d) {
  return fmap<A>([x](const A&) { return x; }, d);
}

// Printing, given the value's type: "Fail: " and the message, "Partial _", "Done: " and
// the value's printed form, "BytesRead". The precedence is ignored.
template <class R>
void showsPrec(int, const Decoder& d, String& out) {
  switch (d.kind()) {
    case Decoder::Kind::Fail:
      out += U"Fail: ";
      out += d.message();
      return;
    case Decoder::Kind::Partial:
      out += U"Partial _";
      return;
    case Decoder::Kind::Done:
      out += U"Done: ";
      platform::Show<R>::showsPrec(0, d.value<R>(), out);
      return;
    case Decoder::Kind::BytesRead:
      out += U"BytesRead";
      return;
  }
}
template <class R>
String show(const Decoder& d) {
  String out;
  showsPrec<R>(0, d, out);
  return out;
}
template <class R>
void showList(const std::vector<Decoder>& ds, String& out) {
  platform::showListWith(ds, out, [](const Decoder& d, String& o) { showsPrec<R>(0, d, o); });
}

}  // namespace Internal

// The success continuation of a `Get<A>`: (unconsumed chunk, value) -> result. Copies
// share one callable.
template <class A>
class Cont {
  struct Base {
    virtual ~Base() = default;
    virtual Internal::Decoder call(ByteString c, A x) const = 0;
  };
  template <class F>
  struct Impl final : Base {
    explicit Impl(F g) : f(std::move(g)) {}
    Internal::Decoder call(ByteString c, A x) const override { return f(std::move(c), std::move(x)); }
    F f;
  };

 public:
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Cont>)
  Cont(F f) : p_(std::make_shared<const Impl<std::decay_t<F>>>(std::move(f))) {}
  Cont(const Cont&) = default;
  Cont(Cont&&) noexcept = default;
  Cont& operator=(const Cont& o) {
    Cont copy(o);
    std::swap(p_, copy.p_);
    return *this;
  }
  Cont& operator=(Cont&& o) noexcept {
    Cont moved(std::move(o));
    std::swap(p_, moved.p_);
    return *this;
  }
  // The last holder's release goes through the loop of releaseShared.
  ~Cont() { detail::releaseIfLast(p_); }

  Internal::Decoder operator()(ByteString c, A x) const {
    if (detail::contDepth >= detail::maxContDepth) {
      return detail::deferred([p = p_, c = std::move(c), x = std::move(x)]() mutable {
        detail::DepthGuard g;
        return p->call(std::move(c), std::move(x));
      });
    }
    detail::DepthGuard g;
    return p_->call(std::move(c), std::move(x));
  }

 private:
  std::shared_ptr<const Base> p_;
};

template <class A>
Cont<A> doneCont() {
  return Cont<A>([](ByteString c, A x) { return Internal::Done<A>(std::move(c), std::move(x)); });
}

namespace detail {
template <class A>
struct GetBase {
  virtual ~GetBase() = default;
  virtual Internal::Decoder run(ByteString c, const Cont<A>& k) const = 0;
};
// The answer of an in-place read that cannot decide: too few bytes, or input whose outcome
// (a failure, its message and offset) only the full decoder gives.
inline constexpr std::size_t notInPlace = static_cast<std::size_t>(-1);
// The deepest nesting of in-place reads a composition keeps (see Get::inPlaceDepth).
inline constexpr std::uint32_t maxInPlaceDepth = 64;
// An in-place read: read(p, avail, out) decodes from the avail bytes at p into out and
// returns the bytes taken, or notInPlace (out then holds nothing to rely on).
template <class A>
struct InPlaceBase {
  virtual ~InPlaceBase() = default;
  virtual std::size_t read(const Word8* p, std::size_t avail, std::optional<A>& out) const = 0;
};
Internal::Decoder fixedSlow(std::size_t n, ByteString c, Cont<ByteString> k);
// The same read of exactly n bytes: k(the rest of the last chunk, the n bytes). Only the
// bytes of the value are joined (none when they lie in one chunk), never a whole chunk.
Internal::Decoder fixedExact(std::size_t n, ByteString c, Cont<ByteString> k);

// The chunk an in-place read is reading from, while the decoder that holds it runs one; an
// in-place read whose value keeps a slice of its input (as its full decoder does) takes it
// from there, and leaves the decision to the full decoder when there is none.
inline thread_local const ByteString* inPlaceChunk = nullptr;
class InPlaceChunkScope {
 public:
  explicit InPlaceChunkScope(const ByteString& c) noexcept : previous_(inPlaceChunk) { inPlaceChunk = &c; }
  ~InPlaceChunkScope() { inPlaceChunk = previous_; }
  InPlaceChunkScope(const InPlaceChunkScope&) = delete;
  InPlaceChunkScope& operator=(const InPlaceChunkScope&) = delete;

 private:
  const ByteString* previous_;
};
// The n bytes at p as a slice of the chunk being read in place, when they lie in it.
inline std::optional<ByteString> inPlaceSlice(const Word8* p, std::size_t n) noexcept {
  const ByteString* c = inPlaceChunk;
  if (!c) return std::nullopt;
  const auto start = reinterpret_cast<std::uintptr_t>(c->data()), at = reinterpret_cast<std::uintptr_t>(p);
  if (at < start || at - start > c->size() || c->size() - (at - start) < n) return std::nullopt;
  return c->drop(static_cast<Int>(at - start)).take(static_cast<Int>(n));
}
}  // namespace detail

// A decoder of a value of type A (see the header comment). Copies share the decoder.
template <class A>
class Get {
 public:
  using value_type = A;
  using Decode = A (*)(const Word8*) noexcept;
  // decodeMany(p, n, out): the values of n consecutive fields at p, into out[0 … n-1].
  using DecodeMany = void (*)(const Word8*, std::size_t, A*) noexcept;

  // From f(chunk, continuation) -> result.
  template <class F>
  static Get make(F f) {
    struct Impl final : detail::GetBase<A> {
      explicit Impl(F g) : f(std::move(g)) {}
      Internal::Decoder run(ByteString c, const Cont<A>& k) const override { return f(std::move(c), k); }
      F f;
    };
    Get g;
    g.impl_ = std::make_shared<const Impl>(std::move(f));
    return g;
  }
  // The fixed-width read of w bytes whose value decode(address of the first byte) makes.
  // Such a decoder holds no storage of its own.
  static Get fixed(std::size_t w, Decode decode, DecodeMany decodeMany = nullptr) noexcept {
    Get g;
    g.width_ = w;
    g.decode_ = decode;
    g.decodeMany_ = decodeMany;
    return g;
  }

  Get(const Get&) = default;
  Get(Get&&) noexcept = default;
  Get& operator=(const Get& o) {
    Get copy(o);
    swap(copy);
    return *this;
  }
  Get& operator=(Get&& o) noexcept {
    Get moved(std::move(o));
    swap(moved);
    return *this;
  }
  // A decoder holds the decoders it is made of: the last release of each goes through the
  // loop of releaseShared, so a chain of any length is freed without recursion. (A
  // fixed-width read holds nothing: its destruction is one test.)
  ~Get() {
    if (impl_) releaseParts();
  }

  Internal::Decoder operator()(ByteString c, const Cont<A>& k) const {
    if (impl_) {
      if (inPlace_) {
        std::optional<A> v;
        std::size_t n;
        {
          detail::InPlaceChunkScope scope(c);
          n = inPlace_->read(c.data(), c.size(), v);
        }
        if (n != detail::notInPlace) return k(c.drop(static_cast<Int>(n)), std::move(*v));
      }
      // A decoder starts the decoders it is made of (a left-nested chain nests here): the
      // nesting is counted as for continuation calls.
      if (detail::contDepth >= detail::maxContDepth) {
        return detail::deferred([p = impl_, c = std::move(c), k]() mutable {
          detail::DepthGuard g;
          return p->run(std::move(c), k);
        });
      }
      detail::DepthGuard g;
      return impl_->run(std::move(c), k);
    }
    if (c.size() >= width_) {
      A v = decode_(c.data());
      return k(c.drop(static_cast<Int>(width_)), std::move(v));
    }
    Decode d = decode_;
    return detail::fixedExact(width_, std::move(c), Cont<ByteString>([d, k](ByteString rest, ByteString bytes) {
                                A v = d(bytes.data());
                                return k(std::move(rest), std::move(v));
                              }));
  }

  // Fixed-width reads expose their width and decoding, so loops over them can run in place.
  bool isFixed() const noexcept { return !impl_; }
  std::size_t fixedWidth() const noexcept { return width_; }
  Decode fixedDecode() const noexcept { return decode_; }
  DecodeMany fixedDecodeMany() const noexcept { return decodeMany_; }

  // In-place reads. A fixed-width read, and a composition of reads that have one, can
  // decode straight from the current chunk when it holds all their bytes: one step, no
  // continuation per part. Whenever it cannot decide (too few bytes, or input that fails)
  // the full decoder runs instead, so values, failures, messages and offsets are the same.
  bool hasInPlace() const noexcept { return !impl_ || inPlace_; }
  // The bytes taken from [p, p + avail), the value in out; or detail::notInPlace.
  std::size_t readInPlace(const Word8* p, std::size_t avail, std::optional<A>& out) const {
    if (!impl_) {
      if (avail < width_) return detail::notInPlace;
      out.emplace(decode_(p));
      return width_;
    }
    return inPlace_ ? inPlace_->read(p, avail, out) : detail::notInPlace;
  }
  // This decoder with the in-place read r(p, avail, out) (same contract as readInPlace),
  // which must agree with it on every input it decides. `depth` is the nesting of in-place
  // reads that r makes (1 for one that calls none; see inPlaceDepth).
  template <class R>
  Get withInPlace(R r, std::uint32_t depth = 1) const {
    struct Impl final : detail::InPlaceBase<A> {
      explicit Impl(R g) : f(std::move(g)) {}
      std::size_t read(const Word8* p, std::size_t avail, std::optional<A>& out) const override { return f(p, avail, out); }
      R f;
    };
    Get g = *this;
    if (g.impl_ && depth <= detail::maxInPlaceDepth) {
      g.inPlace_ = std::make_shared<const Impl>(std::move(r));
      g.inPlaceDepth_ = depth;
    }
    return g;
  }
  // How deeply the in-place read nests the in-place reads of its parts (0: none). The
  // compositions give one only up to `detail::maxInPlaceDepth`, so that an in-place read
  // needs a bounded stack and an attempt that cannot decide costs a bounded time however
  // long the chain of compositions is; above it they run as their parts' full decoders.
  std::uint32_t inPlaceDepth() const noexcept { return impl_ ? (inPlace_ ? inPlaceDepth_ : 0) : 1; }

 private:
  Get() = default;
  [[gnu::noinline]] void releaseParts() noexcept {
    detail::releaseIfLast(inPlace_);
    detail::releaseIfLast(impl_);
  }
  void swap(Get& o) noexcept {
    std::swap(impl_, o.impl_);
    std::swap(inPlace_, o.inPlace_);
    std::swap(width_, o.width_);
    std::swap(decode_, o.decode_);
    std::swap(decodeMany_, o.decodeMany_);
    std::swap(inPlaceDepth_, o.inPlaceDepth_);
  }
  std::shared_ptr<const detail::GetBase<A>> impl_;
  std::shared_ptr<const detail::InPlaceBase<A>> inPlace_;
  std::size_t width_ = 0;
  Decode decode_ = nullptr;
  DecodeMany decodeMany_ = nullptr;
  std::uint32_t inPlaceDepth_ = 0;
};

template <class A>
Internal::Decoder runCont(const Get<A>& g, ByteString chunk, const Cont<A>& k) {
  return g(std::move(chunk), k);
}

// ---- The slow path ----

// The answer of a consume step: more (a new state) or split (want, rest).
template <class S>
struct ConsumeResult {
  static ConsumeResult more(S s) { return ConsumeResult{std::optional<S>(std::move(s)), {}, {}}; }
  static ConsumeResult split(ByteString want, ByteString rest) {
    return ConsumeResult{std::nullopt, std::move(want), std::move(rest)};
  }
  bool isMore() const noexcept { return state.has_value(); }
  std::optional<S> state;
  ByteString want;
  ByteString rest;
};

namespace detail {
std::vector<ByteString> inArrivalOrder(const platform::List<ByteString>& recentFirst);
ByteString concatArrival(const ByteString& first, const platform::List<ByteString>& recentFirst);

template <class B, class S, class Consume, class Success, class Failure>
Internal::Decoder withInputChunksGo(S s, const Consume& consume, const Success& success, const Failure& failure, ByteString c,
                                    const Cont<B>& k, platform::List<ByteString> gathered) {
  ConsumeResult<S> r = consume(s, c);
  if (!r.isMore()) {
    std::vector<ByteString> pieces = inArrivalOrder(gathered);
    pieces.push_back(std::move(r.want));
    B value = success(static_cast<const std::vector<ByteString>&>(pieces));
    return k(std::move(r.rest), std::move(value));
  }
  gathered = platform::List<ByteString>::cons(std::move(c), std::move(gathered));
  return Internal::PartialSelf([s = std::move(*r.state), consume, success, failure, k, gathered](
                                   const Internal::Decoder& self, std::optional<ByteString> in) -> Internal::Decoder {
    if (!in) return failure(inArrivalOrder(gathered))(ByteString(), k);
    if (in->null()) return self;
    return withInputChunksGo<B>(s, consume, success, failure, std::move(*in), k, gathered);
  });
}
}  // namespace detail

// The slow read path (see the header comment): the six-argument entry.
template <class B, class S, class Consume, class Success, class Failure>
Internal::Decoder withInputChunks(S s0, Consume consume, Success success, Failure failure, ByteString chunk,
                                  const Cont<B>& k) {
  return detail::withInputChunksGo<B>(std::move(s0), consume, success, failure, std::move(chunk), k, {});
}
// The same as a Get of B.
template <class B, class S, class Consume, class Success, class Failure>
Get<B> withInputChunks(S s0, Consume consume, Success success, Failure failure) {
  return Get<B>::make([=](ByteString c, const Cont<B>& k) {
    return detail::withInputChunksGo<B>(s0, consume, success, failure, std::move(c), k, {});
  });
}

// The fixed-size read's steps.
ConsumeResult<Int> consumeAtLeast(Int missing, const ByteString& chunk);
ByteString joinChunks(const std::vector<ByteString>& chunks);
// A Get that fails with the concatenated chunks and "not enough bytes".
template <class B>
Get<B> failOnEOF(const std::vector<ByteString>& chunks) {
  ByteString all = ByteString::concat(chunks);
  return Get<B>::make([all](ByteString, const Cont<B>&) { return Internal::Fail(all, U"not enough bytes"); });
}

// ---- Fixed-size reads ----

// At least n bytes in the chunk; f(chunk) makes the value from its first n bytes.
template <class F>
auto readN(Int n, F f) -> Get<std::decay_t<std::invoke_result_t<const F&, const ByteString&>>> {
  using A = std::decay_t<std::invoke_result_t<const F&, const ByteString&>>;
  const std::size_t w = n < 0 ? 0 : static_cast<std::size_t>(n);
  return Get<A>::make([w, f](ByteString c, const Cont<A>& k) -> Internal::Decoder {
    if (c.size() >= w) {
      A v = f(c);
      return k(c.drop(static_cast<Int>(w)), std::move(v));
    }
    return detail::fixedExact(w, std::move(c), Cont<ByteString>([f, k](ByteString rest, ByteString bytes) {
                                A v = f(bytes);
                                return k(std::move(rest), std::move(v));
                              }));
  });
}
// As readN, f(address of the first of at least n bytes); the chunk is alive while f runs.
template <class F>
auto readNWith(Int n, F f) {
  return readN(n, [f](const ByteString& c) { return f(c.data()); });
}
// At least n bytes in the current chunk, consuming none.
Get<Unit> ensureN(Int n);
// The next n bytes as a slice of the input (none, without input, for n of 0 or less).
Get<ByteString> getByteString(Int n);
inline Get<ByteString> getBytes(Int n) { return getByteString(n); }

namespace Internal {
// The current chunk, consuming nothing; replacing the current chunk.
Get<ByteString> get();
Get<Unit> put(ByteString chunk);
// Starts g on the empty chunk with Done as its continuation; once the end of input has
// been given, every later request of the decoder is answered with the end of input.
Decoder runGetIncrementalRaw(Decoder started);
template <class A>
Decoder runGetIncremental(const Get<A>& g) {
  return runGetIncrementalRaw(g(ByteString(), doneCont<A>()));
}
}  // namespace Internal

// ---- Get as a computation ----

template <class A>
Get<A> pure(A x) {
  return Get<A>::make([x](ByteString c, const Cont<A>& k) { return k(std::move(c), x); })
      .withInPlace([x](const Word8*, std::size_t, std::optional<A>& out) {
        out.emplace(x);
        return std::size_t(0);
      });
}
template <class A, class F>
auto fmap(F f, const Get<A>& g) {
  using B = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  Get<B> r = Get<B>::make([f, g](ByteString c, const Cont<B>& k) {
    return g(std::move(c), Cont<A>([f, k](ByteString c1, A a) { return k(std::move(c1), f(a)); }));
  });
  if (!g.hasInPlace() || g.inPlaceDepth() >= detail::maxInPlaceDepth) return r;
  return r.withInPlace(
      [f, g](const Word8* p, std::size_t avail, std::optional<B>& out) {
        std::optional<A> a;
        std::size_t n = g.readInPlace(p, avail, a);
        if (n != detail::notInPlace) out.emplace(f(*a));
        return n;
      },
      g.inPlaceDepth() + 1);
}
template <class A, class B>
Get<B> replace(B x, const Get<A>& g) {
  return fmap([x](const A&) { return x; }, g);
}
// Bind: f(value) -> Get<B>.
template <class A, class F>
auto bind(const Get<A>& g, F f) {
  using GB = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  using B = typename GB::value_type;
  return Get<B>::make([f, g](ByteString c, const Cont<B>& k) {
    return g(std::move(c), Cont<A>([f, k](ByteString c1, A a) { return f(a)(std::move(c1), k); }));
  });
}
namespace detail {
// The in-place read of ga then gb, combined by f(a, b).
template <class C, class A, class B, class F>
Get<C> inPlacePair(Get<C> full, F f, const Get<A>& ga, const Get<B>& gb) {
  if (!ga.hasInPlace() || !gb.hasInPlace()) return full;
  const std::uint32_t depth = std::max(ga.inPlaceDepth(), gb.inPlaceDepth()) + 1;
  if (depth > maxInPlaceDepth) return full;
  return full.withInPlace(
      [f, ga, gb](const Word8* p, std::size_t avail, std::optional<C>& out) {
        std::optional<A> a;
        std::size_t n = ga.readInPlace(p, avail, a);
        if (n == notInPlace) return n;
        std::optional<B> b;
        std::size_t m = gb.readInPlace(p + n, avail - n, b);
        if (m == notInPlace) return m;
        out.emplace(f(*a, *b));
        return n + m;
      },
      depth);
}
}  // namespace detail

// Applicative compositions of reads that have in-place reads (fixed-width reads, getChar,
// the strict byte string's get, pure, and their compositions by liftA2, ap, fmap, then,
// thenLeft) have one too: a
// record decoder written applicatively over such fields decodes a record that lies in the
// current chunk in one step. A bind cannot be fused (its second decoder depends on the
// first value), so write record decoders applicatively where the fields allow it.
template <class A, class B, class F>
auto liftA2(F f, const Get<A>& ga, const Get<B>& gb) {
  using C = std::decay_t<std::invoke_result_t<const F&, const A&, const B&>>;
  return detail::inPlacePair(Get<C>::make([f, ga, gb](ByteString c, const Cont<C>& k) {
                               return ga(std::move(c), Cont<A>([f, gb, k](ByteString c1, A a) {
                                           return gb(std::move(c1),
                                                     Cont<B>([f, k, a = std::move(a)](ByteString c2, B b) { return k(std::move(c2), f(a, b)); }));
                                         }));
                             }),
                             f, ga, gb);
}
// <*>: a decoder of a function, then its argument.
template <class F, class A>
auto ap(const Get<F>& gf, const Get<A>& ga) {
  return liftA2([](const F& f, const A& a) { return f(a); }, gf, ga);
}
// *> and >>: the second's value.
template <class A, class B>
Get<B> then(const Get<A>& ga, const Get<B>& gb) {
  return detail::inPlacePair(Get<B>::make([ga, gb](ByteString c, const Cont<B>& k) {
                               return ga(std::move(c), Cont<A>([gb, k](ByteString c1, A) { return gb(std::move(c1), k); }));
                             }),
                             [](const A&, const B& b) { return b; }, ga, gb);
}
// <*: the first's value.
template <class A, class B>
Get<A> thenLeft(const Get<A>& ga, const Get<B>& gb) {
  return liftA2([](const A& a, const B&) { return a; }, ga, gb);
}
// Fails with the message, the current chunk unconsumed.
template <class A>
Get<A> fail(String message) {
  return Get<A>::make([message](ByteString c, const Cont<A>&) { return Internal::Fail(std::move(c), message); });
}
template <class A>
Get<A> empty() {
  return fail<A>(U"Data.Binary.Get(Alternative).empty");
}
template <class A>
Get<A> mzero() {
  return empty<A>();
}

namespace detail {
// Runs a decoder result, recording every present chunk given to its Partials (most recent
// first), until it ends; then onEnd(result, recorded).
template <class OnEnd>
Internal::Decoder runRecording(Internal::Decoder r, platform::List<ByteString> recorded, const OnEnd& onEnd) {
  r = std::move(r).settled();
  switch (r.kind()) {
    case Internal::Decoder::Kind::Partial:
      return Internal::PartialTaking([r, recorded, onEnd](const Internal::Decoder&, std::optional<ByteString> in, bool last) mutable {
        if (!in) return runRecording(withRoom([&] { return r.feed(std::nullopt); }), recorded, onEnd);
        ByteString c = *in;
        return runRecording(withRoom([&] { return takeOrCopy(r, last).feed(std::move(in)); }),
                            platform::List<ByteString>::cons(std::move(c), recorded), onEnd);
      });
    case Internal::Decoder::Kind::BytesRead: {
      const Int64 count = r.count();
      return Internal::BytesReadTaking(count, [r, recorded, onEnd](Int64 n, bool last) mutable {
        return runRecording(withRoom([&] { return takeOrCopy(r, last).answer(n); }), recorded, onEnd);
      });
    }
    default:
      return onEnd(r, recorded);
  }
}
}  // namespace detail

// Choice with backtracking: every byte f received is offered again to g.
template <class A>
Get<A> alt(const Get<A>& f, const Get<A>& g) {
  return Get<A>::make([f, g](ByteString c, const Cont<A>& k) {
    return detail::runRecording(detail::withRoom([&] { return f(c, doneCont<A>()); }), {},
                             [c, g, k](const Internal::Decoder& r, const platform::List<ByteString>& rec) -> Internal::Decoder {
                               if (r.isDone()) return k(r.chunk(), r.value<A>());
                               return g(rec.null() ? c : detail::concatArrival(c, rec), k);
                             });
  });
}
template <class A>
Get<A> mplus(const Get<A>& f, const Get<A>& g) {
  return alt(f, g);
}

namespace detail {
// The values a repeated read has produced so far: the first `size()` elements of a store
// shared by the decoder states that hold a prefix of it (a suspended decoder keeps its state
// for every later feed, so that one decoder can be fed, or resumed, more than once).
// Appending claims the store's next slots with one compare-and-swap: a state whose prefix
// ends where the store's claimed part ends fills the slots in place, one that finds them
// claimed by another state copies its prefix into a store of its own. A store never grows in
// place (its vector is reserved once and never exceeds that), so elements never move while
// other states read them; a new store gets twice the room, or all of `bound`, the most
// the read can produce, when that is at most four times the room it had, so that a list
// whose count is honest ends in a store of exactly its size (taken over as the result when
// no other state holds it) and a false count costs no more than four times what was read.
template <class A>
class Gathered {
 public:
  std::size_t size() const noexcept { return len_; }
  // Appends the values, given that at most `bound` elements will ever be held (no bound
  // when negative).
  template <class It>
  void append(It xs, std::size_t count, Int bound) {
    if (count == 0) return;
    if (!claim(count)) grow(count, bound);
    auto& items = store_->items;
    try {
      for (std::size_t i = 0; i < count; ++i, ++xs) items.push_back(std::move(*xs));
    } catch (...) {
      while (items.size() > len_) items.pop_back();
      store_->claimed.store(len_, std::memory_order_relaxed);
      throw;
    }
    len_ += count;
  }
  void push(A x, Int bound) { append(&x, 1, bound); }
  // Appends the values read(v) puts in v for as long as it returns true, holding the claim
  // on the store for the whole run (one compare-and-swap, not one per value).
  template <class Read>
  void appendRun(Int bound, Read&& read) {
    std::optional<A> v;
    if (!read(v)) return;
    if (!claim(kFilling)) grow(1, bound);
    store_->claimed.store(kFilling, std::memory_order_relaxed);
    try {
      do {
        if (store_->items.size() == store_->items.capacity()) {
          // The run moves to a store of its own. An old store that others hold ends where
          // this prefix does; one that no one else holds gives its values up (moved, not
          // copied) and goes.
          std::shared_ptr<Store> old = store_.use_count() == 1 ? nullptr : store_;
          grow(1, bound);
          if (old) old->claimed.store(old->items.size(), std::memory_order_relaxed);
          store_->claimed.store(kFilling, std::memory_order_relaxed);
        }
        store_->items.push_back(std::move(*v));
        ++len_;
      } while (read(v));
    } catch (...) {
      store_->claimed.store(len_, std::memory_order_relaxed);
      throw;
    }
    store_->claimed.store(len_, std::memory_order_relaxed);
  }
  // The bound of a read that has `left` more values to produce after these.
  Int boundWith(Int left) const noexcept {
    const Int have = static_cast<Int>(len_);
    return left > std::numeric_limits<Int>::max() - have ? -1 : have + left;
  }
  // The values in order: the store itself when no other state holds it, else a copy.
  std::vector<A> take() && {
    if (!store_) return {};
    std::vector<A>& items = store_->items;
    if (store_.use_count() == 1) {
      while (items.size() > len_) items.pop_back();
      return std::move(items);
    }
    return std::vector<A>(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(len_));
  }

 private:
  struct Store {
    std::vector<A> items;
    std::atomic<std::size_t> claimed{0};
  };
  // The claim of a run of appends in progress: no other state can claim the store's slots.
  static constexpr std::size_t kFilling = static_cast<std::size_t>(-1);
  // Claims count slots after this prefix in the current store, when it has them free (for
  // kFilling: at least one, and the store until the run ends).
  bool claim(std::size_t count) noexcept {
    if (!store_ || store_->items.capacity() - len_ < (count == kFilling ? 1 : count)) return false;
    std::size_t expected = len_;
    return store_->claimed.compare_exchange_strong(expected, count == kFilling ? kFilling : len_ + count,
                                                   std::memory_order_relaxed);
  }
  // A store of its own with room for count more, this prefix copied (moved when no other
  // state holds the old store).
  void grow(std::size_t count, Int bound) {
    const std::size_t need = len_ + count;
    const std::size_t had = store_ ? store_->items.capacity() : 0;
    std::size_t room = had ? 2 * had : 16;
    // Room for all that may come when that is at most four times the room now (so at most
    // four times what has been read): one copy fewer, and no spare room at the end.
    if (bound >= 0 && static_cast<std::uint64_t>(bound) <= std::max<std::uint64_t>(4 * had, room)) room = static_cast<std::size_t>(bound);
    if (room < need) room = need;
    auto fresh = std::make_shared<Store>();
    fresh->items.reserve(room);
    if (store_) {
      auto first = store_->items.begin(), last = first + static_cast<std::ptrdiff_t>(len_);
      if (store_.use_count() == 1) {
        fresh->items.insert(fresh->items.end(), std::make_move_iterator(first), std::make_move_iterator(last));
      } else {
        fresh->items.insert(fresh->items.end(), first, last);
      }
    }
    fresh->claimed.store(need, std::memory_order_relaxed);
    store_ = std::move(fresh);
  }
  std::shared_ptr<Store> store_;
  std::size_t len_ = 0;
};

template <class A>
struct ManyState {
  Get<A> p;
  Cont<std::vector<A>> k;
  ByteString start;                    // the chunk the current attempt started on
  platform::List<ByteString> recorded;  // chunks given to the current attempt
  Gathered<A> values;                  // successful values, in order
};
template <class A>
Internal::Decoder manyGo(ManyState<A> s, Internal::Decoder r) {
  for (;;) {
    r = std::move(r).settled();
    switch (r.kind()) {
      case Internal::Decoder::Kind::Partial:
        return Internal::PartialTaking([s, r](const Internal::Decoder&, std::optional<ByteString> in, bool last) mutable {
          ManyState<A> t = takeOrCopy(s, last && in);
          if (in) t.recorded = platform::List<ByteString>::cons(*in, t.recorded);
          return manyGo(std::move(t), takeOrCopy(r, last && in).feed(std::move(in)));
        });
      case Internal::Decoder::Kind::BytesRead: {
        const Int64 count = r.count();
        return Internal::BytesReadTaking(count, [s, r](Int64 n, bool last) mutable {
          return manyGo(takeOrCopy(s, last), takeOrCopy(r, last).answer(n));
        });
      }
      case Internal::Decoder::Kind::Done:
        s.start = r.chunk();
        s.values.push(std::move(r).template takeValue<A>(), -1);
        s.recorded = {};
        r = s.p(s.start, doneCont<A>());
        continue;
      case Internal::Decoder::Kind::Fail: {
        ByteString c = s.recorded.null() ? s.start : concatArrival(s.start, s.recorded);
        return s.k(std::move(c), std::move(s.values).take());
      }
    }
  }
}
}  // namespace detail

// Zero or more p, until the first failing attempt (whose input is offered again). p must
// consume input whenever it succeeds.
template <class A>
Get<std::vector<A>> many(const Get<A>& p) {
  return Get<std::vector<A>>::make([p](ByteString c, const Cont<std::vector<A>>& k) {
    detail::ManyState<A> s{p, k, c, {}, {}};
    return detail::manyGo(std::move(s), p(c, doneCont<A>()));
  });
}
// One p, then many p.
template <class A>
Get<std::vector<A>> some(const Get<A>& p) {
  return liftA2(
      [](const A& x, const std::vector<A>& xs) {
        std::vector<A> out;
        out.reserve(xs.size() + 1);
        out.push_back(x);
        out.insert(out.end(), xs.begin(), xs.end());
        return out;
      },
      p, many(p));
}

namespace detail {
// The values of count consecutive fields of width w: those of the pieces (slices of the
// input, most recent first, each a whole number of fields), then lastCount at last. They
// are decoded once, straight into the result.
template <class A>
std::vector<A> decodeFixedPieces(std::size_t w, typename Get<A>::Decode d, typename Get<A>::DecodeMany many,
                                 const platform::List<ByteString>& recentFirst, const Word8* last, std::size_t lastCount) {
  std::vector<const ByteString*> pieces;
  std::size_t count = lastCount;
  for (const ByteString& b : recentFirst) {
    pieces.push_back(&b);
    count += b.size() / w;
  }
  auto each = [&](auto&& run) {
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) run((*it)->data(), (*it)->size() / w);
    run(last, lastCount);
  };
  std::vector<A> out;
  if constexpr (std::is_default_constructible_v<A> && !std::is_same_v<A, bool>) {
    if (many) {
      out.resize(count);
      A* at = out.data();
      each([&](const Word8* p, std::size_t n) {
        if (n) many(p, n, at);
        at += n;
      });
      return out;
    }
  }
  out.reserve(count);
  each([&](const Word8* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out.push_back(d(p + i * w));
  });
  return out;
}
// The input of the remaining `left` fields is gathered as slices of the chunks (a field
// that straddles chunks as its own joined bytes) and decoded when the last one is there.
template <class A>
Internal::Decoder replicateFixed(std::size_t w, typename Get<A>::Decode d, typename Get<A>::DecodeMany many, Int left,
                                 platform::List<ByteString> pieces, ByteString c, const Cont<std::vector<A>>& k) {
  std::size_t fit = w == 0 ? static_cast<std::size_t>(left) : c.size() / w;
  std::size_t take = fit < static_cast<std::size_t>(left) ? fit : static_cast<std::size_t>(left);
  left -= static_cast<Int>(take);
  if (left == 0) {
    std::vector<A> out = decodeFixedPieces<A>(w, d, many, pieces, c.data(), take);
    return k(c.drop(static_cast<Int>(take * w)), std::move(out));
  }
  if (take > 0) pieces = platform::List<ByteString>::cons(c.take(static_cast<Int>(take * w)), std::move(pieces));
  // The next value straddles chunks.
  return fixedExact(w, c.drop(static_cast<Int>(take * w)), Cont<ByteString>([w, d, many, left, pieces, k](ByteString rest, ByteString one) {
                      return replicateFixed<A>(w, d, many, left - 1, platform::List<ByteString>::cons(std::move(one), pieces),
                                               std::move(rest), k);
                    }));
}
// The values of an in-place read, read in place while the chunk decides them; a value it
// cannot decide (one that straddles chunks, or input that fails) is read by the full
// decoder, which fails or goes on here with the chunk it leaves.
template <class A>
Internal::Decoder replicateInPlace(const Get<A>& g, Int left, Gathered<A> acc, ByteString c, const Cont<std::vector<A>>& k) {
  const Word8* p = c.data();
  const std::size_t size = c.size();
  std::size_t at = 0;
  {
    InPlaceChunkScope scope(c);
    acc.appendRun(acc.boundWith(left), [&](std::optional<A>& v) {
      if (left == 0) return false;
      const std::size_t n = g.readInPlace(p + at, size - at, v);
      if (n == notInPlace) return false;
      at += n;
      --left;
      return true;
    });
  }
  c = c.drop(static_cast<Int>(at));
  if (left == 0) return k(std::move(c), std::move(acc).take());
  return g(std::move(c), Cont<A>([g, left, acc, k](ByteString c1, A a) {
             Gathered<A> more = acc;
             more.push(std::move(a), more.boundWith(left));
             return replicateInPlace<A>(g, left - 1, std::move(more), std::move(c1), k);
           }));
}
template <class A>
struct ReplicateState {
  Get<A> g;
  Cont<std::vector<A>> k;
  Int left;
  Gathered<A> values;  // in order
};
template <class A>
Internal::Decoder replicateGo(ReplicateState<A> s, Internal::Decoder r) {
  for (;;) {
    r = std::move(r).settled();
    switch (r.kind()) {
      case Internal::Decoder::Kind::Partial:
        return Internal::PartialTaking([s, r](const Internal::Decoder&, std::optional<ByteString> in, bool last) mutable {
          const bool take = last && in;
          return replicateGo(takeOrCopy(s, take), takeOrCopy(r, take).feed(std::move(in)));
        });
      case Internal::Decoder::Kind::BytesRead: {
        const Int64 count = r.count();
        return Internal::BytesReadTaking(count, [s, r](Int64 n, bool last) mutable {
          return replicateGo(takeOrCopy(s, last), takeOrCopy(r, last).answer(n));
        });
      }
      case Internal::Decoder::Kind::Fail:
        return r;
      case Internal::Decoder::Kind::Done: {
        ByteString rest = r.chunk();
        s.values.push(std::move(r).template takeValue<A>(), s.values.boundWith(s.left));
        if (--s.left == 0) return s.k(std::move(rest), std::move(s.values).take());
        r = s.g(std::move(rest), doneCont<A>());
        continue;
      }
    }
  }
}
}  // namespace detail

// Exactly n decodings of g (none for n of 0 or less), values in input order. A fixed-width
// read runs in place over each chunk: no allocation or continuation call per value; so
// does any read with an in-place read (see liftA2), per value the chunk holds whole.
template <class A>
Get<std::vector<A>> replicateM(Int n, const Get<A>& g) {
  return Get<std::vector<A>>::make([n, g](ByteString c, const Cont<std::vector<A>>& k) -> Internal::Decoder {
    if (n <= 0) return k(std::move(c), std::vector<A>());
    if (g.isFixed()) return detail::replicateFixed<A>(g.fixedWidth(), g.fixedDecode(), g.fixedDecodeMany(), n, {}, std::move(c), k);
    if (g.hasInPlace()) return detail::replicateInPlace<A>(g, n, detail::Gathered<A>(), std::move(c), k);
    return detail::replicateGo(detail::ReplicateState<A>{g, k, n, {}}, g(std::move(c), doneCont<A>()));
  });
}

// ---- The loop of the platform's combinators ----

namespace detail {
// The loop of `platform::loopM` over decoders (traverse, mapM, foldM, mapM_, … over
// `GetTag`): one decoder that runs step(acc, i) for i = 0, 1, … while more(acc, i), hands
// each value to absorb(acc, i, value) and gives finish(acc) to its continuation. The steps
// run one after another in a loop, each with the loop's own continuation, so the loop needs
// a bounded stack and no continuation per step; a step with a fixed-width or in-place read
// whose bytes are in the chunk is read right there. The accumulator is made afresh at every
// run and is never copied from step to step; a suspended loop (a step waiting for input or
// for an answer) keeps it for every later feed, and a feed through the last handle of the
// result hands it on (see "Resumption" in the header comment).
template <class Step, class R, class Start, class StepF, class More, class Absorb, class Finish>
struct GetLoop {
  using Acc = std::invoke_result_t<const Start&>;
  struct Fns {
    Start start;
    StepF step;
    More more;
    Absorb absorb;
    Finish finish;
    Cont<Step> done;
  };
  struct State {
    Acc acc;
    std::size_t i;
  };
  using FnsPtr = std::shared_ptr<const Fns>;

  static State copyOrTake(State& s, bool take) {
    if constexpr (std::is_copy_constructible_v<Acc>) {
      return takeOrCopy(s, take);
    } else {
      if (!take) wrongAlternative("a loop whose accumulator cannot be copied was resumed twice");
      return std::move(s);
    }
  }
  // Runs the loop from state s: first the result r of the step in progress, if any.
  static Internal::Decoder go(const FnsPtr& fns, State s, std::optional<Internal::Decoder> r, ByteString c, const Cont<R>& k) {
    for (;;) {
      if (r) {
        Internal::Decoder d = std::move(*r).settled();
        r.reset();
        switch (d.kind()) {
          case Internal::Decoder::Kind::Done:
            c = d.chunk();
            absorbValue(*fns, s, std::move(d).template takeValue<Step>());
            break;
          case Internal::Decoder::Kind::Fail:
            return d;
          case Internal::Decoder::Kind::Partial:
            return Internal::PartialTaking([fns, s = std::move(s), d = std::move(d), k](const Internal::Decoder&, std::optional<ByteString> in,
                                                                                          bool last) mutable {
              State t = copyOrTake(s, last);
              return go(fns, std::move(t), takeOrCopy(d, last).feed(std::move(in)), ByteString(), k);
            });
          case Internal::Decoder::Kind::BytesRead: {
            const Int64 count = d.count();
            return Internal::BytesReadTaking(count, [fns, s = std::move(s), d = std::move(d), k](Int64 n, bool last) mutable {
              State t = copyOrTake(s, last);
              return go(fns, std::move(t), takeOrCopy(d, last).answer(n), ByteString(), k);
            });
          }
        }
      }
      if (!fns->more(std::as_const(s.acc), s.i)) return k(std::move(c), fns->finish(std::move(s.acc)));
      const Get<Step> g = fns->step(s.acc, s.i);
      if (g.isFixed()) {
        const std::size_t w = g.fixedWidth();
        if (c.size() >= w) {
          Step v = g.fixedDecode()(c.data());
          c = c.drop(static_cast<Int>(w));
          absorbValue(*fns, s, std::move(v));
          continue;
        }
      } else if (g.hasInPlace()) {
        std::optional<Step> v;
        std::size_t n;
        {
          InPlaceChunkScope scope(c);
          n = g.readInPlace(c.data(), c.size(), v);
        }
        if (n != notInPlace) {
          c = c.drop(static_cast<Int>(n));
          absorbValue(*fns, s, std::move(*v));
          continue;
        }
      }
      r.emplace(g(std::move(c), fns->done));
      c = ByteString();
    }
  }
  static void absorbValue(const Fns& fns, State& s, Step&& v) {
    fns.absorb(s.acc, s.i, std::move(v));
    ++s.i;
  }
  static Get<R> make(Start start, StepF step, More more, Absorb absorb, Finish finish) {
    FnsPtr fns = std::make_shared<const Fns>(
        Fns{std::move(start), std::move(step), std::move(more), std::move(absorb), std::move(finish), doneCont<Step>()});
    return Get<R>::make([fns](ByteString c, const Cont<R>& k) { return go(fns, State{fns->start(), 0}, std::nullopt, std::move(c), k); });
  }
};
}  // namespace detail

// ---- Combinators ----

namespace detail {
Internal::Decoder isolateGo(Int n, Int m, Internal::Decoder r, ByteString outer,
                            std::shared_ptr<const std::function<Internal::Decoder(ByteString, const Internal::Decoder&)>> done);
String isolateShortMessage(Int consumed, Int expected);
}  // namespace detail

// Runs g on exactly the next n bytes: g cannot read beyond them and must consume all of
// them; the bytes after them stay with the outer decoder.
template <class A>
Get<A> isolate(Int n, const Get<A>& g) {
  if (n < 0) return fail<A>(U"isolate: negative size");
  return Get<A>::make([n, g](ByteString c, const Cont<A>& k) {
    auto done = std::make_shared<const std::function<Internal::Decoder(ByteString, const Internal::Decoder&)>>(
        [k](ByteString outer, const Internal::Decoder& r) { return k(std::move(outer), r.value<A>()); });
    return detail::isolateGo(n, n, detail::withRoom([&] { return g(ByteString(), doneCont<A>()); }), std::move(c), std::move(done));
  });
}

// The value of g, with the input left where it was (a failure of g is g's own).
template <class A>
Get<A> lookAhead(const Get<A>& g) {
  return Get<A>::make([g](ByteString c, const Cont<A>& k) {
    return detail::runRecording(detail::withRoom([&] { return g(c, doneCont<A>()); }), {},
                             [c, k](const Internal::Decoder& r, const platform::List<ByteString>& rec) -> Internal::Decoder {
                               if (!r.isDone()) return r;
                               return k(rec.null() ? c : detail::concatArrival(c, rec), r.value<A>());
                             });
  });
}
// As lookAhead, but a right value consumes its input.
template <class L, class R>
Get<platform::Either<L, R>> lookAheadE(const Get<platform::Either<L, R>>& g) {
  using E = platform::Either<L, R>;
  return Get<E>::make([g](ByteString c, const Cont<E>& k) {
    return detail::runRecording(detail::withRoom([&] { return g(c, doneCont<E>()); }), {},
                             [c, k](const Internal::Decoder& r, const platform::List<ByteString>& rec) -> Internal::Decoder {
                               if (!r.isDone()) return r;
                               const E& v = r.value<E>();
                               if (v.isRight()) return k(r.chunk(), v);
                               return k(rec.null() ? c : detail::concatArrival(c, rec), v);
                             });
  });
}
// As lookAhead, but a present value consumes its input.
template <class A>
Get<std::optional<A>> lookAheadM(const Get<std::optional<A>>& g) {
  using E = platform::Either<Unit, A>;
  Get<E> ge = fmap([](const std::optional<A>& m) { return m ? E::right(*m) : E::left(Unit{}); }, g);
  return fmap([](const E& e) { return e.isRight() ? std::optional<A>(e.rightValue()) : std::optional<A>(); }, lookAheadE(ge));
}

// Failures of g get a line feed and the label after their message.
template <class A>
Get<A> label(String name, const Get<A>& g);

namespace detail {
template <class A>
Internal::Decoder labelGo(const String& name, Internal::Decoder r, const Cont<A>& k) {
  r = std::move(r).settled();
  switch (r.kind()) {
    case Internal::Decoder::Kind::Partial:
      return Internal::PartialTaking([name, r, k](const Internal::Decoder&, std::optional<ByteString> in, bool last) mutable {
        return labelGo<A>(name, withRoom([&] { return takeOrCopy(r, last && in).feed(std::move(in)); }), k);
      });
    case Internal::Decoder::Kind::BytesRead: {
      const Int64 count = r.count();
      return Internal::BytesReadTaking(count, [name, r, k](Int64 n, bool last) mutable {
        return labelGo<A>(name, withRoom([&] { return takeOrCopy(r, last).answer(n); }), k);
      });
    }
    case Internal::Decoder::Kind::Done:
      return k(r.chunk(), r.value<A>());
    case Internal::Decoder::Kind::Fail:
      break;
  }
  String m = r.message();
  m += U'\n';
  m += name;
  return Internal::Fail(r.chunk(), std::move(m));
}
}  // namespace detail

template <class A>
Get<A> label(String name, const Get<A>& g) {
  return Get<A>::make([name, g](ByteString c, const Cont<A>& k) {
    return detail::labelGo<A>(name, detail::withRoom([&] { return g(std::move(c), doneCont<A>()); }), k);
  });
}

// The bytes consumed so far (inside isolate: since its start).
Get<Int64> bytesRead();
// All bytes not yet consumed, to the end of input (now held in the current chunk).
Get<Int64> remaining();
// Whether no input is left.
Get<bool> isEmpty();

}  // namespace serix
