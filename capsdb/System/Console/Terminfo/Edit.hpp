#pragma once
// Clearing the screen and lines through terminal capabilities. The two screen clears take
// the number of lines affected, which padding may depend on.
#include <capsdb/System/Console/Terminfo/Base.hpp>

namespace capsdb {

Capability<std::function<TermOutput(Int)>> clearScreen();
Capability<std::function<TermOutput(Int)>> clearEOS();
template <TermStr S> Capability<S> clearEOL() { return tiGetOutput1<S>(U"el"); }
template <TermStr S> Capability<S> clearBOL() { return tiGetOutput1<S>(U"el1"); }

}  // namespace capsdb
