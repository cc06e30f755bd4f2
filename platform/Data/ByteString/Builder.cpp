#include <platform/Data/ByteString/Builder.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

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

Builder Builder::append(const Builder& o) const {
  if (!n_) return o;
  if (!o.n_) return *this;
  return Builder(new detail::AppendNode(*this, o));
}

Builder Builder::concat(std::span<const Builder> parts) {
  std::vector<Builder> kept;
  for (const auto& b : parts)
    if (b.n_) kept.push_back(b);
  if (kept.empty()) return Builder();
  if (kept.size() == 1) return kept.front();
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

// ---- the runner -------------------------------------------------------------------------

namespace {

using Chunks = List<ByteString>;

// One run of a builder, advanced chunk by chunk as the lazy output is walked.
class Runner {
 public:
  Runner(const AllocationStrategy& s, LazyByteString rest, Builder root)
      : strategy_(s), rest_(std::move(rest)), root_(std::move(root)) {
    if (root_.node()) stack_.push_back({root_.node(), Builder(), 0});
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
  struct Entry {
    const BuilderNode* node;
    Builder owner;  // holds the node when nothing else is sure to (parts made during the run)
    std::size_t index;  // for a concatenation: the next part
  };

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
      Entry e = std::move(stack_.back());
      stack_.pop_back();
      visit(e);
    }
    return std::move(ready_);
  }

  void push(const Builder& b, bool owned) {
    if (!b.node()) return;
    stack_.push_back({b.node(), owned ? b : Builder(), 0});
  }

  void visit(Entry& e) {
    const BuilderNode* n = e.node;
    const bool owned = static_cast<bool>(e.owner.node());
    switch (n->kind) {
      case BuilderNode::Kind::Append: {
        auto* a = static_cast<const detail::AppendNode*>(n);
        push(a->right, owned);
        push(a->left, owned);
        return;
      }
      case BuilderNode::Kind::Concat: {
        // One part at a time, so that the stack stays small.
        auto* c = static_cast<const detail::ConcatNode*>(n);
        std::size_t i = e.index;
        if (i + 1 < c->parts.size()) stack_.push_back({n, std::move(e.owner), i + 1});
        push(c->parts[i], owned);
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
        bool insert = b->mode == detail::BytesNode::Insert ||
                      (b->mode == detail::BytesNode::ByRule && b->bytes.size() > byteStringCopyThreshold);
        if (insert) {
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
        auto* b = static_cast<const detail::LazyBytesNode*>(n);
        const Chunks& cs = b->bytes.toChunks();
        if (cs.null()) return;
        Chunks tail = cs.tail();
        if (!tail.null()) push(lazyByteString(LazyByteString(std::move(tail))), true);
        const ByteString& c = cs.head();
        if (c.size() > byteStringCopyThreshold) {
          insertChunk(c);
        } else {
          copyBytes(c.data(), c.size());
        }
        return;
      }
      case BuilderNode::Kind::LazyBuilder: {
        auto* l = static_cast<const detail::LazyBuilderNode*>(n);
        push(l->builder.force(), owned);
        return;
      }
      case BuilderNode::Kind::ListBuilder: {
        auto* l = static_cast<const detail::ListBuilderNode*>(n);
        if (l->list.null()) return;
        List<Builder> tail = l->list.tail();
        if (!tail.null()) push(Builder::concat(tail), true);
        push(l->list.head(), true);
        return;
      }
      case BuilderNode::Kind::Flush:
        if (buf_) emitWritten(false);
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
  std::vector<Entry> stack_;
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
