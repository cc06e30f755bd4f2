#include <platform/Control/Monad/RunLoop.hpp>

#include <cstdlib>

namespace platform::runloop {

const Node* Node::resume(Machine&, void*) const { std::abort(); }
void Node::dropData(void*) const noexcept {}
void Node::leave(Machine&, void*) const {}
const Node* Node::unwind(Machine&, void*, const std::exception_ptr&) const { return nullptr; }

namespace {
struct Disposal {
  void* p;
  void (*del)(void*) noexcept;
};
// The disposals queued while one is in progress on this thread.
struct DisposalQueue {
  bool active = false;
  std::vector<Disposal> pending;
};
DisposalQueue& disposalQueue() noexcept {
  static thread_local DisposalQueue q;
  return q;
}
void deleteNode(void* p) noexcept { delete static_cast<Node*>(p); }
}  // namespace

void disposeLater(void* p, void (*del)(void*) noexcept) noexcept {
  DisposalQueue& q = disposalQueue();
  if (q.active) {
    q.pending.push_back(Disposal{p, del});
    return;
  }
  q.active = true;
  del(p);
  while (!q.pending.empty()) {
    Disposal d = q.pending.back();
    q.pending.pop_back();
    d.del(d.p);
  }
  q.active = false;
}

void destroy(Node* n) noexcept {
  if (n) disposeLater(n, &deleteNode);
}

Machine& Machine::current() noexcept {
  static thread_local Machine m;
  return m;
}

const Node* Machine::unwindTo(std::size_t base, const std::exception_ptr& e) {
  while (frames_.size() > base) {
    const Frame f = frames_.back();
    frames_.pop_back();
    switch (f.kind) {
      case FrameKind::Owned:
        destroy(const_cast<Node*>(f.node));
        break;
      case FrameKind::Continue:
        f.node->dropData(f.data);
        break;
      case FrameKind::Scope:
        if (const Node* next = f.node->unwind(*this, f.data, e)) return next;
        break;
    }
  }
  return nullptr;
}

void Machine::execute(const Node* cur) {
  const std::size_t base = frames_.size();
  std::exception_ptr failure;
  for (;;) {
    try {
      if (failure) {
        slot.clear();
        cur = unwindTo(base, failure);
        if (!cur) break;  // no scope of this run took it: it leaves the run
        failure = nullptr;
      }
      for (;;) {
        while (cur) cur = cur->eval(*this);
        // A value is in the slot: hand it to the frames of this run.
        for (;;) {
          if (frames_.size() == base) return;
          const Frame f = frames_.back();
          frames_.pop_back();
          if (f.kind == FrameKind::Continue) {
            cur = f.node->resume(*this, f.data);
            if (cur) break;
          } else if (f.kind == FrameKind::Owned) {
            destroy(const_cast<Node*>(f.node));
          } else {
            f.node->leave(*this, f.data);
          }
        }
      }
    } catch (...) {
      failure = std::current_exception();
    }
  }
  std::rethrow_exception(failure);
}

}  // namespace platform::runloop
