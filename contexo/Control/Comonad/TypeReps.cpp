// The type constructors of the transformers and of the co-Kleisli arrow.
#include <contexo/Control/Comonad/TypeReps.hpp>

#include <cstdint>
#include <initializer_list>
#include <iterator>

namespace contexo {

namespace {
using platform::KindRep;

KindRep star() { return KindRep::liftedType(); }
KindRep unary() { return KindRep::fun(star(), star()); }

// The constructor of a three-parameter type whose parameters have the kinds given.
const platform::TyCon* typeCon(const char* module, const char* name, KindRep k1, KindRep k2, KindRep k3) {
  return new platform::TyCon(platform::mkTyCon("contexo", module, name, 0, KindRep::fun(k1, KindRep::fun(k2, KindRep::fun(k3, star())))));
}
// The promoted data constructor: for every choice of the three parameters (kind variables
// 0, 1, 2), a function from its fields to the type applied to them.
const platform::TyCon* promotedCon(const char* module, const char* name, const platform::TyCon& type,
                                   std::initializer_list<KindRep> fields) {
  KindRep kind = KindRep::tyConApp(type, {});
  for (std::int64_t i = 0; i < 3; ++i) kind = KindRep::app(kind, KindRep::var(i));
  for (auto f = std::rbegin(fields); f != std::rend(fields); ++f) kind = KindRep::fun(*f, kind);
  return new platform::TyCon(platform::mkTyCon("contexo", module, name, 3, kind));
}
KindRep var(std::int64_t i) { return KindRep::var(i); }
}  // namespace

const platform::TyCon& envTTyCon() {
  static const platform::TyCon* c = typeCon("Control.Comonad.Trans.Env", "EnvT", star(), unary(), star());
  return *c;
}
// e -> w a -> EnvT e w a
const platform::TyCon& envTPromotedTyCon() {
  static const platform::TyCon* c =
      promotedCon("Control.Comonad.Trans.Env", "'EnvT", envTTyCon(), {var(0), KindRep::app(var(1), var(2))});
  return *c;
}
const platform::TyCon& storeTTyCon() {
  static const platform::TyCon* c = typeCon("Control.Comonad.Trans.Store", "StoreT", star(), unary(), star());
  return *c;
}
// w (s -> a) -> s -> StoreT s w a
const platform::TyCon& storeTPromotedTyCon() {
  static const platform::TyCon* c = promotedCon("Control.Comonad.Trans.Store", "'StoreT", storeTTyCon(),
                                                {KindRep::app(var(1), KindRep::fun(var(0), var(2))), var(0)});
  return *c;
}
const platform::TyCon& tracedTTyCon() {
  static const platform::TyCon* c = typeCon("Control.Comonad.Trans.Traced", "TracedT", star(), unary(), star());
  return *c;
}
// w (m -> a) -> TracedT m w a
const platform::TyCon& tracedTPromotedTyCon() {
  static const platform::TyCon* c = promotedCon("Control.Comonad.Trans.Traced", "'TracedT", tracedTTyCon(),
                                                {KindRep::app(var(1), KindRep::fun(var(0), var(2)))});
  return *c;
}
const platform::TyCon& cokleisliTyCon() {
  static const platform::TyCon* c = typeCon("Control.Comonad", "Cokleisli", unary(), star(), star());
  return *c;
}
// (w a -> b) -> Cokleisli w a b
const platform::TyCon& cokleisliPromotedTyCon() {
  static const platform::TyCon* c =
      promotedCon("Control.Comonad", "'Cokleisli", cokleisliTyCon(), {KindRep::fun(KindRep::app(var(0), var(1)), var(2))});
  return *c;
}

namespace detail {
const platform::TyCon& identityTyCon() {
  static const platform::TyCon* c = new platform::TyCon(platform::mkTyCon("base", "Data.Functor.Identity", "Identity", 0, unary()));
  return *c;
}
}  // namespace detail

}  // namespace contexo
