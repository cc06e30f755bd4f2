#pragma once
// The monoid wrappers: `Dual` (combination with the arguments swapped), `Endo` (function
// composition), `monoid::Sum` and `monoid::Product` (numeric), `All` and `Any` (Boolean),
// `monoid::First` and `monoid::Last` (the first or last present optional value) and `Alt`
// (an alternative's choice as a monoid). The functor `Sum` and `Product` share the names
// `Sum` and `Product`, so both families live in namespaces named after their modules.
// Also here: the rope that gathers elements in O(1) per combination (`detail::Collect`),
// used by the folds and by `Endo`.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Data/Semigroup.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class F>
struct Alternative;

template <class A>
struct Dual {
  A getDual;
  friend bool operator==(const Dual&, const Dual&) = default;
};
template <class A>
struct Semigroup<Dual<A>> : SemigroupBase<Dual<A>, Semigroup<Dual<A>>> {
  static Dual<A> sappend(const Dual<A>& a, const Dual<A>& b) { return {Semigroup<A>::sappend(b.getDual, a.getDual)}; }
  // Rvalues pass on as rvalues, so that a monoid combining in place keeps doing so.
  static Dual<A> sappend(Dual<A>&& a, Dual<A>&& b) {
    return {Semigroup<A>::sappend(std::move(b.getDual), std::move(a.getDual))};
  }
};
template <class A>
struct Monoid<Dual<A>> : MonoidBase<Dual<A>, Monoid<Dual<A>>> {
  static Dual<A> mempty() { return {Monoid<A>::mempty()}; }
};

namespace detail {
// A monoid that gathers elements in O(1) per combination (a rope), flattened or visited at
// the end with an explicit stack and destroyed with a loop, so that the default right fold
// over foldMap and the composition of `Endo` are linear and free of recursion, and chains
// of any length are safe.
//
// A single element is held inline, without a node. Combining rvalues appends in place to
// a leaf that nothing else shares, and prepends in place to a shared-nowhere leaf kept in
// reverse order (the way a swapped combination, as in the dual monoid, grows), so that a
// fold that gathers one element at a time costs an amortised push per element.
template <class A>
struct Collect {
  struct Node {
    std::vector<A> items;
    std::shared_ptr<const Node> left, right;
    bool reversed = false;  // `items` holds the elements last first
    Node(std::vector<A> xs, std::shared_ptr<const Node> l, std::shared_ptr<const Node> r, bool rev = false)
        : items(std::move(xs)), left(std::move(l)), right(std::move(r)), reversed(rev) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() {
      std::vector<std::shared_ptr<const Node>> pending;
      if (left) pending.push_back(std::move(left));
      if (right) pending.push_back(std::move(right));
      while (!pending.empty()) {
        std::shared_ptr<const Node> n = std::move(pending.back());
        pending.pop_back();
        if (n.use_count() == 1) {
          Node& owned = const_cast<Node&>(*n);
          if (owned.left) pending.push_back(std::move(owned.left));
          if (owned.right) pending.push_back(std::move(owned.right));
        }
      }
    }
  };
  std::shared_ptr<const Node> node;
  std::optional<A> single;  // the one element, when there is exactly one and no node

  static Collect one(A a) { return made(std::move(a)); }
  // One element made in place from args.
  template <class... Args>
  static Collect made(Args&&... args) {
    Collect c;
    c.single.emplace(std::forward<Args>(args)...);
    return c;
  }
  bool empty() const noexcept { return !node && !single; }
  // The node made from this value (empty: none).
  std::shared_ptr<const Node> asNode() const {
    if (node) return node;
    if (!single) return nullptr;
    std::vector<A> items;
    items.push_back(*single);
    return std::make_shared<const Node>(std::move(items), nullptr, nullptr);
  }
  // A leaf that nothing else shares, open for change in place.
  Node* ownedLeaf() const noexcept {
    if (!node || node->left || node->right || node.use_count() != 1) return nullptr;
    return const_cast<Node*>(node.get());
  }
  static Collect leaf(std::vector<A> items, bool reversed) {
    Collect c;
    c.node = std::make_shared<const Node>(std::move(items), nullptr, nullptr, reversed);
    return c;
  }

  std::vector<A> flatten() const& {
    std::vector<A> out;
    if (single) {
      out.push_back(*single);
      return out;
    }
    std::vector<const Node*> stack;
    if (node) stack.push_back(node.get());
    while (!stack.empty()) {
      const Node* n = stack.back();
      stack.pop_back();
      if (n->reversed)
        out.insert(out.end(), n->items.rbegin(), n->items.rend());
      else
        out.insert(out.end(), n->items.begin(), n->items.end());
      if (n->right) stack.push_back(n->right.get());
      if (n->left) stack.push_back(n->left.get());
    }
    return out;
  }
  // The same, taking the elements of a leaf that nothing else shares.
  std::vector<A> flatten() && {
    if (single) {
      std::vector<A> out;
      out.push_back(std::move(*single));
      return out;
    }
    if (Node* n = ownedLeaf()) {
      std::vector<A> out = std::move(n->items);
      if (n->reversed) std::reverse(out.begin(), out.end());
      return out;
    }
    return static_cast<const Collect&>(*this).flatten();
  }
  // Calls visit on every element in order, in place: a loop over a leaf, an explicit stack
  // over a rope.
  template <class V>
  void forEach(V&& visit) const {
    if (single) {
      visit(*single);
      return;
    }
    if (!node) return;
    auto leaf = [&visit](const Node& n) {
      if (n.reversed)
        for (auto it = n.items.rbegin(); it != n.items.rend(); ++it) visit(*it);
      else
        for (const A& x : n.items) visit(x);
    };
    if (!node->left && !node->right) {
      leaf(*node);
      return;
    }
    std::vector<const Node*> stack{node.get()};
    while (!stack.empty()) {
      const Node* n = stack.back();
      stack.pop_back();
      leaf(*n);
      if (n->right) stack.push_back(n->right.get());
      if (n->left) stack.push_back(n->left.get());
    }
  }
};
}  // namespace detail
template <class A>
struct Semigroup<detail::Collect<A>> : SemigroupBase<detail::Collect<A>, Semigroup<detail::Collect<A>>> {
  using C = detail::Collect<A>;
  static C sappend(const C& a, const C& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    using N = typename C::Node;
    C c;
    c.node = std::make_shared<const N>(std::vector<A>(), a.asNode(), b.asNode());
    return c;
  }
  // (GCC 12 warns that an element moved out of `single` may be uninitialised when it is a
  // function object, although each such move follows a test that `single` holds one: a
  // false alarm of its analysis of optional values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
  static C sappend(C&& a, C&& b) {
    if (a.empty()) return std::move(b);
    if (b.empty()) return std::move(a);
    if (a.single && b.single) {
      std::vector<A> items;
      items.reserve(4);
      items.push_back(std::move(*a.single));
      items.push_back(std::move(*b.single));
      return C::leaf(std::move(items), false);
    }
    if (b.single) {
      if (auto* n = a.ownedLeaf()) {
        if (!n->reversed) {
          n->items.push_back(std::move(*b.single));
          return std::move(a);
        }
        if (n->items.size() <= 2) {  // turn a short reversed leaf round
          std::reverse(n->items.begin(), n->items.end());
          n->reversed = false;
          n->items.push_back(std::move(*b.single));
          return std::move(a);
        }
      }
    }
    if (a.single) {
      if (auto* n = b.ownedLeaf()) {
        if (n->reversed) {
          n->items.push_back(std::move(*a.single));
          return std::move(b);
        }
        if (n->items.size() <= 2) {
          std::reverse(n->items.begin(), n->items.end());
          n->reversed = true;
          n->items.push_back(std::move(*a.single));
          return std::move(b);
        }
      }
    }
    return sappend(static_cast<const C&>(a), static_cast<const C&>(b));
  }
#pragma GCC diagnostic pop
};
template <class A>
struct Monoid<detail::Collect<A>> : MonoidBase<detail::Collect<A>, Monoid<detail::Collect<A>>> {
  static detail::Collect<A> mempty() { return {}; }
};

// Endo a b = a after b: applying the combination applies b first. `appEndo` is called as a
// function (and made from one); the functions of a combination are kept in a rope, in the
// order they apply, so combining costs O(1) (a push in place when one side is a single
// function and the other is held nowhere else, as in a fold), and applying runs them with
// a loop: a combination of any length applies in linear time and constant stack.
namespace detail {
template <class A>
class EndoFunction {
 public:
  // The identity.
  EndoFunction() noexcept = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, EndoFunction> && std::is_invocable_r_v<A, std::decay_t<F>&, A>)
  EndoFunction(F&& f) : parts_(Parts::made(std::forward<F>(f))) {}

  // outer after inner.
  static EndoFunction compose(const EndoFunction& outer, const EndoFunction& inner) {
    return EndoFunction(Semigroup<Parts>::sappend(inner.parts_, outer.parts_));
  }
  static EndoFunction compose(EndoFunction&& outer, EndoFunction&& inner) {
    return EndoFunction(Semigroup<Parts>::sappend(std::move(inner.parts_), std::move(outer.parts_)));
  }

  A operator()(A a) const {
    parts_.forEach([&a](const std::function<A(A)>& part) { a = part(std::move(a)); });
    return a;
  }

 private:
  using Parts = Collect<std::function<A(A)>>;
  explicit EndoFunction(Parts parts) noexcept : parts_(std::move(parts)) {}
  Parts parts_;
};
}  // namespace detail

template <class A>
struct Endo {
  detail::EndoFunction<A> appEndo;
  A operator()(A a) const { return appEndo(std::move(a)); }
};
template <class A>
struct Semigroup<Endo<A>> : SemigroupBase<Endo<A>, Semigroup<Endo<A>>> {
  static Endo<A> sappend(const Endo<A>& f, const Endo<A>& g) { return {detail::EndoFunction<A>::compose(f.appEndo, g.appEndo)}; }
  static Endo<A> sappend(Endo<A>&& f, Endo<A>&& g) {
    return {detail::EndoFunction<A>::compose(std::move(f.appEndo), std::move(g.appEndo))};
  }
};
template <class A>
struct Monoid<Endo<A>> : MonoidBase<Endo<A>, Monoid<Endo<A>>> {
  static Endo<A> mempty() { return {}; }
};

namespace monoid {
template <class A>
struct Sum {
  A getSum;
  friend bool operator==(const Sum&, const Sum&) = default;
};
template <class A>
struct Product {
  A getProduct;
  friend bool operator==(const Product&, const Product&) = default;
};
// The first (last) present value; Nothing is the identity.
template <class A>
struct First {
  std::optional<A> getFirst;
  friend bool operator==(const First&, const First&) = default;
};
template <class A>
struct Last {
  std::optional<A> getLast;
  friend bool operator==(const Last&, const Last&) = default;
};
}  // namespace monoid

// Numeric combination uses the element's own + and *; the platform's machine integers wrap
// through their own types where that matters.
template <class A>
struct Semigroup<monoid::Sum<A>> : SemigroupBase<monoid::Sum<A>, Semigroup<monoid::Sum<A>>> {
  static monoid::Sum<A> sappend(const monoid::Sum<A>& a, const monoid::Sum<A>& b) { return {a.getSum + b.getSum}; }
};
template <class A>
struct Monoid<monoid::Sum<A>> : MonoidBase<monoid::Sum<A>, Monoid<monoid::Sum<A>>> {
  static monoid::Sum<A> mempty() { return {A(0)}; }
};
template <class A>
struct Semigroup<monoid::Product<A>> : SemigroupBase<monoid::Product<A>, Semigroup<monoid::Product<A>>> {
  static monoid::Product<A> sappend(const monoid::Product<A>& a, const monoid::Product<A>& b) {
    return {a.getProduct * b.getProduct};
  }
};
template <class A>
struct Monoid<monoid::Product<A>> : MonoidBase<monoid::Product<A>, Monoid<monoid::Product<A>>> {
  static monoid::Product<A> mempty() { return {A(1)}; }
};
template <class A>
struct Semigroup<monoid::First<A>> : SemigroupBase<monoid::First<A>, Semigroup<monoid::First<A>>> {
  static monoid::First<A> sappend(const monoid::First<A>& a, const monoid::First<A>& b) { return a.getFirst ? a : b; }
  template <class N>
  static monoid::First<A> stimes(const N& n, const monoid::First<A>& x) {
    return stimesIdempotentMonoid(n, x);
  }
};
template <class A>
struct Monoid<monoid::First<A>> : MonoidBase<monoid::First<A>, Monoid<monoid::First<A>>> {
  static monoid::First<A> mempty() { return {std::nullopt}; }
};
template <class A>
struct Semigroup<monoid::Last<A>> : SemigroupBase<monoid::Last<A>, Semigroup<monoid::Last<A>>> {
  static monoid::Last<A> sappend(const monoid::Last<A>& a, const monoid::Last<A>& b) { return b.getLast ? b : a; }
  template <class N>
  static monoid::Last<A> stimes(const N& n, const monoid::Last<A>& x) {
    return stimesIdempotentMonoid(n, x);
  }
};
template <class A>
struct Monoid<monoid::Last<A>> : MonoidBase<monoid::Last<A>, Monoid<monoid::Last<A>>> {
  static monoid::Last<A> mempty() { return {std::nullopt}; }
};

struct All {
  bool getAll;
  friend bool operator==(const All&, const All&) = default;
};
struct Any {
  bool getAny;
  friend bool operator==(const Any&, const Any&) = default;
};
template <>
struct Semigroup<All> : SemigroupBase<All, Semigroup<All>> {
  static All sappend(All a, All b) { return {a.getAll && b.getAll}; }
  template <class N>
  static All stimes(const N& n, All x) {
    return stimesIdempotentMonoid(n, x);
  }
};
template <>
struct Monoid<All> : MonoidBase<All, Monoid<All>> {
  static All mempty() { return {true}; }
};
template <>
struct Semigroup<Any> : SemigroupBase<Any, Semigroup<Any>> {
  static Any sappend(Any a, Any b) { return {a.getAny || b.getAny}; }
  template <class N>
  static Any stimes(const N& n, Any x) {
    return stimesIdempotentMonoid(n, x);
  }
};
template <>
struct Monoid<Any> : MonoidBase<Any, Monoid<Any>> {
  static Any mempty() { return {false}; }
};

// `Alt f a`: the alternative's choice `<|>` as combination and `empty` as identity.
template <class FA>
struct Alt {
  FA getAlt;
};
template <class FA>
struct Semigroup<Alt<FA>> : SemigroupBase<Alt<FA>, Semigroup<Alt<FA>>> {
  static Alt<FA> sappend(const Alt<FA>& a, const Alt<FA>& b) {
    return {Alternative<tagOf<FA>>::alt(a.getAlt, b.getAlt)};
  }
};
template <class FA>
struct Monoid<Alt<FA>> : MonoidBase<Alt<FA>, Monoid<Alt<FA>>> {
  static Alt<FA> mempty() { return {Alternative<tagOf<FA>>::template empty<elemOf<FA>>()}; }
};

// The wrappers print in record form: "Sum {getSum = 1}".
template <Showable A>
struct Show<Dual<A>> : ShowDefaults<Dual<A>> {
  static void showsPrec(int d, const Dual<A>& x, String& out) { showRecord(d, out, "Dual", field("getDual", x.getDual)); }
};
template <Showable A>
struct Show<monoid::Sum<A>> : ShowDefaults<monoid::Sum<A>> {
  static void showsPrec(int d, const monoid::Sum<A>& x, String& out) { showRecord(d, out, "Sum", field("getSum", x.getSum)); }
};
template <Showable A>
struct Show<monoid::Product<A>> : ShowDefaults<monoid::Product<A>> {
  static void showsPrec(int d, const monoid::Product<A>& x, String& out) {
    showRecord(d, out, "Product", field("getProduct", x.getProduct));
  }
};
template <Showable A>
struct Show<monoid::First<A>> : ShowDefaults<monoid::First<A>> {
  static void showsPrec(int d, const monoid::First<A>& x, String& out) { showRecord(d, out, "First", field("getFirst", x.getFirst)); }
};
template <Showable A>
struct Show<monoid::Last<A>> : ShowDefaults<monoid::Last<A>> {
  static void showsPrec(int d, const monoid::Last<A>& x, String& out) { showRecord(d, out, "Last", field("getLast", x.getLast)); }
};
template <>
struct Show<All> : ShowDefaults<All> {
  static void showsPrec(int d, const All& x, String& out) { showRecord(d, out, "All", field("getAll", x.getAll)); }
};
template <>
struct Show<Any> : ShowDefaults<Any> {
  static void showsPrec(int d, const Any& x, String& out) { showRecord(d, out, "Any", field("getAny", x.getAny)); }
};
template <Showable FA>
struct Show<Alt<FA>> : ShowDefaults<Alt<FA>> {
  static void showsPrec(int d, const Alt<FA>& x, String& out) { showRecord(d, out, "Alt", field("getAlt", x.getAlt)); }
};

}  // namespace platform
