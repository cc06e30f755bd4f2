#pragma once
// The run loop of the computation types.
//
// A `Program<A>` is a computation of an A described as a tree of nodes (a value, a call, a
// bind of a computation to a continuation, a scope around a computation, a loop over
// steps); running it walks the tree with one loop that keeps what remains to be done
// (continuations, scopes, the computations a continuation returned) in frames on a heap
// stack instead of nesting C++ calls. So a chain of binds of any length and any
// association (left-nested, right-nested, built by a recursion through bind) runs in
// constant thread stack and in time linear in its length, and a continuation that returns
// the next step of a loop gives its frame back before that step runs (a tail call), so a
// loop of any length runs in constant memory as well.
//
// IO, ST and the lazy state thread are programs; the transformers run over them and over
// `Program` itself (their pure base), and the binary decoder and writer are built on them.
//
// Nodes are immutable once built, so a program may run many times (and from several
// threads at once, as long as the callables it holds allow that). A program owns its
// nodes; destroying one frees its nodes with a loop, whatever their nesting (the nodes a
// destruction frees are queued and freed one after another, not inside each other).
//
// Values pass from node to node through one slot of the machine, in place when small.
// Exceptions leave the loop as C++ exceptions: the loop unwinds its frames (freeing what
// they hold, leaving scopes) until a scope takes the exception over (a handler) or the
// frames of this run are gone, and then rethrows the same exception object.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

template <class A>
class Program;

namespace runloop {

class Machine;

// A value in flight between nodes: stored in place when small, on the heap otherwise.
class Slot {
 public:
  static constexpr std::size_t inlineSize = 48;
  Slot() noexcept = default;
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  ~Slot() { clear(); }

  template <class T>
  static constexpr bool storedInPlace =
      sizeof(T) <= inlineSize && alignof(T) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<T>;

  template <class T, class... Args>
  void put(Args&&... args) {
    if constexpr (std::is_void_v<T>) {
      drop_ = &dropNothing;
    } else if constexpr (storedInPlace<T>) {
      ::new (static_cast<void*>(buf_)) T(std::forward<Args>(args)...);
      drop_ = &dropInPlace<T>;
    } else {
      T* p = new T(std::forward<Args>(args)...);
      std::memcpy(buf_, &p, sizeof p);
      drop_ = &dropOnHeap<T>;
    }
  }
  template <class T>
  T take() {
    if constexpr (std::is_void_v<T>) {
      drop_ = nullptr;
    } else {
      T* p = address<T>();
      T v(std::move(*p));
      clear();
      return v;
    }
  }
  // Frees the value (if any) without reading it.
  void clear() noexcept {
    if (drop_) {
      void (*d)(Slot&) noexcept = drop_;
      drop_ = nullptr;
      d(*this);
    }
  }
  bool empty() const noexcept { return drop_ == nullptr; }

 private:
  template <class T>
  T* address() noexcept {
    if constexpr (storedInPlace<T>) {
      return std::launder(reinterpret_cast<T*>(buf_));
    } else {
      T* p;
      std::memcpy(&p, buf_, sizeof p);
      return p;
    }
  }
  static void dropNothing(Slot&) noexcept {}
  template <class T>
  static void dropInPlace(Slot& s) noexcept {
    s.address<T>()->~T();
  }
  template <class T>
  static void dropOnHeap(Slot& s) noexcept {
    delete s.address<T>();
  }
  alignas(std::max_align_t) unsigned char buf_[inlineSize];
  void (*drop_)(Slot&) noexcept = nullptr;
};

// One node of a program. `eval` either leaves the node's value in the machine's slot and
// returns null, or returns the next node to evaluate (having pushed the frames that take
// its value). A node in a continuation frame gets the value back through `resume`, and a
// node in a scope frame sees the value or the exception leave through `leave`/`unwind`.
class Node {
 public:
  Node() noexcept = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node() = default;
  virtual const Node* eval(Machine& m) const = 0;
  // A continuation frame of this node receives the value in the slot. `data` is the frame's
  // own state, which the call now owns (it frees it, or pushes it again with a new frame).
  virtual const Node* resume(Machine& m, void* data) const;
  // A continuation frame is dropped by an exception: frees its state.
  virtual void dropData(void* data) const noexcept;
  // A value leaves a scope frame of this node.
  virtual void leave(Machine& m, void* data) const;
  // An exception leaves a scope frame of this node: the scope frees its state and either
  // takes the exception over (the next node to evaluate) or lets it go on (null).
  virtual const Node* unwind(Machine& m, void* data, const std::exception_ptr& e) const;
};

// Frees a node tree; the frees a free leads to are queued and done one after another, so no
// nesting of nodes (or of anything else disposed through `disposeLater`) nests the calls.
void destroy(Node* n) noexcept;
// Runs `del(p)` now, or, when called from inside such a disposal on this thread, right after
// it: the iterative destruction of values that own values of their own kind.
void disposeLater(void* p, void (*del)(void*) noexcept) noexcept;

enum class FrameKind : std::uint8_t { Continue, Scope, Owned };
struct Frame {
  const Node* node;
  void* data;
  FrameKind kind;
};

// The machine of a thread: the frames of every run in progress on it (a run started inside
// another one's step stacks its frames above the outer run's) and the value slot.
class Machine {
 public:
  static Machine& current() noexcept;
  Slot slot;

  void push(const Node* node, void* data = nullptr) { frames_.push_back(Frame{node, data, FrameKind::Continue}); }
  void pushScope(const Node* node, void* data = nullptr) { frames_.push_back(Frame{node, data, FrameKind::Scope}); }
  // Takes ownership of a program built while running (by a continuation, a deferred
  // computation or a handler) and returns its root to evaluate next. The caller is done
  // with its own node: when the frame on top owns the program that node belongs to, nothing
  // refers to that program any more and it is freed now (the tail call of a loop).
  const Node* adopt(Node* root) {
    if (!frames_.empty() && frames_.back().kind == FrameKind::Owned) {
      Node* old = const_cast<Node*>(frames_.back().node);
      frames_.back().node = root;
      destroy(old);
    } else {
      frames_.push_back(Frame{root, nullptr, FrameKind::Owned});
    }
    return root;
  }
  // Evaluates `root` and every frame it leads to, down to the depth the machine had; the
  // value is left in the slot. An exception leaves with the frames above that depth gone.
  void execute(const Node* root);
  std::size_t depth() const noexcept { return frames_.size(); }

 private:
  // Unwinds frames above `base` for `e`: the node a scope took it over with, or null.
  const Node* unwindTo(std::size_t base, const std::exception_ptr& e);
  std::vector<Frame> frames_;
};

// How a computation type hands over the program it wraps: `programOf(x)` for IO, ST, the
// lazy state thread and Program itself (each gives `std::move(x).program()`).
template <class T>
auto programOf(T&& t) {
  return std::forward<T>(t).program();
}
template <class T>
using ProgramValue = typename std::decay_t<decltype(programOf(std::declval<T>()))>::value_type;

// Result conversion of a user callable: what it returns, held as a program.
template <class R>
Node* releaseProgram(R&& r) {
  return programOf(std::forward<R>(r)).release();
}

// ---- The node kinds ----
template <class A>
class PureNode final : public Node {
 public:
  template <class... Args>
  explicit PureNode(std::in_place_t, Args&&... args) : value_(std::forward<Args>(args)...) {}
  const Node* eval(Machine& m) const override {
    m.slot.put<A>(value_);
    return nullptr;
  }

 private:
  A value_;
};

template <class A, class F>
class DelayNode final : public Node {
 public:
  template <class G>
  explicit DelayNode(G&& f) : f_(std::forward<G>(f)) {}
  const Node* eval(Machine& m) const override {
    if constexpr (std::is_void_v<A>) {
      f_();
      m.slot.put<void>();
    } else {
      m.slot.put<A>(f_());
    }
    return nullptr;
  }

 private:
  mutable F f_;
};

template <class A, class F>
class DeferNode final : public Node {
 public:
  template <class G>
  explicit DeferNode(G&& f) : f_(std::forward<G>(f)) {}
  const Node* eval(Machine& m) const override { return m.adopt(releaseProgram(f_())); }

 private:
  mutable F f_;
};

template <class A, class K>
class BindNode final : public Node {
 public:
  template <class G>
  BindNode(Program<A> first, G&& k) : first_(std::move(first)), k_(std::forward<G>(k)) {}
  const Node* eval(Machine& m) const override {
    m.push(this);
    return first_.root();
  }
  const Node* resume(Machine& m, void*) const override {
    Node* next;
    if constexpr (std::is_void_v<A>) {
      m.slot.take<void>();
      next = releaseProgram(k_());
    } else {
      next = releaseProgram(k_(m.slot.take<A>()));
    }
    return m.adopt(next);  // this node may be gone from here on
  }

 private:
  Program<A> first_;
  mutable K k_;
};

template <class A, class B, class F>
class MapNode final : public Node {
 public:
  template <class G>
  MapNode(Program<A> first, G&& f) : first_(std::move(first)), f_(std::forward<G>(f)) {}
  const Node* eval(Machine& m) const override {
    m.push(this);
    return first_.root();
  }
  const Node* resume(Machine& m, void*) const override {
    if constexpr (std::is_void_v<A>) {
      m.slot.take<void>();
      finish(m, f_);
    } else {
      finish(m, [this, a = m.slot.take<A>()]() mutable -> decltype(auto) { return f_(std::move(a)); });
    }
    return nullptr;
  }

  // Leaves g()'s value (nothing for a void B) in the slot; other map nodes use it too.
  template <class G>
  static void finish(Machine& m, G&& g) {
    if constexpr (std::is_void_v<B>) {
      g();
      m.slot.put<void>();
    } else {
      B b = g();
      m.slot.put<B>(std::move(b));
    }
  }

 private:
  Program<A> first_;
  mutable F f_;
};

template <class A, class B>
class ThenNode final : public Node {
 public:
  ThenNode(Program<A> first, Program<B> second) noexcept : first_(std::move(first)), second_(std::move(second)) {}
  const Node* eval(Machine& m) const override {
    m.push(this);
    return first_.root();
  }
  const Node* resume(Machine& m, void*) const override {
    m.slot.clear();
    return second_.root();
  }

 private:
  Program<A> first_;
  Program<B> second_;
};

// Runs the first, then the second, and combines the two values.
template <class A, class B, class C, class F>
class Lift2Node final : public Node {
 public:
  template <class G>
  Lift2Node(G&& f, Program<A> a, Program<B> b) : f_(std::forward<G>(f)), a_(std::move(a)), b_(std::move(b)) {}
  const Node* eval(Machine& m) const override {
    m.push(this);
    return a_.root();
  }
  const Node* resume(Machine& m, void* data) const override {
    if (!data) {
      auto* x = new A(m.slot.take<A>());
      m.push(this, x);
      return b_.root();
    }
    std::unique_ptr<A> x(static_cast<A*>(data));
    B y = m.slot.take<B>();
    C c = f_(std::move(*x), std::move(y));
    m.slot.put<C>(std::move(c));
    return nullptr;
  }
  void dropData(void* data) const noexcept override { delete static_cast<A*>(data); }

 private:
  mutable F f_;
  Program<A> a_;
  Program<B> b_;
};

// A step of a loop: a program the loop owns from now on, or one it only refers to (a
// computation held by the loop's own node, run again at every step).
struct LoopStep {
  Node* owned = nullptr;
  const Node* borrowed = nullptr;
};
template <class A>
LoopStep ownStep(Program<A> p) noexcept {
  return LoopStep{std::move(p).release(), nullptr};
}
template <class A>
LoopStep borrowStep(const Program<A>& p) noexcept {
  return LoopStep{nullptr, p.root()};
}

// A loop of steps with an accumulator made afresh at every run. The body gives:
//   using Acc, using StepType (the value type of a step), using Result;
//   Acc start() const;
//   bool more(const Acc&) const;                 — whether another step runs
//   LoopStep step(Acc&) const;                   — the next step (it may advance a position in Acc)
//   void absorb(Acc&, Step&&) const;             — takes a step's value
//   void absorb(Acc&) const;                     — the same for a step of no value (void)
//   Result finish(Acc&&) const;                  — the loop's value
template <class Body>
class LoopNode final : public Node {
  using Acc = typename Body::Acc;
  using Step = typename Body::StepType;
  using Result = typename Body::Result;

 public:
  template <class... Args>
  explicit LoopNode(std::in_place_t, Args&&... args) : body_(std::forward<Args>(args)...) {}
  const Node* eval(Machine& m) const override {
    std::unique_ptr<Acc> acc(new Acc(body_.start()));
    return next(m, std::move(acc));
  }
  const Node* resume(Machine& m, void* data) const override {
    std::unique_ptr<Acc> acc(static_cast<Acc*>(data));
    if constexpr (std::is_void_v<Step>) {
      m.slot.take<void>();
      body_.absorb(*acc);
    } else {
      body_.absorb(*acc, m.slot.take<Step>());
    }
    return next(m, std::move(acc));
  }
  void dropData(void* data) const noexcept override { delete static_cast<Acc*>(data); }

 private:
  const Node* next(Machine& m, std::unique_ptr<Acc> acc) const {
    if (!body_.more(*acc)) {
      if constexpr (std::is_void_v<Result>) {
        body_.finish(std::move(*acc));
        m.slot.put<void>();
      } else {
        Result r = body_.finish(std::move(*acc));
        m.slot.put<Result>(std::move(r));
      }
      return nullptr;
    }
    LoopStep s = body_.step(*acc);
    m.push(this, acc.get());
    acc.release();
    if (s.owned) return m.adopt(s.owned);
    return s.borrowed;
  }
  Body body_;
};

}  // namespace runloop

// ---- Program ----
template <class A>
class Program {
 public:
  using value_type = A;
  Program() noexcept = default;
  explicit Program(runloop::Node* root) noexcept : root_(root) {}
  Program(Program&& o) noexcept : root_(std::exchange(o.root_, nullptr)) {}
  Program& operator=(Program&& o) noexcept {
    if (this != &o) {
      runloop::destroy(root_);
      root_ = std::exchange(o.root_, nullptr);
    }
    return *this;
  }
  ~Program() { runloop::destroy(root_); }

  template <class... Args>
  static Program pure(Args&&... args) {
    return Program(new runloop::PureNode<A>(std::in_place, std::forward<Args>(args)...));
  }
  // A call that gives the value when the program runs.
  template <class F>
  static Program delay(F&& f) {
    return Program(new runloop::DelayNode<A, std::decay_t<F>>(std::forward<F>(f)));
  }
  // A call that gives the computation to run, made when the program runs.
  template <class F>
  static Program defer(F&& f) {
    return Program(new runloop::DeferNode<A, std::decay_t<F>>(std::forward<F>(f)));
  }
  template <class Body, class... Args>
  static Program loop(Args&&... args) {
    static_assert(std::is_same_v<typename Body::Result, A>);
    return Program(new runloop::LoopNode<Body>(std::in_place, std::forward<Args>(args)...));
  }

  // Runs the program (an empty one, made by the default constructor, throws
  // std::bad_function_call as an empty function does).
  A run() const {
    if (!root_) throw std::bad_function_call();
    runloop::Machine& m = runloop::Machine::current();
    m.execute(root_);
    return m.slot.take<A>();
  }
  const runloop::Node* root() const noexcept { return root_; }
  runloop::Node* release() && noexcept { return std::exchange(root_, nullptr); }
  Program&& program() && noexcept { return std::move(*this); }
  explicit operator bool() const noexcept { return root_ != nullptr; }

 private:
  runloop::Node* root_ = nullptr;
};

namespace runloop {
// What a callable gives for a value of A (nothing passed for void).
template <class F, class A>
struct ResultFor {
  using type = std::invoke_result_t<F&, A>;
};
template <class F>
struct ResultFor<F, void> {
  using type = std::invoke_result_t<F&>;
};
// k(a) may return any computation type the run loop runs (IO, ST, Program, …).
template <class A, class K>
auto bind(Program<A> m, K&& k) {
  using B = ProgramValue<typename ResultFor<std::decay_t<K>, A>::type>;
  return Program<B>(new BindNode<A, std::decay_t<K>>(std::move(m), std::forward<K>(k)));
}
template <class A, class F>
auto map(Program<A> m, F&& f) {
  using B = typename ResultFor<std::decay_t<F>, A>::type;
  return Program<B>(new MapNode<A, B, std::decay_t<F>>(std::move(m), std::forward<F>(f)));
}
template <class A, class B>
Program<B> then(Program<A> m, Program<B> n) {
  return Program<B>(new ThenNode<A, B>(std::move(m), std::move(n)));
}
template <class F, class A, class B>
auto lift2(F&& f, Program<A> a, Program<B> b) {
  using C = std::invoke_result_t<std::decay_t<F>&, A, B>;
  return Program<C>(new Lift2Node<A, B, C, std::decay_t<F>>(std::forward<F>(f), std::move(a), std::move(b)));
}
}  // namespace runloop

}  // namespace platform

namespace platform::runloop {
// The loop of the combinators over a run-loop computation type: for i from 0 while more(acc, i),
// runs step(acc, i) (a computation the loop takes over) and absorb(acc, i, value), then gives
// finish(acc). The accumulator is made by start() at every run of the loop, so the loop may
// run many times.
template <class Step, class R, class Start, class StepF, class More, class Absorb, class Finish>
struct IndexLoop {
  using AccValue = std::invoke_result_t<const Start&>;
  struct Acc {
    AccValue value;
    std::size_t i;
  };
  using Result = R;
  Start start_;
  StepF step_;
  More more_;
  Absorb absorb_;
  Finish finish_;
  Acc start() const { return Acc{start_(), 0}; }
  bool more(const Acc& a) const { return more_(a.value, a.i); }
  // A step given as a reference (a computation the loop's own functions hold, as a
  // sequencing combinator's input) is run in place; any other is taken over.
  LoopStep step(Acc& a) const {
    using S = std::invoke_result_t<const StepF&, AccValue&, std::size_t>;
    if constexpr (std::is_lvalue_reference_v<S>) {
      const auto& held = step_(a.value, a.i);
      if constexpr (requires { borrowStep(held); })
        return borrowStep(held);
      else
        return borrowStep(held.program());
    } else {
      return ownStep(programOf(step_(a.value, a.i)));
    }
  }
  template <class X>
  void absorb(Acc& a, X&& x) const {
    absorb_(a.value, a.i, std::forward<X>(x));
    ++a.i;
  }
  void absorb(Acc& a) const { ++a.i; }
  R finish(Acc&& a) const { return finish_(std::move(a.value)); }
  using StepType = Step;
};
}  // namespace platform::runloop
