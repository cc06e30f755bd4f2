// Type operations: decomposition and telescopes, substitution and free variables,
// unification and argument matching, well-scoped quantification, predicates and fixity.
#include <set>

#include <reflix/Language/Hostlang/Metra/Datatype.hpp>
#include <reflix/Language/Hostlang/Metra/Datatype/Internal.hpp>
#include <reflix/Language/Hostlang/Metra/Datatype/Walk.hpp>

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

// The free variables of types, in the order of their first free occurrence from the left
// (for a quantifier: its binders' kinds, its context, its body), each listed once. One
// pre-order pass with the names bound around the current position counted; it gives the
// list that the union of the parts' lists, with each quantifier's binders taken out, gives.
class FreeVariableWalk {
 public:
  void add(const Type& root) {
    walk_.run(root, [this](const Type& t, detail::PreorderWalk& walk) {
      std::visit(
          [&](const auto& alt) {
            using A = std::decay_t<decltype(alt)>;
            if constexpr (std::is_same_v<A, P::VarT>) {
              if (!walk.bound(alt.name) && firstSight(alt.name)) names_.push_back(alt.name);
            } else if constexpr (std::is_same_v<A, P::AppT>) {
              walk.below(alt.fun);
              walk.below(alt.arg);
            } else if constexpr (std::is_same_v<A, P::AppKindT> || std::is_same_v<A, P::SigT>) {
              walk.below(alt.type);
              walk.below(alt.kind);
            } else if constexpr (std::is_same_v<A, P::InfixT> || std::is_same_v<A, P::UInfixT> ||
                                 std::is_same_v<A, P::PromotedInfixT> || std::is_same_v<A, P::PromotedUInfixT>) {
              walk.below(alt.left);
              walk.below(alt.right);
            } else if constexpr (std::is_same_v<A, P::ParensT> || std::is_same_v<A, P::ImplicitParamT>) {
              walk.below(alt.type);
            } else if constexpr (std::is_same_v<A, P::ForallT> || std::is_same_v<A, P::ForallVisT>) {
              walk.bind(alt.binders);
              for (const auto& b : alt.binders)
                if (const Type* k = tvStoredKind(b)) walk.below(*k);
              if constexpr (std::is_same_v<A, P::ForallT>)
                for (const Type& p : alt.context) walk.below(p);
              walk.below(alt.body);
            }
          },
          t.node());
    });
  }
  // Binds the binders' names for everything added from now on, and adds their kinds.
  template <class Flag>
  void quantify(const std::vector<TyVarBndr<Flag>>& bs) {
    walk_.bind(bs);
    for (const auto& b : bs)
      if (const Type* k = tvStoredKind(b)) add(*k);
  }
  std::vector<Name> take() { return std::move(names_); }

 private:
  // Whether n is not yet listed: looked up in the list while it is short, then in a set.
  bool firstSight(const Name& n) {
    constexpr std::size_t shortList = 16;
    if (names_.size() < shortList) return std::find(names_.begin(), names_.end(), n) == names_.end();
    if (seen_.empty()) seen_.insert(names_.begin(), names_.end());
    return seen_.insert(n).second;
  }

  detail::PreorderWalk walk_;
  std::set<Name> seen_;  // the names listed, once the list is long
  std::vector<Name> names_;
};

}  // namespace

std::vector<Name> freeVariables(const Type& t) {
  FreeVariableWalk walk;
  walk.add(t);
  return walk.take();
}

std::vector<Name> freeVariables(const ConstructorInfo& c) {
  FreeVariableWalk walk;
  walk.quantify(c.constructorVars);
  for (const Type& p : c.constructorContext) walk.add(p);
  for (const Type& f : c.constructorFields) walk.add(f);
  return walk.take();
}

// ---- substitution ----

namespace {

std::set<Name> rangeFree(const Substitution& c) {
  std::set<Name> out;
  for (const auto& [k, v] : c)
    for (const Name& n : freeVariables(v)) out.insert(n);
  return out;
}

// How a quantifier's binders come out of a substitution threaded through them left to
// right: each binder's name (renamed where it would capture a variable the substitution
// inserts) and, for a binder with a stored kind, the substitution its kind gets (the one in
// force before the binder).
struct BinderPlan {
  std::vector<Name> names;
  std::vector<std::shared_ptr<const Substitution>> kindSubstitutions;  // null for a plain binder
};

// Plans the binders under `c`, which ends as the substitution of the quantifier's scope.
// `avoid()` gives the names a renamed binder must not take besides the range of the
// substitution: the free variables of the whole quantified term and the names of its
// binders. It is asked only when a binder is renamed.
template <class Flag, class Avoid>
BinderPlan planBinders(Substitution& c, const std::vector<TyVarBndr<Flag>>& bs, Avoid&& avoid) {
  BinderPlan plan;
  plan.names.reserve(bs.size());
  plan.kindSubstitutions.reserve(bs.size());
  for (const auto& b : bs) {
    const Name n = tvName(b);
    plan.kindSubstitutions.push_back(tvStoredKind(b) ? std::make_shared<const Substitution>(c) : nullptr);
    c.erase(n);  // the bound variable shadows the substitution inside the quantifier
    std::set<Name> range = rangeFree(c);
    if (!range.count(n)) {
      plan.names.push_back(n);
      continue;
    }
    // The binder would capture a variable the substitution inserts: rename it.
    const std::set<Name>& avoiding = avoid();
    Name fresh = n;
    do {
      fresh = P::mkName(U"f" + fresh.occName());
    } while (range.count(fresh) || avoiding.count(fresh));
    c.insert_or_assign(n, Type(P::VarT{fresh}));
    plan.names.push_back(fresh);
  }
  return plan;
}

template <class Flag>
std::set<Name> avoidSet(const std::vector<Name>& freeOfTerm, const std::vector<TyVarBndr<Flag>>& bs) {
  std::set<Name> out(freeOfTerm.begin(), freeOfTerm.end());
  for (const auto& b : bs) out.insert(tvName(b));
  return out;
}

// The avoid set of a quantified term, computed when first asked for.
template <class Compute>
class LazyAvoid {
 public:
  explicit LazyAvoid(Compute compute) : compute_(std::move(compute)) {}
  const std::set<Name>& operator()() {
    if (!set_) set_ = compute_();
    return *set_;
  }

 private:
  Compute compute_;
  std::optional<std::set<Name>> set_;
};

// One type under a substitution: a sub-tree of the type being substituted, which the caller
// holds for the whole walk, and the caller's substitution or one a quantifier's continuation
// holds while its parts are walked.
struct SubstIn {
  const Type* type;
  const Substitution* s;
};
using SubstStep = detail::WalkStep<SubstIn, Type>;

// A quantifier (`ForallT` or `ForallVisT`, held by `t`): its binders' kinds, each under the
// substitution before the binder, then its context and body under the substitution of its
// scope; then it is put back together with the binders' new names.
template <class Quantifier>
SubstStep quantifierStep(const Substitution& s, const Type& t) {
  const Quantifier& q = *t.as<Quantifier>();
  auto inner = std::make_shared<Substitution>(s);
  BinderPlan plan =
      planBinders(*inner, q.binders, LazyAvoid([&] { return avoidSet(freeVariables(t), q.binders); }));
  std::vector<const Type*> parts = detail::quantifierParts(q);
  std::vector<SubstIn> needs;
  needs.reserve(parts.size());
  std::size_t at = 0;
  for (const auto& k : plan.kindSubstitutions)
    if (k) needs.push_back({parts[at++], k.get()});
  for (; at < parts.size(); ++at) needs.push_back({parts[at], inner.get()});
  return SubstStep::after(std::move(needs), [&q, plan = std::move(plan), inner](std::span<Type> r) {
    return SubstStep::done(detail::rebuildQuantifier(q, r, [&](std::size_t i) { return plan.names[i]; }));
  });
}

SubstStep substituteStep(SubstIn in) {
  const Substitution& s = *in.s;
  const Type& t = *in.type;
  if (s.empty()) return SubstStep::done(t);
  return std::visit(
      [&](const auto& alt) -> SubstStep {
        using A = std::decay_t<decltype(alt)>;
        if constexpr (std::is_same_v<A, P::VarT>) {
          auto it = s.find(alt.name);
          return SubstStep::done(it == s.end() ? t : it->second);
        } else if constexpr (std::is_same_v<A, P::AppT>) {
          return SubstStep::after(SubstIn{&alt.fun, &s}, SubstIn{&alt.arg, &s}, [](std::span<Type> r) {
            return SubstStep::done(P::AppT{std::move(r[0]), std::move(r[1])});
          });
        } else if constexpr (std::is_same_v<A, P::AppKindT> || std::is_same_v<A, P::SigT>) {
          return SubstStep::after(SubstIn{&alt.type, &s}, SubstIn{&alt.kind, &s}, [](std::span<Type> r) {
            return SubstStep::done(A{std::move(r[0]), std::move(r[1])});
          });
        } else if constexpr (std::is_same_v<A, P::InfixT> || std::is_same_v<A, P::UInfixT> ||
                             std::is_same_v<A, P::PromotedInfixT> || std::is_same_v<A, P::PromotedUInfixT>) {
          return SubstStep::after(SubstIn{&alt.left, &s}, SubstIn{&alt.right, &s}, [op = alt.op](std::span<Type> r) {
            return SubstStep::done(A{std::move(r[0]), op, std::move(r[1])});
          });
        } else if constexpr (std::is_same_v<A, P::ParensT>) {
          return SubstStep::after(SubstIn{&alt.type, &s},
                                  [](std::span<Type> r) { return SubstStep::done(P::ParensT{std::move(r[0])}); });
        } else if constexpr (std::is_same_v<A, P::ImplicitParamT>) {
          return SubstStep::after(SubstIn{&alt.type, &s}, [name = alt.name](std::span<Type> r) {
            return SubstStep::done(P::ImplicitParamT{name, std::move(r[0])});
          });
        } else if constexpr (std::is_same_v<A, P::ForallT> || std::is_same_v<A, P::ForallVisT>) {
          return quantifierStep<A>(s, t);
        } else {
          return SubstStep::done(t);
        }
      },
      t.node());
}

}  // namespace

Type applySubstitution(const Substitution& s, const Type& t) {
  if (s.empty()) return t;
  return detail::runWalk<SubstIn, Type>(SubstIn{&t, &s}, substituteStep);
}

ConstructorInfo applySubstitution(const Substitution& s, const ConstructorInfo& con) {
  if (s.empty()) return con;
  Substitution c = s;
  ConstructorInfo out = con;
  BinderPlan plan =
      planBinders(c, con.constructorVars, LazyAvoid([&] { return avoidSet(freeVariables(con), con.constructorVars); }));
  out.constructorVars.clear();
  for (std::size_t i = 0; i < con.constructorVars.size(); ++i) {
    const TyVarBndrUnit& b = con.constructorVars[i];
    if (const Type* k = tvStoredKind(b)) {
      out.constructorVars.push_back(kindedTVReq(plan.names[i], applySubstitution(*plan.kindSubstitutions[i], *k)));
    } else {
      out.constructorVars.push_back(plainTVReq(plan.names[i]));
    }
  }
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

// Unifies two applications by their functions first, then by their arguments under the
// functions' substitution, and combines the two substitutions; a failure anywhere is the
// answer of the whole. The applications waiting for their functions or their arguments are
// kept on a heap stack. The pair being unified is reached through pointers: into the two
// trees, or to the substituted arguments an entry holds, which are read before the stack
// grows again (after that the pointers lead into their nodes, which never move).
UnifyResult unifyPrime(const Type& t1, const Type& t2) {
  struct Waiting {
    const Type* arg1;
    const Type* arg2;
    std::optional<Substitution> functions;  // once the functions are unified
    std::optional<Type> substituted1, substituted2;
  };
  std::vector<Waiting> waiting;
  const Type* x = &t1;
  const Type* y = &t2;
  for (;;) {
    // Down to a pair that is answered at once.
    UnifyResult r;
    for (;;) {
      if (const auto* v = x->as<P::VarT>()) {
        if (const auto* w = y->as<P::VarT>(); w && w->name == v->name) {
          r = unifySuccess();
        } else if (occursIn(v->name, *y)) {
          r = unifyFailure(*x, *y);
        } else {
          r = unifySuccess({{v->name, *y}});
        }
        break;
      }
      if (const auto* w = y->as<P::VarT>()) {
        r = occursIn(w->name, *x) ? unifyFailure(*y, *x) : unifySuccess({{w->name, *x}});
        break;
      }
      if (const auto* a = x->as<P::AppT>()) {
        if (const auto* b = y->as<P::AppT>()) {
          waiting.push_back({&a->arg, &b->arg, std::nullopt, std::nullopt, std::nullopt});
          x = &a->fun;
          y = &b->fun;
          continue;
        }
      }
      if (const auto* s = x->as<P::SigT>()) {
        x = &s->type;
        continue;
      }
      if (const auto* s = y->as<P::SigT>()) {
        y = &s->type;
        continue;
      }
      r = *x == *y ? unifySuccess() : unifyFailure(*x, *y);
      break;
    }
    // Up through the applications that wait for it.
    for (;;) {
      if (r.failure || waiting.empty()) return r;
      Waiting& w = waiting.back();
      if (!w.functions) {
        w.functions = std::move(r.substitution);
        x = &w.substituted1.emplace(applySubstitution(*w.functions, *w.arg1));
        y = &w.substituted2.emplace(applySubstitution(*w.functions, *w.arg2));
        break;
      }
      r = unifySuccess(combineSubstitutions(*w.functions, r.substitution));
      waiting.pop_back();
    }
  }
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

// Matches one pair, the functions of two applications before their arguments: the pairs
// still to match wait on a heap stack.
void matchStep(const Type& x0, const Type& y0, NameMap& names, std::vector<Type>& eqsRev) {
  std::vector<std::pair<Type, Type>> pending{{x0, y0}};
  while (!pending.empty()) {
    auto [x, y] = std::move(pending.back());
    pending.pop_back();
    for (;;) {
      if (const auto* s = x.as<P::SigT>()) {
        x = Type(s->type);
        continue;
      }
      if (const auto* a = x.as<P::AppT>()) {
        if (const auto* b = y.as<P::AppT>()) {
          pending.emplace_back(a->arg, b->arg);
          Type fx = a->fun, fy = b->fun;
          x = std::move(fx);
          y = std::move(fy);
          continue;
        }
        if (const auto* s = y.as<P::SigT>()) {
          y = Type(s->type);
          continue;
        }
        break;
      }
      if (const auto* v = x.as<P::VarT>()) {
        if (const auto* w = y.as<P::VarT>()) {
          if (w->name == v->name) break;
          auto it = names.find(w->name);
          if (it == names.end()) {
            names.emplace(w->name, v->name);
          } else if (!(it->second == v->name)) {
            eqsRev.push_back(equalityPredicate(x, y));
          }
          break;
        }
        eqsRev.push_back(equalityPredicate(x, y));
        break;
      }
      if (const auto* s = y.as<P::SigT>()) {
        y = Type(s->type);
        continue;
      }
      break;
    }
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

// Adds the kind signatures of a type's variables to `into`, where a name has none yet: the
// first signature of a free variable from the left (a signature's own variable before those
// inside its kind), looking through applications, kind applications, implicit parameters
// and quantifiers (their context and body; a quantifier's own variables are not free).
void addKindSignatures(const Type& root, SigMap& into) {
  detail::PreorderWalk().run(root, [&](const Type& t, detail::PreorderWalk& walk) {
    std::visit(
        [&](const auto& alt) {
          using A = std::decay_t<decltype(alt)>;
          if constexpr (std::is_same_v<A, P::SigT>) {
            if (const auto* v = alt.type.template as<P::VarT>()) {
              if (!walk.bound(v->name)) into.emplace(v->name, alt.kind);
            } else {
              walk.below(alt.type);
            }
            walk.below(alt.kind);
          } else if constexpr (std::is_same_v<A, P::AppT>) {
            walk.below(alt.fun);
            walk.below(alt.arg);
          } else if constexpr (std::is_same_v<A, P::AppKindT>) {
            walk.below(alt.type);
            walk.below(alt.kind);
          } else if constexpr (std::is_same_v<A, P::ForallT> || std::is_same_v<A, P::ForallVisT>) {
            walk.bind(alt.binders);
            if constexpr (std::is_same_v<A, P::ForallT>)
              for (const Type& p : alt.context) walk.below(p);
            walk.below(alt.body);
          } else if constexpr (std::is_same_v<A, P::ImplicitParamT>) {
            walk.below(alt.type);
          }
        },
        t.node());
  });
}

}  // namespace

std::vector<TyVarBndrUnit> freeVariablesWellScoped(const std::vector<Type>& tys) {
  std::vector<Name> fvs = freeVariables(tys);
  SigMap sigs;
  for (const Type& t : tys) addKindSignatures(t, sigs);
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
