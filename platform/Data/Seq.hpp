#pragma once
// `Seq<A>`: an immutable sequence shared by every copy (copying is O(1)); building
// operations return a new sequence. `empty`, `singleton`, `fromList`, `cons` (<|),
// `snoc` (|>), `tail` (the sequence without its front), `append` (><), `index` (an index
// outside the sequence stops with "index out of bounds"), `length`, `toVector`. Functor, applicative, monad, alternative,
// foldable, traversable, semigroup, monoid, equality and ordering as for lists.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Traversable.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

template <class A>
class Seq {
  // The elements are [off_, off_ + len_) of a shared store. For elements that can fill a
  // slot in place (default-constructible without throwing, copy-assignable, not bool) a
  // store may keep spare slots before and after the part that some sequence uses
  // ([front, claimed)): `snoc`, `cons` and `append` on a sequence that ends (starts) exactly
  // there claim the next slots and fill them in place, and `tail` only moves the start, so
  // a run of additions at either end, appends of short sequences to a long one or of a long
  // one to short ones, and removals at the front cost amortised time in proportion to what
  // is added. A sequence that finds its next slots claimed by another copies its elements
  // into a new store with room for as many again on the side it grows; slots are written
  // only before the sequence that holds them exists, and no sequence reads outside its own
  // part.
  static constexpr bool inPlace = std::is_nothrow_default_constructible_v<A> && std::is_copy_assignable_v<A> &&
                                  !std::is_same_v<A, bool>;
  struct Store {
    Store(std::vector<A> v, std::size_t from, std::size_t to) : items(std::move(v)), front(from), claimed(to) {}
    std::vector<A> items;
    std::atomic<std::size_t> front, claimed;
    // Claims [at, at + n) after the used part, when it starts where that part ends.
    bool claimBack(std::size_t at, std::size_t n) {
      std::size_t expected = at;
      return n <= items.size() - at && claimed.compare_exchange_strong(expected, at + n, std::memory_order_relaxed);
    }
    // Claims [at - n, at) before the used part, when it ends where that part starts.
    bool claimFront(std::size_t at, std::size_t n) {
      std::size_t expected = at;
      return n <= at && front.compare_exchange_strong(expected, at - n, std::memory_order_relaxed);
    }
  };

 public:
  using const_iterator = typename std::vector<A>::const_iterator;

  Seq() = default;
  // A copy shares the store; the vector a slice made for `toVector` stays with its object.
  Seq(const Seq& o) : store_(o.store_), off_(o.off_), len_(o.len_) {}
  Seq(Seq&& o) noexcept
      : store_(std::move(o.store_)), off_(std::exchange(o.off_, 0)), len_(std::exchange(o.len_, 0)), exact_(o.exact_.exchange(nullptr)) {}
  Seq& operator=(const Seq& o) {
    if (this != &o) {
      store_ = o.store_;
      off_ = o.off_;
      len_ = o.len_;
      delete exact_.exchange(nullptr);
    }
    return *this;
  }
  Seq& operator=(Seq&& o) noexcept {
    if (this != &o) {
      store_ = std::move(o.store_);
      off_ = std::exchange(o.off_, 0);
      len_ = std::exchange(o.len_, 0);
      delete exact_.exchange(o.exact_.exchange(nullptr));
    }
    return *this;
  }
  ~Seq() { delete exact_.load(std::memory_order_relaxed); }

  static Seq fromList(std::vector<A> xs) { return Seq(std::move(xs)); }
  static Seq singleton(A a) { return Seq(std::vector<A>{std::move(a)}); }
  std::size_t length() const noexcept { return len_; }
  bool null() const noexcept { return len_ == 0; }
  const_iterator begin() const noexcept { return store_ ? store_->items.cbegin() + off_ : none().cbegin(); }
  const_iterator end() const noexcept { return begin() + static_cast<std::ptrdiff_t>(len_); }
  decltype(auto) index(std::size_t i) const {
    if (i >= len_) error("index out of bounds");
    const std::vector<A>& items = store_->items;
    return items[off_ + i];
  }
  // The elements as a vector: the store itself when the sequence covers all of it, else a
  // copy made once per sequence object (whichever thread asks first) and kept with it.
  const std::vector<A>& toVector() const& {
    if (len_ == 0) return none();
    if (off_ == 0 && len_ == store_->items.size()) return store_->items;
    if (const std::vector<A>* v = exact_.load(std::memory_order_acquire)) return *v;
    auto made = std::make_unique<const std::vector<A>>(begin(), end());
    const std::vector<A>* seen = nullptr;
    if (!exact_.compare_exchange_strong(seen, made.get(), std::memory_order_acq_rel, std::memory_order_acquire)) return *seen;
    return *made.release();
  }
  // Of a temporary, its elements moved out when no other sequence shares its store, else a
  // copy.
  std::vector<A> toVector() && {
    if (store_ && store_.use_count() == 1)
      return std::vector<A>(std::make_move_iterator(store_->items.begin() + static_cast<std::ptrdiff_t>(off_)),
                            std::make_move_iterator(store_->items.begin() + static_cast<std::ptrdiff_t>(off_ + len_)));
    return std::vector<A>(begin(), end());
  }
  Seq cons(A a) const {
    if constexpr (inPlace) {
      if (store_ && store_->claimFront(off_, 1)) {
        store_->items[off_ - 1] = std::move(a);
        return Seq(store_, off_ - 1, len_ + 1);
      }
      Seq out = withRoom(len_ + 1, false);
      std::size_t at = out.off_;
      out.store_->items[at] = std::move(a);
      std::copy(begin(), end(), out.store_->items.begin() + static_cast<std::ptrdiff_t>(at + 1));
      return out;
    } else {
      std::vector<A> v;
      v.reserve(len_ + 1);
      v.push_back(std::move(a));
      v.insert(v.end(), begin(), end());
      return Seq(std::move(v));
    }
  }
  Seq snoc(A a) const {
    if constexpr (inPlace) {
      if (store_ && store_->claimBack(off_ + len_, 1)) {
        store_->items[off_ + len_] = std::move(a);
        return Seq(store_, off_, len_ + 1);
      }
      Seq out = withRoom(len_ + 1, true);
      std::copy(begin(), end(), out.store_->items.begin());
      out.store_->items[len_] = std::move(a);
      return out;
    } else {
      std::vector<A> v;
      v.reserve(len_ + 1);
      v.insert(v.end(), begin(), end());
      v.push_back(std::move(a));
      return Seq(std::move(v));
    }
  }
  // The sequence without its first element; the empty sequence stops with "tail: empty
  // sequence".
  Seq tail() const {
    if (len_ == 0) error("tail: empty sequence");
    return Seq(store_, off_ + 1, len_ - 1);  // keeps the store, so that a snoc can fill it
  }
  Seq append(const Seq& other) const {
    if (null()) return other;
    if (other.null()) return *this;
    if constexpr (inPlace) {
      if (store_->claimBack(off_ + len_, other.len_)) {
        std::copy(other.begin(), other.end(), store_->items.begin() + static_cast<std::ptrdiff_t>(off_ + len_));
        return Seq(store_, off_, len_ + other.len_);
      }
      if (other.store_->claimFront(other.off_, len_)) {
        std::copy(begin(), end(), other.store_->items.begin() + static_cast<std::ptrdiff_t>(other.off_ - len_));
        return Seq(other.store_, other.off_ - len_, len_ + other.len_);
      }
      Seq out = withRoom(len_ + other.len_, len_ >= other.len_);
      auto at = out.store_->items.begin() + static_cast<std::ptrdiff_t>(out.off_);
      std::copy(other.begin(), other.end(), std::copy(begin(), end(), at));
      return out;
    } else {
      std::vector<A> v;
      v.reserve(len_ + other.len_);
      v.insert(v.end(), begin(), end());
      v.insert(v.end(), other.begin(), other.end());
      return Seq(std::move(v));
    }
  }
  // The shared storage, for identity tests.
  const void* identity() const noexcept { return store_.get(); }

 private:
  explicit Seq(std::vector<A> xs)
      : store_(xs.empty() ? nullptr : std::make_shared<Store>(std::move(xs), 0, 0)), len_(store_ ? store_->items.size() : 0) {
    if (store_) store_->claimed.store(len_, std::memory_order_relaxed);
  }
  Seq(std::shared_ptr<Store> store, std::size_t off, std::size_t len) : store_(std::move(store)), off_(off), len_(len) {}
  // A sequence of n slots still to be filled, in a new store with as many spare slots
  // again after them (atBack) or before them.
  static Seq withRoom(std::size_t n, bool atBack) {
    const std::size_t size = std::max<std::size_t>(2 * n, 8);
    const std::size_t off = atBack ? 0 : size - n;
    return Seq(std::make_shared<Store>(std::vector<A>(size), off, off + n), off, n);
  }
  static const std::vector<A>& none() {
    static const std::vector<A> empty;
    return empty;
  }
  std::shared_ptr<Store> store_;
  std::size_t off_ = 0, len_ = 0;
  mutable std::atomic<const std::vector<A>*> exact_{nullptr};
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
  // Of an rvalue sequence that owns its elements, the elements are moved.
  template <class Fn, class SA, class SB>
  static auto liftA2(Fn&& f, SA&& a, SB&& b) {
    using A = elemOf<std::remove_cvref_t<SA>>;
    using B = elemOf<std::remove_cvref_t<SB>>;
    return Seq<ResultOf<Fn&, const A&, const B&>>::fromList(
        Applicative<VectorTag>::liftA2(f, std::forward<SA>(a).toVector(), std::forward<SB>(b).toVector()));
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
