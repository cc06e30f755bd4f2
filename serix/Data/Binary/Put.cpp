#include <serix/Data/Binary/Put.hpp>

#include <algorithm>
#include <cstring>

#include <platform/Control/Exception.hpp>
#include <platform/Control/Exception/Async.hpp>
#include <platform/Data/Lazy.hpp>

namespace serix {

namespace detail {
namespace {
// A tag of the calling thread, to tell a cell's own computation from another thread's.
thread_local char threadTag;
}  // namespace

bool ValueCellBase::claim() const {
  const void* me = &threadTag;
  std::uint32_t s = state_.load(std::memory_order_acquire);
  for (;;) {
    switch (s) {
      case Ready:
        return false;
      case Failed:
        std::rethrow_exception(error_);
      case Pending:
        if (state_.compare_exchange_weak(s, Running, std::memory_order_acquire, std::memory_order_acquire)) {
          owner_.store(me, std::memory_order_relaxed);
          return true;
        }
        break;
      default:
        // Only this thread ever stores its own tag, so reading it back means the value
        // depends on itself.
        if (owner_.load(std::memory_order_relaxed) == me) throw platform::NonTermination();
        state_.wait(Running, std::memory_order_acquire);
        s = state_.load(std::memory_order_acquire);
        break;
    }
  }
}

void ValueCellBase::leaveRunning(State next) const noexcept {
  owner_.store(nullptr, std::memory_order_relaxed);
  state_.store(next, std::memory_order_release);
  state_.notify_all();
}

void ValueCellBase::settle() const noexcept { leaveRunning(Ready); }

bool ValueCellBase::fail(const std::exception_ptr& e) const noexcept {
  // Cancellation is not a result: the cell goes back to uncomputed, for whoever needs it next.
  bool async = false;
  try {
    std::rethrow_exception(e);
  } catch (const platform::AsyncException&) {
    async = true;
  } catch (const platform::SomeAsyncException&) {
    async = true;
  } catch (...) {
  }
  if (async) {
    leaveRunning(Pending);
    return false;
  }
  error_ = e;
  leaveRunning(Failed);
  return true;
}
}  // namespace detail

Put flush() { return putBuilder(platform::flush()); }

Put sconcat(const std::vector<Put>& xs) {
  if (xs.empty()) platform::error(std::string_view("sconcat: empty list"));
  if (xs.size() == 1) return xs.front();
  std::vector<platform::Builder> bs;
  bs.reserve(xs.size());
  for (const Put& p : xs) bs.push_back(p.builder());
  return putBuilder(platform::Builder::concat(bs));
}

Put stimes(Int n, const Put& x) {
  if (n <= 0) platform::error(std::string_view("stimes: positive multiplier expected"));
  std::vector<platform::Builder> bs(static_cast<std::size_t>(n), x.builder());
  return putBuilder(platform::Builder::concat(bs));
}

Put mconcat(const platform::List<Put>& xs) {
  return putBuilder(platform::Builder::concat(xs.map([](const Put& p) { return p.builder(); })));
}
Put mconcat(const std::vector<Put>& xs) {
  std::vector<platform::Builder> bs;
  bs.reserve(xs.size());
  for (const Put& p : xs) bs.push_back(p.builder());
  return putBuilder(platform::Builder::concat(bs));
}

namespace detail {
platform::LazyByteString runPutGeneral(const Put& p) {
  // A run whose bytes fit the runner's first buffer is one chunk there too: stored straight
  // into a block of its size.
  const PrimRun* r = p.prims();
  if (r && fitsWhole(*r, static_cast<std::size_t>(platform::smallChunkSize))) {
    const std::size_t n = r->bound() + (r->hasBytes() ? r->bytes.size() : 0);
    return platform::LazyByteString::fromStrict(
        platform::ByteString::createAndTrim(static_cast<Int>(n), [r](platform::Word8* at) { return storeWhole(*r, at) - at; }));
  }
  return platform::toLazyByteString(p.builder());
}

namespace {
// The writes of a run from the i-th on (off bytes of the i-th already written when it is
// the byte string), each with its own room test. The byte string is inserted as a chunk
// when it is longer than the copy threshold, else copied, asking for a new buffer (of at
// least 1 byte) whenever the current one is full: as the builder of the byte string
// would run.
struct WriteLoop {
  PrimRun run;
  platform::BuildSignal operator()(std::size_t i, std::size_t off, platform::BufferRange r) const {
    platform::Word8* p = r.next;
    const std::size_t n = run.count + (run.hasBytes() ? 1 : 0);
    for (; i < n; ++i) {
      // Position i is the byte string when it is bytesAt; writes after it move up one.
      const bool isBytes = run.hasBytes() && i == run.bytesAt;
      if (isBytes) {
        const platform::ByteString& b = run.bytes;
        if (b.size() > platform::byteStringCopyThreshold) {
          WriteLoop self = *this;
          return platform::BuildSignal::insertChunk(p, b, [self, i](platform::BufferRange r2) { return self(i + 1, 0, r2); });
        }
        const std::size_t k = std::min(b.size() - off, static_cast<std::size_t>(r.end - p));
        if (k) std::memcpy(p, b.data() + off, k);
        p += k;
        off += k;
        if (off < b.size()) {
          WriteLoop self = *this;
          return platform::BuildSignal::bufferFull(1, p, [self, i, off](platform::BufferRange r2) { return self(i, off, r2); });
        }
        off = 0;
        continue;
      }
      const PrimWrite& x = run.slot[run.hasBytes() && i > run.bytesAt ? i - 1 : i];
      if (static_cast<std::size_t>(r.end - p) < x.width) {
        WriteLoop self = *this;
        return platform::BuildSignal::bufferFull(x.width, p, [self, i](platform::BufferRange r2) { return self(i, 0, r2); });
      }
      p = x.store(x.bits, p);
    }
    return platform::BuildSignal::done(p);
  }
};
// The writes [from, to) of a run, as one builder.
platform::Builder writesBuilder(const PrimRun& run, std::size_t from, std::size_t to) {
  if (from == to) return platform::Builder();
  if (to - from == 1) {
    PrimWrite w = run.slot[from];
    return platform::Builder::boundedWrite(w.width, [w](platform::Word8* p) noexcept { return w.store(w.bits, p); });
  }
  PrimRun part;
  part.count = static_cast<std::uint8_t>(to - from);
  std::copy(run.slot + from, run.slot + to, part.slot);
  WriteLoop loop{part};
  return platform::Builder::step([loop](platform::BufferRange r) { return loop(0, 0, r); });
}
}  // namespace

platform::Builder PrimRun::toBuilder() const {
  // The writes around the byte string as their own builders, the byte string as its own.
  if (hasBytes())
    return platform::Builder::concat({writesBuilder(*this, 0, bytesAt), platform::byteString(bytes), writesBuilder(*this, bytesAt, count)});
  return writesBuilder(*this, 0, count);
}

platform::BuildSignal runWrites(const PrimRun& run, platform::BufferRange r) { return WriteLoop{run}(0, 0, r); }

platform::BuildSignal runBuilder(const platform::Builder& b, platform::BufferRange r) {
  platform::BuildStep step = platform::builderStep(b);
  if (r.free() == 0) return platform::BuildSignal::bufferFull(1, r.next, std::move(step));
  return step(r);
}

platform::BuildSignal continueWith(platform::BuildSignal sig, platform::BuildStep next) {
  if (!sig.resume) {
    sig.resume = std::move(next);
    return sig;
  }
  sig.resume = [inner = std::move(sig.resume), next = std::move(next)](platform::BufferRange r) {
    platform::BuildSignal s = inner(r);
    if (s.kind == platform::BuildSignal::Kind::Done) return next(platform::BufferRange{s.position, r.end});
    return continueWith(std::move(s), next);
  };
  return sig;
}
}  // namespace detail

Put putByteString(const platform::ByteString& bs) { return Put::bytes(bs); }
Put putLazyByteString(const platform::LazyByteString& lbs) { return putBuilder(platform::lazyByteString(lbs)); }
Put putShortByteString(const platform::ShortByteString& sbs) { return putBuilder(platform::shortByteString(sbs)); }
Put putStringUtf8(const platform::String& s) { return putBuilder(platform::stringUtf8(s)); }

}  // namespace serix
