/*
 * Holds the parts of decoding that need no template: the per-thread limit and budget for elements
 * of no bytes, the stop with a position, and the byte string reads of variable length. Those reads
 * share one scheme: a consume step looks at each chunk and either asks for more or splits it, and
 * a finishing function turns the gathered pieces into the value.
 */
#include <serix/Data/Binary/Get.hpp>

#include <string>

#include <platform/Control/Exception.hpp>

namespace serix {

std::optional<ByteString> takeHeadChunk(const LazyByteString& input) {
  // A null pointer means no chunk is left; feedAll passes the resulting nullopt on as the end of
  // input.
  const ByteString* c = input.firstChunk();
  if (!c) return std::nullopt;
  return *c;
}
LazyByteString dropFirstChunk(const LazyByteString& input) { return input.afterFirstChunk(); }

namespace {
thread_local Int noBytesTotalOfThread = defaultMaxNoBytesTotal;
thread_local detail::NoBytesBudget* runningBudget = nullptr;
}  // namespace

NoBytesTotalLimit::NoBytesTotalLimit(Int total) noexcept : previous_(noBytesTotalOfThread) {
  // A negative total counts as 0.
  noBytesTotalOfThread = total < 0 ? 0 : total;
}
NoBytesTotalLimit::~NoBytesTotalLimit() { noBytesTotalOfThread = previous_; }

namespace detail {
Int noBytesTotal() noexcept { return noBytesTotalOfThread; }
void setNoBytesTotal(Int total) noexcept { noBytesTotalOfThread = total; }
NoBytesBudget* currentNoBytesBudget() noexcept { return runningBudget; }
// previous_ is set before the body overwrites runningBudget, so nested scopes restore in reverse
// order.
NoBytesBudgetScope::NoBytesBudgetScope(NoBytesBudget* b) noexcept : previous_(runningBudget) { runningBudget = b; }
NoBytesBudgetScope::~NoBytesBudgetScope() { runningBudget = previous_; }

void stopAt(const char* prefix, Int64 offset, const String& message) {
  std::string head = std::string(prefix) + std::to_string(offset) + ": ";
  String m(head.begin(), head.end());
  m += message;
  platform::error(std::move(m));
}
}  // namespace detail

ConsumeResult<Int64> consumeBytes(Int64 wanted, const ByteString& chunk) {
  if (wanted <= 0) return ConsumeResult<Int64>::split(ByteString(), chunk);
  if (chunk.length() >= wanted) return ConsumeResult<Int64>::split(chunk.take(wanted), chunk.drop(wanted));
  // Wanting 5 with a chunk of 3 asks for 2 more; a next chunk of 4 is then split into 2 taken and
  // 2 left.
  return ConsumeResult<Int64>::more(wanted - chunk.length());
}
ConsumeResult<Unit> consumeUntilNul(Unit, const ByteString& chunk) {
  std::optional<Int> at = chunk.elemIndex(0);
  if (!at) return ConsumeResult<Unit>::more(Unit{});
  // Dropping one byte past the index leaves the zero byte out of both halves.
  return ConsumeResult<Unit>::split(chunk.take(*at), chunk.drop(*at + 1));
}
// Never splits, so gathering ends only at the end of input, and the end handler below is the path
// to success.
ConsumeResult<Unit> consumeAll(Unit, const ByteString&) { return ConsumeResult<Unit>::more(Unit{}); }

namespace {
LazyByteString lazyOf(const std::vector<ByteString>& pieces) { return LazyByteString::fromChunks(std::span<const ByteString>(pieces)); }
}  // namespace

Get<Unit> skip(Int n) {
  return withInputChunks<Unit>(static_cast<Int64>(n), &consumeBytes, [](const std::vector<ByteString>&) { return Unit{}; },
                               &failOnEOF<Unit>);
}
Get<LazyByteString> getLazyByteString(Int64 n) {
  return withInputChunks<LazyByteString>(n, &consumeBytes, &lazyOf, &failOnEOF<LazyByteString>);
}
Get<LazyByteString> getLazyByteStringNul() {
  return withInputChunks<LazyByteString>(Unit{}, &consumeUntilNul, &lazyOf, &failOnEOF<LazyByteString>);
}
Get<LazyByteString> getRemainingLazyByteString() {
  return withInputChunks<LazyByteString>(Unit{}, &consumeAll, &lazyOf, [](const std::vector<ByteString>& chunks) {
    LazyByteString all = lazyOf(chunks);
    return Get<LazyByteString>::make([all](ByteString, const Cont<LazyByteString>& k) { return k(ByteString(), all); });
  });
}

}  // namespace serix
