/*
 * Gives the task exceptions their text forms and holds the library's non-template helpers.
 * `cancel` throws the one shared cancellation value, and isCancel recognises it by type, which is
 * how `link` and `link2` ignore a cancelled task. The shared values are built on first use and
 * handed out by reference.
 */
#include <tasklet/Control/Concurrent/Async/Internal.hpp>

namespace tasklet {

void AsyncCancelled::showsPrec(int, String& out) const { out += U"AsyncCancelled"; }

void ExceptionInLinkedThread::showsPrec(int precedence, String& out) const {
  // Both fields are shown at 11 as well, so compound ones bring their own parentheses.
  const bool parens = precedence >= 11;
  if (parens) out += U'(';
  out += U"ExceptionInLinkedThread ";
  task_.asyncThreadId.showsPrec(11, out);
  out += U' ';
  exception_.showsPrec(11, out);
  if (parens) out += U')';
}

bool isCancel(const SomeException& e) { return platform::fromException<AsyncCancelled>(e).has_value(); }

void sleepForever() {
  // A single delay is finite, hence the loop; only an exception leaves it.
  for (;;) platform::threadDelay(std::numeric_limits<Int>::max());
}

namespace detail {

// Built once on first use and deliberately never destroyed, so a thread still cancelling
// after `main` returns never meets a destroyed value.
const SomeException& cancellationException() {
  // Initialisation of a local static is thread-safe, so threads cancelling at the same moment get
  // the same object.
  static const SomeException* const e = new SomeException(platform::toException(AsyncCancelled()));
  return *e;
}

const SomeException& waitAnyEmptyError() {
  static const SomeException* const e = new SomeException(
      platform::toException(platform::ErrorCall(U"waitAnySTM: invalid argument: input list must be non-empty")));
  return *e;
}

const SomeException& waitAnyCatchEmptyError() {
  static const SomeException* const e = new SomeException(
      platform::toException(platform::ErrorCall(U"waitAnyCatchSTM: invalid argument: input list must be non-empty")));
  return *e;
}

}  // namespace detail
}  // namespace tasklet
