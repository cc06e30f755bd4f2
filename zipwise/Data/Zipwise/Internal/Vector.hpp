#pragma once
// Alignment of vectors (`std::vector`): position by position, the longer vector's tail
// tagged `This` or `That`; zips take the shorter length. Vectors have no `Repeat` and no
// `Unalign`. The boxed vector's instance walks both vectors directly: it gives exactly what
// `alignVectorWith` (Stream.hpp, the generic form through streams) gives, in the same
// order, with f applied once per element.
#include <utility>
#include <vector>

#include <platform/Data/Int.hpp>
#include <zipwise/Data/Zipwise/Internal/Classes.hpp>
#include <zipwise/Data/Zipwise/Internal/Ordered.hpp>
#include <zipwise/Data/Zipwise/Internal/Stream.hpp>

namespace zipwise {

template <>
struct Zipwise<platform::VectorTag> : ZipwiseBase<platform::VectorTag, Zipwise<platform::VectorTag>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn&& f, const std::vector<A>& xs, const std::vector<B>& ys) {
    return detail::alignVectors(f, xs, ys);
  }
};
template <>
struct Align<platform::VectorTag> : AlignBase<platform::VectorTag, Align<platform::VectorTag>> {
  template <class A>
  static std::vector<A> nil() {
    return {};
  }
};
template <>
struct Zip<platform::VectorTag> : ZipBase<platform::VectorTag, Zip<platform::VectorTag>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& f, const std::vector<A>& xs, const std::vector<B>& ys) {
    return detail::zipVectors(f, xs, ys);
  }
};
template <>
struct Unzip<platform::VectorTag> : UnzipBase<platform::VectorTag, Unzip<platform::VectorTag>> {
  template <class Fn, class C>
  static auto unzipWith(Fn&& f, const std::vector<C>& xs) {
    return detail::unzipVector(f, xs);
  }
};
template <>
struct ZipwiseWithIndex<platform::VectorTag> : ZipwiseWithIndexBase<platform::VectorTag, ZipwiseWithIndex<platform::VectorTag>> {
  template <class Fn, class A, class B>
  static auto ialignWith(Fn&& f, const std::vector<A>& xs, const std::vector<B>& ys) {
    platform::Int i = 0;
    auto g = [&f, &i](const These<A, B>& t) { return f(i++, t); };
    return detail::alignVectors(g, xs, ys);
  }
};
template <>
struct ZipWithIndex<platform::VectorTag> : ZipWithIndexBase<platform::VectorTag, ZipWithIndex<platform::VectorTag>> {
  template <class Fn, class A, class B>
  static auto izipWith(Fn&& f, const std::vector<A>& xs, const std::vector<B>& ys) {
    platform::Int i = 0;
    auto g = [&f, &i](const A& a, const B& b) { return f(i++, a, b); };
    return detail::zipVectors(g, xs, ys);
  }
};

}  // namespace zipwise
