#pragma once
// Bitraversal additions: traversing one slot of a two-slot container, the other slot kept.
#include <platform/Control/Applicative.hpp>
#include <platform/Data/Bifunctor.hpp>

namespace coreshim {

// bitraverse with h for the first slot and pure for the second.
template <class H, class T>
auto firstA(H&& h, const T& t) {
  using Tag = platform::tagOf<platform::ResultOf<H&, const typename platform::TagOf2<T>::first&>>;
  return platform::bitraverse<Tag>(std::forward<H>(h),
                                   [](const auto& b) { return platform::Applicative<Tag>::pure(b); }, t);
}
// bitraverse with pure for the first slot and h for the second.
template <class H, class T>
auto secondA(H&& h, const T& t) {
  using Tag = platform::tagOf<platform::ResultOf<H&, const typename platform::TagOf2<T>::second&>>;
  return platform::bitraverse<Tag>([](const auto& a) { return platform::Applicative<Tag>::pure(a); },
                                   std::forward<H>(h), t);
}

}  // namespace coreshim
