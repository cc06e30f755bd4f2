/*
 * Looks up "flash" on the given terminal and wraps its expansion, made without parameters, as a
 * single TermOutput command.
 */
#include <capsdb/System/Console/Terminfo/Effects.hpp>

namespace capsdb {

Capability<TermOutput> visualBell() {
  Capability<String> raw = tiGetStr(U"flash");
  return Capability<TermOutput>([raw](const Terminal& t) -> std::optional<TermOutput> {
    std::optional<String> s = raw(t);
    if (!s) return std::nullopt;
    return TermOutput(TOCmd{1, tParm(*s, t)({})});
  });
}

}  // namespace capsdb
