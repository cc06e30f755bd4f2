// Distribution derived from hand-written generic representations.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include <spreadly/Data/Distributive/Generic.hpp>

using platform::M1;
using platform::Par1;
using platform::Rec1;
using platform::Times;
using V = std::vector<int>;

namespace {
// Empty types that label the metadata layer; a separate one for each sample type keeps their M1
// types distinct.
struct MetaTwo {};
struct MetaNone {};
struct MetaReader {};

// A constructor with two fields of the parameter: M1 (Par1 :*: Par1).
template <class A>
struct Two {
  A x;
  A y;
};
// Stands for Two without its element type, so the result can be rebuilt over another one: apply<V>
// is Two<V>, the shape that distributing a list of Two<int> yields.
struct TwoTag {
  template <class A>
  using apply = Two<A>;
};
// A constructor without fields: M1 U1.
template <class A>
struct None {};
struct NoneTag {
  template <class A>
  using apply = None<A>;
};
// One field that is a function from an environment: M1 (Rec1 (int ->)).
template <class A>
struct EnvFn {
  std::function<A(int)> run;
};
struct ReaderTag {
  template <class A>
  using apply = EnvFn<A>;
};
}  // namespace

// The way back from a concrete type to its tag and element. These specialisations have to be
// declared before the first use that would instantiate the primary template.
template <class A>
struct platform::TagOf<Two<A>> {
  using type = TwoTag;
  using elem = A;
};
template <class A>
struct platform::TagOf<None<A>> {
  using type = NoneTag;
  using elem = A;
};
template <class A>
struct platform::TagOf<EnvFn<A>> {
  using type = ReaderTag;
  using elem = A;
};
template <>
struct platform::Functor<TwoTag> : platform::FunctorBase<TwoTag, platform::Functor<TwoTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Two<A>& t) {
    // f is called twice, so it is used as an lvalue and not forwarded. The new element type is
    // what f returns for a const A&.
    return Two<platform::ResultOf<Fn&, const A&>>{f(t.x), f(t.y)};
  }
};
template <>
struct platform::Functor<NoneTag> : platform::FunctorBase<NoneTag, platform::Functor<NoneTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&&, const None<A>&) {
    // f is not called, as there is no field to apply it to; it only decides the element type of
    // the result.
    return None<platform::ResultOf<Fn&, const A&>>{};
  }
};
template <>
struct platform::Functor<ReaderTag> : platform::FunctorBase<ReaderTag, platform::Functor<ReaderTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const EnvFn<A>& r) {
    using B = platform::ResultOf<Fn&, const A&>;
    // f and r are captured by copy, so the new function stays usable after the arguments are gone.
    // f runs on each call of run, not here.
    return EnvFn<B>{[f, r](int e) { return f(r.run(e)); }};
  }
};

// from1 and to1 must undo each other: x travels as the left factor and y as the right. Swapping
// them in just one of the two would exchange the fields of a distributed result.
template <>
struct spreadly::Generic1<TwoTag> {
  using Rep = M1Tag<MetaTwo, platform::TimesTag<platform::Par1Tag, platform::Par1Tag>>;
  template <class A>
  static platform::Apply<Rep, A> from1(const Two<A>& t) {
    return {{Par1<A>{t.x}, Par1<A>{t.y}}};
  }
  template <class A>
  static Two<A> to1(const platform::Apply<Rep, A>& r) {
    return {r.unM1.left.unPar1, r.unM1.right.unPar1};
  }
};
template <>
struct spreadly::Generic1<NoneTag> {
  using Rep = M1Tag<MetaNone, platform::U1Tag>;
  template <class A>
  static platform::Apply<Rep, A> from1(const None<A>&) {
    return {};
  }
  // The argument type does not mention A, so A cannot be deduced: a caller names it or gets int.
  template <class A = int>
  static None<A> to1(const platform::M1<MetaNone, platform::U1>&) {
    return {};
  }
};
template <>
struct spreadly::Generic1<ReaderTag> {
  using Rep = M1Tag<MetaReader, platform::Rec1Tag<platform::FunctionTag<int>>>;
  template <class A>
  static platform::Apply<Rep, A> from1(const EnvFn<A>& r) {
    // The outer braces build the M1 layer and the inner ones the Rec1 around the function.
    return {{r.run}};
  }
  template <class A>
  static EnvFn<A> to1(const platform::M1<MetaReader, Rec1<std::function<A(int)>>>& r) {
    return {r.unM1.unRec1};
  }
};

// Implementations that give only the generic collect, or only the generic distribute.
template <>
struct spreadly::Distributive<TwoTag> : spreadly::DistributiveBase<TwoTag, spreadly::Distributive<TwoTag>> {
  // With collect alone defined here, distribute on Two comes from the base class, so the product
  // test covers that default as well.
  template <class F, class H, class FA>
  static auto collect(H&& h, const FA& x) {
    return genericCollect<TwoTag, F>(std::forward<H>(h), x);
  }
};
template <>
struct spreadly::Distributive<ReaderTag> : spreadly::DistributiveBase<ReaderTag, spreadly::Distributive<ReaderTag>> {
  // The mirror case: distribute is defined here and collect comes from the base class, which the
  // Rec1 test calls too.
  template <class F, class FGA>
  static auto distribute(const FGA& x) {
    return genericDistribute<ReaderTag, F>(x);
  }
};

TEST(GenericDistribute, ProductOfTwoFields) {
  const std::vector<Two<int>> xs{{1, 2}, {3, 4}};
  auto d = spreadly::distribute(xs);
  EXPECT_EQ(d.x, (V{1, 3}));
  EXPECT_EQ(d.y, (V{2, 4}));
  // The function gives {5, -5} and {6, -6}; the second fields gather to {-5, -6}.
  auto c = spreadly::collect([](int k) { return Two<int>{k, -k}; }, V{5, 6});
  EXPECT_EQ(c.y, (V{-5, -6}));
}

TEST(GenericDistribute, NoFieldsGivesTheOnlyValue) {
  const std::vector<None<int>> xs(2);
  // Works on the representation itself: each None is turned into its M1 form while collecting.
  // That form has no place for a list, so the two inputs leave one value and just its type is
  // checked.
  auto rep = spreadly::GDistributive<spreadly::Generic1<NoneTag>::Rep>::gcollect<platform::VectorTag>(
      [](const None<int>& n) { return spreadly::Generic1<NoneTag>::from1(n); }, xs);
  static_assert(std::is_same_v<decltype(rep), M1<MetaNone, platform::U1>>);
}

TEST(GenericDistribute, FunctionFieldThroughRec1) {
  const std::vector<EnvFn<int>> rs{{[](int e) { return e + 1; }}, {[](int e) { return e * e; }}};
  auto d = spreadly::distribute(rs);
  // Both functions receive the same 3, giving 3 + 1 and 3 * 3.
  EXPECT_EQ(d.run(3), (V{4, 9}));
  // Each k is captured in its own function, so running the result at 1 gives 10 - 1 and 20 - 1.
  auto viaCollect = spreadly::collect([](int k) { return EnvFn<int>{[k](int e) { return k - e; }}; }, V{10, 20});
  EXPECT_EQ(viaCollect.run(1), (V{9, 19}));
}

TEST(GenericDistribute, RepresentationTagsAreDistributive) {
  using P = Par1<int>;
  const std::vector<Times<P, P>> xs{{{1}, {2}}, {{3}, {4}}};
  // Names the implementation and the outer tag directly, so the product's own distribute is tested
  // without a sample type around it.
  auto d = spreadly::Distributive<platform::TimesTag<platform::Par1Tag, platform::Par1Tag>>::distribute<platform::VectorTag>(xs);
  EXPECT_EQ(d.left.unPar1, (V{1, 3}));
  EXPECT_EQ(d.right.unPar1, (V{2, 4}));
  auto one = spreadly::distribute(std::vector<P>{{7}, {8}});
  EXPECT_EQ(one.unPar1, (V{7, 8}));
  // :*: and :.: over plain distributive functors, not only over representations.
  using TT = platform::TimesTag<platform::IdentityTag, platform::FunctionTag<int>>;
  using TI = Times<platform::Identity<int>, std::function<int(int)>>;
  const std::vector<TI> ts{{{1}, [](int e) { return e; }}, {{2}, [](int e) { return -e; }}};
  // The factors follow different rules: the Identity side is a list at once, the function side
  // gives its list once it is called with 5.
  auto dt = spreadly::Distributive<TT>::distribute<platform::VectorTag>(ts);
  EXPECT_EQ(dt.left.runIdentity, (V{1, 2}));
  EXPECT_EQ(dt.right(5), (V{5, -5}));
  using CT = platform::Comp1Tag<platform::FunctionTag<int>, platform::IdentityTag>;
  using CI = platform::Comp1<std::function<platform::Identity<int>(int)>>;
  const std::vector<CI> cs{{[](int e) { return platform::Identity<int>{e + 1}; }}, {[](int e) { return platform::Identity<int>{e * 2}; }}};
  // Two nested layers swap in turn: calling with 4 gives one Identity that holds {4 + 1, 4 * 2}.
  auto dc = spreadly::Distributive<CT>::distribute<platform::VectorTag>(cs);
  EXPECT_EQ(dc.unComp1(4).runIdentity, (V{5, 8}));
  // The metadata layer over a function field: M1 holding the function of lists.
  using MT = spreadly::M1Tag<MetaReader, platform::FunctionTag<int>>;
  using MF = M1<MetaReader, std::function<int(int)>>;
  const std::vector<MF> ms{{[](int e) { return e + 1; }}, {[](int e) { return e * 3; }}};
  // The metadata layer adds no behaviour of its own: inside it is one function that gives {2 + 1,
  // 2 * 3} for 2.
  auto dm = spreadly::Distributive<MT>::distribute<platform::VectorTag>(ms);
  EXPECT_EQ(dm.unM1(2), (V{3, 6}));
  auto cm = spreadly::Distributive<MT>::collect<platform::VectorTag>([](int k) { return MF{[k](int e) { return k * e; }}; }, V{1, 2});
  EXPECT_EQ(cm.unM1(5), (V{5, 10}));
  // The same layer with an optional outside: the present function negates 4, and the answer stays
  // wrapped in the optional.
  auto om = spreadly::Distributive<MT>::distributeM<platform::MaybeTag>(std::optional<MF>(MF{[](int e) { return -e; }}));
  EXPECT_EQ(om.unM1(4), std::optional<int>(-4));
}
