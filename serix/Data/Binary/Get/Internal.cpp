/*
 * Implements the results a running decoder passes through and the core reads built on them. A
 * result is a shared node that fails, finishes, waits for a chunk or asks for the byte count; a
 * deferred node is forced first, and accessors look through it. Reads that outgrow the current
 * chunk gather further chunks and join them late. Where a handle is the last one, feeding and
 * answering may take over the state the node holds, while other handles leave it reusable. Long
 * chains of nodes are released through a per-thread queue to bound the nesting of destructors.
 */
#include <serix/Data/Binary/Get/Internal.hpp>

#include <platform/Control/Exception.hpp>

#include <vector>

namespace serix {

namespace detail {

namespace {
// The queue says when it is gone (the thread ends), after which releases happen in place.
thread_local bool queueGone = false;
// The destructor sets a plain bool, which has no destructor of its own and so can still be read by
// releases that come later in the thread's end.
struct ReleaseQueue {
  std::vector<std::shared_ptr<const void>> items;
  ~ReleaseQueue() { queueGone = true; }
};
thread_local ReleaseQueue queue;
}  // namespace

void queueShared(std::shared_ptr<const void> last) noexcept {
  if (queueGone) return;  // `last` is released here, nested
  try {
    queue.items.push_back(std::move(last));
    // Set only once the push has succeeded, so the flag is not raised for a handle that was
    // released in place.
    sharedQueued = true;
  } catch (...) {
    // No room to queue it: released here, nested.
  }
}

void drainShared() noexcept {
  if (queueGone) return;
  ++releaseDepth;
  while (!queue.items.empty()) {
    // The handle leaves the vector before it is reset, because the reset can run destructors that
    // call queueShared and push to this same vector.
    std::shared_ptr<const void> next = std::move(queue.items.back());
    queue.items.pop_back();
    next.reset();  // what it frees nests up to the depth bound, the rest joins the queue
  }
  --releaseDepth;
  sharedQueued = false;
  // clear() would keep the capacity; swapping with an empty vector gives the memory back after an
  // unusually long chain.
  if (queue.items.capacity() > 4096) std::vector<std::shared_ptr<const void>>().swap(queue.items);
}

void wrongAlternative(const char* what) { platform::error(std::string_view(what)); }

}  // namespace detail

namespace Internal {

// Settles a copy, so this handle keeps its deferred node.
Decoder Decoder::settled() const& { return Decoder(*this).settled(); }
Decoder Decoder::settled() && {
  // Each deferred result goes as soon as it is resolved (when this was its last handle), so
  // the resolution is the last handle of what it gives whenever the deferred one was.
  Decoder d = std::move(*this);
  while (d.n_->kind == detail::DecoderNode::Kind::Deferred) {
    // The result is copied out before d is overwritten, since that assignment may free the
    // deferred node that owns it. The loop is needed because a deferred result can resolve to
    // another deferred one.
    Decoder next = static_cast<const detail::DeferredNode&>(*d.n_).result.force();
    d = std::move(next);
  }
  return d;
}

Decoder::Kind Decoder::kind() const {
  const detail::DecoderNode* n = n_.get();
  if (n->kind == detail::DecoderNode::Kind::Deferred) n = settled().n_.get();
  switch (n->kind) {
    case detail::DecoderNode::Kind::Fail:
      return Kind::Fail;
    case detail::DecoderNode::Kind::Partial:
      return Kind::Partial;
    case detail::DecoderNode::Kind::Done:
      return Kind::Done;
    // Deferred was resolved above, so BytesRead is what remains.
    default:
      return Kind::BytesRead;
  }
}

namespace {
// The resolved node; deferred results keep their resolution alive themselves.
const detail::DecoderNode& resolved(const detail::DecoderPtr& p) {
  // Walks plain pointers without taking handles; the reference returned is good only while the
  // caller's handle p holds the chain.
  const detail::DecoderNode* n = p.get();
  while (n->kind == detail::DecoderNode::Kind::Deferred) n = static_cast<const detail::DeferredNode*>(n)->result.force().node().get();
  return *n;
}
}  // namespace

// The reference points into the node, so it must not outlive the handles to this result.
const ByteString& Decoder::chunk() const {
  const detail::DecoderNode& n = resolved(n_);
  if (n.kind == detail::DecoderNode::Kind::Fail) return static_cast<const detail::FailNode&>(n).chunk;
  if (n.kind == detail::DecoderNode::Kind::Done) return static_cast<const detail::DoneNode&>(n).chunk;
  detail::wrongAlternative("Decoder.chunk: neither Fail nor Done");
}
const String& Decoder::message() const {
  const detail::DecoderNode& n = resolved(n_);
  if (n.kind != detail::DecoderNode::Kind::Fail) detail::wrongAlternative("Decoder.message: not Fail");
  return static_cast<const detail::FailNode&>(n).message;
}
const void* Decoder::valuePtr() const {
  const detail::DecoderNode& n = resolved(n_);
  if (n.kind != detail::DecoderNode::Kind::Done) detail::wrongAlternative("Decoder.value: not Done");
  return static_cast<const detail::DoneNode&>(n).value.get();
}
// Counts the holders of the value, not of the node, and answers false for a result that is not
// Done instead of stopping.
bool Decoder::valueIsLast() const {
  const detail::DecoderNode& n = resolved(n_);
  return n.kind == detail::DecoderNode::Kind::Done && static_cast<const detail::DoneNode&>(n).value.use_count() == 1;
}
std::shared_ptr<const void> Decoder::sharedValuePtr() const {
  const detail::DecoderNode& n = resolved(n_);
  if (n.kind != detail::DecoderNode::Kind::Done) detail::wrongAlternative("Decoder.value: not Done");
  return static_cast<const detail::DoneNode&>(n).value;
}
Decoder Decoder::feed(std::optional<ByteString> input) const& {
  // This second handle keeps the node alive during the call. The caller keeps its own, so the same
  // Partial can be fed again with other input.
  Decoder self = settled();
  if (self.n_->kind != detail::DecoderNode::Kind::Partial) detail::wrongAlternative("Decoder.feed: not Partial");
  const auto& p = static_cast<const detail::PartialNode&>(*self.n_);
  if (!input) return p.endOfInput();
  return p.feedChunk(self, std::move(*input));
}
Decoder Decoder::feed(std::optional<ByteString> input) && {
  Decoder self = std::move(*this).settled();
  if (self.n_->kind != detail::DecoderNode::Kind::Partial) detail::wrongAlternative("Decoder.feed: not Partial");
  const auto& p = static_cast<const detail::PartialNode&>(*self.n_);
  if (!input) return p.endOfInput();
  // A count of 1 means self is the only handle left, so nobody can feed this node again and its
  // state may be moved out. Any other holder forces the path that leaves the node intact.
  if (self.n_.use_count() == 1) return p.feedLast(self, std::move(*input));
  return p.feedChunk(self, std::move(*input));
}
Int64 Decoder::count() const {
  const detail::DecoderNode& n = resolved(n_);
  if (n.kind != detail::DecoderNode::Kind::BytesRead) detail::wrongAlternative("Decoder.count: not BytesRead");
  return static_cast<const detail::BytesReadNode&>(n).count;
}
Decoder Decoder::answer(Int64 consumed) const& {
  const detail::DecoderNode& n = resolved(n_);
  if (n.kind != detail::DecoderNode::Kind::BytesRead) detail::wrongAlternative("Decoder.answer: not BytesRead");
  return static_cast<const detail::BytesReadNode&>(n).answer(consumed);
}
Decoder Decoder::answer(Int64 consumed) && {
  Decoder self = std::move(*this).settled();
  if (self.n_->kind != detail::DecoderNode::Kind::BytesRead) detail::wrongAlternative("Decoder.answer: not BytesRead");
  const auto& b = static_cast<const detail::BytesReadNode&>(*self.n_);
  // The same rule as in feed: the state is handed on only when no other handle could ask for it
  // again.
  if (self.n_.use_count() == 1) return b.answerLast(consumed);
  return b.answer(consumed);
}

Decoder Fail(ByteString chunk, String message) {
  return Decoder(std::make_shared<const detail::FailNode>(std::move(chunk), std::move(message)));
}

Get<ByteString> get() {
  return Get<ByteString>::make([](ByteString c, const Cont<ByteString>& k) {
    // Copied in its own statement, because copying and moving c within one call would depend on
    // the order in which the arguments are evaluated. The chunk is both the value and the rest, so
    // nothing is consumed.
    ByteString v = c;
    return k(std::move(c), std::move(v));
  });
}
Get<Unit> put(ByteString chunk) {
  // The current chunk is discarded, not prepended: whatever the caller has not kept from it is
  // lost to the decoder.
  return Get<Unit>::make([chunk](ByteString, const Cont<Unit>& k) { return k(chunk, Unit{}); });
}

namespace {
// Runs a decoder whose input has ended: each further Partial is told so again, and the result is
// never a Partial. A question for the byte count still goes out to the caller, and draining
// resumes with the answer.
Decoder drain(Decoder r) {
  for (;;) {
    r = std::move(r).settled();
    switch (r.kind()) {
      case Decoder::Kind::Partial:
        r = std::move(r).feed(std::nullopt);
        continue;
      case Decoder::Kind::BytesRead: {
        const Int64 count = r.count();
        return BytesReadTaking(count, [r](Int64 n, bool last) mutable { return drain(detail::takeOrCopy(r, last).answer(n)); });
      }
      default:
        return r;
    }
  }
}
}  // namespace

// Wraps a decoder so that its caller gives the end of input at most once along a run. With a chunk
// the wrapped result is wrapped again; with the end it goes to drain, which answers later requests
// for input itself.
Decoder runGetIncrementalRaw(Decoder r) {
  r = std::move(r).settled();
  switch (r.kind()) {
    case Decoder::Kind::Partial:
      return PartialTaking([r](const Decoder&, std::optional<ByteString> in, bool last) mutable {
        // Moves r out only on the last feed; otherwise this closure may run again and must still
        // hold r.
        Decoder inner = detail::takeOrCopy(r, last);
        if (in) return runGetIncrementalRaw(std::move(inner).feed(std::move(in)));
        return drain(std::move(inner).feed(std::nullopt));
      });
    case Decoder::Kind::BytesRead: {
      const Int64 count = r.count();
      return BytesReadTaking(count, [r](Int64 n, bool last) mutable { return runGetIncrementalRaw(detail::takeOrCopy(r, last).answer(n)); });
    }
    default:
      return r;
  }
}

}  // namespace Internal

namespace detail {

// Gathering puts each chunk at the front of the list, so chunks arriving as 1, 2, 3 are stored as
// 3, 2, 1 and are reversed here.
std::vector<ByteString> inArrivalOrder(const platform::List<ByteString>& recentFirst) {
  std::vector<ByteString> v = recentFirst.toVector();
  return std::vector<ByteString>(v.rbegin(), v.rend());
}
ByteString concatArrival(const ByteString& first, const platform::List<ByteString>& recentFirst) {
  std::vector<ByteString> v = inArrivalOrder(recentFirst);
  // first is the chunk held before gathering began, so it precedes everything in the list.
  v.insert(v.begin(), first);
  return ByteString::concat(v);
}

// Joins whole chunks until at least n bytes are there, so the bytes given to k may be more than n
// and the rest is empty. fixedExact gives exactly n and leaves the remainder as the rest.
Internal::Decoder fixedSlow(std::size_t n, ByteString c, Cont<ByteString> k) {
  return withInputChunks<ByteString>(static_cast<Int>(n), &consumeAtLeast, &joinChunks, &failOnEOF<ByteString>, std::move(c), k);
}

namespace {
// As consumeAtLeast, but the chunk that completes the count is split after the missing
// bytes, so that only they are joined.
ConsumeResult<Int> consumeExactly(Int missing, const ByteString& chunk) {
  // With 2 bytes missing and a chunk of 1000, 2 are joined and the other 998 stay a separate rest.
  if (chunk.length() >= missing) return ConsumeResult<Int>::split(chunk.take(missing), chunk.drop(missing));
  return ConsumeResult<Int>::more(missing - chunk.length());
}
}  // namespace

Internal::Decoder fixedExact(std::size_t n, ByteString c, Cont<ByteString> k) {
  return withInputChunks<ByteString>(static_cast<Int>(n), &consumeExactly, &joinChunks, &failOnEOF<ByteString>, std::move(c), k);
}

}  // namespace detail

ConsumeResult<Int> consumeAtLeast(Int missing, const ByteString& chunk) {
  // The whole chunk joins the gathered ones even when it holds more than is missing, hence the
  // empty rest.
  if (chunk.length() >= missing) return ConsumeResult<Int>::split(chunk, ByteString());
  return ConsumeResult<Int>::more(missing - chunk.length());
}

ByteString joinChunks(const std::vector<ByteString>& chunks) {
  std::size_t i = 0;
  while (i < chunks.size() && chunks[i].null()) ++i;
  // Skipping leading empty chunks lets a lone chunk with bytes be returned as it is, without
  // joining: an empty chunk followed by "ab" gives "ab" itself.
  if (i + 1 == chunks.size()) return chunks[i];
  // Reached for no chunks at all and for chunks that are all empty.
  if (i == chunks.size()) return ByteString();
  return ByteString::concat(std::span<const ByteString>(chunks.data() + i, chunks.size() - i));
}

Get<Unit> ensureN(Int n) {
  // Without the clamp a negative n would convert to a huge unsigned width, which no input could
  // satisfy.
  const std::size_t w = n < 0 ? 0 : static_cast<std::size_t>(n);
  return Get<Unit>::make([w](ByteString c, const Cont<Unit>& k) -> Internal::Decoder {
    if (c.size() >= w) return k(std::move(c), Unit{});
    // The joined bytes become the current chunk, so nothing is consumed. The ignored argument is
    // the rest, which consumeAtLeast leaves empty.
    return detail::fixedSlow(w, std::move(c), Cont<ByteString>([k](ByteString, ByteString joined) { return k(std::move(joined), Unit{}); }));
  });
}

Get<ByteString> getByteString(Int n) {
  // Succeeds without looking at the input, so readN is only given a positive count.
  if (n <= 0) return pure(ByteString());
  return readN(n, [n](const ByteString& c) { return c.take(n); });
}

}  // namespace serix

namespace serix {

namespace detail {

String isolateShortMessage(Int consumed, Int expected) {
  std::string m = "isolate: the decoder consumed " + std::to_string(consumed) + " bytes which is less than the expected " +
                  std::to_string(expected) + " bytes";
  return String(m.begin(), m.end());
}

// Runs r on exactly n bytes of the outer input. m is how many of them r has not been given yet, so
// n - m have been handed over; outer is input in hand that r has not seen. done receives the outer
// rest and the finished result.
Internal::Decoder isolateGo(Int n, Int m, Internal::Decoder r, ByteString outer,
                            std::shared_ptr<const std::function<Internal::Decoder(ByteString, const Internal::Decoder&)>> done) {
  using K = Internal::Decoder::Kind;
  for (;;) {
    r = std::move(r).settled();
    switch (r.kind()) {
      case K::Partial:
        // The share is used up, so r is told that the input has ended even if outer still holds
        // bytes.
        if (m == 0) {
          r = withRoom([&] { return std::move(r).feed(std::nullopt); });
          continue;
        }
        if (!outer.null()) {
          // With m = 4 and 10 bytes in outer, r gets 4, outer keeps 6 and m becomes 0; with 3
          // bytes in outer, r gets all 3 and m becomes 1.
          Int take = outer.length() < m ? outer.length() : m;
          ByteString piece = outer.take(take);
          outer = outer.drop(take);
          m -= take;
          r = withRoom([&] { return std::move(r).feed(std::move(piece)); });
          continue;
        }
        return Internal::PartialTaking([n, m, r, done](const Internal::Decoder& self, std::optional<ByteString> in,
                                                       bool last) mutable -> Internal::Decoder {
          // The input ended inside the share. m stays above 0, so even if r now finishes, the Done
          // case below reports it as short.
          if (!in) return isolateGo(n, m, withRoom([&] { return r.feed(std::nullopt); }), ByteString(), done);
          // An empty chunk changes nothing, so the same result is returned, not a new one.
          if (in->null()) return self;
          return isolateGo(n, m, takeOrCopy(r, last), std::move(*in), done);
        });
      case K::BytesRead: {
        // Counts from the start of the isolated part: with n = 10, m = 4 and 2 bytes unread in r,
        // 6 were handed over and the answer is 4.
        const Int consumed = n - m - r.count();
        r = withRoom([&] { return std::move(r).answer(consumed); });
        continue;
      }
      case K::Fail:
        // What r left unread comes before outer in the input, so this order restores the
        // unconsumed bytes.
        return Internal::Fail(ByteString::concat({r.chunk(), outer}), r.message());
      case K::Done:
        // Success needs both: all n bytes handed over and none left unread. With n = 10, m = 4 and
        // 1 byte left in r, the message below reports 5 consumed of 10.
        if (m == 0 && r.chunk().null()) return (*done)(std::move(outer), r);
        return Internal::Fail(ByteString::concat({r.chunk(), outer}), isolateShortMessage(n - m - r.chunk().length(), n));
    }
  }
}

}  // namespace detail

Get<Int64> bytesRead() {
  return Get<Int64>::make([](ByteString c, const Cont<Int64>& k) {
    Int64 u = c.length();
    // Gives the unread length, and the runner answers with the bytes it has fed minus that: 10 fed
    // and 3 unread give 7. The chunk passes on unchanged.
    return Internal::BytesRead(u, [c, k](Int64 n) { return k(c, n); });
  });
}

namespace {
// Asks for chunks until the end of input, so the whole rest is held in memory. The joined bytes
// then become the current chunk, which lets later reads see everything that was counted.
Internal::Decoder remainingGo(ByteString c, platform::List<ByteString> gathered, Cont<Int64> k) {
  return Internal::Partial([c, gathered, k](std::optional<ByteString> in) {
    // c and gathered are left unchanged and a longer list goes to the next step, so this Partial
    // can be fed more than once.
    if (in) return remainingGo(c, platform::List<ByteString>::cons(std::move(*in), gathered), k);
    ByteString all = gathered.null() ? c : detail::concatArrival(c, gathered);
    Int64 n = all.length();
    return k(std::move(all), n);
  });
}
}  // namespace

Get<Int64> remaining() {
  return Get<Int64>::make([](ByteString c, const Cont<Int64>& k) { return remainingGo(std::move(c), {}, k); });
}

Get<bool> isEmpty() {
  return Get<bool>::make([](ByteString c, const Cont<bool>& k) -> Internal::Decoder {
    if (!c.null()) return k(std::move(c), false);
    // Only an empty current chunk needs more input to decide.
    return Internal::PartialSelf([k](const Internal::Decoder& self, std::optional<ByteString> in) -> Internal::Decoder {
      if (!in) return k(ByteString(), true);
      // An empty chunk does not settle whether input remains, so the decoder keeps waiting as the
      // same result.
      if (in->null()) return self;
      // The chunk that gave the answer is passed on whole, so the test consumes nothing.
      return k(std::move(*in), false);
    });
  });
}

}  // namespace serix
