#pragma once
// The rose tree `Tree<A>`: a `rootLabel` and a `subForest` of trees. Folds visit the
// labels in pre-order (a node before its children, children left to right). Every walk, the
// printed form and the destructor use explicit stacks, so a tree of any depth is safe
// (`traverse` alone recurses, one level per level of the tree).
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
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const Tree<A>& ta, const Tree<B>& tb) {
    using C = ResultOf<Fn&, const A&, const B&>;
    return Monad<TreeTag>::bind(ta, [&](const A& a) {
      auto g = [&f, &a](const B& b) { return f(a, b); };
      return detail::mapTree<C>(tb, g);
    });
  }
};
template <>
struct Traversable<TreeTag> : TraversableBase<TreeTag, Traversable<TreeTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Tree<A>& t) -> decltype(Applicative<G>::pure(std::declval<Tree<elemOf<ResultOf<Fn&, const A&>>>>())) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    using Result = decltype(Applicative<G>::pure(std::declval<Tree<B>>()));
    auto label = f(t.rootLabel);
    auto child = [&f](const Tree<A>& c) -> Result { return traverse<G>(f, c); };
    auto forest = detail::traverseRange<G>(child, t.subForest.begin(), t.subForest.end(), t.subForest.size());
    return Applicative<G>::liftA2([](auto&& l, auto&& fs) { return Tree<B>(std::forward<decltype(l)>(l), std::forward<decltype(fs)>(fs)); },
                                  std::move(label), std::move(forest));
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
