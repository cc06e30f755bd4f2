#pragma once
// One vocabulary for the type-variable binders of the reflection syntax: building them,
// reading their name, flag and kind, and mapping their parts, so that no other code matches
// on the two binder forms itself. A plain binder has no stored kind: `tvKind` reports the
// ordinary kind for it, and the kind maps leave it unchanged without calling the caller's
// function.
#include <functional>
#include <optional>
#include <vector>

#include <platform/Control/Monad.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Language/Reflect/Syntax.hpp>

namespace reflix {

using platform::Name;
using platform::Specificity;
using platform::TyVarBndr;
using platform::Type;
using platform::Unit;

// The flag a binder gets when none is chosen.
template <class Flag>
struct DefaultBndrFlag;
template <>
struct DefaultBndrFlag<Unit> {
  static Unit defaultBndrFlag() { return Unit{}; }
};
template <>
struct DefaultBndrFlag<Specificity> {
  static Specificity defaultBndrFlag() { return Specificity::SpecifiedSpec; }
};

// The visibility flag of declaration binders: every one is required.
inline constexpr Unit bndrReq{};
inline constexpr Unit bndrInvis{};
// The two visibility patterns: `BndrReq` is the flag's value too and matches every flag;
// `BndrInvis` has no value form and matches none (`matches(pattern, flag)`).
inline constexpr Unit BndrReq{};
struct BndrInvisPattern {};
inline constexpr BndrInvisPattern BndrInvis{};
constexpr bool matches(Unit, Unit) { return true; }
constexpr bool matches(BndrInvisPattern, Unit) { return false; }
// Whether a visibility flag is the required one (always) or the invisible one (never).
inline bool isBndrReq(Unit) { return true; }
inline bool isBndrInvis(Unit) { return false; }

template <class Flag>
TyVarBndr<Flag> plainTVFlag(Name n, Flag f) {
  return platform::PlainTV<Flag>{std::move(n), std::move(f)};
}
inline TyVarBndr<Specificity> plainTVInferred(Name n) { return plainTVFlag(std::move(n), Specificity::InferredSpec); }
inline TyVarBndr<Specificity> plainTVSpecified(Name n) { return plainTVFlag(std::move(n), Specificity::SpecifiedSpec); }
inline TyVarBndr<Unit> plainTVReq(Name n) { return plainTVFlag(std::move(n), Unit{}); }
inline TyVarBndr<Unit> plainTVInvis(Name n) { return plainTVReq(std::move(n)); }

template <class Flag>
TyVarBndr<Flag> kindedTVFlag(Name n, Flag f, Type k) {
  return platform::KindedTV<Flag>{std::move(n), std::move(f), std::move(k)};
}
inline TyVarBndr<Specificity> kindedTVInferred(Name n, Type k) {
  return kindedTVFlag(std::move(n), Specificity::InferredSpec, std::move(k));
}
inline TyVarBndr<Specificity> kindedTVSpecified(Name n, Type k) {
  return kindedTVFlag(std::move(n), Specificity::SpecifiedSpec, std::move(k));
}
inline TyVarBndr<Unit> kindedTVReq(Name n, Type k) { return kindedTVFlag(std::move(n), Unit{}, std::move(k)); }
inline TyVarBndr<Unit> kindedTVInvis(Name n, Type k) { return kindedTVReq(std::move(n), std::move(k)); }

// Case analysis: `plain(name)` or `kinded(name, kind)`; the Flag form passes the flag too.
template <class Flag, class P, class K>
auto elimTV(P plain, K kinded, const TyVarBndr<Flag>& b) {
  if (const auto* p = b.template as<platform::PlainTV<Flag>>()) return plain(p->name);
  const auto& k = *b.template as<platform::KindedTV<Flag>>();
  return kinded(k.name, k.kind);
}
template <class Flag, class P, class K>
auto elimTVFlag(P plain, K kinded, const TyVarBndr<Flag>& b) {
  if (const auto* p = b.template as<platform::PlainTV<Flag>>()) return plain(p->name, p->flag);
  const auto& k = *b.template as<platform::KindedTV<Flag>>();
  return kinded(k.name, k.flag, k.kind);
}

template <class Flag>
const Name& tvName(const TyVarBndr<Flag>& b) {
  if (const auto* p = b.template as<platform::PlainTV<Flag>>()) return p->name;
  return b.template as<platform::KindedTV<Flag>>()->name;
}
template <class Flag>
Type tvKind(const TyVarBndr<Flag>& b) {
  if (const auto* k = b.template as<platform::KindedTV<Flag>>()) return k->kind;
  return platform::StarT{};
}
template <class Flag>
Flag tvFlag(const TyVarBndr<Flag>& b) {
  if (const auto* p = b.template as<platform::PlainTV<Flag>>()) return p->flag;
  return b.template as<platform::KindedTV<Flag>>()->flag;
}
// The stored kind, if any.
template <class Flag>
const Type* tvStoredKind(const TyVarBndr<Flag>& b) {
  if (const auto* k = b.template as<platform::KindedTV<Flag>>()) return &k->kind;
  return nullptr;
}

template <class Flag, class FN, class FF, class FK>
auto mapTV(FN fn, FF ff, FK fk, const TyVarBndr<Flag>& b) {
  using G = std::decay_t<decltype(ff(tvFlag(b)))>;
  if (const Type* k = tvStoredKind(b)) return kindedTVFlag<G>(fn(tvName(b)), ff(tvFlag(b)), fk(*k));
  return plainTVFlag<G>(fn(tvName(b)), ff(tvFlag(b)));
}
template <class Flag, class FN>
TyVarBndr<Flag> mapTVName(FN fn, const TyVarBndr<Flag>& b) {
  if (const Type* k = tvStoredKind(b)) return kindedTVFlag<Flag>(fn(tvName(b)), tvFlag(b), *k);
  return plainTVFlag<Flag>(fn(tvName(b)), tvFlag(b));
}
template <class Flag, class FF>
auto mapTVFlag(FF ff, const TyVarBndr<Flag>& b) {
  return mapTV([](const Name& n) { return n; }, ff, [](const Type& k) { return k; }, b);
}
template <class Flag, class FK>
TyVarBndr<Flag> mapTVKind(FK fk, const TyVarBndr<Flag>& b) {
  if (const Type* k = tvStoredKind(b)) return kindedTVFlag<Flag>(tvName(b), tvFlag(b), fk(*k));
  return b;
}
// Every binder with its flag replaced by `flag`, in order.
template <class NewFlag, class Flag>
std::vector<TyVarBndr<NewFlag>> changeTVFlags(NewFlag flag, const std::vector<TyVarBndr<Flag>>& bs) {
  std::vector<TyVarBndr<NewFlag>> out;
  out.reserve(bs.size());
  for (const auto& b : bs) out.push_back(mapTVFlag([&](const Flag&) { return flag; }, b));
  return out;
}

// ---- traversals in an applicative computation (its tag `G`, e.g. `platform::QTag`) ----
// Effects run in the order name, flag, kind; a plain binder runs no kind action.
template <class G, class Flag, class FN, class FF, class FK>
auto traverseTV(FN fn, FF ff, FK fk, const TyVarBndr<Flag>& b) {
  using NewFlag = platform::elemOf<decltype(ff(tvFlag(b)))>;
  using R = TyVarBndr<NewFlag>;
  if (const Type* k = tvStoredKind(b)) {
    auto named = platform::Applicative<G>::liftA2(
        [](Name n, NewFlag f) { return std::function<R(Type)>([n, f](Type k2) { return kindedTVFlag<NewFlag>(n, f, std::move(k2)); }); },
        fn(tvName(b)), ff(tvFlag(b)));
    return platform::Applicative<G>::ap(std::move(named), fk(*k));
  }
  return platform::Applicative<G>::liftA2([](Name n, NewFlag f) { return plainTVFlag<NewFlag>(std::move(n), std::move(f)); },
                                          fn(tvName(b)), ff(tvFlag(b)));
}
// Only the functor part is used: the new name (or flag, or kind) rebuilt into the binder.
template <class G, class Flag, class FN>
auto traverseTVName(FN fn, const TyVarBndr<Flag>& b) {
  return platform::Functor<G>::fmap([b](Name n) { return mapTVName([&](const Name&) { return n; }, b); }, fn(tvName(b)));
}
template <class G, class Flag, class FF>
auto traverseTVFlag(FF ff, const TyVarBndr<Flag>& b) {
  using NewFlag = platform::elemOf<decltype(ff(tvFlag(b)))>;
  return platform::Functor<G>::fmap(
      [b](NewFlag f) { return mapTVFlag([&](const Flag&) { return f; }, b); }, ff(tvFlag(b)));
}
template <class G, class Flag, class FK>
auto traverseTVKind(FK fk, const TyVarBndr<Flag>& b) {
  using R = TyVarBndr<Flag>;
  using GR = decltype(platform::Functor<G>::fmap(std::declval<R (*)(Type)>(), fk(std::declval<const Type&>())));
  if (const Type* k = tvStoredKind(b))
    return GR(platform::Functor<G>::fmap([n = tvName(b), f = tvFlag(b)](Type k2) { return kindedTVFlag<Flag>(n, f, std::move(k2)); },
                                         fk(*k)));
  return GR(platform::Applicative<G>::pure(b));
}

// ---- monadic maps (the monad's tag `M`): actions chained in the order name, flag, kind ----
template <class M, class Flag, class FN, class FF, class FK>
auto mapMTV(FN fn, FF ff, FK fk, const TyVarBndr<Flag>& b) {
  using NewFlag = platform::elemOf<decltype(ff(tvFlag(b)))>;
  using R = TyVarBndr<NewFlag>;
  using MR = decltype(platform::Monad<M>::return_(std::declval<R>()));
  std::optional<Type> kind;
  if (const Type* k = tvStoredKind(b)) kind = *k;
  Flag flag = tvFlag(b);
  return MR(platform::Monad<M>::bind(fn(tvName(b)), [ff, fk, flag, kind](Name n) {
    return MR(platform::Monad<M>::bind(ff(flag), [fk, kind, n](NewFlag f) {
      if (!kind) return MR(platform::Monad<M>::return_(plainTVFlag<NewFlag>(n, std::move(f))));
      return MR(platform::Monad<M>::bind(fk(*kind), [n, f](Type k2) {
        return platform::Monad<M>::return_(kindedTVFlag<NewFlag>(n, f, std::move(k2)));
      }));
    }));
  }));
}
template <class M, class Flag, class FN>
auto mapMTVName(FN fn, const TyVarBndr<Flag>& b) {
  return platform::Monad<M>::bind(fn(tvName(b)), [b](Name n) {
    return platform::Monad<M>::return_(mapTVName([&](const Name&) { return n; }, b));
  });
}
template <class M, class Flag, class FF>
auto mapMTVFlag(FF ff, const TyVarBndr<Flag>& b) {
  using NewFlag = platform::elemOf<decltype(ff(tvFlag(b)))>;
  return platform::Monad<M>::bind(ff(tvFlag(b)), [b](NewFlag f) {
    return platform::Monad<M>::return_(mapTVFlag([&](const Flag&) { return f; }, b));
  });
}

// Monadic map of the kind over a computation type with `pure` and `fmap` (`Q`, say): a plain
// binder is returned as it is and the action is not run.
template <class M, class Flag, class FK>
auto mapMTVKind(FK fk, const TyVarBndr<Flag>& b) -> M {
  if (const Type* k = tvStoredKind(b)) {
    Name n = tvName(b);
    Flag f = tvFlag(b);
    return fk(*k).fmap([n, f](Type k2) { return kindedTVFlag<Flag>(n, f, std::move(k2)); });
  }
  return M::pure(b);
}

}  // namespace reflix
