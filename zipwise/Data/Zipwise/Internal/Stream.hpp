#pragma once
// Alignment of the platform's monadic streams (`StreamTag<M>`) and vector bundles
// (`BundleTag<M, V>`), for any computation type M, and `alignVectorWith` for any vector
// type of the generic vector class.
//
// Everything rests on one merge of two element streams, one inner step per outer step: with
// nothing pending and the first stream not finished, the first stream is stepped (a yielded
// element becomes pending); otherwise the second is stepped and pairs with the pending
// element (`These`), stands alone (`That`), or, when the second has ended, the pending
// element is emitted alone (`This`) and the first stream is stepped again. The first
// stream's element is therefore always taken before the second's; at most one element is
// held; f runs on each element as it is emitted. A finished second stream is stepped again
// for every further element of the first, so a finished stream must keep answering Done.
//
// The zip steps the first stream until it yields, then the second, and ends when either
// ends (an extra element of a longer first stream is taken and dropped).
#include <optional>
#include <utility>

#include <platform/Data/Vector/Fusion/Bundle.hpp>
#include <platform/Data/Vector/Fusion/Stream.hpp>
#include <zipwise/Data/Zipwise/Internal/Classes.hpp>

namespace zipwise {

namespace detail {
// The merge state: both states, the first stream's pending element, whether the first
// stream has finished.
template <class A>
struct MergeState {
  platform::StreamState first;
  platform::StreamState second;
  std::optional<A> pending;
  bool firstFinished = false;
};

template <class M, class Fn, class A, class B>
auto mergeStreams(Fn&& f, const platform::Stream<M, A>& a, const platform::Stream<M, B>& b) {
  using T = These<A, B>;
  using C = ResultOf<Fn&, const T&>;
  using S = MergeState<A>;
  using R = platform::Step<S, C>;
  using platform::Functor;
  using platform::Step;
  using platform::StreamState;
  auto step = [sa = a.step, sb = b.step, f = std::decay_t<Fn>(std::forward<Fn>(f))](const S& s) {
    if (!s.pending && !s.firstFinished) {
      return Functor<M>::fmap([&s](const Step<StreamState, A>& r) {
        if (r.isYield()) return R::Skip(S{*r.state, s.second, *r.element, false});
        if (r.isSkip()) return R::Skip(S{*r.state, s.second, std::nullopt, false});
        return R::Skip(S{s.first, s.second, std::nullopt, true});
      }, sa(s.first));
    }
    return Functor<M>::fmap([&s, &f](const Step<StreamState, B>& r) {
      if (r.isYield()) {
        C c = s.pending ? f(T(*s.pending, *r.element)) : f(T::mkThat(*r.element));
        return R::Yield(std::move(c), S{s.first, *r.state, std::nullopt, s.firstFinished});
      }
      if (r.isSkip()) return R::Skip(S{s.first, *r.state, s.pending, s.firstFinished});
      if (s.pending) return R::Yield(f(T::mkThis(*s.pending)), S{s.first, s.second, std::nullopt, false});
      return R::Done();
    }, sb(s.second));
  };
  return platform::Stream<M, C>::make(std::move(step), S{a.initial, b.initial, std::nullopt, false});
}

// The merge of two bundles: merged elements, one chunk per element, no whole vector, hint
// `larger` of the two.
template <class M, class V, class Fn, class A, class B>
auto mergeBundles(Fn&& f, const platform::Bundle<M, V, A>& a, const platform::Bundle<M, V, B>& b) {
  using C = ResultOf<Fn&, const These<A, B>&>;
  return platform::Bundle<M, V, C>::fromStream(mergeStreams(std::forward<Fn>(f), a.sElems, b.sElems),
                                                platform::larger(a.sSize, b.sSize));
}
}  // namespace detail

// f of These/This/That at every position of the longer vector, in order: both vectors are
// streamed through the generic vector class (exact hints), merged as bundles, and a vector
// of tag VC (by default the first vector's) is rebuilt from the merged bundle.
template <class VC = void, class Fn, class VA, class VB>
auto alignVectorWith(Fn&& f, const VA& xs, const VB& ys) {
  using TA = tagOf<VA>;
  using TB = tagOf<VB>;
  using TC = std::conditional_t<std::is_void_v<VC>, TA, VC>;
  using A = elemOf<VA>;
  using B = elemOf<VB>;
  using C = ResultOf<Fn&, const These<A, B>&>;
  auto left = platform::streamGeneric<TA, platform::IdentityTag, A>(xs);
  auto right = platform::streamGeneric<TB, platform::IdentityTag, B>(ys);
  auto merged = platform::Bundle<platform::IdentityTag, TC, C>::fromStream(
      detail::mergeStreams(std::forward<Fn>(f), left.sElems, right.sElems), platform::larger(left.sSize, right.sSize));
  return platform::unstream<TC, C>(merged);
}

// ---- Streams ----

template <class M>
struct Zipwise<platform::StreamTag<M>> : ZipwiseBase<platform::StreamTag<M>, Zipwise<platform::StreamTag<M>>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn&& f, const platform::Stream<M, A>& a, const platform::Stream<M, B>& b) {
    return detail::mergeStreams(std::forward<Fn>(f), a, b);
  }
};
template <class M>
struct Align<platform::StreamTag<M>> : AlignBase<platform::StreamTag<M>, Align<platform::StreamTag<M>>> {
  template <class A>
  static platform::Stream<M, A> nil() {
    return platform::emptyStream<M, A>();
  }
};
template <class M>
struct Zip<platform::StreamTag<M>> : ZipBase<platform::StreamTag<M>, Zip<platform::StreamTag<M>>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& f, const platform::Stream<M, A>& a, const platform::Stream<M, B>& b) {
    return platform::zipWith(std::forward<Fn>(f), a, b);
  }
};

// ---- Bundles ----

template <class M, class V>
struct Zipwise<platform::BundleTag<M, V>> : ZipwiseBase<platform::BundleTag<M, V>, Zipwise<platform::BundleTag<M, V>>> {
  template <class Fn, class A, class B>
  static auto alignWith(Fn&& f, const platform::Bundle<M, V, A>& a, const platform::Bundle<M, V, B>& b) {
    return detail::mergeBundles(std::forward<Fn>(f), a, b);
  }
};
template <class M, class V>
struct Align<platform::BundleTag<M, V>> : AlignBase<platform::BundleTag<M, V>, Align<platform::BundleTag<M, V>>> {
  template <class A>
  static platform::Bundle<M, V, A> nil() {
    return platform::Bundle<M, V, A>::fromStream(platform::emptyStream<M, A>(), platform::Size::Exact(0));
  }
};
template <class M, class V>
struct Zip<platform::BundleTag<M, V>> : ZipBase<platform::BundleTag<M, V>, Zip<platform::BundleTag<M, V>>> {
  template <class Fn, class A, class B>
  static auto zipWith(Fn&& f, const platform::Bundle<M, V, A>& a, const platform::Bundle<M, V, B>& b) {
    return platform::zipWith(std::forward<Fn>(f), a, b);
  }
};

}  // namespace zipwise
