#pragma once
// The closures this library stores: held once, shared by every copy, called through the
// stack guard and freed without recursion.
//
// A store's or a traced value's accessor, a co-Kleisli arrow and a function comonad's
// function are `std::function`s; each one the library builds (an `extend`, `fmap`, `<@>`,
// composition, …) captures the function below it, so a chain of n such operations is a chain
// of n closures. `detail::sharedFunction<Sig>(f)` keeps f in one reference-counted node:
// - copying the function copies a pointer, so a level costs the same however deep the chain
//   below it is;
// - calling it runs f through `platform::withStackRoom`, so reading the top of a chain whose
//   every level calls the level below may go as deep as the thread's stack bound allows (a
//   level of a store chain takes some 180 bytes of it in an optimised build, so the default
//   bound of 128 MiB carries some 700 000 levels; STRATA_STACK_BOUND raises it);
// - the last owner of a node frees it through the run loop's disposal queue
//   (`platform::runloop::disposeLater`): a node freed while another is being freed waits
//   its turn, so dropping a chain of any length uses constant stack. The nodes of a chain
//   are freed from the top down.
//
// The closure is called as a const object, as `std::function` calls a closure that is not
// `mutable`; its result is returned by value.
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include <platform/Control/Monad/RunLoop.hpp>
#include <platform/System/StackGuard.hpp>

namespace contexo::detail {

class SharedNode {
 public:
  SharedNode(const SharedNode&) = delete;
  SharedNode& operator=(const SharedNode&) = delete;

  void retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  void release() const noexcept {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
      platform::runloop::disposeLater(const_cast<SharedNode*>(this), &SharedNode::destroy);
  }

 protected:
  SharedNode() = default;
  virtual ~SharedNode() = default;

 private:
  static void destroy(void* node) noexcept { delete static_cast<SharedNode*>(node); }

  mutable std::atomic<std::size_t> refs_{1};
};

// A handle on one shared callable F.
template <class F>
class SharedCallable {
  struct Node final : SharedNode {
    template <class G>
    explicit Node(G&& g) : fn(std::forward<G>(g)) {}
    const F fn;
  };

 public:
  template <class G>
    requires(!std::is_same_v<std::decay_t<G>, SharedCallable>)
  explicit SharedCallable(G&& g) : node_(new Node(std::forward<G>(g))) {}
  SharedCallable(const SharedCallable& o) noexcept : node_(o.node_) { node_->retain(); }
  SharedCallable(SharedCallable&& o) noexcept : node_(std::exchange(o.node_, nullptr)) {}
  SharedCallable& operator=(SharedCallable o) noexcept {
    std::swap(node_, o.node_);
    return *this;
  }
  ~SharedCallable() {
    if (node_) node_->release();
  }

  template <class... Args>
  std::invoke_result_t<const F&, Args...> operator()(Args&&... args) const {
    using R = std::invoke_result_t<const F&, Args...>;
    static_assert(!std::is_reference_v<R>, "a shared closure returns its result by value");
    const F& fn = node_->fn;
    if constexpr (std::is_void_v<R>) {
      platform::withStackRoom([&] { fn(std::forward<Args>(args)...); });
    } else {
      std::optional<R> r;
      platform::withStackRoom([&] { r.emplace(fn(std::forward<Args>(args)...)); });
      return std::move(*r);
    }
  }

 private:
  const Node* node_;
};

template <class Sig, class F>
std::function<Sig> sharedFunction(F&& f) {
  return std::function<Sig>(SharedCallable<std::decay_t<F>>(std::forward<F>(f)));
}

}  // namespace contexo::detail
