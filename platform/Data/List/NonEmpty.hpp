#pragma once
// Non-empty lists: a head and the (possibly empty) rest, `a :| as`. The class instances
// (functor, foldable, traversable, monad, semigroup, equality, ordering, hashing) live with
// the classes' headers that include this one.
#include <cstddef>
#include <utility>
#include <vector>

#include <platform/Data/Kind.hpp>

namespace platform {

template <class A>
struct NonEmpty {
  A head;
  std::vector<A> tail;

  NonEmpty(A h, std::vector<A> t = {}) : head(std::move(h)), tail(std::move(t)) {}
  std::size_t size() const noexcept { return tail.size() + 1; }
  const A& operator[](std::size_t i) const { return i == 0 ? head : tail[i - 1]; }
  std::vector<A> toVector() const {
    std::vector<A> out;
    out.reserve(size());
    out.push_back(head);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  }
  friend bool operator==(const NonEmpty&, const NonEmpty&) = default;
};

struct NonEmptyTag {
  template <class A>
  using apply = NonEmpty<A>;
};
template <class A>
struct TagOf<NonEmpty<A>> {
  using type = NonEmptyTag;
  using elem = A;
};

// Builds a non-empty list from a vector that the caller knows is not empty.
template <class A>
NonEmpty<A> nonEmptyFromVector(std::vector<A> v) {
  A h = std::move(v.front());
  v.erase(v.begin());
  return NonEmpty<A>(std::move(h), std::move(v));
}

}  // namespace platform
