#pragma once
// Fixed points of a layer functor and the recursion schemes over them.
//
// The layer functor is a tag `F` (`F::apply<R>` is one layer whose positions hold R) with the
// platform's classes over type constructors. A layer must hold its positions through an
// indirection that accepts an incomplete type, usually `Lazy<R>` or `std::vector<R>`; `Lazy`
// also makes the structures on demand: mapping a layer of `Lazy` positions defers each
// position.
//
//  - `Fix<F>`: a layer whose positions hold further `Fix<F>` values. It has no cell of its own.
//  - `Mu<F>`: the fixed point as a computation: every fold runs it again from the start.
//  - `Nu<F>`: a step (seed to layer of seeds) and a hidden seed.
//
// `Mu` and `Nu` are shared handles to a node that yields one layer of further handles; a fold
// maps itself over that layer and hands it to the algebra, so it never builds a `Fix` tree.
//
// Depth costs no call stack. The pure schemes (folds, unfolds, refolds, the hoists) walk with
// a post-order work stack on the heap: each layer is first mapped with a probe that notes the
// positions the functor's `fmap` visits at once, those positions are walked first (in that
// order, each subtree finished before the next, so the algebra and coalgebra see the layers
// in the order plain recursion gives), and the layer is then mapped again with a function
// that hands back each position's result. A position that `fmap` defers (a `Lazy` one) is
// computed when it is asked for, by the plain recursion (as is one the second mapping visits
// out of the probe's order), which passes through the stack guard (`withStackRoom`) every
// few levels. The monadic schemes recurse the same way, one level per layer: the layer's
// traversal decides from the results so far which positions it visits (the optional monad
// stops at the first nothing), so no position can be computed ahead of it. A work stack may
// hold as many bytes as the thread's stack bound (`platform::stackBound()`) and 8 MiB more;
// a structure that never ends, or is deeper than that allows, stops with
// `platform::StackOverflow`, as recursion through the guard does. The walks keep references
// to positions, so a functor's `fmap`, traversal and lifted classes must hand their
// functions the positions the layer holds (as every instance of the platform does), not
// copies made for the call.
//
// Equality, ordering, printing, hashing and full evaluation of `Fix` walk the value with an
// explicit stack of references to its positions, one call of the functor's lifted class per
// layer, so any depth is safe and the cost is linear (for lifted classes that visit positions
// in order: equality the conjunction of the structure's and the positions' equalities,
// ordering lexicographic, printing in text order, hashing threading the salt); reading
// follows the lifted reader layer by layer. Destroying a `Fix`, `Mu` or `Nu` frees its layers
// with a loop.
// Printed forms: "Fix " and the layer at precedence 11; "unfoldMu unFix " and "unfoldNu unFix "
// and the `Fix` form at precedence 11; parenthesised above 10.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/DeepSeq.hpp>
#include <platform/Control/Exception/Async.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/RunLoop.hpp>
#include <platform/Data/Classes.hpp>
#include <platform/Data/Data.hpp>
#include <platform/Data/Foldable.hpp>
#include <platform/Data/Generic.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/System/SingleThreaded.hpp>
#include <platform/System/StackGuard.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Read/Nested.hpp>
#include <platform/Text/Show.hpp>

namespace recursa {

using platform::Apply;

namespace detail {
// The destruction of a Fix frees its layer with bounded nesting. Each thread counts the
// destructions of layers of one type running inside one another: up to `inPlace` of them
// free their layers in place, as plain recursion would; a Fix dropped deeper moves its layer
// into a box of its own and hands it to the run loop's disposal queue
// (`platform::runloop::disposeLater`), which frees it once the disposal in progress is done,
// or now (as the first of a new disposal) with the count started again, so the nesting never
// exceeds twice `inPlace`. A layer that cannot be moved without the risk of an exception, or
// when no box can be had, is freed in place.
template <class Layer>
struct LayerReaper {
  static constexpr bool defers = std::is_nothrow_move_constructible_v<Layer>;
  static constexpr unsigned inPlace = 64;
  static inline thread_local unsigned depth = 0;

  // The start of a Fix's destruction, before its layer is freed.
  static void enter(Layer& layer) noexcept {
    if (++depth > inPlace) defer(layer);
  }
  // The end of it, once its layer is gone.
  static void leave() noexcept { --depth; }

 private:
  [[gnu::noinline]] static void defer(Layer& layer) noexcept {
    Layer* box;
    try {
      box = new Layer(std::move(layer));
    } catch (...) {
      return;
    }
    const unsigned saved = depth;
    depth = 0;
    platform::runloop::disposeLater(box, [](void* p) noexcept { delete static_cast<Layer*>(p); });
    depth = saved;
  }
};
// A copy of a layer. Copies of a Fix nest one inside another as deep as the value is; every
// `guardEvery`-th level of that nesting on a thread runs through the stack guard, so a deep
// copy goes on on further stack segments (and one past the thread's bound stops with
// StackOverflow) instead of overrunning the stack.
template <class Layer>
struct LayerCopier {
  static constexpr unsigned guardEvery = 64;
  static inline thread_local unsigned depth = 0;

  static Layer copy(const Layer& l) {
    struct Nest {
      Nest() noexcept { ++depth; }
      ~Nest() { --depth; }
    } nest;
    if (depth % guardEvery != 0) return Layer(l);
    return guarded(l);
  }

 private:
  [[gnu::noinline]] static Layer guarded(const Layer& l) {
    std::optional<Layer> out;
    platform::withStackRoom([&] { out.emplace(l); });
    return std::move(*out);
  }
};
// The member of a Fix destroyed after its layer: it ends the Fix's destruction.
template <class Layer>
struct DropMark {
  DropMark() noexcept = default;
  DropMark(const DropMark&) noexcept {}
  DropMark& operator=(const DropMark&) noexcept { return *this; }
  ~DropMark() {
    if constexpr (LayerReaper<Layer>::defers) LayerReaper<Layer>::leave();
  }
};
}  // namespace detail

template <class F>
struct Fix {
  using Layer = Apply<F, Fix<F>>;

 private:
  [[no_unique_address]] detail::DropMark<Layer> mark_;  // declared first, so destroyed last

 public:
  Layer unFix;

  Fix() = default;
  Fix(const Layer& layer) : unFix(layer) {}
  Fix(Layer&& layer) noexcept(std::is_nothrow_move_constructible_v<Layer>) : unFix(std::move(layer)) {}
  Fix(const Fix& o) : unFix(detail::LayerCopier<Layer>::copy(o.unFix)) {}
  Fix(Fix&&) = default;
  Fix& operator=(const Fix& o) {
    if (this != &o) {
      Fix copy(o);
      unFix = std::move(copy.unFix);
    }
    return *this;
  }
  Fix& operator=(Fix&&) = default;
  ~Fix() {
    if constexpr (detail::LayerReaper<Layer>::defers) detail::LayerReaper<Layer>::enter(unFix);
  }
};

template <class F>
Fix<F> wrapFix(Apply<F, Fix<F>> layer) {
  return Fix<F>{std::move(layer)};
}
template <class F>
const Apply<F, Fix<F>>& unwrapFix(const Fix<F>& x) noexcept {
  return x.unFix;
}

// ---- The walk: a post-order work stack over layers ----

namespace detail {
// What the probe maps every position to.
struct Probe {};

// The seed type a coalgebra's layer holds: the root's own type, or the layer's element.
template <class F, class Layer, class S, class = void>
struct SeedOf {
  static_assert(std::is_same_v<Layer, Apply<F, S>>, "the coalgebra's layer holds seeds of a type the walk cannot name");
  using type = S;
};
template <class F, class Layer, class S>
struct SeedOf<F, Layer, S, std::enable_if_t<!std::is_same_v<Layer, Apply<F, S>> && platform::HasTag<Layer>>> {
  using type = platform::elemOf<Layer>;
};

// Recursion through the stack guard that passes through it only once the stack has grown
// by a span since it last did, on the thread that made it (the way the platform's lazy right
// fold goes); on any other thread every level passes through the guard.
class Recursion {
 public:
  Recursion() noexcept : owner_(std::this_thread::get_id()) {}
  Recursion(const Recursion&) noexcept : Recursion() {}
  Recursion& operator=(const Recursion&) = delete;
  bool onOwner() const noexcept { return std::this_thread::get_id() == owner_; }
  // g() one level deeper.
  template <class G>
  auto operator()(G&& g) const {
    if (!onOwner()) return platform::detail::callWithStackRoom(g);
    return onOwnerCall(g);
  }
  // The same, called on the thread that made it.
  template <class G>
  auto onOwnerCall(G&& g) const {
    if (platform::detail::withinStackMark(mark_)) return g();
    return guarded(g);
  }

 private:
  template <class G>
  [[gnu::noinline]] auto guarded(G& g) const {
    return platform::detail::callWithStackRoom([&] {
      struct Restore {
        const Recursion* r;
        platform::detail::StackMark saved;
        ~Restore() { r->mark_ = saved; }
      } restore{this, mark_};
      mark_ = platform::detail::stackHere();
      return g();
    });
  }

  std::thread::id owner_;
  mutable platform::detail::StackMark mark_ = nullptr;  // where it last passed the guard
};

template <class W>
class Position;

// The levels of plain recursion the walks on a thread have open (see `Walk::position`), and
// the most they may: past it a walk turns to its work stack. While one does, the count
// stands one past the bound.
struct PlainLevels {
  static constexpr unsigned bound = 2048;
  static inline thread_local unsigned open = 0;
  struct Enter {
    unsigned saved;
    explicit Enter(unsigned next) noexcept : saved(std::exchange(open, next)) {}
    Enter(const Enter&) = delete;
    Enter& operator=(const Enter&) = delete;
    ~Enter() { open = saved; }
  };
};

// A vector a walk's work stack reuses: each thread keeps the one its last walk of the same
// kind grew, up to 8 MiB, so that walks one after another do not grow their stacks again
// (growing one into fresh memory costs about as much as the walk itself).
template <class T>
class Scratch {
 public:
  Scratch() noexcept : v_(std::move(spare())) { v_.clear(); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() {
    if (v_.capacity() * sizeof(T) > keep) return;
    v_.clear();
    std::vector<T>& s = spare();
    if (s.capacity() < v_.capacity()) s = std::move(v_);
  }
  std::vector<T>& operator*() noexcept { return v_; }
  std::vector<T>* operator->() noexcept { return &v_; }

 private:
  static constexpr std::size_t keep = std::size_t(8) << 20;
  static std::vector<T>& spare() noexcept {
    static thread_local std::vector<T> s;
    return s;
  }
  std::vector<T> v_;
};

// One walk of a scheme over the functor F. The scheme (`Spec`) says what a position holds
// (`Child`), what a walk gives (`Result`), how a position opens into a layer (`open`: a
// reference to one in place, or a fresh one the walk keeps while it is needed) and how a
// layer of results closes into a result (`close`). Copies of the functions a layer is mapped
// with keep the walk alive (a functor that defers a position keeps one): the count of
// owners is the walk's own.
template <class F, class Spec>
class Walk {
 public:
  using Child = typename Spec::Child;
  using Result = typename Spec::Result;

  template <class Root>
  static Result start(Spec spec, const Root& root) {
    Walk* w = new Walk(std::move(spec));
    struct Drop {
      Walk* w;
      ~Drop() { w->release(); }
    } drop{w};
    return w->begin(root);
  }

  void retain() const noexcept { platform::detail::countUp(owners_); }
  void release() const noexcept {
    if (platform::detail::countDown(owners_)) delete this;
  }

  // The result for position c of the layer numbered `layer`: the one computed ahead while
  // that layer is being mapped and c is the next position the probe noted. Any other
  // position (one the functor deferred and is asked for now, or one the second mapping
  // visits out of the probe's order) is computed by the plain recursion: directly while the
  // stack has grown by less than a span since the walk last passed through the stack guard,
  // else through the guard (the way the lazy right fold of the platform goes).
  //
  // A walk begins as that plain recursion (layer 0 throughout), which costs no probe and no
  // work stack: up to `plainLevels` levels of it may be open on a thread at once, counted
  // over every walk running there. The position met at that depth, and every position below
  // it, is walked with the work stack instead (`run`); positions asked for from inside that
  // walk recurse plainly, as they always did. The order of the algebra's and coalgebra's
  // calls is the recursion's either way.
  Result position(std::uint64_t layer, const Child& c) const {
    if (layer == 0 && PlainLevels::open < PlainLevels::bound && recursion_.onOwner()) return plain(c);
    return otherPosition(layer, c);
  }

 private:
  using Opened = decltype(std::declval<const Spec&>().open(std::declval<const Child&>()));
  static constexpr bool inPlace = std::is_lvalue_reference_v<Opened>;
  using Layer = std::remove_cvref_t<Opened>;

  // The bytes of frames a walk may hold beyond the thread's stack bound: about what a thread's
  // own stack gives plain recursion before the guard adds any.
  static constexpr std::size_t ownStackRoom = std::size_t(8) << 20;

  // The layer being mapped, with the results of the positions the probe noted.
  struct Open {
    std::uint64_t layer = 0;
    const Child* const* kids = nullptr;
    Result* results = nullptr;
    std::size_t count = 0;
    std::size_t cursor = 0;
  };
  struct Frame {
    const Layer* layer;
    std::size_t kid0;     // its positions, in `kids`
    std::size_t count;
    std::size_t next;     // the next one to walk
    std::size_t result0;  // their results, in `results`
  };

  explicit Walk(Spec spec) : spec_(std::move(spec)) {}

  // One level of the plain recursion, or (past the bound) the walk below c with the work
  // stack, with no plain recursion opened inside it.
  template <class Root>
  Result plain(const Root& c) const {
    PlainLevels::Enter level(PlainLevels::open + 1);
    return recursion_.onOwnerCall([&] { return step(c); });
  }
  template <class Root>
  [[gnu::noinline]] Result deep(const Root& c) const {
    PlainLevels::Enter level(PlainLevels::bound + 1);
    return run(c);
  }
  [[gnu::noinline]] Result otherPosition(std::uint64_t layer, const Child& c) const {
    if (!recursion_.onOwner()) return recursion_([&] { return step(c); });
    if (layer != 0 && layer == open_.layer && open_.cursor < open_.count && open_.kids[open_.cursor] == &c)
      return std::move(open_.results[open_.cursor++]);
    if (PlainLevels::open < PlainLevels::bound) return plain(c);
    if (PlainLevels::open == PlainLevels::bound) return recursion_.onOwnerCall([&] { return deep(c); });
    return recursion_.onOwnerCall([&] { return step(c); });
  }
  template <class Root>
  Result begin(const Root& root) const {
    if (PlainLevels::open < PlainLevels::bound) return plain(root);
    return deep(root);
  }

  template <class Root>
  Result run(const Root& root) const {
    decltype(auto) top = spec_.open(root);
    Scratch<const Child*> kids;
    probe(top, *kids);
    if (kids->empty()) return spec_.close(platform::Functor<F>::fmap(Position<Walk>(*this, 0), top));
    return runDeep(top, *kids);
  }

  // Appends the positions `fmap` visits at once, in its order.
  static void probe(const Layer& l, std::vector<const Child*>& kids) {
    (void)platform::Functor<F>::fmap(
        [&kids](const Child& c) {
          kids.push_back(&c);
          return Probe{};
        },
        l);
  }

  // The layer closed with the results of its positions: those in `results` for the ones the
  // probe noted (in its order), the others by `position`.
  Result close(const Layer& l, const Child* const* kids, Result* results, std::size_t count) const {
    const std::uint64_t id = ++layers_;
    auto mapped = [&] {
      struct Restore {
        const Walk* w;
        Open saved;
        ~Restore() { w->open_ = saved; }
      } restore{this, open_};
      open_ = Open{id, kids, results, count, 0};
      Position<Walk> pos(*this, id);
      return platform::Functor<F>::fmap(pos, l);
    }();
    return spec_.close(std::move(mapped));
  }
  // One level of the plain recursion: c's layer mapped with positions computed on demand.
  // It touches no state of the walk, so any thread may run it.
  template <class Root>
  Result step(const Root& c) const {
    Position<Walk> pos(*this, 0);
    return spec_.close(platform::Functor<F>::fmap(pos, spec_.open(c)));
  }
  // The post-order walk below a layer with positions to visit first.
  [[gnu::noinline]] Result runDeep(const Layer& top, std::vector<const Child*>& kids) const {
    constexpr std::size_t perFrame = sizeof(Frame) + sizeof(Result) + sizeof(const Child*) + (inPlace ? 0 : sizeof(Layer));
    const std::size_t maxFrames = (platform::stackBound() + ownStackRoom) / perFrame;
    Scratch<Frame> framesHeld;
    Scratch<Result> resultsHeld;
    std::vector<Frame>& frames = *framesHeld;
    std::vector<Result>& results = *resultsHeld;
    std::deque<Layer> held;  // the layers of the open frames under the top one, when fresh
    frames.push_back(Frame{&top, 0, kids.size(), 0, 0});
    for (;;) {
      Frame& f = frames.back();
      if (f.next < f.count) {
        const Child& c = *kids[f.kid0 + f.next++];
        const Layer* l;
        if constexpr (inPlace) l = &spec_.open(c);
        else l = &held.emplace_back(spec_.open(c));
        const std::size_t kid0 = kids.size();
        probe(*l, kids);
        if (kids.size() == kid0) {
          results.push_back(spec_.close(platform::Functor<F>::fmap(Position<Walk>(*this, 0), *l)));
          if constexpr (!inPlace) held.pop_back();
          continue;
        }
        if (frames.size() >= maxFrames) throw platform::StackOverflow();
        frames.push_back(Frame{l, kid0, kids.size() - kid0, 0, results.size()});
        continue;
      }
      Result r = close(*f.layer, kids.data() + f.kid0, results.data() + f.result0, f.count);
      while (results.size() > f.result0) results.pop_back();
      kids.resize(f.kid0);
      frames.pop_back();
      if (frames.empty()) return r;
      if constexpr (!inPlace) held.pop_back();
      results.push_back(std::move(r));
    }
  }

  Spec spec_;
  Recursion recursion_;
  mutable std::atomic<std::size_t> owners_{1};
  mutable Open open_;
  mutable std::uint64_t layers_ = 0;
};

// The function a layer is mapped with to close it. The one the walk makes lives in the walk's
// own call; a copy (made by a functor that defers the position) may be called after the walk
// has ended, so it owns the walk.
template <class W>
class Position {
 public:
  Position(const W& w, std::uint64_t layer) noexcept : w_(&w), layer_(layer), owns_(false) {}
  Position(const Position& o) noexcept : w_(o.w_), layer_(o.layer_), owns_(true) { w_->retain(); }
  Position(Position&& o) noexcept : w_(o.w_), layer_(o.layer_), owns_(true) {
    if (o.owns_) o.owns_ = false;
    else w_->retain();
  }
  Position& operator=(const Position& o) noexcept {
    o.w_->retain();
    if (owns_) w_->release();
    w_ = o.w_;
    layer_ = o.layer_;
    owns_ = true;
    return *this;
  }
  ~Position() {
    if (owns_) w_->release();
  }
  typename W::Result operator()(const typename W::Child& c) const { return w_->position(layer_, c); }

 private:
  const W* w_;
  std::uint64_t layer_;
  bool owns_;
};

template <class F, class Spec, class Root>
auto walk(Spec spec, const Root& root) {
  return Walk<F, Spec>::start(std::move(spec), root);
}

// The fold of a Fix (the layer in place) or of a Mu or Nu handle (a fresh layer), closed by
// the algebra.
template <class F, class X, class Alg, class R>
struct FoldSpec {
  using Child = X;
  using Result = R;
  Alg alg;
  decltype(auto) open(const X& x) const {
    if constexpr (std::is_same_v<X, Fix<F>>) return (x.unFix);
    else return x.layer();
  }
  template <class L>
  R close(L&& l) const {
    return alg(std::forward<L>(l));
  }
};
// The coalgebra's layer, closed by `close`: a Fix (the unfold) or the algebra (the refold).
template <class F, class Coalg, class Close, class S, class R>
struct UnfoldSpec {
  using Child = typename SeedOf<F, std::remove_cvref_t<std::invoke_result_t<const Coalg&, const S&>>, S>::type;
  using Result = R;
  Coalg coalg;
  Close finish;
  template <class X>
  auto open(const X& s) const {
    return coalg(s);
  }
  template <class L>
  R close(L&& l) const {
    return finish(std::forward<L>(l));
  }
};
template <class F>
struct WrapFix {
  template <class L>
  Fix<F> operator()(L&& l) const {
    return Fix<F>{std::forward<L>(l)};
  }
};
}  // namespace detail

// ---- Mu and Nu: handles to a node that yields one layer ----

template <class F>
class Mu;
template <class F>
class Nu;

namespace detail {
// A node yielding one layer of handles. Its count of handles is its own; the last handle
// frees it through the run loop's disposal queue, so a node whose layer or seed holds
// handles to further nodes (a chain of wrapped layers) is freed after it, not inside it.
template <class H>
struct LayerNode {
  virtual ~LayerNode() = default;
  virtual Apply<typename H::Functor, H> layer() const = 0;
  void retain() const noexcept { platform::detail::countUp(handles_); }
  void release() const noexcept {
    if (platform::detail::countDown(handles_))
      platform::runloop::disposeLater(const_cast<LayerNode*>(this),
                                      [](void* p) noexcept { delete static_cast<LayerNode*>(p); });
  }

 private:
  mutable std::atomic<std::size_t> handles_{1};
};
template <class H, class Fn>
struct LayerFrom final : LayerNode<H> {
  explicit LayerFrom(Fn f) : f_(std::move(f)) {}
  Apply<typename H::Functor, H> layer() const override { return f_(); }
  Fn f_;
};
// A counted reference to a node.
template <class H>
class NodeRef {
 public:
  explicit NodeRef(const LayerNode<H>* adopt) noexcept : p_(adopt) {}
  NodeRef(const NodeRef& o) noexcept : p_(o.p_) {
    if (p_) p_->retain();
  }
  NodeRef(NodeRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  NodeRef& operator=(NodeRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~NodeRef() {
    if (p_) p_->release();
  }
  const LayerNode<H>* operator->() const noexcept { return p_; }

 private:
  const LayerNode<H>* p_;
};
template <class H, class Fn>
H makeHandle(Fn f) {
  return H(NodeRef<H>(new LayerFrom<H, Fn>(std::move(f))));
}
template <class F, class Fn, class Layer>
auto mapLayer(Fn&& f, Layer&& layer) {
  return platform::Functor<F>::fmap(std::forward<Fn>(f), std::forward<Layer>(layer));
}

// The result type of an algebra: given, or read off its call operator.
struct Deduce {};
template <class T>
struct CallResult : CallResult<decltype(&T::operator())> {};
template <class R, class C, class... A>
struct CallResult<R (C::*)(A...) const> {
  using type = R;
};
template <class R, class C, class... A>
struct CallResult<R (C::*)(A...)> {
  using type = R;
};
template <class R, class... A>
struct CallResult<R (*)(A...)> {
  using type = R;
};
template <class A, class Alg>
struct AlgResultT {
  using type = A;
};
template <class Alg>
struct AlgResultT<Deduce, Alg> {
  using type = std::remove_cvref_t<typename CallResult<Alg>::type>;
};
template <class A, class Alg>
using AlgResult = typename AlgResultT<A, Alg>::type;

}  // namespace detail

template <class F>
class Mu {
 public:
  using Functor = F;
  // One layer of the structure, computed again on every call.
  Apply<F, Mu> layer() const { return node_->layer(); }

 private:
  explicit Mu(detail::NodeRef<Mu> n) noexcept : node_(std::move(n)) {}
  template <class H, class Fn>
  friend H detail::makeHandle(Fn f);
  detail::NodeRef<Mu> node_;
};

template <class F>
class Nu {
 public:
  using Functor = F;
  // The step applied to the seed, each position rebuilt as a Nu with the same step.
  Apply<F, Nu> layer() const { return node_->layer(); }

 private:
  explicit Nu(detail::NodeRef<Nu> n) noexcept : node_(std::move(n)) {}
  template <class H, class Fn>
  friend H detail::makeHandle(Fn f);
  detail::NodeRef<Nu> node_;
};

// foldMu alg m: alg applied to the layer with the fold mapped over its positions. The result
// type A is the algebra's own (give it, `foldMu<A>(alg, m)`, for a generic algebra).
template <class A = detail::Deduce, class F, class Alg>
auto foldMu(const Alg& alg, const Mu<F>& m) {
  return detail::walk<F>(detail::FoldSpec<F, Mu<F>, Alg, detail::AlgResult<A, Alg>>{alg}, m);
}

template <class F, class Coalg, class S>
Mu<F> unfoldMu(Coalg coalg, S seed) {
  return detail::makeHandle<Mu<F>>([coalg = std::move(coalg), seed = std::move(seed)]() {
    return detail::mapLayer<F>([coalg](const auto& s) { return unfoldMu<F>(coalg, s); }, coalg(seed));
  });
}
template <class F>
Mu<F> wrapMu(Apply<F, Mu<F>> layer) {
  return detail::makeHandle<Mu<F>>([layer = std::move(layer)]() { return layer; });
}
template <class F>
Apply<F, Mu<F>> unwrapMu(const Mu<F>& m) {
  return m.layer();
}
// A Mu from a fold function: a callable that, given an algebra (a function from a layer of
// Mu values to a Mu), folds with it. It is run with the algebra `wrapMu`.
template <class F, class Fold>
Mu<F> muFromFold(Fold fold) {
  return detail::makeHandle<Mu<F>>([fold = std::move(fold)]() {
    std::function<Mu<F>(Apply<F, Mu<F>>)> alg = [](Apply<F, Mu<F>> l) { return wrapMu<F>(std::move(l)); };
    return fold(alg).layer();
  });
}
// The fold function of a Mu: given an algebra, its fold.
template <class F>
auto unMu(const Mu<F>& m) {
  return [m](const auto& alg) { return foldMu(alg, m); };
}

template <class F, class Step, class S>
Nu<F> unfoldNu(Step step, S seed) {
  return detail::makeHandle<Nu<F>>([step = std::move(step), seed = std::move(seed)]() {
    return detail::mapLayer<F>([step](const auto& s) { return unfoldNu<F>(step, s); }, step(seed));
  });
}
template <class F>
Apply<F, Nu<F>> unwrapNu(const Nu<F>& v) {
  return v.layer();
}
// The Nu whose seed is the layer and whose step unwraps the positions.
template <class F>
Nu<F> wrapNu(Apply<F, Nu<F>> layer) {
  return unfoldNu<F>([](const Apply<F, Nu<F>>& l) { return detail::mapLayer<F>([](const Nu<F>& v) { return unwrapNu(v); }, l); },
                     std::move(layer));
}
template <class A = detail::Deduce, class F, class Alg>
auto foldNu(const Alg& alg, const Nu<F>& v) {
  return detail::walk<F>(detail::FoldSpec<F, Nu<F>, Alg, detail::AlgResult<A, Alg>>{alg}, v);
}

// ---- Recursion schemes over Fix ----

// The result type A is the algebra's own; give it (`foldFix<A>(alg, x)`) for a generic algebra.
template <class A = detail::Deduce, class F, class Alg>
auto foldFix(const Alg& alg, const Fix<F>& x) {
  return detail::walk<F>(detail::FoldSpec<F, Fix<F>, Alg, detail::AlgResult<A, Alg>>{alg}, x);
}
template <class A = detail::Deduce, class F, class Alg>
auto cata(const Alg& alg, const Fix<F>& x) {
  return foldFix<A>(alg, x);
}
template <class F, class Coalg, class S>
Fix<F> unfoldFix(const Coalg& coalg, const S& seed) {
  return detail::walk<F>(detail::UnfoldSpec<F, Coalg, detail::WrapFix<F>, S, Fix<F>>{coalg, {}}, seed);
}
template <class F, class Coalg, class S>
Fix<F> ana(const Coalg& coalg, const S& seed) {
  return unfoldFix<F>(coalg, seed);
}
// The unfold fused into the fold: no Fix is built between them.
template <class F, class A = detail::Deduce, class Alg, class Coalg, class S>
auto refold(const Alg& alg, const Coalg& coalg, const S& seed) {
  using R = detail::AlgResult<A, Alg>;
  return detail::walk<F>(detail::UnfoldSpec<F, Coalg, Alg, S, R>{coalg, alg}, seed);
}
template <class F, class A = detail::Deduce, class Alg, class Coalg, class S>
auto hylo(const Alg& alg, const Coalg& coalg, const S& seed) {
  return refold<F, A>(alg, coalg, seed);
}

// Monadic forms in the monad tagged M; positions visited with the layer's traversal, each
// layer one level of recursion that passes through the stack guard every few levels.
// Children before their parent (post-order).
// The monadic algebra's result type R (an action of M) is read off it, or given.
template <class M, class R = detail::Deduce, class F, class Alg>
auto foldFixM(const Alg& alg, const Fix<F>& x) {
  using MR = detail::AlgResult<R, Alg>;
  struct State {
    Alg alg;
    detail::Recursion recursion;
  };
  struct Go {
    std::shared_ptr<const State> st;
    MR operator()(const Fix<F>& y) const {
      return st->recursion([&] {
        auto children = platform::Traversable<F>::template traverse<M>(*this, y.unFix);
        return platform::Monad<M>::bind(std::move(children), [s = st](const auto& layer) { return s->alg(layer); });
      });
    }
  };
  return Go{std::make_shared<const State>(State{alg, {}})}(x);
}
template <class M, class R = detail::Deduce, class F, class Alg>
auto cataM(const Alg& alg, const Fix<F>& x) {
  return foldFixM<M, R>(alg, x);
}
// A parent's coalgebra before its children, each child's subtree before the next (pre-order).
template <class M, class F, class Coalg, class S>
auto unfoldFixM(const Coalg& coalg, const S& seed) {
  struct State {
    Coalg coalg;
    detail::Recursion recursion;
  };
  struct Go {
    std::shared_ptr<const State> st;
    Apply<M, Fix<F>> operator()(const S& s) const {
      return st->recursion([&] {
        return platform::Monad<M>::bind(st->coalg(s), [self = *this](const auto& layer) {
          return platform::Functor<M>::fmap([](auto&& l) { return Fix<F>{std::forward<decltype(l)>(l)}; },
                                            platform::Traversable<F>::template traverse<M>(self, layer));
        });
      });
    }
  };
  return Go{std::make_shared<const State>(State{coalg, {}})}(seed);
}
template <class M, class F, class Coalg, class S>
auto anaM(const Coalg& coalg, const S& seed) {
  return unfoldFixM<M, F>(coalg, seed);
}
template <class M, class F, class R = detail::Deduce, class Alg, class Coalg, class S>
auto refoldM(const Alg& alg, const Coalg& coalg, const S& seed) {
  using MR = detail::AlgResult<R, Alg>;
  struct State {
    Alg alg;
    Coalg coalg;
    detail::Recursion recursion;
  };
  struct Go {
    std::shared_ptr<const State> st;
    MR operator()(const S& s) const {
      return st->recursion([&] {
        return platform::Monad<M>::bind(st->coalg(s), [self = *this](const auto& layer) {
          return platform::Monad<M>::bind(platform::Traversable<F>::template traverse<M>(self, layer),
                                          [st = self.st](const auto& results) { return st->alg(results); });
        });
      });
    }
  };
  return Go{std::make_shared<const State>(State{alg, coalg, {}})}(seed);
}
template <class M, class F, class R = detail::Deduce, class Alg, class Coalg, class S>
auto hyloM(const Alg& alg, const Coalg& coalg, const S& seed) {
  return refoldM<M, F, R>(alg, coalg, seed);
}

// Changing the layer functor with a layer transformation t from F to G.
// hoistFix maps with F (the source), hoistFixPrime with G (the target).
template <class G, class F, class T>
Fix<G> hoistFix(const T& t, const Fix<F>& x) {
  auto close = [t](auto&& l) { return Fix<G>{t(std::forward<decltype(l)>(l))}; };
  return detail::walk<F>(detail::FoldSpec<F, Fix<F>, decltype(close), Fix<G>>{std::move(close)}, x);
}
template <class G, class F, class T>
Fix<G> hoistFixPrime(const T& t, const Fix<F>& x) {
  auto open = [t](const Fix<F>& y) { return t(y.unFix); };
  return detail::walk<G>(detail::UnfoldSpec<G, decltype(open), detail::WrapFix<G>, Fix<F>, Fix<G>>{std::move(open), {}}, x);
}
// The transformation applied to each layer as the result is unwrapped.
template <class G, class F, class T>
Mu<G> hoistMu(const T& t, const Mu<F>& m) {
  return detail::makeHandle<Mu<G>>([t, m]() { return t(detail::mapLayer<F>([t](const Mu<F>& y) { return hoistMu<G>(t, y); }, m.layer())); });
}
template <class G, class F, class T>
Nu<G> hoistNu(const T& t, const Nu<F>& v) {
  return detail::makeHandle<Nu<G>>([t, v]() { return t(detail::mapLayer<F>([t](const Nu<F>& y) { return hoistNu<G>(t, y); }, v.layer())); });
}

// ---- Conversions ----
template <class F>
Mu<F> fixToMu(const Fix<F>& x) {
  return unfoldMu<F>([](const Fix<F>& y) { return y.unFix; }, x);
}
template <class F>
Fix<F> muToFix(const Mu<F>& m) {
  return foldMu([](Apply<F, Fix<F>> l) { return Fix<F>{std::move(l)}; }, m);
}
template <class F>
Nu<F> fixToNu(const Fix<F>& x) {
  return unfoldNu<F>([](const Fix<F>& y) { return y.unFix; }, x);
}
template <class F>
Fix<F> nuToFix(const Nu<F>& v) {
  return foldNu([](Apply<F, Fix<F>> l) { return Fix<F>{std::move(l)}; }, v);
}

// The data-reflection descriptor "Data.Fix.Fix": one prefix constructor "Fix" (index 1) with
// the field "unFix".
const platform::DataType& fixDataType();

namespace detail {
// "name " and the body at precedence 11, parenthesised above 10.
void showWrapped(std::string_view name, int precedence, platform::String& out, const std::function<void()>& body);
// A numbered placeholder for a position in a layer's printed text: two noncharacters around
// the number. No printed form holds them raw (printing escapes every character beyond
// ASCII), so `splitHoles` finds exactly the placeholders, calling `text` with each piece
// between them and `hole` with each placeholder's number, in order.
void putHole(std::size_t index, platform::String& out);
void splitHoles(const platform::String& s, const std::function<void(platform::String)>& text,
                const std::function<void(std::size_t)>& hole);
// The words of a wrapper's printed form, read as identifiers in order.
platform::ReadPrec<platform::readp::Unit> expectWords(std::vector<std::string_view> words);
}  // namespace detail

}  // namespace recursa

namespace platform {

template <class F>
struct Eq<recursa::Fix<F>> : EqBase<recursa::Fix<F>, Eq<recursa::Fix<F>>> {
  using X = recursa::Fix<F>;
  using Pair = std::pair<const X*, const X*>;
  // A work list of position pairs still to compare: the lifted equality of each layer is
  // asked with a relation that records its pairs, so depth costs no stack.
  static bool eq(const X& a, const X& b) {
    recursa::detail::Scratch<Pair> workHeld, foundHeld;
    std::vector<Pair>& work = *workHeld;
    std::vector<Pair>& found = *foundHeld;
    work.emplace_back(&a, &b);
    while (!work.empty()) {
      const Pair next = work.back();
      work.pop_back();
      found.clear();
      bool same = Eq1<F>::liftEq(
          [&found](const X& p, const X& q) {
            found.emplace_back(&p, &q);
            return true;
          },
          next.first->unFix, next.second->unFix);
      if (!same) return false;
      work.insert(work.end(), found.rbegin(), found.rend());
    }
    return true;
  }
};
// Ordering is lexicographic in the order the lifted comparison visits the positions. Each
// layer pair is asked once with a relation that records its position pairs and calls them
// equal: the pairs it visits are the ones before the first structural difference (or all of
// them), and its answer is that difference (or EQ). The first unequal answer in that
// depth-first order decides; the pairs still to compare wait on an explicit stack.
template <class F>
struct Ord<recursa::Fix<F>> : OrdFromCompare<recursa::Fix<F>, Ord<recursa::Fix<F>>> {
  using X = recursa::Fix<F>;
  static Ordering compare(const X& a, const X& b) {
    struct Item {
      const X* first;  // null: the layer's own answer once its pairs are equal
      const X* second;
      Ordering layer;
    };
    recursa::detail::Scratch<Item> workHeld;
    recursa::detail::Scratch<std::pair<const X*, const X*>> foundHeld;
    std::vector<Item>& work = *workHeld;
    std::vector<std::pair<const X*, const X*>>& found = *foundHeld;
    work.push_back(Item{&a, &b, Ordering::EQ});
    while (!work.empty()) {
      const Item next = work.back();
      work.pop_back();
      if (!next.first) {
        if (next.layer != Ordering::EQ) return next.layer;
        continue;
      }
      found.clear();
      const Ordering layer = Ord1<F>::liftCompare(
          [&found](const X& p, const X& q) {
            found.emplace_back(&p, &q);
            return Ordering::EQ;
          },
          next.first->unFix, next.second->unFix);
      work.push_back(Item{nullptr, nullptr, layer});
      for (std::size_t i = found.size(); i-- > 0;) work.push_back(Item{found[i].first, found[i].second, Ordering::EQ});
    }
    return Ordering::EQ;
  }
};
// Printing renders one layer at a time: the layer's positions print as numbered
// placeholders, and the text is then emitted piece by piece from an explicit stack, each
// placeholder replaced by its position's own rendering, so depth costs no call stack.
template <class F>
struct Show<recursa::Fix<F>> : ShowDefaults<recursa::Fix<F>> {
  using X = recursa::Fix<F>;
  static void showsPrec(int d, const X& x, String& out) {
    struct Item {
      String text;          // a piece of text, or (when `at` is set) a value still to render
      const X* at;
      int precedence;
    };
    recursa::detail::Scratch<Item> workHeld;
    std::vector<Item>& work = *workHeld;
    work.push_back(Item{{}, &x, d});
    std::vector<std::pair<int, const X*>> holes;
    ShowsPrecFn<X> sp = [&holes](int p, const X& y, String& o) {
      recursa::detail::putHole(holes.size(), o);
      holes.emplace_back(p, &y);
    };
    ShowListFn<X> sl = [&sp](std::span<const X> ys, String& o) {
      o += U'[';
      for (std::size_t i = 0; i < ys.size(); ++i) {
        if (i > 0) o += U',';
        sp(0, ys[i], o);
      }
      o += U']';
    };
    std::vector<Item> pieces;
    String layer;
    while (!work.empty()) {
      Item next = std::move(work.back());
      work.pop_back();
      if (!next.at) {
        out += next.text;
        continue;
      }
      holes.clear();
      layer.clear();
      const X& y = *next.at;
      recursa::detail::showWrapped("Fix", next.precedence, layer,
                                   [&] { Show1<F>::liftShowsPrec(sp, sl, 11, y.unFix, layer); });
      // The text before the first placeholder is due now; the rest waits its turn.
      pieces.clear();
      bool first = true;
      recursa::detail::splitHoles(
          layer,
          [&](String text) {
            if (first) out += text;
            else pieces.push_back(Item{std::move(text), nullptr, 0});
            first = false;
          },
          [&](std::size_t i) {
            first = false;
            pieces.push_back(Item{{}, holes.at(i).second, holes.at(i).first});
          });
      for (std::size_t i = pieces.size(); i-- > 0;) work.push_back(std::move(pieces[i]));
    }
  }
};
template <class F>
struct Read<recursa::Fix<F>> : ReadDefaults<recursa::Fix<F>> {
  using X = recursa::Fix<F>;
  static ReadPrec<X> readPrec() {
    // The positions' readers are built when used, so the definition is not endless. Each
    // position is an inner layer (`nested`): deep input runs with stack room, and nesting
    // beyond `readprec::maxNestingDepth` layers gives no reading.
    ReadPrec<X> rp = readprec::nested(ReadPrec<X>([](int d) { return readPrec().at(d); }));
    ReadPrec<std::vector<X>> rl([rp](int d) { return readprec::list(rp).at(d); });
    return readprec::constructor("Fix", [](const Apply<F, X>& l) { return X{l}; }, Read1<F>::liftReadPrec(rp, rl));
  }
};
template <class F>
struct Hashable<recursa::Fix<F>> : HashableBase<recursa::Fix<F>, Hashable<recursa::Fix<F>>> {
  using X = recursa::Fix<F>;
  // The salt threads through a layer's positions, so a position's hash is known only once
  // the ones before it are. Each layer is hashed again with one more position known: the
  // first unknown position (with the salt it was given) becomes a frame of its own on an
  // explicit stack, and its result is handed back to the layer that asked for it. A layer
  // of n positions is hashed n + 1 times; depth costs no call stack.
  static Int hashWithSalt(Int salt, const X& x) {
    struct Frame {
      const X* value;
      Int salt;
      std::size_t known0;  // the hashes of the layer's first positions, in order, from known[known0]
    };
    recursa::detail::Scratch<Frame> workHeld;
    recursa::detail::Scratch<Int> knownHeld;
    std::vector<Frame>& work = *workHeld;
    std::vector<Int>& known = *knownHeld;  // the open frames' known hashes, each frame's after the one below
    work.push_back(Frame{&x, salt, 0});
    for (;;) {
      const Frame top = work.back();
      const std::size_t have = known.size() - top.known0;
      std::size_t asked = 0;
      const X* pending = nullptr;
      Int pendingSalt = 0;
      const Int h = Hashable1<F>::liftHashWithSalt(
          [&](Int s, const X& y) -> Int {
            const std::size_t i = asked++;
            if (i < have) return known[top.known0 + i];
            if (!pending) {
              pending = &y;
              pendingSalt = s;
            }
            return 0;  // this run's result is discarded
          },
          top.salt, top.value->unFix);
      if (pending) {
        work.push_back(Frame{pending, pendingSalt, known.size()});
        continue;
      }
      work.pop_back();
      known.resize(top.known0);
      if (work.empty()) return h;
      known.push_back(h);
    }
  }
  static Int hash(const X& x) { return hashWithSalt(defaultSalt, x); }
};
template <class F>
struct NFData<recursa::Fix<F>> {
  static constexpr bool isInstance = true;
  static constexpr bool trivial = false;
  // Every layer is evaluated once; the positions still to visit wait in a work list, so
  // depth costs no stack.
  static void rnf(const recursa::Fix<F>& x) {
    recursa::detail::Scratch<const recursa::Fix<F>*> workHeld;
    std::vector<const recursa::Fix<F>*>& work = *workHeld;
    work.push_back(&x);
    while (!work.empty()) {
      const recursa::Fix<F>* next = work.back();
      work.pop_back();
      NFData1<F>::liftRnf([&work](const recursa::Fix<F>& y) { work.push_back(&y); }, next->unFix);
    }
  }
};

// One constructor whose one child is the layer.
template <class F>
  requires HasData<Apply<F, recursa::Fix<F>>>
struct Data<recursa::Fix<F>> : DataAlgebraic<recursa::Fix<F>, Data<recursa::Fix<F>>> {
  using X = recursa::Fix<F>;
  using Layer = Apply<F, X>;
  static const DataType& dataTypeOf() { return recursa::fixDataType(); }
  static int constrIndex(const X&) { return 1; }
  template <class G>
  static void visit(const X& x, G&& g) {
    g([](const Layer& l) { return X{l}; }, x.unFix);
  }
  template <class K>
  static X gunfold(const Constr&, K&& k) {
    return X{k(std::type_identity<Layer>{})};
  }
};

// The generic representation: one constructor with the one field, the layer.
template <class F>
struct Generic<recursa::Fix<F>>
    : GenericDecl<recursa::Fix<F>, Generic<recursa::Fix<F>>, MetaData<"Fix", "Data.Fix", "recursa", true>,
                  GenericCon<MetaCons<"Fix", PrefixI, true>, GenericField<MetaSel<"unFix">, Apply<F, recursa::Fix<F>>>>> {
  static std::size_t conIndex(const recursa::Fix<F>&) noexcept { return 0; }
  template <std::size_t I>
  static auto fields(const recursa::Fix<F>& x) {
    return std::make_tuple(x.unFix);
  }
  template <std::size_t I, class Tuple>
  static recursa::Fix<F> make(Tuple t) {
    return {std::move(std::get<0>(t))};
  }
};

// Mu and Nu compare, print and read through their Fix forms.
#define RECURSA_VIA_FIX(Handle, toFix, fromFix, word)                                                            \
  template <class F>                                                                                             \
  struct Eq<recursa::Handle<F>> : EqBase<recursa::Handle<F>, Eq<recursa::Handle<F>>> {                           \
    static bool eq(const recursa::Handle<F>& a, const recursa::Handle<F>& b) {                                   \
      return Eq<recursa::Fix<F>>::eq(recursa::toFix(a), recursa::toFix(b));                                      \
    }                                                                                                            \
  };                                                                                                             \
  template <class F>                                                                                             \
  struct Ord<recursa::Handle<F>> : OrdFromCompare<recursa::Handle<F>, Ord<recursa::Handle<F>>> {                 \
    static Ordering compare(const recursa::Handle<F>& a, const recursa::Handle<F>& b) {                          \
      return Ord<recursa::Fix<F>>::compare(recursa::toFix(a), recursa::toFix(b));                                \
    }                                                                                                            \
  };                                                                                                             \
  template <class F>                                                                                             \
  struct Show<recursa::Handle<F>> : ShowDefaults<recursa::Handle<F>> {                                           \
    static void showsPrec(int d, const recursa::Handle<F>& x, String& out) {                                     \
      recursa::detail::showWrapped(word " unFix", d, out,                                                        \
                                   [&] { Show<recursa::Fix<F>>::showsPrec(11, recursa::toFix(x), out); });       \
    }                                                                                                            \
  };                                                                                                             \
  template <class F>                                                                                             \
  struct Read<recursa::Handle<F>> : ReadDefaults<recursa::Handle<F>> {                                           \
    static ReadPrec<recursa::Handle<F>> readPrec() {                                                             \
      auto body = recursa::detail::expectWords({word, "unFix"})                                                  \
                      .then(readprec::step(Read<recursa::Fix<F>>::readPrec()))                                   \
                      .map([](const recursa::Fix<F>& x) { return recursa::fromFix(x); });                        \
      return readprec::parens(readprec::prec(appPrec, body));                                                    \
    }                                                                                                            \
  };
RECURSA_VIA_FIX(Mu, muToFix, fixToMu, "unfoldMu")
RECURSA_VIA_FIX(Nu, nuToFix, fixToNu, "unfoldNu")
#undef RECURSA_VIA_FIX

}  // namespace platform
