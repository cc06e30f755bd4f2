#pragma once
// Node arrays: the array layer under the hash trie.
//
// Every children array of a branch node and every pairs array of a collision node is an
// `Array<T>`: one reference-counted block holding a small header, one machine word and the
// slots inline. The trie's nodes *are* such blocks (a branch node is its children array with
// the bitmap in the word, a collision node its pairs array with the hash in the word), so a
// node costs one allocation and building a node from a freshly made array costs no copy.
//
// `MArray<T>` is the same block while it is being filled. It is written only by the code
// that made it; `unsafeFreeze` turns it into an `Array` without copying, after which it must
// not be written again. `unsafeUpdateM` is the one write into a frozen array and is allowed
// only on an array that nobody else holds yet (the list constructions use it).
//
// Slots hold values of a nothrow-copyable type; the trie stores node and pair handles.
// A handle slot may hold `undefinedElem`, the filler of fresh arrays: reading it through
// `index` stops with "Data.HashMap.Internal.Array: Undefined element".
//
// Positions and lengths are not checked against the array: the trie computes them from
// bitmaps and lengths that keep them in range.
//
// The operations of this module live in `trievo::array` (their names clash with the map's);
// the two types are also reachable as `trievo::Array` and `trievo::MArray`.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Applicative.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/System/SingleThreaded.hpp>

namespace trievo {
namespace detail {

// The kinds of block. The node kinds keep the order of the map's alternatives.
enum class Kind : std::uint8_t {
  Empty = 1,
  BitmapIndexed = 2,
  Leaf = 3,
  Full = 4,
  Collision = 5,
  Array = 6,      // a bare array, not (yet) a node
  Undefined = 7,  // the filler of fresh arrays
};

// The start of every block: an atomic reference count and the kind with the slot count.
struct Header {
  std::atomic<std::uint32_t> rc;
  std::uint32_t meta;  // kind in the low four bits, slot count above them

  constexpr Header(Kind k, std::uint32_t len, std::uint32_t count = 1) noexcept
      : rc(count), meta(static_cast<std::uint32_t>(k) | (len << 4)) {}
  Header(const Header&) = delete;
  Header& operator=(const Header&) = delete;

  Kind kind() const noexcept { return static_cast<Kind>(meta & 15u); }
  std::uint32_t len() const noexcept { return meta >> 4; }
  void setKind(Kind k) noexcept { meta = (meta & ~15u) | static_cast<std::uint32_t>(k); }
  void setLen(std::uint32_t n) noexcept { meta = (meta & 15u) | (n << 4); }
};

inline constexpr std::size_t maxArrayLength = (std::size_t{1} << 28) - 1;

// Counts change the plain way while the process has a single thread (see
// `platform::detail::singleThreaded`).
using platform::detail::singleThreaded;

// Adds a reference the plain way: only while the process has a single thread.
inline void retainSingleThreaded(const Header* h) noexcept {
  auto& rc = const_cast<Header*>(h)->rc;
  rc.store(rc.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
inline void retain(const Header* h) noexcept {
  if (h) platform::detail::countUp(const_cast<Header*>(h)->rc);
}
// Drops one reference of a non-null block; true when it was the last one. A count of one
// means nobody else can take a new reference, so the decrement is skipped then.
inline bool dropLast(Header* h) noexcept { return platform::detail::countDownOwned(h->rc); }

// The shared filler block (never freed: its count starts far above any use).
extern constinit Header undefinedHeader;
[[noreturn]] void undefinedElement();
[[noreturn]] void arrayTooLong();

// A block of n slots of T after a header and one word.
template <class T>
struct ArrayBlock : Header {
  std::uint64_t word;

  static_assert(std::is_nothrow_copy_constructible_v<T> && std::is_nothrow_destructible_v<T>,
                "array slots must copy and destroy without throwing");
  static_assert(alignof(T) <= alignof(std::uint64_t));

  ArrayBlock(Kind k, std::uint32_t n, std::uint64_t w) noexcept : Header(k, n), word(w) {}

  T* slots() noexcept { return reinterpret_cast<T*>(this + 1); }
  const T* slots() const noexcept { return reinterpret_cast<const T*>(this + 1); }

  // A block of n slots, none constructed yet: the caller constructs all n at once, with
  // operations that cannot throw.
  static ArrayBlock* allocate(std::size_t n, Kind k = Kind::Array, std::uint64_t w = 0) {
    if (n > maxArrayLength) arrayTooLong();
    void* mem = ::operator new(sizeof(ArrayBlock) + n * sizeof(T));
    return ::new (mem) ArrayBlock(k, static_cast<std::uint32_t>(n), w);
  }
  static void destroy(ArrayBlock* b) noexcept;
};

// Slot types that can hold the filler: the trie's handles, which expose `raw()` and
// `fromRaw` (taking over one reference).
template <class T>
concept HandleSlot = requires(const T& t, Header* h) {
  { t.raw() } -> std::same_as<Header*>;
  { T::fromRaw(h) } -> std::same_as<T>;
};

// Copies n handles into unconstructed slots, each taking one more reference. While the
// process has one thread the counts change the plain way, and that is tested once for the
// whole run: tested per handle, the flag would be read again after every count's store
// (a store the compiler cannot tell apart from one to the flag).
// The handles are the ones `at(i)` refers to, for i < n.
template <HandleSlot T, class At>
void copyHandlesAt(T* dst, std::size_t n, At&& at) noexcept {
  if (singleThreaded()) {
    for (std::size_t i = 0; i < n; ++i) {
      Header* h = at(i).raw();
      if (h) retainSingleThreaded(h);
      ::new (dst + i) T(T::fromRaw(h));
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) ::new (dst + i) T(at(i));
  }
}
template <HandleSlot T>
void copyHandles(T* dst, const T* src, std::size_t n) noexcept {
  copyHandlesAt(dst, n, [src](std::size_t i) -> const T& { return src[i]; });
}

template <class T>
void ArrayBlock<T>::destroy(ArrayBlock* b) noexcept {
  T* s = b->slots();
  const std::uint32_t n = b->len();
  if constexpr (HandleSlot<T>) {
    // Dropping a handle reads and writes its block's count: fetch them all first.
    for (std::uint32_t i = 0; i < n; ++i)
      if (const void* p = s[i].raw()) __builtin_prefetch(p, 1);
    // As in `copyHandles`, the single-thread test is made once, and made again only after
    // freeing a block (which runs the destructors of keys and values).
    bool single = singleThreaded();
    for (std::uint32_t i = 0; i < n; ++i) {
      Header* h = s[i].raw();
      if (!h) continue;
      const std::uint32_t c = h->rc.load(std::memory_order_acquire);
      if (c != 1 && single) {
        h->rc.store(c - 1, std::memory_order_relaxed);
        continue;  // the handle holds nothing more: its storage goes with the block
      }
      s[i].~T();
      if (c == 1) single = singleThreaded();
    }
  } else {
    for (std::uint32_t i = 0; i < n; ++i) s[i].~T();
  }
  b->~ArrayBlock();
  ::operator delete(b);
}

template <HandleSlot T>
T undefinedSlot() noexcept {
  retain(&undefinedHeader);
  return T::fromRaw(&undefinedHeader);
}

template <class T>
bool isUndefinedSlot(const T& x) noexcept {
  if constexpr (HandleSlot<T>)
    return x.raw() == &undefinedHeader;
  else
    return false;
}

}  // namespace detail

namespace array {

template <class T>
class MArray;

// An immutable array of slots, shared by reference.
template <class T>
class Array {
 public:
  using Block = detail::ArrayBlock<T>;

  Array() = delete;
  Array(const Array& o) noexcept : b_(o.b_) { detail::retain(b_); }
  Array(Array&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
  Array& operator=(Array o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  ~Array() {
    if (b_ && detail::dropLast(b_)) Block::destroy(b_);
  }

  std::int64_t length() const noexcept { return b_->len(); }
  // The slot as stored (`index#`): no check for the filler.
  const T& operator[](std::int64_t i) const noexcept { return b_->slots()[i]; }
  // The slot's value; the filler stops with "Data.HashMap.Internal.Array: Undefined element".
  const T& index(std::int64_t i) const {
    const T& x = b_->slots()[i];
    if (detail::isUndefinedSlot(x)) detail::undefinedElement();
    return x;
  }
  const T* begin() const noexcept { return b_->slots(); }
  const T* end() const noexcept { return b_->slots() + b_->len(); }

  // Takes over one reference of a block (used by the node layer).
  static Array adopt(Block* b) noexcept { return Array(b); }
  // The storage block: a length, then the slots.
  Block* block() const noexcept { return b_; }
  Block* unArray() const noexcept { return b_; }
  // Gives up the reference without dropping it.
  Block* release() noexcept { return std::exchange(b_, nullptr); }

  // The same storage (identity, not contents).
  friend bool unsafeSameArray(const Array& a, const Array& b) noexcept { return a.b_ == b.b_; }

 private:
  friend class MArray<T>;
  explicit Array(Block* b) noexcept : b_(b) {}
  Block* b_;
};

// An array being filled; written only by its maker, then frozen in place.
template <class T>
class MArray {
 public:
  using Block = detail::ArrayBlock<T>;

  MArray(const MArray&) = delete;
  MArray& operator=(const MArray&) = delete;
  MArray(MArray&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
  MArray& operator=(MArray&& o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  ~MArray() {
    if (b_ && detail::dropLast(b_)) Block::destroy(b_);
  }

  std::int64_t length() const noexcept { return b_->len(); }
  const T& read(std::int64_t i) const noexcept { return b_->slots()[i]; }
  void write(std::int64_t i, T x) noexcept { b_->slots()[i] = std::move(x); }
  T* data() noexcept { return b_->slots(); }

  // Freezes in place: the same storage becomes an `Array`.
  Array<T> unsafeFreeze() && noexcept { return Array<T>(std::exchange(b_, nullptr)); }
  // Shrinks in place to the first n slots.
  MArray& shrink(std::int64_t n) noexcept {
    T* s = b_->slots();
    for (std::int64_t i = n, m = b_->len(); i < m; ++i) s[i].~T();
    b_->setLen(static_cast<std::uint32_t>(n));
    return *this;
  }

  static MArray adopt(Block* b) noexcept { return MArray(b); }
  Block* block() const noexcept { return b_; }
  Block* unMArray() const noexcept { return b_; }

  // n slots each holding a copy of x.
  static MArray filled(std::int64_t n, const T& x) {
    Block* b = Block::allocate(static_cast<std::size_t>(n));
    T* s = b->slots();
    for (std::int64_t i = 0; i < n; ++i) ::new (s + i) T(x);
    return MArray(b);
  }

 private:
  explicit MArray(Block* b) noexcept : b_(b) {}
  Block* b_;
};

// ---- Reading and writing -------------------------------------------------------------

template <class T>
std::int64_t length(const Array<T>& a) noexcept {
  return a.length();
}
template <class T>
std::int64_t lengthM(const MArray<T>& a) noexcept {
  return a.length();
}
template <class T>
const T& index(const Array<T>& a, std::int64_t i) {
  return a.index(i);
}
// The slot as stored, not checked (`index#`).
template <class T>
const T& indexRaw(const Array<T>& a, std::int64_t i) noexcept {
  return a[i];
}
template <class T>
const T& indexM(const Array<T>& a, std::int64_t i) noexcept {
  return a[i];
}
template <class T>
const T& read(const MArray<T>& a, std::int64_t i) noexcept {
  return a.read(i);
}
template <class T>
void write(MArray<T>& a, std::int64_t i, T x) noexcept {
  a.write(i, std::move(x));
}

// ---- Making and converting -----------------------------------------------------------

// n slots each holding x (`new`).
template <class T>
MArray<T> new_(std::int64_t n, const T& x) {
  return MArray<T>::filled(n, x);
}
// n slots each holding `undefinedElem`.
template <detail::HandleSlot T>
MArray<T> new_(std::int64_t n) {
  return MArray<T>::filled(n, detail::undefinedSlot<T>());
}
template <detail::HandleSlot T>
T undefinedElem() noexcept {
  return detail::undefinedSlot<T>();
}

template <class T>
Array<T> singleton(const T& x) {
  return MArray<T>::filled(1, x).unsafeFreeze();
}
template <class T>
Array<T> singletonM(const T& x) {
  return singleton(x);
}
template <class T>
Array<T> pair(const T& x, const T& y) {
  auto* b = detail::ArrayBlock<T>::allocate(2);
  ::new (b->slots()) T(x);
  ::new (b->slots() + 1) T(y);
  return Array<T>::adopt(b);
}

// n slots, the list's elements in slots 0, 1, …; slots past the list's end hold the filler.
// The list must not be longer than n.
template <detail::HandleSlot T>
Array<T> fromList(std::int64_t n, const std::vector<T>& xs) {
  MArray<T> m = new_<T>(n);
  for (std::size_t i = 0; i < xs.size(); ++i) m.write(static_cast<std::int64_t>(i), xs[i]);
  return std::move(m).unsafeFreeze();
}
// Values carry no deferred part, so evaluating each element changes nothing.
template <detail::HandleSlot T>
Array<T> fromListPrime(std::int64_t n, const std::vector<T>& xs) {
  return fromList(n, xs);
}
template <class T>
std::vector<T> toList(const Array<T>& a) {
  return std::vector<T>(a.begin(), a.end());
}

template <class T>
Array<T> unsafeFreeze(MArray<T>&& m) noexcept {
  return std::move(m).unsafeFreeze();
}
// The same storage as a mutable array: only for an array nobody else holds.
template <class T>
MArray<T> unsafeThaw(const Array<T>& a) noexcept {
  detail::retain(a.block());
  return MArray<T>::adopt(a.block());
}
template <class T>
MArray<T> thaw(const Array<T>& a, std::int64_t o, std::int64_t n) {
  auto* b = detail::ArrayBlock<T>::allocate(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) ::new (b->slots() + i) T(a[o + i]);
  return MArray<T>::adopt(b);
}
template <class T, class F>
Array<T> run(F&& f) {
  MArray<T> m = std::forward<F>(f)();
  return std::move(m).unsafeFreeze();
}
template <class T>
void copy(const Array<T>& src, std::int64_t so, MArray<T>& dst, std::int64_t d, std::int64_t n) noexcept {
  for (std::int64_t i = 0; i < n; ++i) dst.write(d + i, src[so + i]);
}
template <class T>
void copyM(const MArray<T>& src, std::int64_t so, MArray<T>& dst, std::int64_t d, std::int64_t n) noexcept {
  if (src.block() == dst.block() && d > so) {
    for (std::int64_t i = n; i-- > 0;) dst.write(d + i, src.read(so + i));
  } else {
    for (std::int64_t i = 0; i < n; ++i) dst.write(d + i, src.read(so + i));
  }
}
template <class T>
MArray<T> cloneM(const MArray<T>& m, std::int64_t o, std::int64_t n) {
  auto* b = detail::ArrayBlock<T>::allocate(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) ::new (b->slots() + i) T(m.read(o + i));
  return MArray<T>::adopt(b);
}
template <class T>
MArray<T>& shrink(MArray<T>& m, std::int64_t n) noexcept {
  return m.shrink(n);
}

// ---- Copy-on-write edits ---------------------------------------------------------------

namespace impl {
// Builds a block of n slots whose slot i is gen(i) (gen must not throw).
template <class T, class Gen>
Array<T> build(std::size_t n, Gen&& gen, trievo::detail::Kind k = trievo::detail::Kind::Array,
               std::uint64_t w = 0) {
  auto* b = trievo::detail::ArrayBlock<T>::allocate(n, k, w);
  T* s = b->slots();
  for (std::size_t i = 0; i < n; ++i) ::new (s + i) T(gen(i));
  return Array<T>::adopt(b);
}
}  // namespace impl

// Length n+1: x at position i, the old slots around it.
template <class T>
Array<T> insert(const Array<T>& a, std::int64_t i, const T& x) {
  const std::int64_t n = a.length();
  auto* b = trievo::detail::ArrayBlock<T>::allocate(static_cast<std::size_t>(n + 1));
  T* s = b->slots();
  const T* src = a.begin();
  for (std::int64_t j = 0; j < i; ++j) ::new (s + j) T(src[j]);
  ::new (s + i) T(x);
  for (std::int64_t j = i; j < n; ++j) ::new (s + j + 1) T(src[j]);
  return Array<T>::adopt(b);
}
template <class T>
Array<T> insertM(const Array<T>& a, std::int64_t i, const T& x) {
  return insert(a, i, x);
}
// Length n-1 without slot i.
template <class T>
Array<T> delete_(const Array<T>& a, std::int64_t i) {
  const T* src = a.begin();
  return impl::build<T>(static_cast<std::size_t>(a.length() - 1), [&](std::size_t j) -> const T& {
    return static_cast<std::int64_t>(j) < i ? src[j] : src[j + 1];
  });
}
// A copy with slot i replaced by x.
template <class T>
Array<T> update(const Array<T>& a, std::int64_t i, const T& x) {
  const T* src = a.begin();
  return impl::build<T>(static_cast<std::size_t>(a.length()), [&](std::size_t j) -> const T& {
    return static_cast<std::int64_t>(j) == i ? x : src[j];
  });
}
template <class T, class F>
Array<T> updateWithPrime(const Array<T>& a, std::int64_t i, F&& f) {
  T x = std::forward<F>(f)(a[i]);
  return update(a, i, x);
}
// Length n+1 with x at position n.
template <class T>
Array<T> snoc(const Array<T>& a, const T& x) {
  return insert(a, a.length(), x);
}
// Writes into the given array itself: only for an array nobody else holds.
template <class T>
void unsafeUpdateM(const Array<T>& a, std::int64_t i, T x) noexcept {
  a.block()->slots()[i] = std::move(x);
}

// ---- Whole-array operations ------------------------------------------------------------

template <class T, class Z, class F>
Z foldlPrime(F&& f, Z z, const Array<T>& a) {
  for (const T& x : a) z = f(std::move(z), x);
  return z;
}
template <class T, class Z, class F>
Z foldrPrime(F&& f, Z z, const Array<T>& a) {
  for (std::int64_t i = a.length(); i-- > 0;) z = f(a[i], std::move(z));
  return z;
}
// Values are computed at once, so the deferred folds are the evaluating ones.
template <class T, class Z, class F>
Z foldl(F&& f, Z z, const Array<T>& a) {
  return foldlPrime(std::forward<F>(f), std::move(z), a);
}
template <class T, class Z, class F>
Z foldr(F&& f, Z z, const Array<T>& a) {
  return foldrPrime(std::forward<F>(f), std::move(z), a);
}
template <class T, class P>
bool all(P&& p, const Array<T>& a) {
  for (const T& x : a)
    if (!p(x)) return false;
  return true;
}
// f applied to every slot from 0 upwards; the results form a new array.
template <class T, class F, class U = std::decay_t<std::invoke_result_t<F&, const T&>>>
Array<U> map(F&& f, const Array<T>& a) {
  std::vector<U> tmp;
  tmp.reserve(static_cast<std::size_t>(a.length()));
  for (const T& x : a) tmp.push_back(f(x));
  return impl::build<U>(tmp.size(), [&](std::size_t i) -> U& { return tmp[i]; });
}
template <class T, class F>
auto mapPrime(F&& f, const Array<T>& a) {
  return map(std::forward<F>(f), a);
}
// Effects run directly, slot 0 first (`traverseST`, `traverseIO`).
template <class T, class F>
auto traverseST(F&& f, const Array<T>& a) {
  return map(std::forward<F>(f), a);
}
template <class T, class F>
auto traverseIO(F&& f, const Array<T>& a) {
  return map(std::forward<F>(f), a);
}
// f(slot 0) <> (f(slot 1) <> (… <> f(slot n-1))), the last alone; mempty when empty.
template <class T, class F>
auto foldMap(F&& f, const Array<T>& a) {
  using M = std::decay_t<std::invoke_result_t<F&, const T&>>;
  const std::int64_t n = a.length();
  if (n == 0) return platform::Monoid<M>::mempty();
  std::vector<M> rs;
  rs.reserve(static_cast<std::size_t>(n));
  for (const T& x : a) rs.push_back(f(x));
  M acc = std::move(rs.back());
  for (std::size_t i = rs.size() - 1; i-- > 0;) acc = platform::Semigroup<M>::sappend(rs[i], acc);
  return acc;
}
// One action of the applicative G (deduced from f's result, or given) running f on every
// slot from 0 upwards, yielding the array of the results.
template <class G = void, class T, class F>
auto traverse(F&& f, const Array<T>& a) {
  using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
  using GG = std::conditional_t<std::is_void_v<G>, platform::tagOf<R>, G>;
  using U = platform::elemOf<R>;
  auto acc = platform::Applicative<GG>::pure(std::vector<U>());
  for (const T& x : a)
    acc = platform::Applicative<GG>::liftA2(
        [](auto&& v, auto&& b) {
          std::decay_t<decltype(v)> out = std::forward<decltype(v)>(v);
          out.push_back(std::forward<decltype(b)>(b));
          return out;
        },
        std::move(acc), f(x));
  return platform::Functor<GG>::fmap(
      [](auto&& v) { return impl::build<U>(v.size(), [&](std::size_t i) -> const U& { return v[i]; }); }, std::move(acc));
}
// `traverse'`: results carry no deferred part, so storing them evaluated is `traverse`.
template <class G = void, class T, class F>
auto traversePrime(F&& f, const Array<T>& a) {
  return traverse<G>(std::forward<F>(f), a);
}
// Applies the element's deep evaluation to every slot from 0 upwards.
template <class T, class R>
void rnfArray(R&& r, const Array<T>& a) {
  for (const T& x : a) r(x);
}
template <class T, class U, class R>
bool sameArray1(R&& r, const Array<T>& a, const Array<U>& b) {
  if (a.length() != b.length()) return false;
  for (std::int64_t i = 0, n = a.length(); i < n; ++i)
    if (!r(a[i], b[i])) return false;
  return true;
}

}  // namespace array

using array::Array;
using array::MArray;

}  // namespace trievo
