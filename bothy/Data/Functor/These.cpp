/*
 * Builds the reflection descriptor and the type constructor of `These1`, each on its first call;
 * the heap objects are never deleted, so the returned references stay valid through static
 * destruction.
 */
#include <bothy/Data/Functor/These.hpp>

namespace bothy {

const platform::DataType& these1DataType() {
  static const platform::DataType* dt = [] {
    auto* d = new platform::DataType("Data.Functor.These.These1", platform::DataRepKind::AlgRep);
    // Order matters: `TheseShape::constrIndex` gives index() + 1, so a That1 (index 1) must be
    // constructor 2.
    d->addConstructor("This1", {}, platform::ConstrFixity::Prefix);
    d->addConstructor("That1", {}, platform::ConstrFixity::Prefix);
    d->addConstructor("These1", {}, platform::ConstrFixity::Prefix);
    return d;
  }();
  return *dt;
}

const platform::TyCon& these1TyCon() {
  using platform::KindRep;
  // (Type -> Type) -> (Type -> Type) -> Type -> Type
  static const platform::TyCon* c = [] {
    KindRep star = KindRep::liftedType();
    // The kind of F and of G, and of `These1<F, G>` once both are applied.
    KindRep unary = KindRep::fun(star, star);
    return new platform::TyCon(platform::mkTyCon("bothy", "Data.Functor.These", "These1", 0,
                                                 KindRep::fun(unary, KindRep::fun(unary, unary))));
  }();
  return *c;
}

}  // namespace bothy
