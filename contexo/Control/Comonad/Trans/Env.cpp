// The reflection descriptions of the environment transformer.
#include <contexo/Control/Comonad/Trans/Env.hpp>

namespace contexo {

// Builds the description once, on the first call, and never deletes it, so references to it stay
// valid even during static destruction.
const platform::DataType& envTDataType() {
  static const platform::DataType* dt = [] {
    auto* d = new platform::DataType("Control.Comonad.Trans.Env.EnvT", platform::DataRepKind::AlgRep);
    d->addConstructor("EnvT", {}, platform::ConstrFixity::Prefix);
    return d;
  }();
  return *dt;
}

const platform::Constr& envTConstr() {
  // Constructor indices count from 1, so this is "EnvT", the only one added above.
  return envTDataType().indexConstr(1);
}

}  // namespace contexo
