// The call-site records the class operations receive: transformers push their own entry,
// the operations built on the classes hand their caller's record on frozen.
#include <gtest/gtest.h>

#include <faultline/Control/Monad/Catch.hpp>

#include "support.hpp"

namespace spy {
// A computation type that remembers the record each class operation received (a value in a
// box; exceptions are Left values).
template <class A>
struct Spy {
  platform::Either<platform::SomeException, A> value;
};
// Goes from an element type to its Spy; the TagOf specialisation below goes the other way, so code
// holding just a value can find the instances.
struct SpyTag {
  template <class A>
  using apply = Spy<A>;
};
// One list for the whole program, in call order. Records outlive the test that made them, so a
// test has to clear the list before counting.
inline std::vector<platform::CallStack>& seen() {
  static std::vector<platform::CallStack> records;
  return records;
}
}  // namespace spy

template <class A>
struct platform::TagOf<spy::Spy<A>> {
  using type = spy::SpyTag;
  using elem = A;
};
// The Spy instances unwrap to Either, let its instance do the work and wrap the result again, so a
// Left passes through as it does for Either.
template <>
struct platform::Functor<spy::SpyTag> : platform::FunctorBase<spy::SpyTag, platform::Functor<spy::SpyTag>> {
  template <class Fn, class A>
  static auto fmap(Fn f, const spy::Spy<A>& m) {
    return spy::Spy<ResultOf<Fn&, A>>{Functor<EitherTag<SomeException>>::fmap(f, m.value)};
  }
};
template <>
struct platform::Applicative<spy::SpyTag> : platform::ApplicativeBase<spy::SpyTag, platform::Applicative<spy::SpyTag>> {
  template <class A>
  static auto pure(A&& a) {
    return spy::Spy<std::decay_t<A>>{Either<SomeException, std::decay_t<A>>::right(std::forward<A>(a))};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn f, const spy::Spy<A>& a, const spy::Spy<B>& b) {
    return spy::Spy<ResultOf<Fn&, A, B>>{Applicative<EitherTag<SomeException>>::liftA2(f, a.value, b.value)};
  }
};
template <>
struct platform::Monad<spy::SpyTag> : platform::MonadBase<spy::SpyTag, platform::Monad<spy::SpyTag>> {
  template <class A, class K>
  static auto bind(const spy::Spy<A>& m, K k) {
    using SB = ResultOf<K&, A>;
    // The Left is rebuilt because the result may have another element type. k is not called, so
    // operations that k would have started leave no record after a failure.
    if (m.value.isLeft()) return SB{decltype(SB::value)::left(m.value.leftValue())};
    return k(m.value.rightValue());
  }
};
template <>
struct faultline::MonadThrow<spy::SpyTag> {
  static constexpr bool isInstance = true;
  template <class A, class E>
  static spy::Spy<A> throwM(const CallStack& cs, const E& e) {
    // Stores the record exactly as received, before anything else happens; the tests compare these
    // copies.
    spy::seen().push_back(cs);
    return {Either<SomeException, A>::left(platform::toException(e))};
  }
};
template <>
struct faultline::MonadCatch<spy::SpyTag> {
  static constexpr bool isInstance = true;
  template <class E, class A, class H>
  static spy::Spy<A> catch_(const CallStack& cs, const spy::Spy<A>& body, H h) {
    spy::seen().push_back(cs);
    // The handler returns a Spy but Either's instance expects an Either, hence the unwrapping
    // lambda. Either's instance also gets cs but adds nothing to seen(), so one catch leaves one
    // record.
    return {MonadCatch<platform::EitherTag<SomeException>>::catch_<E>(cs, body.value, [&h](const E& e) { return h(e).value; })};
  }
};
template <>
struct faultline::MonadMask<spy::SpyTag> {
  static constexpr bool isInstance = true;
  using Restore = IdentityRestore;
  template <class F>
  static auto mask(const CallStack& cs, F f) {
    spy::seen().push_back(cs);
    // Spy has no masking state, so restore is the identity and f runs directly.
    return f(IdentityRestore{});
  }
  template <class F>
  static auto uninterruptibleMask(const CallStack& cs, F f) {
    spy::seen().push_back(cs);
    return f(IdentityRestore{});
  }
  template <class A, class Rel, class Use>
  static auto generalBracket(const CallStack& cs, const spy::Spy<A>& acquire, Rel release, Use use) {
    // A whole bracket leaves this single record; the release and use callbacks add more only if
    // they call recorded operations themselves.
    spy::seen().push_back(cs);
    // The exit case is taken as auto because its type depends on what use returns.
    auto r = MonadMask<platform::EitherTag<SomeException>>::generalBracket(
        cs, acquire.value, [&](const A& a, const auto& ec) { return release(a, ec).value; },
        [&](const A& a) { return use(a).value; });
    // right_type is the element type of the Either that came back, here the pair of the use and
    // release results.
    return spy::Spy<typename decltype(r)::right_type>{r};
  }
};

namespace {
using namespace faultline;
using ftest::Boom;

// Keeps the order of getCallStack, newest entry first: a push of "throwM" onto "user" reads
// {"throwM", "user"}.
std::vector<std::string> names(const CallStack& cs) {
  std::vector<std::string> out;
  for (const auto& [name, loc] : platform::getCallStack(cs)) out.push_back(platform::toUtf8(name));
  return out;
}

// Runs four operations through StateT over Spy. The caller's record is not frozen, so StateT's own
// entry lands on top of "user" before the inner instance stores it.
TEST(CallSiteRecords, TransformersPushTheirEntry) {
  using T = platform::StateTTag<int, spy::SpyTag>;
  const CallStack caller = platform::callSite(U"user", "faultline", "tests");
  spy::seen().clear();
  // The StateT value is run and not just built, so that the operation has certainly reached the
  // Spy instance before the records are read.
  platform::runStateT(MonadThrow<T>::throwM<int>(caller, Boom(1)), 0);
  platform::runStateT(MonadCatch<T>::catch_<Boom>(caller, platform::Applicative<T>::pure(1), [](const Boom&) {
                        return platform::Applicative<T>::pure(0);
                      }),
                      0);
  platform::runStateT(MonadMask<T>::mask(caller, [](const auto& restore) { return restore(platform::Applicative<T>::pure(1)); }), 0);
  platform::runStateT(
      MonadMask<T>::generalBracket(
          caller, platform::Applicative<T>::pure(1), [](int, const ExitCase<int>&) { return platform::Applicative<T>::pure(0); },
          [](int x) { return platform::Applicative<T>::pure(x); }),
      0);
  // An ASSERT, because the loop below indexes four records and would read past the end of a
  // shorter list.
  ASSERT_EQ(spy::seen().size(), 4u);
  const char* expected[] = {"throwM", "catch", "mask", "generalBracket"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(names(spy::seen()[i]), (std::vector<std::string>{expected[i], "user"}));
    // Entry 0 is the one StateT pushed, so this checks the package named by the library's own call
    // site, not by the caller's.
    EXPECT_EQ(platform::toUtf8(platform::getCallStack(spy::seen()[i])[0].second.srcLocPackage), "faultline");
  }
}

// Counterpart of the test above: there generalBracket on an unfrozen record gave
// {"generalBracket", "user"}, here bracket freezes the record first and just {"user"} arrives.
TEST(CallSiteRecords, OperationsHandTheirCallersRecordOnFrozen) {
  using T = platform::StateTTag<int, spy::SpyTag>;
  const CallStack caller = platform::callSite(U"user", "faultline", "tests");
  spy::seen().clear();
  platform::runStateT(bracket(caller, platform::Applicative<T>::pure(1), [](int) { return platform::Applicative<T>::pure(0); },
                              [](int x) { return platform::Applicative<T>::pure(x); }),
                      0);
  // One record means that bracket reaches the inner type through a single class operation; a
  // separate mask call would add a second.
  ASSERT_EQ(spy::seen().size(), 1u);
  // The transformer's push meets a frozen record: the inner operation sees the caller's
  // entries only.
  EXPECT_TRUE(spy::seen()[0].isFrozen());
  EXPECT_EQ(names(spy::seen()[0]), std::vector<std::string>{"user"});

  // A rethrow sees "throwM" on the caller's record.
  spy::seen().clear();
  auto body = spy::Spy<int>{Either<SomeException, int>::left(platform::toException(Boom(1)))};
  // The predicate refuses Boom 1, so catchIf catches it and throws it again. That makes two
  // records: the catch first, then the rethrow.
  auto r = catchIf<Boom>(caller, [](const Boom&) { return false; }, body, [](const Boom&) { return platform::Applicative<spy::SpyTag>::pure(0); });
  // The handler would have produced Right 0, so a Left shows that it was passed over.
  EXPECT_TRUE(r.value.isLeft());
  ASSERT_EQ(spy::seen().size(), 2u);
  EXPECT_TRUE(spy::seen()[0].isFrozen());
  EXPECT_EQ(names(spy::seen()[1]), (std::vector<std::string>{"throwM", "user"}));
  // The rethrow's record starts from the caller's unfrozen one; on the frozen record given to the
  // catch, the "throwM" push would have had no effect.
  EXPECT_FALSE(spy::seen()[1].isFrozen());
}

}  // namespace
