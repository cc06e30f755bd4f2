#pragma once
// The keypad's transmit mode and the strings that keys send, so that input can be matched
// against them. Key strings are plain character strings; a key whose string holds padding
// is absent.
#include <capsdb/System/Console/Terminfo/Base.hpp>

namespace capsdb {

template <TermStr S> Capability<S> keypadOn() { return tiGetOutput1<S>(U"smkx"); }
template <TermStr S> Capability<S> keypadOff() { return tiGetOutput1<S>(U"rmkx"); }

Capability<String> keyUp();
Capability<String> keyDown();
Capability<String> keyLeft();
Capability<String> keyRight();
Capability<String> keyBackspace();
Capability<String> keyDeleteChar();
Capability<String> keyHome();
Capability<String> keyEnd();
Capability<String> keyPageUp();
Capability<String> keyPageDown();
Capability<String> keyEnter();
// The function key n ("kf" and n in decimal; no range check).
Capability<String> functionKey(Int n);

}  // namespace capsdb
