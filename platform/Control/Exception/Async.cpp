/*
 * Appends one fixed message per exception type to the caller's string, keeping any text already
 * there. The precedence goes unused, because no message has an argument that might need brackets.
 */
#include <platform/Control/Exception/Async.hpp>

namespace platform {

void ThreadKilled::showsPrec(int, String& out) const { out += U"thread killed"; }

void StackOverflow::showsPrec(int, String& out) const { out += U"stack overflow"; }

void BlockedIndefinitelyOnMVar::showsPrec(int, String& out) const {
  out += U"thread blocked indefinitely in an MVar operation";
}

void BlockedIndefinitelyOnSTM::showsPrec(int, String& out) const {
  out += U"thread blocked indefinitely in an STM transaction";
}

void NestedAtomically::showsPrec(int, String& out) const {
  out += U"Control.Concurrent.STM.atomically was nested";
}

}  // namespace platform
