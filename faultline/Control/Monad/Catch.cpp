/*
 * Extends or freezes call-site records, and writes the fixed text that showsPrecWith puts before
 * and after an exit case's value.
 */
#include <faultline/Control/Monad/Catch.hpp>

namespace faultline::detail {

CallStack pushEntry(const CallStack& cs, std::string_view name, std::source_location where) {
  // Derived operations pass frozen records, so entries pushed by transformers beneath them are
  // dropped here.
  if (cs.isFrozen()) return cs;
  return cs.push(String(name.begin(), name.end()), platform::srcLoc("faultline", "Control.Monad.Catch", where));
}

CallStack frozen(const CallStack& cs) {
  if (cs.isFrozen()) return cs;
  return platform::freezeCallStack(cs);
}

namespace {
// Copies byte by byte without decoding, so s must be ASCII.
void appendAscii(std::string_view s, String& out) { out.append(s.begin(), s.end()); }
}  // namespace

void showExitCaseHead(int precedence, bool success, String& out) {
  if (precedence > 10) out.push_back(U'(');
  appendAscii(success ? "ExitCaseSuccess " : "ExitCaseException ", out);
}

void showExitCaseTail(int precedence, String& out) {
  // Must match the test in showExitCaseHead, or parentheses become unbalanced.
  if (precedence > 10) out.push_back(U')');
}

void showExitCaseAbort(String& out) { appendAscii("ExitCaseAbort", out); }

}  // namespace faultline::detail
