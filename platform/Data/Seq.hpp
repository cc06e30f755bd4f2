#pragma once
// `Seq<A>`: an immutable sequence shared by every copy (copying is O(1)); building
// operations return a new sequence. `empty`, `singleton`, `fromList`, `cons` (<|),
// `snoc` (|>), `append` (><), `index` (an index outside the sequence stops with
// "index out of bounds"), `length`, `toVector`. Functor, applicative, monad, alternative,
// foldable, traversable, semigroup, monoid, equality and ordering as for lists.
#include <memory>
#include <utility>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class A>
class Seq {
 public:
  Seq() = default;
  static Seq fromList(std::vector<A> xs) { return Seq(std::move(xs)); }
  static Seq singleton(A a) { return Seq(std::vector<A>{std::move(a)}); }
  std::size_t length() const noexcept { return items_ ? items_->size() : 0; }
  bool null() const noexcept { return length() == 0; }
  const A& index(std::size_t i) const {
    if (i >= length()) error("index out of bounds");
    return (*items_)[i];
  }
  const std::vector<A>& toVector() const& {
    static const std::vector<A> none;
    return items_ ? *items_ : none;
  }
  // Of a temporary, a copy (the elements may be shared with other sequences).
  std::vector<A> toVector() && { return items_ ? *items_ : std::vector<A>(); }
  Seq cons(A a) const {
    std::vector<A> v;
    v.reserve(length() + 1);
    v.push_back(std::move(a));
    v.insert(v.end(), toVector().begin(), toVector().end());
    return Seq(std::move(v));
  }
  Seq snoc(A a) const {
    std::vector<A> v = toVector();
    v.push_back(std::move(a));
    return Seq(std::move(v));
  }
  Seq append(const Seq& other) const {
    if (null()) return other;
    if (other.null()) return *this;
    std::vector<A> v = toVector();
    v.insert(v.end(), other.toVector().begin(), other.toVector().end());
    return Seq(std::move(v));
  }
  // The shared storage, for identity tests.
  const void* identity() const noexcept { return items_.get(); }

 private:
  explicit Seq(std::vector<A> xs) : items_(xs.empty() ? nullptr : std::make_shared<const std::vector<A>>(std::move(xs))) {}
  std::shared_ptr<const std::vector<A>> items_;
};

struct SeqTag {
  template <class A>
  using apply = Seq<A>;
};
template <class A>
struct TagOf<Seq<A>> {
  using type = SeqTag;
  using elem = A;
};

template <class A>
struct Eq<Seq<A>> : EqBase<Seq<A>, Eq<Seq<A>>> {
  static bool eq(const Seq<A>& a, const Seq<A>& b) { return Eq<std::vector<A>>::eq(a.toVector(), b.toVector()); }
};
template <class A>
struct Ord<Seq<A>> : OrdBase<Seq<A>, Ord<Seq<A>>> {
  static Ordering compare(const Seq<A>& a, const Seq<A>& b) { return Ord<std::vector<A>>::compare(a.toVector(), b.toVector()); }
};
template <class A>
struct Semigroup<Seq<A>> : SemigroupBase<Seq<A>, Semigroup<Seq<A>>> {
  static Seq<A> sappend(const Seq<A>& a, const Seq<A>& b) { return a.append(b); }
  template <class N>
  static Seq<A> stimes(const N& n, const Seq<A>& x) {
    return stimesMonoid(n, x);
  }
};
template <class A>
struct Monoid<Seq<A>> : MonoidBase<Seq<A>, Monoid<Seq<A>>> {
  static Seq<A> mempty() { return {}; }
};
template <>
struct Functor<SeqTag> : FunctorBase<SeqTag, Functor<SeqTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Seq<A>& s) {
    return Seq<ResultOf<Fn&, const A&>>::fromList(Functor<VectorTag>::fmap(f, s.toVector()));
  }
};
template <>
struct Applicative<SeqTag> : ApplicativeBase<SeqTag, Applicative<SeqTag>> {
  template <class A>
  static auto pure(A&& a) {
    return Seq<std::decay_t<A>>::singleton(std::forward<A>(a));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const Seq<A>& a, const Seq<B>& b) {
    return Seq<ResultOf<Fn&, const A&, const B&>>::fromList(Applicative<VectorTag>::liftA2(f, a.toVector(), b.toVector()));
  }
};
template <>
struct Monad<SeqTag> : MonadBase<SeqTag, Monad<SeqTag>> {
  template <class A, class K>
  static auto bind(const Seq<A>& s, K&& k) {
    using SB = ResultOf<K&, const A&>;
    std::vector<elemOf<SB>> out;
    for (const A& x : s.toVector()) {
      SB part = k(x);
      out.insert(out.end(), part.toVector().begin(), part.toVector().end());
    }
    return SB::fromList(std::move(out));
  }
};
template <>
struct Alternative<SeqTag> : AlternativeBase<SeqTag, Alternative<SeqTag>> {
  template <class A>
  static Seq<A> empty() {
    return {};
  }
  template <class A>
  static Seq<A> alt(const Seq<A>& a, const Seq<A>& b) {
    return a.append(b);
  }
};
template <>
struct Foldable<SeqTag> : FoldableBase<SeqTag, Foldable<SeqTag>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Seq<A>& s) {
    return Foldable<VectorTag>::foldr(std::forward<Fn>(f), std::move(z), s.toVector());
  }
  template <class A, class V>
  static void walk(const Seq<A>& s, V&& visit) {
    Foldable<VectorTag>::walk(s.toVector(), std::forward<V>(visit));
  }
  template <class A>
  static std::size_t length(const Seq<A>& s) {
    return s.length();
  }
};
template <>
struct Traversable<SeqTag> : TraversableBase<SeqTag, Traversable<SeqTag>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Seq<A>& s) {
    using B = elemOf<ResultOf<Fn&, const A&>>;
    return Functor<G>::fmap([](auto&& v) { return Seq<B>::fromList(std::forward<decltype(v)>(v)); },
                            Traversable<VectorTag>::template traverse<G>(f, s.toVector()));
  }
};

template <Showable A>
struct Show<Seq<A>> : ShowDefaults<Seq<A>> {
  static void showsPrec(int d, const Seq<A>& x, String& out) { showFromList(d, out, x.toVector()); }
};

}  // namespace platform
