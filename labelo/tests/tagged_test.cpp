// Tagged values: building and relabelling, and the class instances.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include <labelo/Data/Tagged.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Numeric/Integer.hpp>

using labelo::Tagged;
using labelo::TaggedTag;
using platform::Lazy;
using platform::String;

namespace {
struct Label;           // a label that is never completed
struct OtherLabel {};
using T = Tagged<Label, int>;

std::string utf8(const String& s) { return platform::toUtf8(s); }
template <class X>
std::string shown(const X& x) {
  return utf8(platform::show(x));
}
template <class X>
std::string shownAt(int d, const X& x) {
  String out;
  platform::Show<X>::showsPrec(d, x, out);
  return utf8(out);
}
// A value that fails when forced.
Lazy<int> failing() {
  return Lazy<int>::delay([]() -> int { platform::error("boom"); });
}
}  // namespace

TEST(Tagged, SharesTheRepresentationOfItsValue) {
  static_assert(sizeof(Tagged<Label, double>) == sizeof(double));
  static_assert(alignof(Tagged<Label, double>) == alignof(double));
  static_assert(std::is_trivially_copyable_v<Tagged<Label, double>>);
}

TEST(Tagged, RelabelsAndUnwrapsWithoutLookingAtLabels) {
  T t{7};
  EXPECT_EQ(t.unTagged, 7);
  EXPECT_EQ(labelo::untag(labelo::retag<OtherLabel>(t)), 7);
  EXPECT_EQ(labelo::untagSelf(labelo::tagSelf(5)), 5);
  Tagged<OtherLabel, int> o{3};
  EXPECT_EQ(labelo::witness(o, OtherLabel{}), 3);
  EXPECT_EQ(labelo::proxy(t, platform::Proxy<Label>{}), 7);
  EXPECT_EQ(labelo::tagWith(platform::Proxy<Label>{}, 9).unTagged, 9);
  auto p = labelo::reproxy<int>(platform::Proxy<Label>{});
  static_assert(std::is_same_v<decltype(p), platform::Proxy<int>>);
  auto u = labelo::unproxy<Label>([](platform::Proxy<Label>) { return 11; });
  static_assert(std::is_same_v<decltype(u), T>);
  EXPECT_EQ(u.unTagged, 11);
}

TEST(Tagged, AFailingValueFailsOnlyWhenForced) {
  Tagged<Label, Lazy<int>> t{failing()};
  auto r = labelo::retag<OtherLabel>(t);
  EXPECT_FALSE(r.unTagged.isEvaluated());
  EXPECT_THROW(r.unTagged.force(), platform::ErrorCall);
  // One-element container: length and null never look at the value.
  EXPECT_EQ(platform::Foldable<TaggedTag<Label>>::length(t), 1u);
  EXPECT_FALSE(platform::Foldable<TaggedTag<Label>>::null(t));
  EXPECT_EQ(platform::Foldable<TaggedTag<Label>>::toList(t).size(), 1u);
  EXPECT_FALSE(t.unTagged.isEvaluated());
}

TEST(TaggedInstances, PrintsAndReadsTheConstructorForm) {
  EXPECT_EQ(shown(T{5}), "Tagged 5");
  EXPECT_EQ(shownAt(11, T{5}), "(Tagged 5)");
  EXPECT_EQ(shown(T{-5}), "Tagged (-5)");
  std::vector<T> xs{T{1}, T{2}};
  EXPECT_EQ(shown(xs), "[Tagged 1,Tagged 2]");

  EXPECT_EQ(platform::read<T>(U"Tagged 5").unTagged, 5);
  EXPECT_EQ(platform::read<T>(U" ( Tagged 5 ) ").unTagged, 5);
  EXPECT_FALSE(platform::readMaybe<T>(U"Taggedx 5"));
  EXPECT_FALSE(platform::readMaybe<T>(U"Tagged"));
  EXPECT_EQ(platform::Read<T>::readsPrec(11, U"Tagged 5").size(), 0u);
  EXPECT_EQ(platform::Read<T>::readsPrec(11, U"(Tagged 5)").size(), 1u);
  EXPECT_EQ(platform::read<std::vector<T>>(U"[Tagged 1,Tagged 2]").size(), 2u);
}

TEST(TaggedInstances, LiftedPrintingAndReadingUseTheCallersElementForms) {
  platform::ShowsPrecFn<int> sp = [](int d, const int& x, String& out) { platform::showsPrec(d, x, out); };
  platform::ShowListFn<int> sl = [](std::span<const int>, String&) { FAIL() << "list printer called"; };
  String out;
  platform::Show1<TaggedTag<Label>>::liftShowsPrec(sp, sl, 11, T{-1}, out);
  EXPECT_EQ(utf8(out), "(Tagged (-1))");
  std::vector<T> xs{T{1}, T{-2}};
  out.clear();
  platform::Show1<TaggedTag<Label>>::liftShowList(sp, sl, std::span<const T>(xs), out);
  EXPECT_EQ(utf8(out), "[Tagged 1,Tagged (-2)]");
  auto r = platform::readprec::readPrecToS(
      platform::liftReadPrec<TaggedTag<Label>>(platform::readPrec<int>(), platform::Read<int>::readListPrec()), 0,
      U"Tagged 3");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].first.unTagged, 3);
}

TEST(TaggedInstances, FunctorApplicativeMonad) {
  using F = platform::Functor<TaggedTag<Label>>;
  using A = platform::Applicative<TaggedTag<Label>>;
  using M = platform::Monad<TaggedTag<Label>>;
  EXPECT_EQ(F::fmap([](int x) { return x * 2.5; }, T{2}).unTagged, 5.0);
  Tagged<Label, Lazy<int>> bad{failing()};
  EXPECT_EQ(F::replace(std::string("a"), bad).unTagged, "a");
  EXPECT_EQ(A::pure(3).unTagged, 3);
  EXPECT_EQ(A::ap(Tagged<Label, std::function<int(int)>>{[](int x) { return x + 1; }}, T{1}).unTagged, 2);
  EXPECT_EQ(A::liftA2([](int a, int b) { return a - b; }, T{5}, T{3}).unTagged, 2);
  EXPECT_EQ(A::thenR(bad, T{4}).unTagged, 4);
  EXPECT_EQ(A::thenL(T{4}, bad).unTagged, 4);
  EXPECT_EQ(M::bind(T{4}, [](int x) { return Tagged<Label, int>{x * x}; }).unTagged, 16);
}

// The strict folds evaluate the accumulator before stepping, the plain ones hand it on: a
// step that ignores its accumulator meets a failing one only in the strict folds.
TEST(TaggedInstances, StrictFoldsEvaluateTheAccumulatorFirst) {
  using Fo = platform::Foldable<TaggedTag<Label>>;
  using L = Lazy<int>;
  auto right = [](int x, L) { return L::ready(x); };
  auto left = [](L, int x) { return L::ready(x); };
  EXPECT_EQ(Fo::foldr(right, failing(), T{3}).force(), 3);
  EXPECT_EQ(Fo::foldl(left, failing(), T{3}).force(), 3);
  EXPECT_THROW(Fo::foldrPrime(right, failing(), T{3}), platform::ErrorCall);
  EXPECT_THROW(Fo::foldlPrime(left, failing(), T{3}), platform::ErrorCall);
  EXPECT_EQ(Fo::foldrPrime(right, L::ready(0), T{3}).force(), 3);
  EXPECT_EQ(Fo::foldlPrime(left, L::ready(0), T{3}).force(), 3);
}

TEST(TaggedInstances, FoldsTreatTheValueAsTheOnlyElement) {
  using Fo = platform::Foldable<TaggedTag<Label>>;
  using F1 = platform::Foldable1<TaggedTag<Label>>;
  EXPECT_EQ(Fo::foldr([](int x, int z) { return x - z; }, 10, T{3}), -7);
  EXPECT_EQ(Fo::foldl([](int z, int x) { return z - x; }, 10, T{3}), 7);
  EXPECT_EQ(Fo::foldr1([](int, int) -> int { ADD_FAILURE(); return 0; }, T{3}), 3);
  EXPECT_TRUE(Fo::elem(3, T{3}));
  EXPECT_EQ(Fo::maximum(T{3}), 3);
  double s = Fo::sum(Tagged<Label, double>{-0.0});
  EXPECT_FALSE(std::signbit(s));  // 0 + (-0) is +0
  EXPECT_EQ(Fo::product(T{6}), 6);
  EXPECT_EQ(F1::head(T{8}), 8);
  EXPECT_EQ(F1::last(T{8}), 8);
  EXPECT_EQ(F1::foldrMap1([](int x) { return x + 1; }, [](int, int) -> int { ADD_FAILURE(); return 0; }, T{8}), 9);
  EXPECT_EQ(F1::toNonEmpty(T{8}).head, 8);
}

TEST(TaggedInstances, TraversesThroughTheApplicative) {
  auto r = platform::Traversable<TaggedTag<Label>>::traverse<platform::MaybeTag>(
      [](int x) { return x > 0 ? std::optional<int>(x) : std::nullopt; }, T{2});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->unTagged, 2);
  auto n = platform::Traversable<TaggedTag<Label>>::traverse<platform::MaybeTag>(
      [](int x) { return x > 0 ? std::optional<int>(x) : std::nullopt; }, T{-2});
  EXPECT_FALSE(n);
  auto s = platform::Traversable<TaggedTag<Label>>::sequenceA<platform::MaybeTag>(
      Tagged<Label, std::optional<int>>{std::optional<int>(4)});
  EXPECT_EQ(s->unTagged, 4);
}

TEST(TaggedInstances, BinaryClassesNeverCallTheLabelFunction) {
  auto labelFn = [](const OtherLabel&) -> Label* { throw std::logic_error("label function called"); };
  Tagged<OtherLabel, int> t{4};
  auto b = platform::Bifunctor<labelo::Tagged2Tag>::bimap(labelFn, [](int x) { return x + 1; }, t);
  static_assert(std::is_same_v<decltype(b), Tagged<Label*, int>>);
  EXPECT_EQ(b.unTagged, 5);
  EXPECT_EQ(platform::Bifoldable<labelo::Tagged2Tag>::bifoldr(labelFn, [](int x, int z) { return x * z; }, 3, t), 12);
  EXPECT_TRUE(platform::Eq2<labelo::Tagged2Tag>::liftEq2(labelFn, [](int x, int y) { return x == y; }, t, t));
}

TEST(TaggedInstances, ValueClassesUseTheWrappedInstance) {
  EXPECT_TRUE(platform::Eq<T>::eq(T{1}, T{1}));
  EXPECT_TRUE(T{1} < T{2});
  EXPECT_EQ(platform::Ord<T>::compare(T{2}, T{1}), platform::Ordering::GT);
  T a{1}, b{1};
  EXPECT_EQ(&platform::Ord<T>::max(a, b), &b);  // the wrapped type's tie rule
  EXPECT_EQ(platform::hash(T{42}), platform::hash(42));
  EXPECT_EQ((T{7} + T{5}).unTagged, 12);
  EXPECT_EQ((-T{7}).unTagged, -7);
  EXPECT_EQ((T{6} & T{3}).unTagged, 2);
  auto e = platform::Enum<T>::enumFromTo(T{1}, T{3});
  EXPECT_EQ(e.take(5).toVector().size(), 3u);
  EXPECT_EQ(platform::Bounded<T>::maxBound().unTagged, std::numeric_limits<int>::max());
  EXPECT_EQ(platform::Ix<T>::index({T{2}, T{5}}, T{4}), 2);
  EXPECT_EQ(platform::Storable<T>::sizeOf(), 4);
  T mem[2]{};
  platform::Storable<T>::pokeElemOff(mem, 1, T{9});
  EXPECT_EQ(platform::Storable<T>::peekElemOff(mem, 1).unTagged, 9);
}

TEST(TaggedInstances, SemigroupAndMonoid) {
  using TS = Tagged<Label, std::vector<int>>;
  using Sg = platform::Semigroup<TS>;
  using Mo = platform::Monoid<TS>;
  auto r = Sg::sconcat(platform::NonEmpty<TS>(TS{{1}}, {TS{{2}}, TS{{3}}}));
  EXPECT_EQ(r.unTagged, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(Mo::mempty().unTagged.empty());
  EXPECT_EQ(&Mo::mempty(), &Mo::mempty());
  EXPECT_EQ(Mo::mconcat({TS{{1}}, TS{{2}}}).unTagged, (std::vector<int>{1, 2}));
}

TEST(TaggedInstances, DivisionPairsAreComputedOnDemand) {
  using TI = Tagged<Label, platform::Integer>;
  auto [q, r] = labelo::divMod(TI{platform::Integer(7)}, TI{platform::Integer(0)});
  EXPECT_FALSE(q.isEvaluated());
  EXPECT_ANY_THROW(q.force());
  auto [q2, r2] = labelo::quotRem(TI{platform::Integer(-7)}, TI{platform::Integer(2)});
  EXPECT_EQ(q2.force().unTagged, platform::Integer(-3));
  EXPECT_EQ(r2.force().unTagged, platform::Integer(-1));
  EXPECT_EQ(labelo::div(TI{platform::Integer(-7)}, TI{platform::Integer(2)}).unTagged, platform::Integer(-4));
  EXPECT_EQ(labelo::rem(TI{platform::Integer(-7)}, TI{platform::Integer(2)}).unTagged, platform::Integer(-1));
}

TEST(TaggedInstances, DerivedLogarithmsUseTheFormula) {
  EXPECT_EQ(labelo::log1p(Tagged<Label, double>{1e-20}).unTagged, 0.0);
  EXPECT_DOUBLE_EQ(labelo::expm1(Tagged<Label, double>{1.0}).unTagged, std::exp(1.0) - 1.0);
}

TEST(TaggedInstances, DataReflection) {
  using TI = Tagged<OtherLabel, platform::Int>;
  const auto& dt = platform::Data<TI>::dataTypeOf();
  EXPECT_EQ(dt.name(), "Data.Tagged.Tagged");
  EXPECT_EQ(&dt, &labelo::taggedDataType());
  ASSERT_EQ(dt.constructors().size(), 1u);
  platform::Constr c = platform::Data<TI>::toConstr(TI{3});
  EXPECT_EQ(c.name(), "Tagged");
  EXPECT_EQ(c.index(), 1);
  EXPECT_TRUE(c.fields().empty());
  auto id = [](std::type_identity<platform::Int>) { return platform::Int{8}; };
  EXPECT_EQ(platform::Data<TI>::gunfold(c, id).unTagged, 8);
  platform::DataType other("X.Y", platform::DataRepKind::AlgRep);
  other.addConstructor("A", {}, platform::ConstrFixity::Prefix);
  other.addConstructor("B", {}, platform::ConstrFixity::Prefix);
  try {
    (void)platform::Data<TI>::gunfold(other.indexConstr(2), id);
    FAIL();
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(utf8(e.message()), "gunfold");
  }
  auto f = [](platform::Int x) { return x * 2; };
  EXPECT_EQ(platform::Data<TI>::gmapQi<platform::Int>(0, TI{4}, f), 8);
  try {
    (void)platform::Data<TI>::gmapQi<platform::Int>(1, TI{4}, f);
    FAIL();
  } catch (const platform::ErrorCall& e) {
    EXPECT_EQ(utf8(e.message()), "Maybe.fromJust: Nothing");
  }
  EXPECT_EQ(platform::Data<TI>::gmapT(TI{4}, [](platform::Int x) { return x + 1; }).unTagged, 5);
}

TEST(TaggedInstances, TypeRepresentation) {
  using TI = Tagged<bool, platform::Int>;
  platform::TypeRep r = platform::typeRep<TI>();
  EXPECT_EQ(utf8(platform::showTypeRep(r)), "Tagged Bool Int");
  EXPECT_EQ(platform::typeRepTyCon(r), labelo::taggedTyCon());
  EXPECT_FALSE(platform::sameTypeRep(r, platform::typeRep<Tagged<platform::Int, platform::Int>>()));
}

TEST(TaggedInstances, GenericRepresentationHoldsTheValue) {
  using G = platform::Generic<T>;
  auto rep = G::from(T{6});
  EXPECT_EQ(G::to(rep).unTagged, 6);
}
