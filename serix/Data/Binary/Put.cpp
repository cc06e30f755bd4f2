#include <serix/Data/Binary/Put.hpp>

#include <platform/Control/Exception.hpp>

namespace serix {

platform::LazyByteString runPut(const Put& p) {
  // A single primitive write is one small chunk: stored straight into it, with no buffer
  // of the builder's runner (the bytes and the chunking are the runner's own for it).
  if (const detail::PrimRun* r = p.prims()) {
    return platform::LazyByteString::fromStrict(platform::ByteString::createAndTrim(static_cast<Int>(r->bound()), [r](platform::Word8* at) {
      platform::Word8* q = at;
      for (const detail::PrimWrite& w : *r) q = w.store(w.bits, q);
      return q - at;
    }));
  }
  return platform::toLazyByteString(p.builder());
}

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
namespace {
std::span<const PrimWrite> writesOf(const PrimRun& r) { return {r.slot, r.count}; }
std::span<const PrimWrite> writesOf(const std::shared_ptr<const std::vector<PrimWrite>>& ws) { return {ws->data(), ws->size()}; }
// The writes from the i-th on, each with its own room test.
template <class Writes>
struct WriteLoop {
  Writes ws;
  platform::BuildSignal operator()(std::size_t i, platform::BufferRange r) const {
    std::span<const PrimWrite> w = writesOf(ws);
    platform::Word8* p = r.next;
    for (const std::size_t n = w.size(); i < n; ++i) {
      const PrimWrite& x = w[i];
      if (static_cast<std::size_t>(r.end - p) < x.width) {
        WriteLoop self = *this;
        return platform::BuildSignal::bufferFull(x.width, p, [self, i](platform::BufferRange r2) { return self(i, r2); });
      }
      p = x.store(x.bits, p);
    }
    return platform::BuildSignal::done(p);
  }
};
}  // namespace

platform::Builder PrimRun::toBuilder() const {
  if (count == 1) {
    PrimWrite w = slot[0];
    return platform::Builder::boundedWrite(w.width, [w](platform::Word8* p) noexcept { return w.store(w.bits, p); });
  }
  WriteLoop<PrimRun> loop{*this};
  return platform::Builder::step([loop](platform::BufferRange r) { return loop(0, r); });
}

platform::Builder primRun(std::vector<PrimWrite> ws) {
  if (ws.empty()) return platform::Builder();
  WriteLoop<std::shared_ptr<const std::vector<PrimWrite>>> loop{std::make_shared<const std::vector<PrimWrite>>(std::move(ws))};
  return platform::Builder::step([loop](platform::BufferRange r) { return loop(0, r); });
}
}  // namespace detail

Put putByteString(const platform::ByteString& bs) { return putBuilder(platform::byteString(bs)); }
Put putLazyByteString(const platform::LazyByteString& lbs) { return putBuilder(platform::lazyByteString(lbs)); }
Put putShortByteString(const platform::ShortByteString& sbs) { return putBuilder(platform::shortByteString(sbs)); }
Put putStringUtf8(const platform::String& s) { return putBuilder(platform::stringUtf8(s)); }

}  // namespace serix
