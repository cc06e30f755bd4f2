/*
 * Looks up "clear" and "ed" through one helper, which narrows a parameterised output to a function
 * of the affected line count alone.
 */
#include <capsdb/System/Console/Terminfo/Edit.hpp>

namespace capsdb {

namespace {
Capability<std::function<TermOutput(Int)>> linesCommand(const char32_t* name) {
  return fmap(
      [](const std::function<TermOutput(const std::vector<Int>&, Int)>& f) {
        // No parameters are substituted into the string, hence the empty list.
        return std::function<TermOutput(Int)>([f](Int k) { return f({}, k); });
      },
      tiGetOutput(name));
}
}  // namespace

Capability<std::function<TermOutput(Int)>> clearScreen() { return linesCommand(U"clear"); }
Capability<std::function<TermOutput(Int)>> clearEOS() { return linesCommand(U"ed"); }

}  // namespace capsdb
