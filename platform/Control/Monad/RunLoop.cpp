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
// Per thread: whether a disposal is in progress, and how many wait behind it. Both are plain
// values with the initial-exec model, so the common case (nothing nested) reads one flag with
// no call; the queue itself is touched only when something waits.
__attribute__((tls_model("initial-exec"))) thread_local bool disposing = false;
__attribute__((tls_model("initial-exec"))) thread_local std::size_t waiting = 0;
std::vector<Disposal>& waitingDisposals() noexcept {
  static thread_local std::vector<Disposal> q;
  return q;
}
void deleteNode(void* p) noexcept { delete static_cast<Node*>(p); }

__attribute__((tls_model("initial-exec"))) thread_local Machine* threadMachine = nullptr;
// Owned by a thread-local holder so it is freed when the thread ends.
struct MachineOwner {
  std::unique_ptr<Machine> machine;
  ~MachineOwner() { threadMachine = nullptr; }
};
Machine& makeThreadMachine() {
  static thread_local MachineOwner owner;
  owner.machine = std::make_unique<Machine>();
  threadMachine = owner.machine.get();
  return *owner.machine;
}
}  // namespace

void disposeLater(void* p, void (*del)(void*) noexcept) noexcept {
  if (disposing) {
    waitingDisposals().push_back(Disposal{p, del});
    ++waiting;
    return;
  }
  disposing = true;
  del(p);
  if (waiting) {
    std::vector<Disposal>& q = waitingDisposals();
    while (!q.empty()) {
      Disposal d = q.back();
      q.pop_back();
      d.del(d.p);
    }
    waiting = 0;
  }
  disposing = false;
}

void destroy(Node* n) noexcept {
  if (n) disposeLater(n, &deleteNode);
}

Machine& Machine::current() noexcept {
  if (Machine* m = threadMachine) return *m;
  return makeThreadMachine();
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
