/*
 * Ties each key to its terminfo capability name and gives back a query for it; nothing is looked
 * up until that query is run against a terminal.
 */
#include <capsdb/System/Console/Terminfo/Keys.hpp>

#include <platform/Text/Show.hpp>

namespace capsdb {

Capability<String> keyUp() { return tiGetOutput1<String>(U"kcuu1"); }
Capability<String> keyDown() { return tiGetOutput1<String>(U"kcud1"); }
Capability<String> keyLeft() { return tiGetOutput1<String>(U"kcub1"); }
Capability<String> keyRight() { return tiGetOutput1<String>(U"kcuf1"); }
Capability<String> keyBackspace() { return tiGetOutput1<String>(U"kbs"); }
Capability<String> keyDeleteChar() { return tiGetOutput1<String>(U"kdch1"); }
Capability<String> keyHome() { return tiGetOutput1<String>(U"khome"); }
Capability<String> keyEnd() { return tiGetOutput1<String>(U"kend"); }
Capability<String> keyPageUp() { return tiGetOutput1<String>(U"kpp"); }
Capability<String> keyPageDown() { return tiGetOutput1<String>(U"knp"); }
Capability<String> keyEnter() { return tiGetOutput1<String>(U"kent"); }

Capability<String> functionKey(Int n) {
  String name = U"kf";
  // Appends n to the prefix, so 12 gives "kf12" and -1 gives "kf-1", a name the lookup then finds
  // absent.
  platform::showSignedInt(0, n, name);
  return tiGetOutput1<String>(name);
}

}  // namespace capsdb
