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
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// A shared chain of values, latest first: adding in front is O(1) and copying a chain
// copies one pointer, so a stream state holding chains is copied in constant time. A chain
// is unlinked cell by cell when its last owner goes (any length).
template <class T>
class Chain {
  struct Cell {
    T value;
    std::shared_ptr<Cell> next;
    Cell(T v, std::shared_ptr<Cell> n) : value(std::move(v)), next(std::move(n)) {}
    ~Cell() {
      std::shared_ptr<Cell> n = std::move(next);
      while (n && n.use_count() == 1) {
        std::shared_ptr<Cell> after = std::move(n->next);
        n = std::move(after);
      }
    }
  };
  std::shared_ptr<Cell> head_;

 public:
  Chain push(T v) const { return Chain{std::make_shared<Cell>(std::move(v), head_)}; }
  // The values, oldest first.
  std::vector<T> toVector(std::size_t count) const {
    std::vector<T> out(count);
    std::size_t i = count;
    for (const Cell* c = head_.get(); c && i > 0; c = c->next.get()) out[--i] = c->value;
    return out;
  }
  Chain() = default;

 private:
  explicit Chain(std::shared_ptr<Cell> h) : head_(std::move(h)) {}
};

// The state of `gatherStreams`: the inner streams' states at the start of the current
// column (none for a finished stream), the stream stepped next (`at`) with its state after
// skips (`current`), and what this column has produced so far: the states after it of the
// streams before `at` and the elements yielded (`count` of them).
template <class B>
struct GatherState {
  std::size_t at = 0;
  std::shared_ptr<const std::vector<std::optional<platform::StreamState>>> column;
  std::optional<platform::StreamState> current;
  Chain<std::optional<platform::StreamState>> stepped;
  Chain<B> got;
  std::size_t count = 0;
};

// The alignment of many streams at once, column by column: each column steps every stream
// that has not finished, first to last (each until it yields or ends, one inner step per
// outer step), and yields the vector of the elements yielded, in stream order; the stream
// ends at a column where no stream yields. A finished stream is not stepped again. This is
// what aligning the streams one into the next gives (the first stream's element comes
// first), with the same inner steps in the same order, but a step costs constant time and
// stack whatever the number of streams.
template <class M, class B>
platform::Stream<M, std::vector<B>> gatherStreams(std::vector<platform::Stream<M, B>> streams) {
  using platform::StreamState;
  using S = GatherState<B>;
  using V = std::vector<B>;
  using R = platform::Step<S, V>;
  using InnerStep = std::function<Apply<M, platform::Step<StreamState, B>>(const StreamState&)>;
  auto steps = std::make_shared<std::vector<InnerStep>>();
  auto initial = std::make_shared<std::vector<std::optional<StreamState>>>();
  steps->reserve(streams.size());
  initial->reserve(streams.size());
  for (auto& s : streams) {
    steps->push_back(std::move(s.step));
    initial->emplace_back(std::move(s.initial));
  }
  const std::size_t n = steps->size();
  std::shared_ptr<const std::vector<InnerStep>> shared = std::move(steps);
  auto step = [shared, n](const S& s) -> Apply<M, R> {
    std::size_t i = s.at;
    auto stepped = s.stepped;
    if (!s.current)
      for (; i < n && !(*s.column)[i]; ++i) stepped = stepped.push(std::nullopt);
    if (i == n) {
      if (s.count == 0) return platform::Applicative<M>::pure(R::Done());
      auto next = std::make_shared<const std::vector<std::optional<StreamState>>>(stepped.toVector(n));
      return platform::Applicative<M>::pure(R::Yield(s.got.toVector(s.count), S{0, std::move(next), std::nullopt, {}, {}, 0}));
    }
    const StreamState& st = s.current ? *s.current : *(*s.column)[i];
    return platform::Functor<M>::fmap(
        [i, column = s.column, stepped = std::move(stepped), got = s.got, count = s.count](const platform::Step<StreamState, B>& r) {
          if (r.isYield()) return R::Skip(S{i + 1, column, std::nullopt, stepped.push(*r.state), got.push(*r.element), count + 1});
          if (r.isSkip()) return R::Skip(S{i, column, *r.state, stepped, got, count});
          return R::Skip(S{i + 1, column, std::nullopt, stepped.push(std::nullopt), got, count});
        },
        (*shared)[i](st));
  };
  return platform::Stream<M, V>::make(std::move(step), S{0, std::move(initial), std::nullopt, {}, {}, 0});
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
