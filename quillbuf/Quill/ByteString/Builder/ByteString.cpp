/*
 * Turns strict and lazy byte strings into builder steps that either copy bytes into the output
 * buffer or hand the string over as a chunk of its own. The from, copy and insert functions differ
 * only in the threshold they pass to strict or lazy. Work that may span several buffers goes
 * through walk, which puts whatever remains into the closure of the signal it returns, so a later
 * call continues from there with a new range.
 */
#include <quillbuf/Quill/ByteString/Builder/ByteString.hpp>

#include <algorithm>
#include <cstring>
#include <limits>

namespace quillbuf {

using platform::ByteString;
using platform::LazyByteString;
using Chunks = platform::List<ByteString>;

namespace {

// No length exceeds this, so the test in inserts is never true.
constexpr Int alwaysCopy = std::numeric_limits<Int>::max();
// Must be below 0: an empty string is inserted because 0 > -1, whereas a threshold of 0 would send
// it to the copying path.
constexpr Int alwaysInsert = -1;

bool inserts(Int threshold, const ByteString& bs) { return bs.length() > threshold; }

// Copies `copying` (across buffers as needed), then treats the chunks of `rest` in order by
// the threshold.
BuildSignal walk(Chunks rest, ByteString copying, Int threshold, BufferRange r) {
  Word8* op = r.next;
  for (;;) {
    if (!copying.null()) {
      std::size_t k = std::min(copying.size(), static_cast<std::size_t>(r.end - op));
      if (k) std::memcpy(op, copying.data(), k);
      op += k;
      copying = copying.drop(static_cast<Int>(k));
      // Leftover bytes mean the range is used up. One free byte is enough to go on: 10 bytes with
      // 4 free copy 4 now and resume with 6.
      if (!copying.null())
        return BuildSignal::bufferFull(1, op, [rest, copying, threshold](BufferRange r2) { return walk(rest, copying, threshold, r2); });
    }
    if (rest.null()) return BuildSignal::done(op);
    ByteString c = rest.head();
    rest = rest.tail();
    if (inserts(threshold, c))
      return BuildSignal::insertChunk(op, c, [rest, threshold](BufferRange r2) { return walk(rest, ByteString(), threshold, r2); });
    // Copied at the top of the next round; an empty chunk copies nothing there and the loop moves
    // on.
    copying = std::move(c);
  }
}

Builder strict(Int threshold, const ByteString& bs) {
  return Builder::step([bs, threshold](BufferRange r) -> BuildSignal {
    if (inserts(threshold, bs)) return BuildSignal::insertChunk(r.next, bs, nullptr);
    if (bs.size() <= r.free()) {
      if (!bs.null()) std::memcpy(r.next, bs.data(), bs.size());
      return BuildSignal::done(r.next + bs.size());
    }
    // Too long for the free space: walk fills what is left and carries the remainder over, with no
    // further chunks to follow.
    return walk(Chunks(), bs, threshold, r);
  });
}

Builder lazy(Int threshold, const LazyByteString& lbs) {
  return Builder::step([chunks = lbs.toChunks(), threshold](BufferRange r) { return walk(chunks, ByteString(), threshold, r); });
}

}  // namespace

Write writeByteString(const ByteString& bs) {
  return Write{bs.length(), Poke([bs](Word8* op) {
                 if (!bs.null()) std::memcpy(op, bs.data(), bs.size());
                 return op + bs.size();
               })};
}

Builder fromByteString(const ByteString& bs) { return strict(defaultCopyThreshold, bs); }
Builder fromByteStringWith(Int threshold, const ByteString& bs) { return strict(threshold, bs); }
Builder copyByteString(const ByteString& bs) { return strict(alwaysCopy, bs); }
Builder insertByteString(const ByteString& bs) { return strict(alwaysInsert, bs); }

Builder fromLazyByteString(const LazyByteString& lbs) { return lazy(defaultCopyThreshold, lbs); }
Builder fromLazyByteStringWith(Int threshold, const LazyByteString& lbs) { return lazy(threshold, lbs); }
Builder copyLazyByteString(const LazyByteString& lbs) { return lazy(alwaysCopy, lbs); }
Builder insertLazyByteString(const LazyByteString& lbs) { return lazy(alwaysInsert, lbs); }

}  // namespace quillbuf
