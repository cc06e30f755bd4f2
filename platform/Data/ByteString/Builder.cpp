#include <platform/Data/ByteString/Builder.hpp>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <new>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace platform {
namespace detail {

namespace {

class AppendNode final : public BuilderNode {
 public:
  AppendNode(Builder l, Builder r) noexcept : BuilderNode(Kind::Append), left(std::move(l)), right(std::move(r)) {}
  Builder left, right;
};

class ConcatNode final : public BuilderNode {
 public:
  explicit ConcatNode(std::vector<Builder> ps) noexcept : BuilderNode(Kind::Concat), parts(std::move(ps)) {}
  std::vector<Builder> parts;
};

class BytesNode final : public BuilderNode {
 public:
  enum Mode : std::uint8_t { ByRule, Copy, Insert };
  BytesNode(ByteString b, Mode m) noexcept : BuilderNode(Kind::Bytes), bytes(std::move(b)), mode(m) {}
  ByteString bytes;
  Mode mode;
};

class ShortBytesNode final : public BuilderNode {
 public:
  explicit ShortBytesNode(ShortByteString b) noexcept : BuilderNode(Kind::ShortBytes), bytes(std::move(b)) {}
  ShortByteString bytes;
};

class LazyBytesNode final : public BuilderNode {
 public:
  explicit LazyBytesNode(LazyByteString b) noexcept : BuilderNode(Kind::LazyBytes), bytes(std::move(b)) {}
  LazyByteString bytes;
};

class LazyBuilderNode final : public BuilderNode {
 public:
  explicit LazyBuilderNode(Lazy<Builder> b) noexcept : BuilderNode(Kind::LazyBuilder), builder(std::move(b)) {}
  Lazy<Builder> builder;
};

class ListBuilderNode final : public BuilderNode {
 public:
  explicit ListBuilderNode(List<Builder> l) noexcept : BuilderNode(Kind::ListBuilder), list(std::move(l)) {}
  List<Builder> list;
};

class FlushNode final : public BuilderNode {
 public:
  FlushNode() noexcept : BuilderNode(Kind::Flush) {}
};

// Nodes whose last reference went while another node of this thread was being destroyed:
// destroyed by the outer loop instead of by recursion.
// Once the thread's list is destroyed (thread exit, or static destruction on the main
// thread), nodes still dying are deleted directly.
thread_local bool deadNodesGone = false;
struct DeadNodes {
  std::vector<BuilderNode*> pending;
  bool draining = false;
  ~DeadNodes() { deadNodesGone = true; }
};
DeadNodes& deadNodes() noexcept {
  thread_local DeadNodes d;
  return d;
}

}  // namespace

BuilderNode::~BuilderNode() = default;

PackedNode::PackedNode(std::size_t u, std::size_t n)
    : BuilderNode(Kind::Packed), unit(u), capacity(n), block(ByteBlock::allocate(n + slack)) {}

namespace {
// Points ref at its block after a resize (which may have moved it and freed the old address).
void adoptResized(BlockRef& ref, ByteBlock* resized) noexcept {
  (void)ref.detach();
  ref = BlockRef(resized);
}
}  // namespace

void PackedNode::shrink(std::size_t n) noexcept {
  // The allocator takes the tail back in place; should it fail, the larger block stays.
  try {
    adoptResized(block, ByteBlock::resize(block.get(), n + slack));
    capacity = n;
  } catch (const std::bad_alloc&) {
  }
}

void PackedNode::grow(std::size_t n) {
  const std::size_t want = std::max(2 * capacity, size + n);
  if (block.get()->unique()) {
    // No output chunk shares the block: the allocator extends it, in place when it can,
    // which spares the copy of everything appended so far.
    adoptResized(block, ByteBlock::resize(block.get(), want + slack));
    capacity = want;
    return;
  }
  BlockRef bigger(ByteBlock::allocate(want + slack));
  std::memcpy(bigger.get()->bytes(), bytes(), size);
  block = std::move(bigger);
  capacity = want;
}

void BuilderNode::destroy(BuilderNode* n) noexcept {
  if (deadNodesGone) {
    delete n;
    return;
  }
  DeadNodes& d = deadNodes();
  if (d.draining) {
    try {
      d.pending.push_back(n);
      return;
    } catch (...) {
      // No memory for the work list: destroy right here (recursing one level).
      delete n;
      return;
    }
  }
  d.draining = true;
  delete n;
  while (!d.pending.empty()) {
    BuilderNode* next = d.pending.back();
    d.pending.pop_back();
    delete next;
  }
  d.draining = false;
}

}  // namespace detail

using detail::BuilderNode;

AllocationStrategy untrimmedStrategy(Int firstSize, Int bufferSize) {
  return {static_cast<std::size_t>(std::max<Int>(firstSize, 1)), static_cast<std::size_t>(std::max<Int>(bufferSize, 1)),
          false};
}
AllocationStrategy safeStrategy(Int firstSize, Int bufferSize) {
  AllocationStrategy s = untrimmedStrategy(firstSize, bufferSize);
  s.trim = true;
  return s;
}

namespace {
// Two inline builders of one size as one packed node.
Builder packPair(const Builder& a, const Builder& b) {
  const std::size_t unit = a.inlineSize();
  auto* packed = new detail::PackedNode(unit, 2 * unit);
  packed->pushUnchecked(a.inlineWord(0), a.inlineWord(1));
  packed->pushUnchecked(b.inlineWord(0), b.inlineWord(1));
  return Builder(packed);
}
bool sameInlineSize(const Builder& a, const Builder& b) {
  return a.isInline() && b.isInline() && a.inlineSize() == b.inlineSize();
}
}  // namespace

Builder Builder::append(const Builder& o) const& {
  if (isEmpty()) return o;
  if (o.isEmpty()) return *this;
  if (sameInlineSize(*this, o)) return packPair(*this, o);
  return Builder(new detail::AppendNode(*this, o));
}

// A temporary's packed node no one else holds grows in place (a full block is extended, or
// replaced while output chunks that are slices of it keep it).
Builder Builder::appendSlow(std::uint64_t lo, std::uint64_t hi) && {
  // A view of the caller's builder that does not own its node (cleared before it dies).
  struct Borrowed {
    Builder b;
    ~Borrowed() { b.w_[0] = b.w_[1] = 0; }
  } view;
  view.b.w_[0] = lo;
  view.b.w_[1] = hi;
  const Builder& o = view.b;
  if (o.isInline() && !isInline()) {
    if (BuilderNode* n = node(); n && n->kind == BuilderNode::Kind::Packed && n->unique()) {
      auto* packed = static_cast<detail::PackedNode*>(n);
      if (packed->unit == o.inlineSize()) {
        packed->grow(packed->unit);
        packed->pushUnchecked(o.inlineWord(0), o.inlineWord(1));
        return std::move(*this);
      }
    }
  }
  if (isEmpty()) return o;
  if (o.isEmpty()) return std::move(*this);
  if (sameInlineSize(*this, o)) return packPair(*this, o);
  return Builder(new detail::AppendNode(std::move(*this), o));
}

namespace {
// Parts looked at before a run of inline builders is taken to go on to the end of the parts.
constexpr std::size_t runProbe = 256;
bool continuesRun(const Builder& b, std::size_t unit) noexcept { return b.isInline() && b.inlineSize() == unit; }

// Runs of at least this many bytes are stored around the caches: a run this long is not
// read back soon (the runner hands its full buffers out as slices of the block), and
// storing it through the caches would first read every line of the block from memory.
constexpr std::size_t streamedRunBytes = std::size_t{1} << 21;

// Packs the inline builders of size unit from parts[i] on, up to parts[end] or the first
// one of another kind, at out (room for them and 16 bytes past them is there); returns the
// index after the last one packed. A builder's bytes are its first word, and for a unit
// above 8 the second one after it (the next builder's bytes overwrite what lies past a
// unit).
std::size_t packRun(std::span<const Builder> parts, std::size_t i, std::size_t end, std::size_t unit, Word8* out) {
  const Builder* p = parts.data();
  if (unit == sizeof(std::uint64_t)) {
#if defined(__SSE2__) && defined(__x86_64__)
    if ((end - i) * unit >= streamedRunBytes) {
      auto* q = reinterpret_cast<long long*>(out);
      for (; i < end && p[i].inlineSize() == unit; ++i, ++q) _mm_stream_si64(q, static_cast<long long>(p[i].inlineWord(0)));
      // Streamed stores are ordered before the node is published.
      _mm_sfence();
      return i;
    }
#endif
    for (; i < end && p[i].inlineSize() == unit; ++i, out += unit) {
      const std::uint64_t lo = p[i].inlineWord(0);
      std::memcpy(out, &lo, sizeof lo);
    }
    return i;
  }
  for (; i < end && p[i].inlineSize() == unit; ++i, out += unit) {
    const std::uint64_t lo = p[i].inlineWord(0), hi = p[i].inlineWord(1);
    std::memcpy(out, &lo, sizeof lo);
    if (unit > sizeof lo) std::memcpy(out + sizeof lo, &hi, sizeof hi);
  }
  return i;
}
}  // namespace

Builder Builder::concat(std::span<const Builder> parts) {
  std::vector<Builder> kept;
  const std::size_t count = parts.size();
  // Whether a run was already given room for every part after it (done once, so that the
  // room given and not used stays below the size of the parts).
  bool guessed = false;
  for (std::size_t i = 0; i < count;) {
    const Builder& b = parts[i];
    if (b.isEmpty()) {
      ++i;
      continue;
    }
    const std::size_t unit = b.isInline() ? b.inlineSize() : 0;
    if (!unit || i + 1 == count || !continuesRun(parts[i + 1], unit)) {
      kept.push_back(b);
      ++i;
      continue;
    }
    // A run of inline builders of one size: their bytes in one node. Each builder's whole
    // inline store is copied (the node has room behind its bytes), and the next one
    // overwrites what lies past its own bytes.
    std::size_t j = i + 2;
    const std::size_t probeEnd = std::min(count, i + runProbe);
    while (j < probeEnd && continuesRun(parts[j], unit)) ++j;
    detail::PackedNode* packed;
    if (j < probeEnd || j == count || guessed) {
      // The run's length is known (or is found first): room for exactly its bytes.
      while (j < count && continuesRun(parts[j], unit)) ++j;
      packed = new detail::PackedNode(unit, (j - i) * unit);
      i = packRun(parts, i, j, unit, packed->bytes());
    } else {
      // A long run, most likely to the end of the parts: room for all of them, and the
      // parts copied as they are found (one pass over them). A run that ends well before
      // the end gives the room it does not use back.
      guessed = true;
      packed = new detail::PackedNode(unit, (count - i) * unit);
      const std::size_t first = i;
      i = packRun(parts, i, count, unit, packed->bytes());
      const std::size_t used = (i - first) * unit;
      if (2 * used < packed->capacity) packed->shrink(used);
      packed->capacity = used;
    }
    packed->size = packed->capacity;
    kept.emplace_back(packed);
  }
  if (kept.empty()) return Builder();
  if (kept.size() == 1) return std::move(kept.front());
  return Builder(new detail::ConcatNode(std::move(kept)));
}

Builder Builder::concat(const List<Builder>& parts) { return Builder(new detail::ListBuilderNode(parts)); }
Builder Builder::lazy(Lazy<Builder> b) { return Builder(new detail::LazyBuilderNode(std::move(b))); }

Builder byteString(const ByteString& bs) {
  if (bs.null()) return Builder();
  return Builder(new detail::BytesNode(bs, detail::BytesNode::ByRule));
}
Builder byteStringCopy(const ByteString& bs) {
  if (bs.null()) return Builder();
  return Builder(new detail::BytesNode(bs, detail::BytesNode::Copy));
}
Builder byteStringInsert(const ByteString& bs) {
  if (bs.null()) return Builder();
  return Builder(new detail::BytesNode(bs, detail::BytesNode::Insert));
}
Builder lazyByteString(const LazyByteString& lbs) { return Builder(new detail::LazyBytesNode(lbs)); }
Builder shortByteString(const ShortByteString& sbs) {
  if (sbs.null()) return Builder();
  return Builder(new detail::ShortBytesNode(sbs));
}
Builder flush() { return Builder(new detail::FlushNode()); }

namespace {

// Writes s[i..] as UTF-8, 4 free bytes reserved per character.
BuildSignal stringUtf8From(const std::shared_ptr<const String>& s, std::size_t i, BufferRange r) {
  Word8* p = r.next;
  const std::size_t n = s->size();
  while (i < n) {
    if (r.end - p < 4) {
      return BuildSignal::bufferFull(4, p, [s, i](BufferRange r2) { return stringUtf8From(s, i, r2); });
    }
    p = prim::storeCharUtf8((*s)[i], p);
    ++i;
  }
  return BuildSignal::done(p);
}

}  // namespace

Builder stringUtf8(String s) {
  if (s.empty()) return Builder();
  auto shared = std::make_shared<const String>(std::move(s));
  return Builder::step([shared](BufferRange r) { return stringUtf8From(shared, 0, r); });
}

// ---- walking the tree ---------------------------------------------------------------------

namespace {

using Chunks = List<ByteString>;

// The explicit stack of a walk: a node, the builder holding it when nothing else is sure to
// (parts made during the walk), and for a concatenation the next part.
struct WalkEntry {
  const BuilderNode* node;
  Builder owner;
  std::size_t index;
};
using WalkStack = std::vector<WalkEntry>;

// An inline builder goes on the stack as itself (a null node, the builder as owner).
void pushBuilder(WalkStack& stack, const Builder& b, bool owned) {
  if (b.isInline()) {
    stack.push_back({nullptr, b, 0});
    return;
  }
  if (!b.node()) return;
  stack.push_back({b.node(), owned ? b : Builder(), 0});
}

// Replaces a node that only holds other builders (append, concatenation, deferred builder,
// list of builders) by its parts on the stack; false for a leaf.
bool expandInner(WalkStack& stack, WalkEntry& e) {
  const BuilderNode* n = e.node;
  if (!n) return false;
  const bool owned = static_cast<bool>(e.owner.node());
  switch (n->kind) {
    case BuilderNode::Kind::Append: {
      auto* a = static_cast<const detail::AppendNode*>(n);
      pushBuilder(stack, a->right, owned);
      pushBuilder(stack, a->left, owned);
      return true;
    }
    case BuilderNode::Kind::Concat: {
      // One part at a time, so that the stack stays small.
      auto* c = static_cast<const detail::ConcatNode*>(n);
      std::size_t i = e.index;
      if (i + 1 < c->parts.size()) stack.push_back({n, std::move(e.owner), i + 1});
      pushBuilder(stack, c->parts[i], owned);
      return true;
    }
    case BuilderNode::Kind::LazyBuilder: {
      auto* l = static_cast<const detail::LazyBuilderNode*>(n);
      pushBuilder(stack, l->builder.force(), owned);
      return true;
    }
    case BuilderNode::Kind::ListBuilder: {
      auto* l = static_cast<const detail::ListBuilderNode*>(n);
      if (l->list.null()) return true;
      // The rest is looked at only when its turn comes: a cell that fails to evaluate must
      // not stop the output of the elements before it.
      List<Builder> tail = l->list.tail();
      if (!tail.knownEmpty()) pushBuilder(stack, Builder::concat(tail), true);
      pushBuilder(stack, l->list.head(), true);
      return true;
    }
    default:
      return false;
  }
}

// The first chunk of a lazy byte string node (the rest goes back on the stack as a node of
// its own); null when there is none.
const ByteString* lazyBytesHead(WalkStack& stack, const BuilderNode* n) {
  auto* b = static_cast<const detail::LazyBytesNode*>(n);
  const ByteString* c = b->bytes.firstChunk();
  if (!c) return nullptr;
  // The next chunk is produced only when writing reaches it.
  LazyByteString tail = b->bytes.afterFirstChunk();
  if (!tail.knownEmpty()) pushBuilder(stack, lazyByteString(std::move(tail)), true);
  return c;
}

// Whether a byte string node inserts its bytes rather than copying them.
bool insertsBytes(const detail::BytesNode* b) {
  return b->mode == detail::BytesNode::Insert ||
         (b->mode == detail::BytesNode::ByRule && b->bytes.size() > byteStringCopyThreshold);
}

// Copies as many whole units of a packed node (from the entry's offset) as fit in [p, end)
// and returns the position after them; the entry goes back on the stack with what is left.
Word8* copyPacked(WalkStack& stack, WalkEntry& e, Word8* p, Word8* end) {
  auto* pk = static_cast<const detail::PackedNode*>(e.node);
  const std::size_t room = static_cast<std::size_t>(end - p) / pk->unit * pk->unit;
  const std::size_t k = std::min(room, pk->size - e.index);
  std::memcpy(p, pk->bytes() + e.index, k);
  e.index += k;
  if (e.index < pk->size) stack.push_back(std::move(e));
  return p + k;
}

}  // namespace

// ---- a builder as one step ----------------------------------------------------------------

namespace {

// One run of a builder driven through ranges handed in from outside. The tree is walked
// with an explicit stack, as the runner below does; a signal leaves the driver where it
// stopped, and its resume continues the walk.
class StepDriver : public std::enable_shared_from_this<StepDriver> {
 public:
  explicit StepDriver(const Builder& root) : root_(root) { pushBuilder(stack_, root_, false); }

  static BuildStep resumeOf(std::shared_ptr<StepDriver> self) {
    return [self](BufferRange r) {
      // A resume is meant to be called once; a second call works on a copy of the state.
      std::shared_ptr<StepDriver> d = self.use_count() == 1 ? self : std::make_shared<StepDriver>(*self);
      return d->run(r);
    };
  }

  BuildSignal run(BufferRange r) {
    Word8* p = r.next;
    Word8* const e = r.end;
    for (;;) {
      if (!copyRest_.null()) {
        std::size_t k = std::min(copyRest_.size(), static_cast<std::size_t>(e - p));
        if (k) std::memcpy(p, copyRest_.data(), k);
        p += k;
        copyRest_ = copyRest_.drop(static_cast<Int>(k));
        if (!copyRest_.null()) return BuildSignal::bufferFull(1, p, resumeOf(shared_from_this()));
        continue;
      }
      if (pending_) {
        BuildStep s = std::move(pending_);
        pending_ = nullptr;
        BuildSignal sig = s(BufferRange{p, e});
        if (sig.kind == BuildSignal::Kind::Done) {
          p = sig.position;
          continue;
        }
        return forward(std::move(sig));
      }
      if (stack_.empty()) return BuildSignal::done(p);
      WalkEntry en = std::move(stack_.back());
      stack_.pop_back();
      if (expandInner(stack_, en)) continue;
      const BuilderNode* n = en.node;
      if (!n) {
        const std::size_t len = en.owner.inlineSize();
        if (static_cast<std::size_t>(e - p) < len) {
          stack_.push_back(std::move(en));
          return BuildSignal::bufferFull(len, p, resumeOf(shared_from_this()));
        }
        std::memcpy(p, en.owner.inlineBytes(), len);
        p += len;
        continue;
      }
      switch (n->kind) {
        case BuilderNode::Kind::Packed: {
          auto* pk = static_cast<const detail::PackedNode*>(n);
          const std::size_t room = static_cast<std::size_t>(e - p) / pk->unit * pk->unit;
          if (room == 0) {
            const std::size_t unit = pk->unit;
            stack_.push_back(std::move(en));
            return BuildSignal::bufferFull(unit, p, resumeOf(shared_from_this()));
          }
          p = copyPacked(stack_, en, p, e);
          break;
        }
        case BuilderNode::Kind::Bounded: {
          auto* b = static_cast<const detail::BoundedNode*>(n);
          if (static_cast<std::size_t>(e - p) < b->bound) {
            std::size_t bound = b->bound;
            stack_.push_back(std::move(en));
            return BuildSignal::bufferFull(bound, p, resumeOf(shared_from_this()));
          }
          p = b->write(p);
          break;
        }
        case BuilderNode::Kind::Step: {
          auto* s = static_cast<const detail::StepNode*>(n);
          BuildSignal sig = s->run(BufferRange{p, e});
          if (sig.kind == BuildSignal::Kind::Done) {
            p = sig.position;
            break;
          }
          return forward(std::move(sig));
        }
        case BuilderNode::Kind::Bytes: {
          auto* b = static_cast<const detail::BytesNode*>(n);
          if (insertsBytes(b)) return BuildSignal::insertChunk(p, b->bytes, resumeOf(shared_from_this()));
          copyRest_ = b->bytes;
          break;
        }
        case BuilderNode::Kind::ShortBytes: {
          auto* b = static_cast<const detail::ShortBytesNode*>(n);
          if (b->bytes.size() <= static_cast<std::size_t>(e - p)) {
            std::memcpy(p, b->bytes.data(), b->bytes.size());
            p += b->bytes.size();
          } else {
            copyRest_ = ByteString::pack(std::span<const Word8>(b->bytes.data(), b->bytes.size()));
          }
          break;
        }
        case BuilderNode::Kind::LazyBytes: {
          const ByteString* c = lazyBytesHead(stack_, n);
          if (!c) break;
          if (c->size() > byteStringCopyThreshold) return BuildSignal::insertChunk(p, *c, resumeOf(shared_from_this()));
          copyRest_ = *c;
          break;
        }
        case BuilderNode::Kind::Flush:
          return BuildSignal::insertChunk(p, ByteString(), resumeOf(shared_from_this()));
        default:
          break;
      }
    }
  }

 private:
  // A signal of a leaf step passes out; its resume runs before the rest of the walk.
  BuildSignal forward(BuildSignal sig) {
    pending_ = std::move(sig.resume);
    sig.resume = resumeOf(shared_from_this());
    return sig;
  }

  Builder root_;
  WalkStack stack_;
  BuildStep pending_;
  ByteString copyRest_;  // bytes of a copy still to be written
};

}  // namespace

BuildStep builderStep(const Builder& b) {
  return [b](BufferRange r) { return std::make_shared<StepDriver>(b)->run(r); };
}

// ---- the runner -------------------------------------------------------------------------

namespace {

// One run of a builder, advanced chunk by chunk as the lazy output is walked.
class Runner {
 public:
  Runner(const AllocationStrategy& s, LazyByteString rest, Builder root)
      : strategy_(s), rest_(std::move(rest)), root_(std::move(root)) {
    pushBuilder(stack_, root_, false);
  }

  // The output from where the previous call stopped.
  static Chunks output(std::shared_ptr<Runner> self) {
    return Chunks::delay([self]() mutable -> Chunks {
      std::vector<ByteString> ready = self->advance();
      if (ready.empty()) return self->rest_.toChunks();  // the run has ended
      Chunks tail = output(self);
      for (std::size_t i = ready.size(); i-- > 0;) tail = Chunks::cons(std::move(ready[i]), std::move(tail));
      return tail;
    });
  }

 private:
  // Runs until at least one chunk is complete; nothing at the end of the run.
  std::vector<ByteString> advance() {
    ready_.clear();
    while (ready_.empty()) {
      if (pending_) {
        BuildStep step = std::move(pending_);
        pending_ = nullptr;
        ensureBuffer(1);
        handle(step(BufferRange{cur_, end_}));
        continue;
      }
      if (stack_.empty()) {
        if (!finished_) {
          finished_ = true;
          emitWritten(true);
          buf_ = detail::BlockRef();
        }
        break;
      }
      WalkEntry e = std::move(stack_.back());
      stack_.pop_back();
      if (!expandInner(stack_, e)) visit(e);
    }
    return std::move(ready_);
  }

  // A leaf: its bytes go into the buffers.
  void visit(WalkEntry& e) {
    const BuilderNode* n = e.node;
    if (!n) {
      const std::size_t len = e.owner.inlineSize();
      ensureBuffer(len);
      std::memcpy(cur_, e.owner.inlineBytes(), len);
      cur_ += len;
      return;
    }
    switch (n->kind) {
      case BuilderNode::Kind::Packed: {
        // One buffer's worth; the rest goes back on the stack, so that chunks are produced
        // as the output is walked.
        auto* pk = static_cast<const detail::PackedNode*>(n);
        ensureBuffer(pk->unit);
        if (cur_ == start_) {
          // Nothing is pending in this chunk: when the run's bytes fill the free room and
          // go on past it, the chunk would hold exactly those bytes and be left behind
          // (never trimmed: it is more than half full), so it is a slice of the run's block
          // instead of a copy. The run then goes on in a buffer of the size the copy would
          // have moved to.
          const std::size_t room = static_cast<std::size_t>(end_ - cur_) / pk->unit * pk->unit;
          if (pk->size - e.index > room) {
            ready_.push_back(ByteString(pk->block, pk->bytes() + e.index, room));
            e.index += room;
            stack_.push_back(std::move(e));
            if (static_cast<std::size_t>(end_ - cur_) != std::max(strategy_.bufferSize, pk->unit)) newBuffer(pk->unit);
            return;
          }
        }
        cur_ = copyPacked(stack_, e, cur_, end_);
        return;
      }
      case BuilderNode::Kind::Bounded: {
        auto* b = static_cast<const detail::BoundedNode*>(n);
        ensureBuffer(b->bound);
        cur_ = b->write(cur_);
        return;
      }
      case BuilderNode::Kind::Step: {
        auto* s = static_cast<const detail::StepNode*>(n);
        ensureBuffer(1);
        handle(s->run(BufferRange{cur_, end_}));
        return;
      }
      case BuilderNode::Kind::Bytes: {
        auto* b = static_cast<const detail::BytesNode*>(n);
        if (insertsBytes(b)) {
          insertChunk(b->bytes);
        } else {
          copyBytes(b->bytes.data(), b->bytes.size());
        }
        return;
      }
      case BuilderNode::Kind::ShortBytes: {
        auto* b = static_cast<const detail::ShortBytesNode*>(n);
        copyBytes(b->bytes.data(), b->bytes.size());
        return;
      }
      case BuilderNode::Kind::LazyBytes: {
        const ByteString* c = lazyBytesHead(stack_, n);
        if (!c) return;
        if (c->size() > byteStringCopyThreshold) {
          insertChunk(*c);
        } else {
          copyBytes(c->data(), c->size());
        }
        return;
      }
      case BuilderNode::Kind::Flush:
        if (buf_) emitWritten(false);
        return;
      default:
        return;
    }
  }

  void handle(BuildSignal sig) {
    cur_ = sig.position;
    switch (sig.kind) {
      case BuildSignal::Kind::Done:
        return;
      case BuildSignal::Kind::BufferFull:
        newBuffer(std::max<std::size_t>(sig.minSize, 1));
        pending_ = std::move(sig.resume);
        return;
      case BuildSignal::Kind::InsertChunk:
        insertChunk(sig.chunk);
        pending_ = std::move(sig.resume);
        return;
    }
  }

  // Makes sure at least n bytes are free at cur_.
  void ensureBuffer(std::size_t n) {
    if (buf_ && static_cast<std::size_t>(end_ - cur_) >= n) return;
    newBuffer(n);
  }

  // Ends the current chunk (the buffer is left behind) and starts a buffer of at least n
  // free bytes.
  void newBuffer(std::size_t n) {
    if (buf_) emitWritten(true);
    std::size_t size = firstBuffer_ ? strategy_.firstSize : strategy_.bufferSize;
    firstBuffer_ = false;
    size = std::max(size, n);
    buf_ = detail::BlockRef(detail::ByteBlock::allocate(size));
    start_ = cur_ = buf_.get()->bytes();
    end_ = start_ + size;
  }

  // The bytes written since the last chunk become a chunk. A buffer being left behind that
  // is less than half full is copied when the strategy trims.
  void emitWritten(bool leaving) {
    if (!buf_ || cur_ == start_) return;
    std::size_t len = static_cast<std::size_t>(cur_ - start_);
    ByteString c(buf_, start_, len);
    std::size_t capacity = static_cast<std::size_t>(end_ - buf_.get()->bytes());
    if (leaving && strategy_.trim && start_ == buf_.get()->bytes() && 2 * len < capacity) c = c.copy();
    ready_.push_back(std::move(c));
    start_ = cur_;
  }

  void insertChunk(const ByteString& c) {
    emitWritten(false);
    if (!c.null()) ready_.push_back(c);
  }

  void copyBytes(const Word8* p, std::size_t n) {
    while (n > 0) {
      ensureBuffer(1);
      std::size_t k = std::min(n, static_cast<std::size_t>(end_ - cur_));
      std::memcpy(cur_, p, k);
      cur_ += k;
      p += k;
      n -= k;
    }
  }

  AllocationStrategy strategy_;
  LazyByteString rest_;
  Builder root_;
  WalkStack stack_;
  BuildStep pending_;
  detail::BlockRef buf_;
  Word8* start_ = nullptr;  // start of the current chunk
  Word8* cur_ = nullptr;
  Word8* end_ = nullptr;
  bool firstBuffer_ = true;
  bool finished_ = false;
  std::vector<ByteString> ready_;
};

}  // namespace

LazyByteString toLazyByteStringWith(const AllocationStrategy& strategy, const LazyByteString& rest, const Builder& b) {
  if (b.isEmpty()) return rest;
  AllocationStrategy s = strategy;
  return LazyByteString(Runner::output(std::make_shared<Runner>(s, rest, b)));
}

LazyByteString toLazyByteString(const Builder& b) {
  return toLazyByteStringWith(safeStrategy(smallChunkSize, defaultChunkSize), LazyByteString(), b);
}

}  // namespace platform
