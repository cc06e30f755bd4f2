#include <levena/Text/Levena/EditCosts.hpp>

namespace levena {

const EditCosts& defaultEditCosts() {
  static const EditCosts unit(ConstantCost(1), ConstantCost(1), ConstantCost(1), ConstantCost(1));
  return unit;
}

namespace {
template <class A>
bool isUnit(const platform::Lazy<Costs<A>>& field) {
  const ConstantCost* k = std::get_if<ConstantCost>(&field.force());
  return k != nullptr && k->cost == 1;
}
}  // namespace

bool isDefaultEditCosts(const EditCosts& e) {
  return isUnit(e.deletionCosts) && isUnit(e.insertionCosts) && isUnit(e.substitutionCosts) &&
         isUnit(e.transpositionCosts);
}

}  // namespace levena
