#pragma once
// Fixed points of a layer functor and the recursion schemes over them.
//
// The layer functor is a tag `F` (`F::apply<R>` is one layer whose positions hold R) with the
// platform's classes over type constructors. A layer must hold its positions through an
// indirection that accepts an incomplete type, usually `Lazy<R>`, which also makes the
// structures on demand: mapping a layer of `Lazy` positions defers each position.
//
//  - `Fix<F>`: a layer whose positions hold further `Fix<F>` values. It has no cell of its own.
//  - `Mu<F>`: the fixed point as a computation: every fold runs it again from the start.
//  - `Nu<F>`: a step (seed to layer of seeds) and a hidden seed.
//
// `Mu` and `Nu` are shared handles to a node that yields one layer of further handles; a fold
// maps itself over that layer and hands it to the algebra, so it never builds a `Fix` tree.
//
// Equality, ordering, printing, hashing and full evaluation of `Fix` walk the value with an
// explicit stack, one call of the functor's lifted class per layer, so any depth is safe
// (for lifted classes that visit positions in order: equality the conjunction of the
// structure's and the positions' equalities, ordering lexicographic, printing in text
// order, hashing threading the salt); reading follows the lifted reader layer by layer.
// Printed forms: "Fix " and the layer at precedence 11; "unfoldMu unFix " and "unfoldNu unFix "
// and the `Fix` form at precedence 11; parenthesised above 10.
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/DeepSeq.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/Classes.hpp>
#include <platform/Data/Data.hpp>
#include <platform/Data/Generic.hpp>
#include <platform/Data/Hashable.hpp>
#include <platform/Data/Kind.hpp>
#include <platform/Data/OrdClass.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Read/Nested.hpp>
#include <platform/Text/Show.hpp>

namespace recursa {

using platform::Apply;

template <class F>
struct Fix {
  Apply<F, Fix<F>> unFix;
};

template <class F>
Fix<F> wrapFix(Apply<F, Fix<F>> layer) {
  return Fix<F>{std::move(layer)};
}
template <class F>
const Apply<F, Fix<F>>& unwrapFix(const Fix<F>& x) noexcept {
  return x.unFix;
}

// ---- Mu and Nu: handles to a node that yields one layer ----

template <class F>
class Mu;
template <class F>
class Nu;

namespace detail {
template <class H>
struct LayerNode {
  virtual ~LayerNode() = default;
  virtual Apply<typename H::Functor, H> layer() const = 0;
};
template <class H, class Fn>
struct LayerFrom final : LayerNode<H> {
  explicit LayerFrom(Fn f) : f_(std::move(f)) {}
  Apply<typename H::Functor, H> layer() const override { return f_(); }
  Fn f_;
};
template <class H, class Fn>
H makeHandle(Fn f) {
  return H(std::make_shared<const LayerFrom<H, Fn>>(std::move(f)));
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

// The fold of a Mu or Nu handle: owns the algebra, applied at every layer. Copies share it.
template <class H, class Alg, class R>
struct HandleFoldGo {
  std::shared_ptr<const Alg> alg;
  R operator()(const H& x) const { return (*alg)(mapLayer<typename H::Functor>(*this, x.layer())); }
};
}  // namespace detail

template <class F>
class Mu {
 public:
  using Functor = F;
  // One layer of the structure, computed again on every call.
  Apply<F, Mu> layer() const { return node_->layer(); }

 private:
  explicit Mu(std::shared_ptr<const detail::LayerNode<Mu>> n) : node_(std::move(n)) {}
  template <class H, class Fn>
  friend H detail::makeHandle(Fn f);
  std::shared_ptr<const detail::LayerNode<Mu>> node_;
};

template <class F>
class Nu {
 public:
  using Functor = F;
  // The step applied to the seed, each position rebuilt as a Nu with the same step.
  Apply<F, Nu> layer() const { return node_->layer(); }

 private:
  explicit Nu(std::shared_ptr<const detail::LayerNode<Nu>> n) : node_(std::move(n)) {}
  template <class H, class Fn>
  friend H detail::makeHandle(Fn f);
  std::shared_ptr<const detail::LayerNode<Nu>> node_;
};

// foldMu alg m: alg applied to the layer with the fold mapped over its positions. The result
// type A is the algebra's own (give it, `foldMu<A>(alg, m)`, for a generic algebra).
template <class A = detail::Deduce, class F, class Alg>
auto foldMu(const Alg& alg, const Mu<F>& m) {
  using R = detail::AlgResult<A, Alg>;
  return detail::HandleFoldGo<Mu<F>, Alg, R>{std::make_shared<const Alg>(alg)}(m);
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
  using R = detail::AlgResult<A, Alg>;
  return detail::HandleFoldGo<Nu<F>, Alg, R>{std::make_shared<const Alg>(alg)}(v);
}

// ---- Recursion schemes over Fix ----

namespace detail {
// One recursive function per call: owns the algebra, applied at every layer. Copies share it.
template <class F, class Alg, class R>
struct FoldGo {
  std::shared_ptr<const Alg> alg;
  R operator()(const Fix<F>& x) const { return (*alg)(mapLayer<F>(*this, x.unFix)); }
};
template <class F, class Coalg>
struct UnfoldGo {
  std::shared_ptr<const Coalg> coalg;
  template <class S>
  Fix<F> operator()(const S& s) const {
    return Fix<F>{mapLayer<F>(*this, (*coalg)(s))};
  }
};
template <class F, class Alg, class Coalg, class R>
struct RefoldGo {
  std::shared_ptr<const Alg> alg;
  std::shared_ptr<const Coalg> coalg;
  template <class S>
  R operator()(const S& s) const {
    return (*alg)(mapLayer<F>(*this, (*coalg)(s)));
  }
};
}  // namespace detail

// The result type A is the algebra's own; give it (`foldFix<A>(alg, x)`) for a generic algebra.
template <class A = detail::Deduce, class F, class Alg>
auto foldFix(const Alg& alg, const Fix<F>& x) {
  return detail::FoldGo<F, Alg, detail::AlgResult<A, Alg>>{std::make_shared<const Alg>(alg)}(x);
}
template <class A = detail::Deduce, class F, class Alg>
auto cata(const Alg& alg, const Fix<F>& x) {
  return foldFix<A>(alg, x);
}
template <class F, class Coalg, class S>
Fix<F> unfoldFix(const Coalg& coalg, const S& seed) {
  return detail::UnfoldGo<F, Coalg>{std::make_shared<const Coalg>(coalg)}(seed);
}
template <class F, class Coalg, class S>
Fix<F> ana(const Coalg& coalg, const S& seed) {
  return unfoldFix<F>(coalg, seed);
}
// The unfold fused into the fold: no Fix is built between them.
template <class F, class A = detail::Deduce, class Alg, class Coalg, class S>
auto refold(const Alg& alg, const Coalg& coalg, const S& seed) {
  return detail::RefoldGo<F, Alg, Coalg, detail::AlgResult<A, Alg>>{std::make_shared<const Alg>(alg),
                                                                     std::make_shared<const Coalg>(coalg)}(seed);
}
template <class F, class A = detail::Deduce, class Alg, class Coalg, class S>
auto hylo(const Alg& alg, const Coalg& coalg, const S& seed) {
  return refold<F, A>(alg, coalg, seed);
}

// Monadic forms in the monad tagged M; positions visited with the layer's traversal.
// Children before their parent (post-order).
// The monadic algebra's result type R (an action of M) is read off it, or given.
template <class M, class R = detail::Deduce, class F, class Alg>
auto foldFixM(const Alg& alg, const Fix<F>& x) {
  using MR = detail::AlgResult<R, Alg>;
  struct Go {
    std::shared_ptr<const Alg> alg;
    MR operator()(const Fix<F>& y) const {
      auto children = platform::Traversable<F>::template traverse<M>(*this, y.unFix);
      return platform::Monad<M>::bind(std::move(children), [a = alg](const auto& layer) { return (*a)(layer); });
    }
  };
  return Go{std::make_shared<const Alg>(alg)}(x);
}
template <class M, class R = detail::Deduce, class F, class Alg>
auto cataM(const Alg& alg, const Fix<F>& x) {
  return foldFixM<M, R>(alg, x);
}
// A parent's coalgebra before its children, each child's subtree before the next (pre-order).
template <class M, class F, class Coalg, class S>
auto unfoldFixM(const Coalg& coalg, const S& seed) {
  struct Go {
    std::shared_ptr<const Coalg> coalg;
    Apply<M, Fix<F>> operator()(const S& s) const {
      Go self = *this;
      return platform::Monad<M>::bind((*coalg)(s), [self](const auto& layer) {
        return platform::Functor<M>::fmap([](auto&& l) { return Fix<F>{std::forward<decltype(l)>(l)}; },
                                          platform::Traversable<F>::template traverse<M>(self, layer));
      });
    }
  };
  return Go{std::make_shared<const Coalg>(coalg)}(seed);
}
template <class M, class F, class Coalg, class S>
auto anaM(const Coalg& coalg, const S& seed) {
  return unfoldFixM<M, F>(coalg, seed);
}
template <class M, class F, class R = detail::Deduce, class Alg, class Coalg, class S>
auto refoldM(const Alg& alg, const Coalg& coalg, const S& seed) {
  using MR = detail::AlgResult<R, Alg>;
  struct Go {
    std::shared_ptr<const Alg> alg;
    std::shared_ptr<const Coalg> coalg;
    MR operator()(const S& s) const {
      Go self = *this;
      return platform::Monad<M>::bind((*coalg)(s), [self](const auto& layer) {
        return platform::Monad<M>::bind(platform::Traversable<F>::template traverse<M>(self, layer),
                                        [a = self.alg](const auto& results) { return (*a)(results); });
      });
    }
  };
  return Go{std::make_shared<const Alg>(alg), std::make_shared<const Coalg>(coalg)}(seed);
}
template <class M, class F, class R = detail::Deduce, class Alg, class Coalg, class S>
auto hyloM(const Alg& alg, const Coalg& coalg, const S& seed) {
  return refoldM<M, F, R>(alg, coalg, seed);
}

// Changing the layer functor with a layer transformation t from F to G.
// hoistFix maps with F (the source), hoistFixPrime with G (the target).
template <class G, class F, class T>
Fix<G> hoistFix(const T& t, const Fix<F>& x) {
  struct Go {
    std::shared_ptr<const T> t;
    Fix<G> operator()(const Fix<F>& y) const { return Fix<G>{(*t)(detail::mapLayer<F>(*this, y.unFix))}; }
  };
  return Go{std::make_shared<const T>(t)}(x);
}
template <class G, class F, class T>
Fix<G> hoistFixPrime(const T& t, const Fix<F>& x) {
  struct Go {
    std::shared_ptr<const T> t;
    Fix<G> operator()(const Fix<F>& y) const { return Fix<G>{detail::mapLayer<G>(*this, (*t)(y.unFix))}; }
  };
  return Go{std::make_shared<const T>(t)}(x);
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
  // A work list of position pairs still to compare: the lifted equality of each layer is
  // asked with a relation that records its pairs, so depth costs no stack.
  static bool eq(const X& a, const X& b) {
    std::vector<std::pair<X, X>> work{{a, b}};
    std::vector<std::pair<X, X>> found;
    while (!work.empty()) {
      std::pair<X, X> next = std::move(work.back());
      work.pop_back();
      found.clear();
      bool same = Eq1<F>::liftEq(
          [&found](const X& p, const X& q) {
            found.emplace_back(p, q);
            return true;
          },
          next.first.unFix, next.second.unFix);
      if (!same) return false;
      for (std::size_t i = found.size(); i-- > 0;) work.push_back(std::move(found[i]));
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
      std::optional<std::pair<X, X>> pair;  // empty: the layer's own answer once its pairs are equal
      Ordering layer;
    };
    std::vector<Item> work;
    work.push_back(Item{std::pair<X, X>(a, b), Ordering::EQ});
    std::vector<std::pair<X, X>> found;
    while (!work.empty()) {
      Item next = std::move(work.back());
      work.pop_back();
      if (!next.pair) {
        if (next.layer != Ordering::EQ) return next.layer;
        continue;
      }
      found.clear();
      const Ordering layer = Ord1<F>::liftCompare(
          [&found](const X& p, const X& q) {
            found.emplace_back(p, q);
            return Ordering::EQ;
          },
          next.pair->first.unFix, next.pair->second.unFix);
      work.push_back(Item{std::nullopt, layer});
      for (std::size_t i = found.size(); i-- > 0;) work.push_back(Item{std::move(found[i]), Ordering::EQ});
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
      String text;  // a piece of text, or (when `at` is set) a value still to render
      std::optional<std::pair<int, X>> at;
    };
    std::vector<Item> work;
    work.push_back(Item{{}, std::pair<int, X>(d, x)});
    std::vector<std::pair<int, X>> holes;
    while (!work.empty()) {
      Item next = std::move(work.back());
      work.pop_back();
      if (!next.at) {
        out += next.text;
        continue;
      }
      holes.clear();
      ShowsPrecFn<X> sp = [&holes](int p, const X& y, String& o) {
        recursa::detail::putHole(holes.size(), o);
        holes.emplace_back(p, y);
      };
      ShowListFn<X> sl = [&sp](std::span<const X> ys, String& o) {
        o += U'[';
        for (std::size_t i = 0; i < ys.size(); ++i) {
          if (i > 0) o += U',';
          sp(0, ys[i], o);
        }
        o += U']';
      };
      String layer;
      const X& y = next.at->second;
      recursa::detail::showWrapped("Fix", next.at->first, layer,
                                   [&] { Show1<F>::liftShowsPrec(sp, sl, 11, y.unFix, layer); });
      std::vector<Item> pieces;
      recursa::detail::splitHoles(
          layer, [&](String text) { pieces.push_back(Item{std::move(text), std::nullopt}); },
          [&](std::size_t i) { pieces.push_back(Item{{}, holes.at(i)}); });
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
      X value;
      Int salt;
      std::vector<Int> known;  // the hashes of the layer's first positions, in order
    };
    std::vector<Frame> work;
    work.push_back(Frame{x, salt, {}});
    for (;;) {
      Frame& top = work.back();
      std::size_t asked = 0;
      std::optional<std::pair<Int, X>> pending;
      const Int h = Hashable1<F>::liftHashWithSalt(
          [&](Int s, const X& y) -> Int {
            const std::size_t i = asked++;
            if (i < top.known.size()) return top.known[i];
            if (!pending) pending.emplace(s, y);
            return 0;  // this run's result is discarded
          },
          top.salt, top.value.unFix);
      if (pending) {
        work.push_back(Frame{std::move(pending->second), pending->first, {}});
        continue;
      }
      work.pop_back();
      if (work.empty()) return h;
      work.back().known.push_back(h);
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
    std::vector<recursa::Fix<F>> work{x};
    while (!work.empty()) {
      recursa::Fix<F> next = std::move(work.back());
      work.pop_back();
      NFData1<F>::liftRnf([&work](const recursa::Fix<F>& y) { work.push_back(y); }, next.unFix);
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
