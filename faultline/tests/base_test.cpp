// The other base computation types: Either over SomeException, optional values, lists, ST
// and STM; and the printed form of exit cases.
#include <gtest/gtest.h>

#include <faultline/Control/Monad/Catch.hpp>

#include "support.hpp"

namespace {
using namespace faultline;
using ftest::Boom;
using ftest::boomOf;
using platform::EitherTag;

// Passed to the class operations in these tests, none of which looks at the record, so one shared
// value is enough.
const CallStack cs = platform::callSite(U"test", "faultline", "tests");
using ESTag = EitherTag<SomeException>;
template <class A>
using ES = Either<SomeException, A>;

// Boom 1 goes in as a Left, and the matching handler turns it into Right 11 (1 + 10).
TEST(EitherInstances, ThrowCatchAndMask) {
  ES<int> thrown = throwM<ESTag, int>(cs, Boom(1));
  ASSERT_TRUE(thrown.isLeft());
  EXPECT_EQ(boomOf(thrown.leftValue()), 1);

  // Both handlers below raise this count, so the final value of 1 shows that neither the IOError
  // handler nor the catch on a Right ran one.
  int calls = 0;
  auto handler = [&](const Boom& b) {
    ++calls;
    return ES<int>::right(b.n() + 10);
  };
  EXPECT_EQ(catch_<Boom>(cs, thrown, handler).rightValue(), 11);
  // A Left of another type comes back as that very Left; a Right never calls the handler.
  ES<int> other = catch_<IOError>(cs, thrown, [&](const IOError&) { ++calls; return ES<int>::right(0); });
  // Comparing pointers tells handing on the same exception object from building an equal one.
  EXPECT_EQ(other.leftValue().pointer(), thrown.leftValue().pointer());
  EXPECT_EQ(catch_<Boom>(cs, ES<int>::right(3), handler).rightValue(), 3);
  EXPECT_EQ(calls, 1);

  auto masked = mask<ESTag>(cs, [](const auto& restore) { return restore(ES<int>::right(4)); });
  EXPECT_EQ(masked.rightValue(), 4);
}

// Each row says which stages fail and with which Boom number. When use and release both fail, the
// release's failure is the result, yet the release is still told of the use's: useAndReleaseLeft
// reports "exception 2" and ends as Boom 3.
TEST(EitherInstances, GeneralBracketPrecedence) {
  struct Case {
    const char* name;
    // The number doubles as a flag, so a failing stage needs a non-zero Boom.
    int acquireLeft, useLeft, releaseLeft;  // 0: Right
    int resultLeft;                        // 0: Right (b, c)
    const char* exit;                      // "" when release did not run
  };
  const Case cases[] = {
      {"allRight", 0, 0, 0, 0, "success 2"},
      {"acquireLeft", 1, 0, 0, 1, ""},
      {"useLeft", 0, 2, 0, 2, "exception 2"},
      {"useAndReleaseLeft", 0, 2, 3, 3, "exception 2"},
      {"releaseLeftAfterSuccess", 0, 0, 3, 3, "success 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written by the release callback alone; if it is still empty afterwards, the release was
    // never called, which is what acquireLeft expects.
    std::string exit;
    auto orBoom = [](int left, int value) {
      return left ? ES<int>::left(platform::toException(Boom(left))) : ES<int>::right(value);
    };
    // The acquire argument is already a finished Either, while use and release are callbacks that
    // generalBracket runs as needed. In allRight, acquire gives 1, use gives 2, release sees
    // "success 2" and gives 9, so the result is the pair (2, 9).
    auto r = generalBracket(
        cs, orBoom(c.acquireLeft, 1),
        [&](int, const ExitCase<int>& ec) {
          exit = ftest::describe(ec);
          return orBoom(c.releaseLeft, 9);
        },
        [&](int x) { return orBoom(c.useLeft, x + 1); });
    EXPECT_EQ(exit, c.exit);
    if (c.resultLeft) {
      // A failed ASSERT leaves the whole test, so the rows after it are not tried; in return,
      // leftValue is never read from a Right.
      ASSERT_TRUE(r.isLeft());
      EXPECT_EQ(boomOf(r.leftValue()), c.resultLeft);
    } else {
      ASSERT_TRUE(r.isRight());
      EXPECT_EQ(r.rightValue(), (std::pair<int, int>(2, 9)));
    }
  }
  // The bracket family keeps the release's Left too.
  auto b = bracket(cs, ES<int>::right(1), [](int) { return ES<int>::left(platform::toException(Boom(5))); },
                   [](int x) { return ES<int>::right(x); });
  EXPECT_EQ(boomOf(b.leftValue()), 5);
}

TEST(DroppingInstances, MaybeAndListLoseTheException) {
  // Neither result type has room for an exception, so Boom 1 becomes nullopt here and an empty
  // vector below. The extra parentheses keep the template comma from splitting the macro's
  // arguments.
  EXPECT_EQ((throwM<platform::MaybeTag, int>(cs, Boom(1))), std::nullopt);
  EXPECT_TRUE((throwM<platform::VectorTag, int>(cs, Boom(1)).empty()));
}

// A named template lets S be deduced from the token that runST supplies, which throwM needs to
// spell out STTag<S>.
template <class S>
platform::ST<S, int> stThrow(platform::STToken<S>) {
  return throwM<platform::STTag<S>, int>(cs, Boom(2));
}

TEST(STInstance, ThrowPropagatesOutOfRunST) {
  EXPECT_THROW(platform::runST([](auto token) { return stThrow(token); }), Boom);
}

// The write comes before the throw so that there is a pending 5 to discard when Boom is raised.
platform::STM<int> writeTVarThenThrow(const platform::TVar<int>& v) {
  return platform::writeTVar(v, 5).then(throwM<STMTag, int>(cs, Boom(1)));
}

// The handler returns seen * 100 + n, which shows both what it read and what it caught: 0 and Boom
// 1 give 1, whereas a surviving write would give 501.
TEST(STMInstance, CatchRollsBackTheBodysWrites) {
  platform::TVar<int> v(0);
  auto body = writeTVarThenThrow(v);
  auto caught = catch_<Boom>(cs, body, [v](const Boom& b) {
    // n is copied out of b because the bound function may run after the handler has returned and
    // the reference is gone.
    return platform::readTVar(v).bind([n = b.n()](int seen) { return platform::STM<int>::pure(seen * 100 + n); });
  });
  EXPECT_EQ(platform::atomically(caught), 1);  // the handler saw 0: the write was rolled back
  auto passed = catch_<IOError>(cs, body, [](const IOError&) { return platform::STM<int>::pure(0); });
  EXPECT_THROW(platform::atomically(passed), Boom);
  // The first transaction rolled its write back and the second ended in an exception, so 5 never
  // reached the variable.
  EXPECT_EQ(platform::readTVarIO(v), 0);
}

// Parentheses appear when the surrounding precedence exceeds 10: none at 10, some at 11.
// ExitCaseAbort has no argument and stays bare even at 11, while a negative argument is wrapped
// even at 0.
TEST(ExitCasePrinting, PrecedenceAndLists) {
  auto at = [](int d, const auto& x) {
    String out;
    platform::showsPrec(d, x, out);
    return platform::toUtf8(out);
  };
  EXPECT_EQ(at(0, ExitCaseSuccess(5)), "ExitCaseSuccess 5");
  EXPECT_EQ(at(0, ExitCaseSuccess(-5)), "ExitCaseSuccess (-5)");
  EXPECT_EQ(at(11, ExitCaseSuccess(5)), "(ExitCaseSuccess 5)");
  EXPECT_EQ(at(10, ExitCaseSuccess(5)), "ExitCaseSuccess 5");
  EXPECT_EQ(at(11, ExitCaseAbort<int>()), "ExitCaseAbort");
  EXPECT_EQ(at(0, ExitCaseException<int>(platform::toException(Boom(3)))), "ExitCaseException (Boom 3)");
  EXPECT_EQ(at(11, ExitCaseException<int>(platform::toException(Boom(3)))), "(ExitCaseException (Boom 3))");
  EXPECT_EQ(platform::showUtf8(std::optional<ExitCase<platform::Char>>(ExitCaseSuccess(U'x'))), "Just (ExitCaseSuccess 'x')");

  const std::vector<ExitCase<int>> cases{ExitCaseAbort<int>(), ExitCaseSuccess(1)};
  EXPECT_EQ(platform::showUtf8(cases), "[ExitCaseAbort,ExitCaseSuccess 1]");
  EXPECT_EQ(platform::showUtf8(std::vector<ExitCase<int>>{}), "[]");

  // The lifted form takes the value's printer.
  String custom;
  showsPrecWith([](int, const int& x, String& out) { out += U"#" + platform::show(x); }, 0, ExitCaseSuccess(2), custom);
  EXPECT_EQ(platform::toUtf8(custom), "ExitCaseSuccess #2");
  // Pins the numeric values of kind, so renumbering them fails here even if the printed names stay
  // right.
  EXPECT_EQ(static_cast<int>(ExitCaseAbort<int>().kind()), 3);
  EXPECT_EQ(static_cast<int>(ExitCaseSuccess(0).kind()), 1);
}

TEST(QInstance, ThrowFailsWithTheExceptionsShowText) {
  // Built outside the try block, so throwM has to return a computation that fails when runQ runs
  // it, not throw at once.
  auto q = throwM<QTag, int>(cs, Boom(4));
  try {
    platform::runQ(q);
    FAIL() << "no failure";
  } catch (const platform::QFail& f) {
    EXPECT_EQ(platform::toUtf8(f.message()), "Boom 4");
  }
  // The failure is Q's own: recover sees it.
  EXPECT_EQ(platform::runQ(platform::recover(platform::Q<int>::pure(1), q)), 1);
}

}  // namespace
