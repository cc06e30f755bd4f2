/*
 * Builds the two runtime descriptions of Tagged, its data type and its type constructor, each once
 * on first use and shared by reference afterwards.
 */
#include <labelo/Data/Tagged.hpp>

namespace labelo {

const platform::DataType& taggedDataType() {
  // Held by a pointer that is never deleted, so the reference stays valid during static
  // destruction.
  static const platform::DataType* dt = [] {
    auto* d = new platform::DataType("Data.Tagged.Tagged", platform::DataRepKind::AlgRep);
    d->addConstructor("Tagged", {}, platform::ConstrFixity::Prefix);
    return d;
  }();
  return *dt;
}

const platform::TyCon& taggedTyCon() {
  using platform::KindRep;
  // forall k. k -> Type -> Type
  static const platform::TyCon* c = new platform::TyCon(platform::mkTyCon(
      "labelo", "Data.Tagged", "Tagged", 1,
      KindRep::fun(KindRep::var(0), KindRep::fun(KindRep::liftedType(), KindRep::liftedType()))));
  return *c;
}

}  // namespace labelo
