/*
 * Holds the two per-process descriptors of `These`, each created on first call and kept for good,
 * so callers may store the references.
 */
#include <bothy/Data/These.hpp>

namespace bothy {

const platform::DataType& theseDataType() {
  static const platform::DataType* dt = [] {
    auto* d = new platform::DataType("Data.These.These", platform::DataRepKind::AlgRep);
    // `TheseShape::gunfold` builds by position, 1 as This and 2 as That, so these calls must keep
    // this order.
    d->addConstructor("This", {}, platform::ConstrFixity::Prefix);
    d->addConstructor("That", {}, platform::ConstrFixity::Prefix);
    d->addConstructor("These", {}, platform::ConstrFixity::Prefix);
    return d;
  }();
  return *dt;
}

const platform::TyCon& theseTyCon() {
  using platform::KindRep;
  // Type -> Type -> Type
  static const platform::TyCon* c = new platform::TyCon(platform::mkTyCon(
      "bothy", "Data.These", "These", 0,
      KindRep::fun(KindRep::liftedType(), KindRep::fun(KindRep::liftedType(), KindRep::liftedType()))));
  return *c;
}

}  // namespace bothy
