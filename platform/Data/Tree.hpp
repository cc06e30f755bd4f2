#pragma once
// The rose tree `Tree<A>`: a `rootLabel` and a `subForest` of trees. Folds visit the
// labels in pre-order (a node before its children, children left to right). Every walk, the
// printed form and the destructor use explicit stacks, so a tree of any depth is safe
// (`traverse` too: it traverses the labels flattened in pre-order and rebuilds the shape).
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Foldable1.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class A>
struct Tree {
  A rootLabel;
  std::vector<Tree> subForest;

  Tree(A label, std::vector<Tree> forest = {}) : rootLabel(std::move(label)), subForest(std::move(forest)) {}
  Tree(const Tree& other);
  Tree(Tree&&) noexcept = default;
  Tree& operator=(const Tree& other) {
    if (this != &other) *this = Tree(other);
    return *this;
  }
  Tree& operator=(Tree&&) noexcept = default;
  ~Tree() {
    // Take the children apart one level at a time instead of recursing.
    if (subForest.empty()) return;
    std::vector<Tree> pending = std::move(subForest);
    while (!pending.empty()) {
      Tree t = std::move(pending.back());
      pending.pop_back();
      for (auto& c : t.subForest) pending.push_back(std::move(c));
      t.subForest.clear();
    }
  }

  // Visits every label in pre-order while visit returns true.
  template <class V>
  void walk(V&& visit) const {
    std::vector<const Tree*> stack{this};
    while (!stack.empty()) {
      const Tree* t = stack.back();
      stack.pop_back();
      if (!visit(t->rootLabel)) return;
      for (auto it = t->subForest.rbegin(); it != t->subForest.rend(); ++it) stack.push_back(&*it);
    }
  }
};

struct TreeTag {
  template <class A>
  using apply = Tree<A>;
};
template <class A>
struct TagOf<Tree<A>> {
  using type = TreeTag;
  using elem = A;
};

namespace detail {
// Rebuilds a tree bottom-up through a post-order walk with an explicit stack.
template <class B, class A, class Fn>
Tree<B> mapTree(const Tree<A>& t, const Fn& f) {
  struct Frame {
    const Tree<A>* node;
    std::size_t next;
    std::vector<Tree<B>> done;
    std::optional<B> label;
  };
  std::vector<Frame> stack;
  stack.push_back({&t, 0, {}, f(t.rootLabel)});
  while (true) {
    Frame& top = stack.back();
    if (top.next < top.node->subForest.size()) {
      const Tree<A>* child = &top.node->subForest[top.next++];
      stack.push_back({child, 0, {}, f(child->rootLabel)});
      continue;
    }
    Tree<B> built(std::move(*top.label), std::move(top.done));
    stack.pop_back();
    if (stack.empty()) return built;
    stack.back().done.push_back(std::move(built));
  }
}
}  // namespace detail

template <class A>
Tree<A>::Tree(const Tree& other) : Tree(detail::mapTree<A>(other, identity)) {}

template <class A>
struct Eq<Tree<A>> : EqBase<Tree<A>, Eq<Tree<A>>> {
  static bool eq(const Tree<A>& a, const Tree<A>& b) {
    std::vector<std::pair<const Tree<A>*, const Tree<A>*>> stack{{&a, &b}};
    while (!stack.empty()) {
      auto [x, y] = stack.back();
      stack.pop_back();
      if (!Eq<A>::eq(x->rootLabel, y->rootLabel) || x->subForest.size() != y->subForest.size()) return false;
      for (std::size_t i = x->subForest.size(); i-- > 0;) stack.push_back({&x->subForest[i], &y->subForest[i]});
    }
    return true;
  }
};

template <>
struct Functor<TreeTag> : FunctorBase<TreeTag, Functor<TreeTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Tree<A>& t) {
    return detail::mapTree<ResultOf<Fn&, const A&>>(t, f);
  }
};
template <>
struct Foldable<TreeTag> : FoldableBase<TreeTag, Foldable<TreeTag>> {
  template <class A, class V>
  static void walk(const Tree<A>& t, V&& visit) {
    t.walk(std::forward<V>(visit));
  }
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Tree<A>& t) {
    return Foldable<VectorTag>::foldr(std::forward<Fn>(f), std::move(z), toList(t));
  }
};
template <>
struct Foldable1<TreeTag> : Foldable1Base<TreeTag, Foldable1<TreeTag>> {
  template <class A>
  static NonEmpty<A> toNonEmpty(const Tree<A>& t) {
    return nonEmptyFromVector(Foldable<TreeTag>::toList(t));
  }
};
// t >>= k: each label's tree from k, its own children (bound recursively) appended.
template <>
struct Monad<TreeTag> : MonadBase<TreeTag, Monad<TreeTag>> {
  template <class A, class K>
  static auto bind(const Tree<A>& t, K&& k) {
    using TB = ResultOf<K&, const A&>;
    struct Frame {
      const Tree<A>* node;
      std::size_t next;
      std::optional<TB> built;
    };
    std::vector<Frame> stack;
    stack.push_back({&t, 0, k(t.rootLabel)});
    while (true) {
      Frame& top = stack.back();
      if (top.next < top.node->subForest.size()) {
        const Tree<A>* child = &top.node->subForest[top.next++];
        stack.push_back({child, 0, k(child->rootLabel)});
        continue;
      }
      TB done = std::move(*top.built);
      stack.pop_back();
      if (stack.empty()) return done;
      stack.back().built->subForest.push_back(std::move(done));
    }
  }
};
template <>
struct Applicative<TreeTag> : ApplicativeBase<TreeTag, Applicative<TreeTag>> {
  template <class A>
  static auto pure(A&& a) {
    return Tree<std::decay_t<A>>(std::forward<A>(a));
  }
  // liftA2 f t u: every label of t combined with u's shape.
  // Two single labels (each step of a traversal) are combined directly, moved out of rvalues.
  template <class Fn, class TA, class TB>
  static auto liftA2(Fn&& f, TA&& ta, TB&& tb) {
    using A = elemOf<std::remove_cvref_t<TA>>;
    using B = elemOf<std::remove_cvref_t<TB>>;
    using C = ResultOf<Fn&, const A&, const B&>;
    if (ta.subForest.empty() && tb.subForest.empty())
      return Tree<C>(f(detail::fwdElem<TA>(ta.rootLabel), detail::fwdElem<TB>(tb.rootLabel)));
    return Monad<TreeTag>::bind(std::as_const(ta), [&](const A& a) {
      auto g = [&f, &a](const B& b) { return f(a, b); };
      return detail::mapTree<C>(tb, g);
    });
  }
};
namespace detail {
// A tree's labels in pre-order, each with the number of its children: the shape and the
// labels of a tree as flat vectors, walked and rebuilt with loops.
template <class A>
struct TreePreorder {
  std::vector<const A*> labels;
  std::vector<std::size_t> childCounts;
  explicit TreePreorder(const Tree<A>& t) {
    std::vector<const Tree<A>*> stack{&t};
    while (!stack.empty()) {
      const Tree<A>* n = stack.back();
      stack.pop_back();
      labels.push_back(&n->rootLabel);
      childCounts.push_back(n->subForest.size());
      for (auto it = n->subForest.rbegin(); it != n->subForest.rend(); ++it) stack.push_back(&*it);
    }
  }
};
// The tree of the given shape (child counts in pre-order) with the given labels in
// pre-order, built bottom-up with a stack of the nodes still open.
template <class B, class Labels>
Tree<B> treeFromPreorder(Labels&& labels, const std::vector<std::size_t>& childCounts) {
  struct Open {
    B label;
    std::size_t missing;
    std::vector<Tree<B>> children;
  };
  std::vector<Open> open;
  for (std::size_t i = 0;; ++i) {
    if constexpr (std::is_rvalue_reference_v<Labels&&>)
      open.push_back(Open{std::move(labels[i]), childCounts[i], {}});
    else
      open.push_back(Open{labels[i], childCounts[i], {}});
    open.back().children.reserve(childCounts[i]);
    while (open.back().missing == 0) {
      Tree<B> done(std::move(open.back().label), std::move(open.back().children));
      open.pop_back();
      if (open.empty()) return done;
      open.back().children.push_back(std::move(done));
      --open.back().missing;
    }
  }
}
}  // namespace detail

// The labels' actions in pre-order (a node's before its children's, children left to
// right), combined as a vector traversal combines them, then the results put back into the
// tree's shape: no recursion, whatever the depth.
template <>
struct Traversable<TreeTag> : TraversableBase<TreeTag, Traversable<TreeTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Tree<A>& t) -> decltype(Applicative<G>::pure(std::declval<Tree<elemOf<ResultOf<Fn&, const A&>>>>())) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    detail::TreePreorder<A> flat(t);
    auto label = [&f](const A* a) { return f(*a); };
    auto shape = std::make_shared<const std::vector<std::size_t>>(std::move(flat.childCounts));
    return Functor<G>::fmap(
        [shape](auto&& labels) { return detail::treeFromPreorder<B>(std::forward<decltype(labels)>(labels), *shape); },
        detail::traverseRange<G>(label, flat.labels.begin(), flat.labels.end(), flat.labels.size()));
  }
};

// "Node {rootLabel = 1, subForest = [...]}", printed with an explicit stack (any depth).
template <Showable A>
struct Show<Tree<A>> : ShowDefaults<Tree<A>> {
  static void showsPrec(int d, const Tree<A>& x, String& out) {
    struct Frame {
      const Tree<A>* node;
      std::size_t next;
      bool parens;
    };
    std::vector<Frame> stack;
    auto open = [&](const Tree<A>& t, bool parens) {
      if (parens) out.push_back(U'(');
      showString("Node {rootLabel = ", out);
      detail::showArgAt(0, t.rootLabel, out);
      showString(", subForest = [", out);
      stack.push_back(Frame{&t, 0, parens});
    };
    open(x, d >= 11);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < top.node->subForest.size()) {
        if (top.next > 0) out.push_back(U',');
        open(top.node->subForest[top.next++], false);
        continue;
      }
      showString("]}", out);
      if (top.parens) out.push_back(U')');
      stack.pop_back();
    }
  }
};

}  // namespace platform
