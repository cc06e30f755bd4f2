/*
 * Tracks, per thread, the context that running computations see: a scope object swaps it in and
 * restores it, and newName draws its numbers from it.
 */
#include <platform/Language/Reflect/Q.hpp>

#include <utility>

namespace platform {

QContext& defaultQContext() {
  static QContext context;
  return context;
}

namespace detail {
namespace {
thread_local QContext* runningContext = nullptr;
}
QContext& currentQContext() noexcept { return runningContext ? *runningContext : defaultQContext(); }
QContextScope::QContextScope(QContext& c) noexcept : saved_(std::exchange(runningContext, &c)) {}
// Runs can nest: an inner run restores the outer run's context, also when it ends by an exception.
QContextScope::~QContextScope() { runningContext = saved_; }
}  // namespace detail

void QFail::showsPrec(int, String& out) const { out += message_; }

Q<Name> newName(String text) {
  return Q<Name>([text = std::move(text)](QContext& c) { return mkNameU(text, c.freshUnique()); });
}

Q<Name> newName(std::string_view utf8) { return newName(fromUtf8(utf8)); }

}  // namespace platform
