/*
 * Supplies the parts of the set's reflection and lifting support that do not depend on the element
 * type: the type descriptor, its constructor, the gunfold error and the quoted constructor name.
 */
#include <trievo/Data/HashSet/Internal.hpp>

namespace trievo::hashset {

const platform::DataType& hashSetDataType() {
  // Built on the first call and never deleted, so returned references stay valid even during
  // static destruction.
  static const platform::DataType* dt = [] {
    auto* t = new platform::DataType("Data.HashSet.Internal.HashSet", platform::DataRepKind::AlgRep);
    t->addConstructor("fromList", {}, platform::ConstrFixity::Prefix);
    return t;
  }();
  return *dt;
}

// Constructor indices start at 1; gunfold tests for the same number.
const platform::Constr& fromListConstr() { return hashSetDataType().indexConstr(1); }

}  // namespace trievo::hashset

namespace trievo::detail {

void setGunfoldError() {
  platform::SrcLoc loc{platform::ascii(packageName), platform::ascii("Data.HashSet.Internal"), platform::ascii("./Data/HashSet/Internal"),
                       234, 14, 234, 19};
  platform::error(platform::ascii("gunfold"), platform::CallStack{}.push(platform::ascii("error"), std::move(loc)));
}

// Lift writes this name and EvalExp matches against it, so lifted sets evaluate back only while
// both use it.
platform::Name hashSetConName() {
  return platform::mkNameG(platform::NameSpace::DataName, platform::ascii(packageName), platform::ascii("Data.HashSet.Internal"),
                           platform::ascii("HashSet"));
}

}  // namespace trievo::detail
