// Type operations: decomposition and telescopes, substitution and free variables,
// unification and argument matching, well-scoped quantification, predicates and fixity.
#include <set>

#include <reflix/Language/Hostlang/Metra/Datatype.hpp>
#include <reflix/Language/Hostlang/Metra/Datatype/Internal.hpp>

namespace reflix {

namespace P = platform;

// ---- decomposition and telescopes ----

std::pair<Type, std::vector<TypeArg>> decomposeType(const Type& t) {
  std::vector<TypeArg> rev;
  Type cur = t;
  for (;;) {
    if (const auto* a = cur.as<P::AppT>()) {
      rev.push_back(TANormal(a->arg));
      cur = Type(a->fun);
    } else if (const auto* k = cur.as<P::AppKindT>()) {
      rev.push_back(TyArg(k->kind));
      cur = Type(k->type);
    } else if (const auto* p = cur.as<P::ParensT>()) {
      cur = Type(p->type);
    } else {
      break;
    }
  }
  return {cur, std::vector<TypeArg>(rev.rbegin(), rev.rend())};
}

Type applyTypeArg(Type f, const TypeArg& a) {
  if (a.tag == TypeArg::Tag::TANormal) return P::AppT{std::move(f), a.type};
  return P::AppKindT{std::move(f), a.type};
}

std::vector<Type> filterTANormals(const std::vector<TypeArg>& args) {
  std::vector<Type> out;
  for (const TypeArg& a : args)
    if (a.tag == TypeArg::Tag::TANormal) out.push_back(a.type);
  return out;
}

namespace {
// The argument and result of an arrow a -> r.
std::optional<std::pair<Type, Type>> asArrow(const Type& t) {
  if (const auto* outer = t.as<P::AppT>())
    if (const auto* inner = outer->fun.as<P::AppT>())
      if (inner->fun.is<P::ArrowT>()) return std::pair<Type, Type>{inner->arg, outer->arg};
  return std::nullopt;
}
}  // namespace

FunArgs FAForalls(ForallTelescope quantifier, FunArgs rest) {
  FunArg a = quantifier.tag == ForallTelescope::Tag::ForallVis
                 ? FunArg{FunArg::Tag::ForallVis, std::move(quantifier.visBinders), {}, {}, std::nullopt}
                 : FunArg{FunArg::Tag::ForallInvis, {}, std::move(quantifier.invisBinders), {}, std::nullopt};
  rest.insert(rest.begin(), std::move(a));
  return rest;
}
FunArgs FACxt(Cxt context, FunArgs rest) {
  rest.insert(rest.begin(), FunArg{FunArg::Tag::FACxt, {}, {}, std::move(context), std::nullopt});
  return rest;
}
FunArgs FAAnon(Type kind, FunArgs rest) {
  rest.insert(rest.begin(), FunArg{FunArg::Tag::FAAnon, {}, {}, {}, std::move(kind)});
  return rest;
}

std::pair<FunArgs, Type> splitFunArgs(const Type& k) {
  FunArgs out;
  Type cur = k;
  for (;;) {
    if (const auto* f = cur.as<P::ForallT>()) {
      out.push_back({FunArg::Tag::ForallInvis, {}, f->binders, {}, std::nullopt});
      out.push_back({FunArg::Tag::FACxt, {}, {}, f->context, std::nullopt});
      cur = Type(f->body);
    } else if (const auto* v = cur.as<P::ForallVisT>()) {
      out.push_back({FunArg::Tag::ForallVis, v->binders, {}, {}, std::nullopt});
      cur = Type(v->body);
    } else if (auto arrow = asArrow(cur)) {
      out.push_back({FunArg::Tag::FAAnon, {}, {}, {}, arrow->first});
      cur = arrow->second;
    } else {
      break;
    }
  }
  return {std::move(out), cur};
}

Type ravelType(const FunArgs& args, Type result) {
  Type acc = std::move(result);
  for (std::size_t i = args.size(); i-- > 0;) {
    const FunArg& a = args[i];
    switch (a.tag) {
      case FunArg::Tag::ForallVis:
        acc = P::ForallVisT{a.visBinders, std::move(acc)};
        break;
      case FunArg::Tag::ForallInvis:
        acc = P::ForallT{a.invisBinders, {}, std::move(acc)};
        break;
      case FunArg::Tag::FACxt:
        if (i > 0 && args[i - 1].tag == FunArg::Tag::ForallInvis) {
          acc = P::ForallT{args[i - 1].invisBinders, a.context, std::move(acc)};
          --i;  // the quantifier takes the context that directly follows it
        } else {
          acc = P::ForallT{{}, a.context, std::move(acc)};
        }
        break;
      case FunArg::Tag::FAAnon:
        acc = P::AppT{P::AppT{P::ArrowT{}, *a.anon}, std::move(acc)};
        break;
    }
  }
  return acc;
}

std::vector<Type> funArgTypes(const FunArgs& args) {
  std::vector<Type> out;
  for (const FunArg& a : args) {
    for (const auto& b : a.visBinders) out.push_back(bndrAsType(b));
    for (const auto& b : a.invisBinders) out.push_back(bndrAsType(b));
    for (const auto& c : a.context) out.push_back(c);
    if (a.anon) out.push_back(*a.anon);
  }
  return out;
}

// ---- free variables ----

namespace detail {
void unionInto(std::vector<Name>& xs, const std::vector<Name>& ys) {
  for (const Name& y : ys)
    if (std::find(xs.begin(), xs.end(), y) == xs.end()) xs.push_back(y);
}
}  // namespace detail

namespace {

void removeFirst(std::vector<Name>& xs, const Name& n) {
  auto it = std::find(xs.begin(), xs.end(), n);
  if (it != xs.end()) xs.erase(it);
}

template <class Flag>
std::vector<Name> binderKindsFree(const std::vector<TyVarBndr<Flag>>& bs) {
  std::vector<Name> out;
  for (const auto& b : bs) detail::unionInto(out, freeVariables(tvKind(b)));
  return out;
}

template <class Flag>
std::vector<Name> quantified(const std::vector<TyVarBndr<Flag>>& bs, std::vector<Name> inner) {
  std::vector<Name> out = binderKindsFree(bs);
  detail::unionInto(out, inner);
  for (const auto& b : bs) removeFirst(out, tvName(b));
  return out;
}

}  // namespace

std::vector<Name> freeVariables(const Type& t) {
  return std::visit(
      [&](const auto& alt) -> std::vector<Name> {
        using A = std::decay_t<decltype(alt)>;
        if constexpr (std::is_same_v<A, P::VarT>) {
          return {alt.name};
        } else if constexpr (std::is_same_v<A, P::AppT>) {
          auto out = freeVariables(alt.fun);
          detail::unionInto(out, freeVariables(alt.arg));
          return out;
        } else if constexpr (std::is_same_v<A, P::AppKindT> || std::is_same_v<A, P::SigT>) {
          auto out = freeVariables(alt.type);
          detail::unionInto(out, freeVariables(alt.kind));
          return out;
        } else if constexpr (std::is_same_v<A, P::InfixT> || std::is_same_v<A, P::UInfixT> ||
                             std::is_same_v<A, P::PromotedInfixT> || std::is_same_v<A, P::PromotedUInfixT>) {
          auto out = freeVariables(alt.left);
          detail::unionInto(out, freeVariables(alt.right));
          return out;
        } else if constexpr (std::is_same_v<A, P::ParensT> || std::is_same_v<A, P::ImplicitParamT>) {
          return freeVariables(alt.type);
        } else if constexpr (std::is_same_v<A, P::ForallT>) {
          auto inner = freeVariables(alt.context);
          detail::unionInto(inner, freeVariables(alt.body));
          return quantified(alt.binders, std::move(inner));
        } else if constexpr (std::is_same_v<A, P::ForallVisT>) {
          return quantified(alt.binders, freeVariables(alt.body));
        } else {
          return {};
        }
      },
      t.node());
}

std::vector<Name> freeVariables(const ConstructorInfo& c) {
  auto inner = freeVariables(c.constructorContext);
  detail::unionInto(inner, freeVariables(c.constructorFields));
  return quantified(c.constructorVars, std::move(inner));
}

// ---- substitution ----

namespace {

std::set<Name> rangeFree(const Substitution& c) {
  std::set<Name> out;
  for (const auto& [k, v] : c)
    for (const Name& n : freeVariables(v)) out.insert(n);
  return out;
}

// Threads the substitution through a quantifier's binders, left to right. `avoid` holds
// the names a renamed binder must not take besides the range of the substitution: the
// free variables of the whole quantified term and the names of its binders.
template <class Flag>
std::vector<TyVarBndr<Flag>> substBinders(Substitution& c, const std::vector<TyVarBndr<Flag>>& bs,
                                          const std::set<Name>& avoid) {
  std::vector<TyVarBndr<Flag>> out;
  out.reserve(bs.size());
  for (const auto& b : bs) {
    const Name n = tvName(b);
    const Substitution before = c;
    auto withKind = [&](const Name& name) {
      if (const Type* k = tvStoredKind(b)) return kindedTVFlag<Flag>(name, tvFlag(b), applySubstitution(before, *k));
      return plainTVFlag<Flag>(name, tvFlag(b));
    };
    c.erase(n);  // the bound variable shadows the substitution inside the quantifier
    std::set<Name> range = rangeFree(c);
    if (!range.count(n)) {
      out.push_back(withKind(n));
      continue;
    }
    // The binder would capture a variable the substitution inserts: rename it.
    Name fresh = n;
    do {
      fresh = P::mkName(U"f" + fresh.occName());
    } while (range.count(fresh) || avoid.count(fresh));
    c.insert_or_assign(n, Type(P::VarT{fresh}));
    out.push_back(withKind(fresh));
  }
  return out;
}

template <class Flag>
std::set<Name> avoidSet(const std::vector<Name>& freeOfTerm, const std::vector<TyVarBndr<Flag>>& bs) {
  std::set<Name> out(freeOfTerm.begin(), freeOfTerm.end());
  for (const auto& b : bs) out.insert(tvName(b));
  return out;
}

}  // namespace

Type applySubstitution(const Substitution& s, const Type& t) {
  if (s.empty()) return t;
  return std::visit(
      [&](const auto& alt) -> Type {
        using A = std::decay_t<decltype(alt)>;
        if constexpr (std::is_same_v<A, P::VarT>) {
          auto it = s.find(alt.name);
          return it == s.end() ? t : it->second;
        } else if constexpr (std::is_same_v<A, P::AppT>) {
          return P::AppT{applySubstitution(s, alt.fun), applySubstitution(s, alt.arg)};
        } else if constexpr (std::is_same_v<A, P::AppKindT> || std::is_same_v<A, P::SigT>) {
          return A{applySubstitution(s, alt.type), applySubstitution(s, alt.kind)};
        } else if constexpr (std::is_same_v<A, P::InfixT> || std::is_same_v<A, P::UInfixT> ||
                             std::is_same_v<A, P::PromotedInfixT> || std::is_same_v<A, P::PromotedUInfixT>) {
          return A{applySubstitution(s, alt.left), alt.op, applySubstitution(s, alt.right)};
        } else if constexpr (std::is_same_v<A, P::ParensT>) {
          return P::ParensT{applySubstitution(s, alt.type)};
        } else if constexpr (std::is_same_v<A, P::ImplicitParamT>) {
          return P::ImplicitParamT{alt.name, applySubstitution(s, alt.type)};
        } else if constexpr (std::is_same_v<A, P::ForallT>) {
          Substitution c = s;
          auto bs = substBinders(c, alt.binders, avoidSet(freeVariables(t), alt.binders));
          return P::ForallT{std::move(bs), applySubstitution(c, alt.context), applySubstitution(c, alt.body)};
        } else if constexpr (std::is_same_v<A, P::ForallVisT>) {
          Substitution c = s;
          auto bs = substBinders(c, alt.binders, avoidSet(freeVariables(t), alt.binders));
          return P::ForallVisT{std::move(bs), applySubstitution(c, alt.body)};
        } else {
          return t;
        }
      },
      t.node());
}

ConstructorInfo applySubstitution(const Substitution& s, const ConstructorInfo& con) {
  if (s.empty()) return con;
  Substitution c = s;
  ConstructorInfo out = con;
  out.constructorVars = substBinders(c, con.constructorVars, avoidSet(freeVariables(con), con.constructorVars));
  out.constructorContext = applySubstitution(c, con.constructorContext);
  out.constructorFields = applySubstitution(c, con.constructorFields);
  return out;
}

Substitution combineSubstitutions(const Substitution& s1, const Substitution& s2) {
  Substitution out;
  for (const auto& [k, v] : s1) out.emplace(k, applySubstitution(s2, v));
  for (const auto& [k, v] : s2) out.emplace(k, v);  // emplace keeps an existing key
  return out;
}

Q<Type> freshenFreeVariables(Type t) {
  return Q<Type>([t = std::move(t)](P::QContext& ctx) {
    std::set<Name> names;
    for (const Name& n : freeVariables(t)) names.insert(n);
    Substitution s;
    for (const Name& n : names) s.emplace(n, Type(P::VarT{P::qNewName(n.occName()).run(ctx)}));
    return applySubstitution(s, t);
  });
}

// ---- unification ----

namespace {
bool occursIn(const Name& n, const Type& t) {
  auto fv = freeVariables(t);
  return std::find(fv.begin(), fv.end(), n) != fv.end();
}
UnifyResult unifyFailure(Type a, Type b) { return {std::pair<Type, Type>{std::move(a), std::move(b)}, {}}; }
UnifyResult unifySuccess(Substitution s = {}) { return {std::nullopt, std::move(s)}; }
}  // namespace

UnifyResult unifyPrime(const Type& t1, const Type& t2) {
  if (const auto* v = t1.as<P::VarT>()) {
    if (const auto* w = t2.as<P::VarT>(); w && w->name == v->name) return unifySuccess();
    if (occursIn(v->name, t2)) return unifyFailure(t1, t2);
    return unifySuccess({{v->name, t2}});
  }
  if (const auto* w = t2.as<P::VarT>()) {
    if (occursIn(w->name, t1)) return unifyFailure(t2, t1);
    return unifySuccess({{w->name, t1}});
  }
  if (const auto* a = t1.as<P::AppT>()) {
    if (const auto* b = t2.as<P::AppT>()) {
      UnifyResult r1 = unifyPrime(a->fun, b->fun);
      if (r1.failure) return r1;
      UnifyResult r2 = unifyPrime(applySubstitution(r1.substitution, a->arg), applySubstitution(r1.substitution, b->arg));
      if (r2.failure) return r2;
      return unifySuccess(combineSubstitutions(r1.substitution, r2.substitution));
    }
  }
  if (const auto* s = t1.as<P::SigT>()) return unifyPrime(s->type, t2);
  if (const auto* s = t2.as<P::SigT>()) return unifyPrime(t1, s->type);
  if (t1 == t2) return unifySuccess();
  return unifyFailure(t1, t2);
}

Q<Substitution> unifyTypes(std::vector<Type> tys) {
  return Q<Substitution>([tys = std::move(tys)](P::QContext& ctx) -> Substitution {
    if (tys.empty()) return {};
    std::vector<Type> expanded;
    for (const Type& t : tys) expanded.push_back(resolveTypeSynonyms(t).run(ctx));
    Substitution s;
    for (std::size_t i = 1; i < expanded.size(); ++i) {
      UnifyResult r = unifyPrime(applySubstitution(s, expanded[0]), applySubstitution(s, expanded[i]));
      if (r.failure) {
        String msg = U"Unable to unify types ";
        P::showsSyntax(11, r.failure->first, msg);
        msg += U" and ";
        P::showsSyntax(11, r.failure->second, msg);
        throw P::QFail(std::move(msg));
      }
      s = combineSubstitutions(s, r.substitution);
    }
    return s;
  });
}

// ---- argument matching ----

namespace {

Type equalityPredicate(Type a, Type b) { return P::AppT{P::AppT{P::EqualityT{}, std::move(a)}, std::move(b)}; }

void matchStep(const Type& x0, const Type& y0, NameMap& names, std::vector<Type>& eqsRev) {
  Type x = x0, y = y0;
  for (;;) {
    if (const auto* s = x.as<P::SigT>()) {
      x = Type(s->type);
      continue;
    }
    if (const auto* a = x.as<P::AppT>()) {
      if (const auto* b = y.as<P::AppT>()) {
        matchStep(a->fun, b->fun, names, eqsRev);
        x = Type(a->arg);
        y = Type(b->arg);
        continue;
      }
      if (const auto* s = y.as<P::SigT>()) {
        y = Type(s->type);
        continue;
      }
      return;
    }
    if (const auto* v = x.as<P::VarT>()) {
      if (const auto* w = y.as<P::VarT>()) {
        if (w->name == v->name) return;
        auto it = names.find(w->name);
        if (it == names.end()) {
          names.emplace(w->name, v->name);
        } else if (!(it->second == v->name)) {
          eqsRev.push_back(equalityPredicate(x, y));
        }
        return;
      }
      eqsRev.push_back(equalityPredicate(x, y));
      return;
    }
    if (const auto* s = y.as<P::SigT>()) {
      y = Type(s->type);
      continue;
    }
    return;
  }
}

}  // namespace

std::pair<NameMap, Cxt> matchTypeArguments(const std::vector<Type>& xs, const std::vector<Type>& ys) {
  NameMap names;
  std::vector<Type> eqsRev;  // each step puts its predicate in front: collected in reverse
  for (std::size_t i = std::min(xs.size(), ys.size()); i-- > 0;) matchStep(xs[i], ys[i], names, eqsRev);
  return {std::move(names), Cxt(eqsRev.rbegin(), eqsRev.rend())};
}

std::pair<std::vector<Type>, std::vector<Type>> pairVisibleArguments(
    const std::vector<std::pair<Type, VisFunArg>>& ps) {
  std::vector<Type> firsts, seconds;
  for (const auto& [t, v] : ps) {
    if (v.dep) {
      firsts.push_back(t);
      seconds.push_back(bndrAsType(*v.dep));
    } else if (const auto* s = t.as<P::SigT>()) {
      firsts.push_back(s->kind);
      seconds.push_back(*v.anon);
    }
  }
  return {std::move(firsts), std::move(seconds)};
}

Substitution nameMapSubstitution(const NameMap& m) {
  Substitution s;
  for (const auto& [k, v] : m) s.emplace(k, Type(P::VarT{v}));
  return s;
}

// ---- well-scoped free variables ----

namespace {

using SigMap = std::map<Name, Type>;

void leftUnion(SigMap& into, const SigMap& from) {
  for (const auto& [k, v] : from) into.emplace(k, v);
}

SigMap kindSignatures(const Type& t) {
  return std::visit(
      [&](const auto& alt) -> SigMap {
        using A = std::decay_t<decltype(alt)>;
        if constexpr (std::is_same_v<A, P::SigT>) {
          if (const auto* v = alt.type.template as<P::VarT>()) {
            SigMap m = kindSignatures(alt.kind);
            m.insert_or_assign(v->name, alt.kind);
            return m;
          }
          SigMap m = kindSignatures(alt.type);
          leftUnion(m, kindSignatures(alt.kind));
          return m;
        } else if constexpr (std::is_same_v<A, P::AppT>) {
          SigMap m = kindSignatures(alt.fun);
          leftUnion(m, kindSignatures(alt.arg));
          return m;
        } else if constexpr (std::is_same_v<A, P::AppKindT>) {
          SigMap m = kindSignatures(alt.type);
          leftUnion(m, kindSignatures(alt.kind));
          return m;
        } else if constexpr (std::is_same_v<A, P::ForallT>) {
          SigMap m;
          for (const Type& c : alt.context) leftUnion(m, kindSignatures(c));
          leftUnion(m, kindSignatures(alt.body));
          for (const auto& b : alt.binders) m.erase(tvName(b));
          return m;
        } else if constexpr (std::is_same_v<A, P::ForallVisT>) {
          SigMap m = kindSignatures(alt.body);
          for (const auto& b : alt.binders) m.erase(tvName(b));
          return m;
        } else if constexpr (std::is_same_v<A, P::ImplicitParamT>) {
          return kindSignatures(alt.type);
        } else {
          return {};
        }
      },
      t.node());
}

}  // namespace

std::vector<TyVarBndrUnit> freeVariablesWellScoped(const std::vector<Type>& tys) {
  std::vector<Name> fvs = freeVariables(tys);
  SigMap sigs;
  for (const Type& t : tys) leftUnion(sigs, kindSignatures(t));
  auto kfv = [&](const Name& v) {
    std::set<Name> out;
    if (auto it = sigs.find(v); it != sigs.end())
      for (const Name& n : freeVariables(it->second)) out.insert(n);
    return out;
  };
  // Placed names, newest first, with the set of names that must precede each.
  std::vector<Name> placed;
  std::vector<std::set<Name>> sets;
  for (const Name& v : fvs) {
    std::set<Name> kv = kfv(v);
    std::size_t i = 0;
    while (i < placed.size() && sets[i].count(v)) {
      sets[i].insert(kv.begin(), kv.end());
      ++i;
    }
    std::set<Name> s = i < sets.size() ? sets[i] : std::set<Name>{};
    s.insert(kv.begin(), kv.end());
    placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(i), v);
    sets.insert(sets.begin() + static_cast<std::ptrdiff_t>(i), std::move(s));
  }
  std::vector<TyVarBndrUnit> out;
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    auto sig = sigs.find(*it);
    out.push_back(sig == sigs.end() ? plainTVReq(*it) : kindedTVReq(*it, sig->second));
  }
  return out;
}

Type quantifyType(const Type& t) {
  auto bs = changeTVFlags(Specificity::SpecifiedSpec, freeVariablesWellScoped({t}));
  if (bs.empty()) return t;
  if (const auto* f = t.as<P::ForallT>()) {
    bs.insert(bs.end(), f->binders.begin(), f->binders.end());
    return P::ForallT{std::move(bs), f->context, f->body};
  }
  return P::ForallT{std::move(bs), {}, t};
}

// ---- predicates and fixity ----

Type arrowKCompat(Type a, Type b) { return P::AppT{P::AppT{P::ArrowT{}, std::move(a)}, std::move(b)}; }

Type classPred(const Name& cls, const std::vector<Type>& args) { return P::appsT(P::ConT{cls}, args); }

Type equalPred(Type a, Type b) { return equalityPredicate(std::move(a), std::move(b)); }

Maybe<std::pair<Name, std::vector<Type>>> asClassPred(const Type& p) {
  auto [head, args] = decomposeType(p);
  if (const auto* c = head.as<P::ConT>(); c && !(c->name == eqTypeName()))
    return std::pair<Name, std::vector<Type>>{c->name, filterTANormals(args)};
  return std::nullopt;
}

Maybe<std::pair<Type, Type>> asEqualPred(const Type& p) {
  if (const auto* outer = p.as<P::AppT>())
    if (const auto* inner = outer->fun.as<P::AppT>()) {
      const Type& f = inner->fun;
      const auto* c = f.as<P::ConT>();
      if (f.is<P::EqualityT>() || (c && c->name == eqTypeName()))
        return std::pair<Type, Type>{inner->arg, outer->arg};
    }
  return std::nullopt;
}

Q<Maybe<Fixity>> reifyFixityCompat(Name n) {
  return P::qRecover(Q<Maybe<Fixity>>::pure(std::nullopt),
                    P::qReifyFixity(std::move(n)).fmap([](Maybe<Fixity> f) -> Maybe<Fixity> {
                      return f ? *f : P::defaultFixity();
                    }));
}

String showFixityDirection(FixityDirection d) {
  switch (d) {
    case FixityDirection::LeftAssociative:
      return U"infixl";
    case FixityDirection::RightAssociative:
      return U"infixr";
    case FixityDirection::NotAssociative:
      break;
  }
  return U"infix";
}

String showFixity(const Fixity& f) {
  String out = showFixityDirection(f.associativity) + U" ";
  P::showsPrec(0, f.precedence, out);
  return out;
}

}  // namespace reflix
