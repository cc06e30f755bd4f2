// The task handle's comparisons, hashing and mapping; the task exceptions' printed forms and
// conversions.
#include <gtest/gtest.h>

#include "support.hpp"

using namespace tasklet;
using namespace tasklet_test;

TEST(Handle, EqualityOrderAndHashFollowTheThread) {
  Async<int> a = async([] { return 1; });
  Async<int> b = async([] { return 2; });
  // fmap starts no task: s refers to the same thread as a and differs only in its result type,
  // which compareAsyncs accepts.
  Async<std::string> s = platform::fmap([](int n) { return std::to_string(n); }, a);
  EXPECT_EQ(compareAsyncs(a, s), platform::Ordering::EQ);
  EXPECT_EQ(wait(s), "1");
  EXPECT_EQ(a, fmapAsync([](int n) { return n; }, a));
  EXPECT_NE(a, b);
  // Which thread id is smaller is not fixed, so the expected order is computed from the ids.
  EXPECT_EQ(compareAsyncs(a, b), platform::toOrdering(a.asyncThreadId <=> b.asyncThreadId));
  EXPECT_EQ(platform::hash(a), platform::hash(voidAsync(a)));
  // The hash uses nothing but the thread number and the salt, so handles that compare equal also
  // hash alike, whatever their result type.
  EXPECT_EQ(platform::hashWithSalt(7, a), platform::hashWithSalt(7, platform::threadNumber(a.asyncThreadId)));
  EXPECT_EQ(platform::hash(a), platform::hashWithSalt(platform::defaultSalt, platform::threadNumber(asyncThreadId(a))));
}

TEST(Handle, MaxOnEqualThreadsYieldsTheSecondMinTheFirst) {
  Async<int> a = async([] { return 1; });
  Async<int> a2 = platform::fmap([](int n) { return n + 1; }, a);
  // The addresses are compared because a and a2 are equal by thread; == could not tell which of
  // them was returned.
  EXPECT_EQ(&platform::Ord<Async<int>>::max(a, a2), &a2);
  EXPECT_EQ(&platform::Ord<Async<int>>::min(a, a2), &a);
  EXPECT_EQ(wait(a2), 2);
}

TEST(Handle, FmapPassesAFailureUnchanged) {
  Async<int> a = async([]() -> int { throw Failure(3); });
  // The function applies to results alone, so the code is still 3 after the mapping.
  Async<int> m = platform::fmap([](int n) { return n * 2; }, a);
  Outcome<int> o = waitCatch(m);
  ASSERT_TRUE(o.isLeft());
  EXPECT_EQ(failureCode(o.leftValue()), 3);
  Async<char> r = platform::Functor<AsyncTag>::replace('x', async([] { return 5; }));
  EXPECT_EQ(wait(r), 'x');
}

TEST(TaskExceptions, AsyncCancelledPrintsItsNameAtEveryPrecedence) {
  AsyncCancelled c;
  EXPECT_EQ(utf8(c.show()), "AsyncCancelled");
  platform::String out;
  // At 11 a value printed with arguments gets parentheses, as ExceptionInLinkedThread does below;
  // a bare name gets none.
  platform::Show<AsyncCancelled>::showsPrec(11, c, out);
  EXPECT_EQ(utf8(out), "AsyncCancelled");
  EXPECT_EQ(utf8(platform::show(std::vector<AsyncCancelled>{c, c})), "[AsyncCancelled,AsyncCancelled]");
  EXPECT_EQ(utf8(c.displayException()), "AsyncCancelled");
  EXPECT_TRUE(c == AsyncCancelled());
}

TEST(TaskExceptions, AsyncCancelledConvertsOnlyThroughTheAsynchronousWrapping) {
  SomeException wrapped = platform::toException(AsyncCancelled());
  EXPECT_TRUE(platform::isAsyncException(wrapped));
  EXPECT_TRUE(platform::fromException<AsyncCancelled>(wrapped).has_value());
  EXPECT_TRUE(isCancel(wrapped));
  // Built directly, without toException, so the asynchronous wrapping is absent. The conversion
  // then finds nothing, although the object held is an AsyncCancelled.
  SomeException bare(std::make_shared<AsyncCancelled>());
  EXPECT_FALSE(platform::fromException<AsyncCancelled>(bare).has_value());
  EXPECT_FALSE(isCancel(bare));
  // Another exception that ends a thread is still not a cancellation: isCancel accepts
  // AsyncCancelled alone among the cases here.
  EXPECT_FALSE(isCancel(platform::toException(platform::ThreadKilled())));
  EXPECT_FALSE(isCancel(platform::toException(Failure(1))));
}

TEST(TaskExceptions, ExceptionInLinkedThreadPrintsThreadAndException) {
  Async<int> a = async([] { return 0; });
  static_cast<void>(wait(a));
  ExceptionInLinkedThread e(a, platform::toException(platform::ErrorCall(U"boom")));
  // The thread's number varies from run to run, so the expected text is assembled from the printed
  // id.
  const std::string thread = utf8(a.asyncThreadId.show());
  platform::String p10, p11;
  e.showsPrec(10, p10);
  e.showsPrec(11, p11);
  // The thread stands in its own parentheses at both precedences; from 10 to 11 only an outer pair
  // around the whole text is added.
  EXPECT_EQ(utf8(p10), "ExceptionInLinkedThread (" + thread + ") " + utf8(platform::toException(platform::ErrorCall(U"boom")).show()));
  EXPECT_EQ(utf8(p11), "(" + utf8(p10) + ")");
  EXPECT_EQ(utf8(e.show()), utf8(p10));
  EXPECT_EQ(e.task(), voidAsync(a));
  SomeException s = platform::toException(e);
  EXPECT_TRUE(platform::isAsyncException(s));
  EXPECT_TRUE(platform::fromException<ExceptionInLinkedThread>(s).has_value());
  EXPECT_FALSE(platform::fromException<ExceptionInLinkedThread>(SomeException(std::make_shared<ExceptionInLinkedThread>(e))).has_value());
}
