// Normalisation of constructors and declarations into the datatype model, and the
// reification entry points.
#include <set>

#include <reflix/Language/Hostlang/Metra/Datatype.hpp>
#include <reflix/Language/Hostlang/Metra/Datatype/Walk.hpp>

namespace reflix {

namespace P = platform;

namespace {

template <class A>
A runIn(P::QContext& ctx, const Q<A>& q) {
  return q.run(ctx);
}

// The casts carry the numeric values over unchanged, so both model enums must list their values in
// the same order as the platform's.
FieldStrictness fieldStrictnessOf(const P::Bang& b) {
  return {static_cast<Unpackedness>(b.unpackedness), static_cast<Strictness>(b.strictness)};
}

// `types` and `strictness` run in parallel, one entry per field. `names` is filled for record
// fields alone and stays empty for positional ones.
struct Fields {
  std::vector<Type> types;
  std::vector<FieldStrictness> strictness;
  std::vector<Name> names;
};

Fields fieldsOf(const std::vector<P::BangType>& fs) {
  Fields out;
  for (const auto& [bang, t] : fs) {
    out.types.push_back(t);
    out.strictness.push_back(fieldStrictnessOf(bang));
  }
  return out;
}
Fields fieldsOf(const std::vector<P::VarBangType>& fs) {
  Fields out;
  for (const auto& [name, bang, t] : fs) {
    out.names.push_back(name);
    out.types.push_back(t);
    out.strictness.push_back(fieldStrictnessOf(bang));
  }
  return out;
}

// The constructor is infix when its name begins with ':', it has two fields and a fixity is
// declared for it. The fixity query always runs.
ConstructorVariant infixTest(P::QContext& ctx, const Name& name, std::size_t fieldCount) {
  Maybe<Fixity> fixity;
  // A failing query counts as "no fixity declared" and must not end the normalisation, so the
  // failure is absorbed and `fixity` stays empty.
  try {
    fixity = P::qReifyFixity(name).run(ctx);
  } catch (const P::QFail&) {
  }
  const String& occ = name.occName();
  // For example `:+:` with two fields and a declared fixity is infix; the same name with three
  // fields, or without a fixity, is a normal constructor.
  if (!occ.empty() && occ[0] == U':' && fieldCount == 2 && fixity) return InfixConstructor;
  return NormalConstructor;
}

// Gives binders without a stored kind the kind `*`, so `a` becomes `(a :: *)`; a kind that is
// already stored is left alone.
std::vector<TyVarBndrUnit> kindStar(std::vector<TyVarBndrUnit> bs) {
  for (auto& b : bs)
    if (!tvStoredKind(b)) b = kindedTVReq(tvName(b), P::StarT{});
  return bs;
}

// ---- GADT constructors ----

using KindMap = std::map<Name, Type>;

// The kind signatures of variables in a kind, left to right (a signature before those inside
// it).
void kindSignaturesInKind(const Type& kind, KindMap& m) {
  detail::PreorderWalk().run(kind, [&](const Type& k, detail::PreorderWalk& walk) {
    // This stops with ErrorCall through `P::error`, not with QFail, so the handlers for QFail in
    // this code do not catch it.
    if (k.is<P::ForallT>() || k.is<P::ForallVisT>()) P::error("`forall` type used in data family pattern");
    if (const auto* a = k.as<P::AppT>()) {
      walk.below(a->fun);
      walk.below(a->arg);
    } else if (const auto* s = k.as<P::SigT>()) {
      // `emplace` keeps an existing entry, so the first signature met for a variable wins.
      // Recording it before walking below is what puts an outer signature ahead of the inner ones.
      if (const auto* v = s->type.as<P::VarT>()) m.emplace(v->name, s->kind);
      walk.below(s->type);
      walk.below(s->kind);
    }
  });
}

// Maps the binders to their kinds, plus the variables that have signatures inside those kinds. A
// binder `(a :: (k :: *))` enters a with `(k :: *)` and then k with `*`. The earliest entry for a
// name is kept.
KindMap kindMap(const std::vector<TyVarBndrUnit>& bs) {
  KindMap m;
  for (const auto& b : bs) {
    m.emplace(tvName(b), tvKind(b));
    kindSignaturesInKind(tvKind(b), m);
  }
  return m;
}

// The predicates of the lists in order, each one listed once (later repeats dropped).
Cxt distinctPredicates(std::initializer_list<const Cxt*> parts) {
  // Compares by equality with a linear search, since the order of first appearance has to survive:
  // p, q, p becomes p, q.
  Cxt eqs;
  for (const Cxt* part : parts)
    for (const Type& t : *part)
      if (std::find(eqs.begin(), eqs.end(), t) == eqs.end()) eqs.push_back(t);
  return eqs;
}

// Holds references to both binder lists, which must outlive it. The pairings it works on map a
// constructor's variable (key) to a datatype's variable (value). The two kind maps are built when
// `step` first needs them.
struct KindMatch {
  const std::vector<TyVarBndrUnit>& conBinders;
  const std::vector<TyVarBndrUnit>& dataBinders;
  std::optional<KindMap> conKinds, dataKinds;

  // Matches the kinds of the variables paired so far, round after round, until a round pairs
  // nothing new: every pairing of every round, the earliest kept for a name, and every
  // round's predicates, each listed once.
  std::pair<NameMap, Cxt> step(const NameMap& m, const Cxt& e, NameMap& seen) {
    if (!conKinds) conKinds = kindMap(conBinders);
    if (!dataKinds) dataKinds = kindMap(dataBinders);
    NameMap out = m;
    Cxt predicates = e;
    NameMap round = m;
    // The loop ends because another round needs a name that `seen` did not hold, and the kinds
    // mention finitely many names. Example: if c is paired with d and their kinds are the
    // variables k and j, one round pairs k with j, and the next compares the kinds of k and j.
    for (;;) {
      std::vector<Type> ds, cs;
      for (const auto& [c, d] : round) {
        auto kc = conKinds->find(c);
        auto kd = dataKinds->find(d);
        // A pair takes part only when both kinds are known; otherwise it is left out, so `ds` and
        // `cs` stay the same length.
        if (kc != conKinds->end() && kd != dataKinds->end()) {
          ds.push_back(kd->second);
          cs.push_back(kc->second);
        }
      }
      // Datatype kinds go first and constructor kinds second, the same order as the type arguments
      // in `normalizeGadt`, so the new pairings point the same way.
      auto [m2, e2] = matchTypeArguments(ds, cs);
      bool fresh = false;
      // The `emplace` must stand to the left of `||`. On the right it would be skipped once
      // `fresh` is true, and later names of this round would not be recorded as seen.
      for (const auto& [k, v] : m2) fresh = seen.emplace(k, v).second || fresh;
      for (const auto& kv : m2) out.insert(kv);
      // Predicates are added before the exit test, so those of the last round are kept as well.
      predicates.insert(predicates.end(), e2.begin(), e2.end());
      if (m2.empty() || !fresh) break;
      round = std::move(m2);
    }
    return {std::move(out), distinctPredicates({&predicates})};
  }
};

// Rewrites a GADT-style constructor in terms of the datatype's own variables. Its variables get
// fresh names, its result type is matched against the instance types, paired variables are
// replaced by the datatype's, and what cannot be paired is carried as predicates in the context.
// For a datatype with variable a, `C :: b -> T b` ends with no variable of its own and a field of
// type a.
std::vector<ConstructorInfo> normalizeGadt(P::QContext& ctx, const Name& typeName,
                                           const std::vector<TyVarBndrUnit>& dataVars,
                                           const std::vector<Type>& instTypes, const Type& returnKind,
                                           const std::vector<Name>& names, const Fields& fields, bool record,
                                           const Type& result, const std::vector<TyVarBndrUnit>& carried,
                                           const Cxt& carriedContext) {
  // 1. The variables the constructor mentions without binding, then the carried binders.
  Type body = result;
  // Builds the arrow from the last field back: fields A, B with result R give `A -> (B -> R)`. The
  // loop form copes with zero fields, where `body` stays the result.
  for (std::size_t i = fields.types.size(); i-- > 0;) body = arrowKCompat(fields.types[i], body);
  // The quantifier hides the carried binders from the free-variable search, so that search yields
  // just the variables the constructor leaves unbound. The carried ones are appended afterwards
  // and are thus not listed twice.
  Type whole = P::ForallT{changeTVFlags(Specificity::SpecifiedSpec, carried), carriedContext, body};
  std::vector<TyVarBndrUnit> binders = freeVariablesWellScoped({whole});
  binders.insert(binders.end(), carried.begin(), carried.end());
  // 2. Fresh names for all of them.
  Substitution renaming;
  // Stays parallel to `binders`: `freshNames[i]` is the new name of `binders[i]`.
  std::vector<Name> freshNames;
  for (const auto& b : binders) {
    Name n = P::qNewName(tvName(b).occName()).run(ctx);
    freshNames.push_back(n);
    renaming.insert_or_assign(tvName(b), Type(P::VarT{n}));
  }
  std::vector<TyVarBndrUnit> renamed;
  // Needs its own loop after the names are made, because the kind of one binder may mention
  // another binder and `renaming` must already be complete.
  for (std::size_t i = 0; i < binders.size(); ++i) {
    const Name& n = freshNames[i];
    if (const Type* k = tvStoredKind(binders[i])) {
      renamed.push_back(kindedTVReq(n, applySubstitution(renaming, *k)));
    } else {
      renamed.push_back(plainTVReq(n));
    }
  }
  Cxt context = applySubstitution(renaming, carriedContext);
  std::vector<Type> fieldTypes = applySubstitution(renaming, fields.types);
  // 3. The result type, expanded, without an outer kind signature.
  Type res = resolveTypeSynonyms(applySubstitution(renaming, result)).run(ctx);
  std::optional<Type> sigKind;
  if (const auto* s = res.as<P::SigT>()) {
    // `s` points into `res`, so the kind is copied out before `res` is overwritten.
    sigKind = s->kind;
    res = Type(s->type);
  }
  auto [head, args] = decomposeType(res);
  // 4. It must be the datatype itself.
  const auto* con = head.as<P::ConT>();
  // The result may have been written through a synonym, which is why the test comes after the
  // expansion. A constructor of T whose result is headed by another type, or by a variable, fails
  // here.
  if (!con || !(con->name == typeName)) throw P::QFail(U"normalizeGadtC: Expected type constructor application");
  // 5. Match the result's arguments against the datatype's.
  std::vector<Type> firsts = instTypes, seconds = filterTANormals(args);
  // When the result carries a kind signature, the two kinds become the first pair to match, so
  // kind variables get paired too. Both lists grow together and stay aligned.
  if (sigKind) {
    firsts.insert(firsts.begin(), returnKind);
    seconds.insert(seconds.begin(), *sigKind);
  }
  auto [m, e] = matchTypeArguments(firsts, seconds);
  // 6. Match the kinds of the paired variables.
  NameMap finalMap = m;
  Cxt eqs;
  if (!m.empty()) {
    KindMatch km{renamed, dataVars, std::nullopt, std::nullopt};
    // Starting from `m` means pairs already known do not count as fresh and cannot keep the rounds
    // going.
    NameMap seen = m;
    std::tie(finalMap, eqs) = km.step(m, e, seen);
  } else {
    // Nothing was paired, so the kinds add nothing; a predicate repeated by a repeated
    // instance type is still listed once.
    eqs = distinctPredicates({&e});
  }
  // 7-9. The records.
  Substitution b = nameMapSubstitution(finalMap);
  std::vector<TyVarBndrUnit> vars;
  for (const auto& bndr : renamed) {
    // A paired variable has been replaced by one of the datatype's, so it is no longer bound by
    // the constructor. Those that stay may still mention replaced variables in their kinds, hence
    // the substitution there.
    if (b.count(tvName(bndr))) continue;
    vars.push_back(mapTVKind([&](const Type& k) { return applySubstitution(b, k); }, bndr));
  }
  // The predicates found by matching come first, followed by the constructor's written context.
  Cxt cx = applySubstitution(b, eqs);
  for (const Type& p : context) cx.push_back(applySubstitution(b, p));
  std::vector<Type> fs = applySubstitution(b, fieldTypes);
  std::vector<ConstructorInfo> out;
  // One signature may declare several constructors. They share variables, context and fields, but
  // the fixity test runs separately for each name of a non-record signature.
  for (const Name& n : names) {
    ConstructorVariant variant = record ? RecordConstructor(fields.names) : infixTest(ctx, n, fs.size());
    out.push_back({n, vars, cx, fs, fields.strictness, std::move(variant)});
  }
  return out;
}

// Peels the quantifiers off a constructor and then dispatches on its form. Plain, record and infix
// forms yield one record directly; the GADT forms go through `normalizeGadt` and can yield
// several, one per name.
std::vector<ConstructorInfo> normalizeConIn(P::QContext& ctx, bool reified, const Name& typeName,
                                            const std::vector<TyVarBndrUnit>& dataVars,
                                            const std::vector<Type>& instTypes, const Type& returnKind,
                                            const Con& con0) {
  std::vector<TyVarBndrUnit> carried;
  Cxt context;
  bool underForall = false;
  Con con = con0;
  // Quantifiers can nest, so this runs until another form appears. The binders and constraints of
  // an inner one are placed in front of those gathered so far.
  while (const auto* f = con.as<P::ForallC>()) {
    auto bs = changeTVFlags(Unit{}, f->binders);
    carried.insert(carried.begin(), bs.begin(), bs.end());
    context.insert(context.begin(), f->context.begin(), f->context.end());
    underForall = true;
    // `f` points into `con`, so a separate value is made from the inner constructor before `con`
    // is replaced.
    con = Con(f->con);
  }
  std::vector<ConstructorInfo> out;
  if (const auto* c = con.as<P::NormalC>()) {
    Fields fs = fieldsOf(c->fields_);
    // An unquantified `NormalC` is taken at its word and runs no query. Under a quantifier the
    // infix test decides instead, so an operator name with two fields and a fixity is reported as
    // infix.
    ConstructorVariant v = underForall ? infixTest(ctx, c->name, fs.types.size()) : NormalConstructor;
    out.push_back({c->name, carried, context, fs.types, fs.strictness, std::move(v)});
  } else if (const auto* c = con.as<P::RecC>()) {
    Fields fs = fieldsOf(c->fields_);
    out.push_back({c->name, carried, context, fs.types, fs.strictness, RecordConstructor(fs.names)});
  } else if (const auto* c = con.as<P::InfixC>()) {
    Fields fs = fieldsOf(std::vector<P::BangType>{c->left, c->right});
    out.push_back({c->name, carried, context, fs.types, fs.strictness, InfixConstructor});
  } else if (const auto* c = con.as<P::GadtC>()) {
    out = normalizeGadt(ctx, typeName, dataVars, instTypes, returnKind, c->names, fieldsOf(c->fields_), false,
                        c->result, carried, context);
  } else if (const auto* c = con.as<P::RecGadtC>()) {
    out = normalizeGadt(ctx, typeName, dataVars, instTypes, returnKind, c->names, fieldsOf(c->fields_), true,
                        c->result, carried, context);
  }
  // For reified input the constructor's own binders get explicit kinds; the field types are not
  // touched.
  if (reified)
    for (auto& r : out) r.constructorVars = kindStar(std::move(r.constructorVars));
  return out;
}

// ---- declarations ----

// Gives every anonymous argument of a telescope a fresh name; returns the extra binders.
std::vector<TyVarBndrUnit> nameTelescope(P::QContext& ctx, FunArgs& tele) {
  // The telescope is changed in place: an anonymous argument becomes a visible binder with a fresh
  // "x" name. For `* -> forall k -> k -> *` the extra binders are x :: *, k, and another x :: k.
  // Invisible quantifiers and contexts remain in the telescope but add no binder.
  std::vector<TyVarBndrUnit> extra;
  for (FunArg& a : tele) {
    if (a.tag == FunArg::Tag::FAAnon) {
      // The kind is copied into `b` before the next statement overwrites the element it came from.
      TyVarBndrUnit b = kindedTVReq(P::qNewName(U"x").run(ctx), *a.anon);
      a = FunArg{FunArg::Tag::ForallVis, {b}, {}, {}, std::nullopt};
      extra.push_back(b);
    } else if (a.tag == FunArg::Tag::ForallVis) {
      extra.insert(extra.end(), a.visBinders.begin(), a.visBinders.end());
    }
  }
  return extra;
}

// The looked-up kind of a type constructor with its first visible arguments taken by the
// parameter types.
Type instantiateKind(const Type& kind, const std::vector<Type>& ts) {
  // With kind `* -> * -> *` and one parameter the result is `* -> *`. With no parameters the loop
  // below does not run and the whole kind is kept.
  auto [tele, res] = splitFunArgs(kind);
  std::vector<std::pair<Type, VisFunArg>> taken;
  FunArgs rest;
  std::size_t pos = 0;
  // Invisible quantifiers and contexts passed on the way are not added to `rest`, so a variable
  // they bound is left free in the resulting kind.
  for (; pos < tele.size() && taken.size() < ts.size(); ++pos) {
    FunArg& a = tele[pos];
    if (a.tag == FunArg::Tag::FAAnon) {
      taken.push_back({ts[taken.size()], VisFAAnon(*a.anon)});
    } else if (a.tag == FunArg::Tag::ForallVis) {
      std::size_t j = 0;
      for (; j < a.visBinders.size() && taken.size() < ts.size(); ++j)
        taken.push_back({ts[taken.size()], VisFADep(a.visBinders[j])});
      // The parameters ran out inside a group of binders, and the remaining ones must stay
      // quantified: `forall a b ->` with one parameter leaves `forall b ->`.
      if (j < a.visBinders.size()) {
        rest.push_back({FunArg::Tag::ForallVis,
                        std::vector<TyVarBndrUnit>(a.visBinders.begin() + static_cast<std::ptrdiff_t>(j),
                                                   a.visBinders.end()),
                        {},
                        {},
                        std::nullopt});
      }
    }
  }
  // More parameters than visible arguments is an ErrorCall, not a query failure.
  if (taken.size() < ts.size()) P::error("filterVisFunArgsUpTo.go_fun_args: Too few FunArgs");
  rest.insert(rest.end(), tele.begin() + static_cast<std::ptrdiff_t>(pos), tele.end());
  // Each dependent binder taken stands for the parameter it was paired with in the rest of
  // the kind.
  Substitution m;
  for (const auto& [t, v] : taken) {
    if (!v.dep) continue;
    // A parameter written `(a :: k)` is inserted as the bare a, without its signature. Anonymous
    // arguments have no name to replace and were skipped above.
    const Type* param = &t;
    if (const auto* s = t.as<P::SigT>()) param = &s->type;
    m.insert_or_assign(tvName(*v.dep), *param);
  }
  return applySubstitution(m, ravelType(rest, res));
}

// Turns a failed kind lookup into an empty result, so `normalizeCore` can fall back to `*`.
std::optional<Type> lookupKind(P::QContext& ctx, const Name& n) {
  try {
    return P::qReifyType(n).run(ctx);
  } catch (const P::QFail&) {
    return std::nullopt;
  }
}

DatatypeInfo normalizeCore(P::QContext& ctx, bool reified, Cxt context, const Name& name,
                           const std::vector<TyVarBndrUnit>& binders, std::vector<Type> ts,
                           const std::optional<Type>& sig, const std::vector<Con>& cons, DatatypeVariant variant) {
  // The kind comes from the declaration's signature, else from a lookup, else it is `*`. A
  // signature describes just what follows the parameters, while a looked-up kind covers the
  // parameters as well, so only the latter goes through `instantiateKind`.
  Type kind = P::StarT{};
  if (sig) {
    kind = *sig;
  } else if (auto k = lookupKind(ctx, name)) {
    // Synonyms are expanded before the split, since an arrow hidden behind a synonym would
    // otherwise not count as an argument.
    kind = instantiateKind(resolveTypeSynonyms(*k).run(ctx), ts);
  }
  kind = resolveTypeSynonyms(kind).run(ctx);
  auto [tele, result] = splitFunArgs(kind);
  // Must run before `funArgTypes` reads the telescope below, so that the new binders show up there
  // as variables and not as bare kinds.
  std::vector<TyVarBndrUnit> extra = nameTelescope(ctx, tele);
  std::vector<Type> instTypes = ts;
  // Adds the parameters that exist in the kind alone: `data T a :: * -> *` gets the instance types
  // a and (x :: *), and its return kind becomes `*`.
  for (const auto& b : extra) instTypes.push_back(bndrAsType(b));
  std::vector<Type> scoped;
  for (const auto& b : binders) scoped.push_back(bndrAsType(b));
  for (const Type& t : funArgTypes(tele)) scoped.push_back(t);
  scoped.push_back(result);
  // Collecting from binders, telescope and return kind together also brings in kind variables that
  // have no binder of their own, such as k in `(a :: k)`.
  std::vector<TyVarBndrUnit> vars = freeVariablesWellScoped(scoped);
  if (reified) {
    // Reified declarations get explicit kinds in both places: binders without one become `(a ::
    // *)`, and so do bare variables among the instance types. Types that are not bare variables
    // are kept.
    vars = kindStar(std::move(vars));
    for (Type& t : instTypes)
      if (t.is<P::VarT>()) t = P::SigT{t, P::StarT{}};
  }
  std::vector<ConstructorInfo> infos;
  for (const Con& c : cons)
    for (auto& r : normalizeConIn(ctx, reified, name, vars, instTypes, result, c)) infos.push_back(std::move(r));
  // The constructors of a reified instance may use other names than its head for the same
  // variables. Free names left over are tied to the bound variable with the same base name: a free
  // `a` that differs from the bound `a` only in identity is replaced by the bound one.
  if (reified && (variant == DatatypeVariant::DataInstance || variant == DatatypeVariant::NewtypeInstance)) {
    std::vector<Name> bound;
    for (const auto& v : vars) bound.push_back(tvName(v));
    std::vector<Name> free = freeVariables(infos);
    for (const Name& b : bound) {
      auto it = std::find(free.begin(), free.end(), b);
      if (it != free.end()) free.erase(it);
    }
    // The ordered set fixes which variable is reported when more than one cannot be resolved: the
    // smallest name.
    std::set<Name> sorted(free.begin(), free.end());
    Substitution s;
    for (const Name& u : sorted) {
      std::vector<Name> candidates;
      for (const Name& b : bound)
        if (b.occName() == u.occName()) candidates.push_back(b);
      // No bound variable with that base name, or more than one, leaves no unique choice, so both
      // cases fail.
      if (candidates.empty()) throw P::QFail(U"Impossible free variable: " + P::showNamePrime(P::NameIs::Alone, u));
      if (candidates.size() > 1) throw P::QFail(U"Ambiguous free variable: " + P::showNamePrime(P::NameIs::Alone, u));
      s.emplace(u, Type(P::VarT{candidates[0]}));
    }
    infos = applySubstitution(s, infos);
  }
  return DatatypeInfo{std::move(context), name, std::move(vars), std::move(instTypes), variant, result,
                      std::move(infos)};
}

// Splits an instance head such as `F Int a` into the family F and the visible arguments Int and a,
// which become the instance types. A head that is not a type constructor fails, with the keyword
// telling data from newtype in the message.
template <class Inst>
DatatypeInfo normalizeInstance(P::QContext& ctx, bool reified, const Inst& d, std::vector<Con> cons,
                               DatatypeVariant variant, const char32_t* keyword) {
  std::pair<Type, std::vector<TypeArg>> split = decomposeType(d.head);
  const Type& head = split.first;
  const auto& args = split.second;
  const auto* con = head.as<P::ConT>();
  if (!con) throw P::QFail(String(U"Unexpected ") + keyword + U" instance head: " + P::pprint(head));
  std::vector<Type> ts = filterTANormals(args);
  // Binders written on the instance take precedence; without them the variables free in the
  // arguments are used.
  std::vector<TyVarBndrUnit> binders = d.binders ? *d.binders : freeVariablesWellScoped(ts);
  return normalizeCore(ctx, reified, d.context, con->name, binders, ts, d.kind, cons, variant);
}

template <class Flag>
std::vector<Type> bndrTypes(const std::vector<TyVarBndr<Flag>>& bs) {
  std::vector<Type> out;
  for (const auto& b : bs) out.push_back(bndrAsType(b));
  return out;
}

// Reduces the five declaration forms to one call shape for `normalizeCore`. Ordinary declarations
// use their binders as instance types, instances use the arguments of their head, and a newtype's
// single constructor is wrapped in a list.
DatatypeInfo normalizeDecIn(P::QContext& ctx, bool reified, const Dec& d) {
  if (const auto* x = d.as<P::DataD>())
    return normalizeCore(ctx, reified, x->context, x->name, x->binders, bndrTypes(x->binders), x->kind, x->cons,
                         DatatypeVariant::Datatype);
  if (const auto* x = d.as<P::NewtypeD>())
    return normalizeCore(ctx, reified, x->context, x->name, x->binders, bndrTypes(x->binders), x->kind, {x->con},
                         DatatypeVariant::Newtype);
  if (const auto* x = d.as<P::TypeDataD>())
    return normalizeCore(ctx, reified, {}, x->name, x->binders, bndrTypes(x->binders), x->kind, x->cons,
                         DatatypeVariant::TypeData);
  if (const auto* x = d.as<P::DataInstD>())
    return normalizeInstance(ctx, reified, *x, x->cons, DatatypeVariant::DataInstance, U"data");
  if (const auto* x = d.as<P::NewtypeInstD>())
    return normalizeInstance(ctx, reified, *x, {x->con}, DatatypeVariant::NewtypeInstance, U"newtype");
  throw P::QFail(U"normalizeDecFor: DataD or NewtypeD required");
}

// ---- reification ----

// Repairs a data family instance against its family: bare variable arguments get the kinds
// of the family's binders.
Dec repairInstance(P::QContext& ctx, const P::DataFamilyD& fam, const Dec& inst) {
  auto repair = [&](const Type& instHead) {
    auto [head, args] = decomposeType(instHead);
    std::vector<Type> vis = filterTANormals(args);
    // A family without a kind signature counts as `*`, which adds no binders beyond the written
    // ones.
    Type kind = resolveTypeSynonyms(fam.kind ? *fam.kind : Type(P::StarT{})).run(ctx);
    auto tele = splitFunArgs(kind).first;
    std::vector<TyVarBndrUnit> bs = changeTVFlags(Unit{}, fam.binders);
    for (auto& b : nameTelescope(ctx, tele)) bs.push_back(b);
    Type out = head;
    // Arguments pair with binders by position. For a family binder of kind k, an argument `a`
    // becomes `(a :: k)`, while `Int` or an argument that already has a signature is passed
    // through.
    for (std::size_t i = 0; i < std::min(bs.size(), vis.size()); ++i)
      out = P::AppT{out, vis[i].is<P::VarT>() ? Type(P::SigT{vis[i], tvKind(bs[i])}) : vis[i]};
    return out;
  };
  if (const auto* x = inst.as<P::DataInstD>()) {
    // Works on a copy, in which just the head is replaced; constructors, context and kind stay as
    // reified.
    P::DataInstD y = *x;
    y.head = repair(x->head);
    return y;
  }
  if (const auto* x = inst.as<P::NewtypeInstD>()) {
    P::NewtypeInstD y = *x;
    y.head = repair(x->head);
    return y;
  }
  return inst;
}

// Finds the declaration that owns a constructor or selector. An ordinary parent has one
// declaration and is returned without running `test`; a family may have many instances, and `test`
// picks the first that fits. `reified` is fixed to true here, whatever the caller of
// `normalizeInfoIn` passed.
template <class Test>
DatatypeInfo reifyParent(P::QContext& ctx, const String& entry, Test test, const Name& parent) {
  Info info = P::qReify(parent).run(ctx);
  if (const auto* t = info.as<P::TyConI>()) return normalizeDecIn(ctx, true, t->dec);
  if (const auto* f = info.as<P::FamilyI>()) {
    const auto* fam = f->dec.as<P::DataFamilyD>();
    std::vector<DatatypeInfo> normalised;
    // The instances are normalised before any is tested, so a failure in one of them fails the
    // whole lookup even if another would match.
    for (const Dec& inst : f->instances)
      normalised.push_back(normalizeDecIn(ctx, true, fam ? repairInstance(ctx, *fam, inst) : inst));
    for (const DatatypeInfo& d : normalised)
      if (test(d)) return d;
    throw P::QFail(U"PANIC: " + entry + U" lost the instance");
  }
  throw P::QFail(U"PANIC: " + entry + U" unexpected parent");
}

// Accepts type constructors directly, and constructors or record selectors by way of their parent
// type. `entry` is the name that the failures for unsupported input start with.
DatatypeInfo normalizeInfoIn(P::QContext& ctx, const String& entry, bool reified, const Info& info) {
  if (info.is<P::ClassI>()) throw P::QFail(entry + U": Class not supported");
  if (const auto* t = info.as<P::TyConI>()) return normalizeDecIn(ctx, reified, t->dec);
  if (const auto* f = info.as<P::FamilyI>()) {
    if (f->dec.is<P::DataFamilyD>()) throw P::QFail(entry + U": Use a value constructor to reify a data family instance");
    throw P::QFail(entry + U": Type families not supported");
  }
  // A primitive type is treated as a data declaration without parameters, signature or
  // constructors. `normalizeCore` then looks up its kind and makes the parameters from it: kind `*
  // -> *` gives one fresh variable.
  if (const auto* p = info.as<P::PrimTyConI>())
    return normalizeDecIn(ctx, reified, P::DataD{{}, p->name, {}, std::nullopt, {}, {}});
  if (const auto* c = info.as<P::DataConI>()) {
    Name con = c->name;
    return reifyParent(
        ctx, U"reifyParent",
        [con](const DatatypeInfo& d) {
          return std::any_of(d.datatypeCons.begin(), d.datatypeCons.end(),
                             [&](const ConstructorInfo& ci) { return ci.constructorName == con; });
        },
        c->parent);
  }
  if (const auto* v = info.as<P::VarI>()) {
    // A selector's type starts with the record it selects from, for example `forall a. T a ->
    // Int`. The loop removes the quantifiers, together with their contexts, and then reads the
    // first argument, here `T a`, whose head names the parent.
    Type t = v->type;
    std::optional<Type> first;
    for (;;) {
      if (const auto* f = t.as<P::ForallT>()) {
        // `f` points into `t`, so the body is copied into a new value before `t` is replaced.
        t = Type(f->body);
        continue;
      }
      // An arrow type is stored as two applications, `((->) arg) res`, so the argument sits in the
      // inner one. Any other shape leaves `first` empty and leads to the failure below.
      if (const auto* outer = t.as<P::AppT>())
        if (const auto* inner = outer->fun.as<P::AppT>(); inner && inner->fun.is<P::ArrowT>()) {
          first = inner->arg;
        }
      break;
    }
    const P::ConT* parent = nullptr;
    // Declared out here because `parent` points into `head` and is still used in the final call.
    Type head = P::StarT{};
    if (first) {
      head = decomposeType(*first).first;
      parent = head.as<P::ConT>();
    }
    if (!parent)
      throw P::QFail(U"reifyRecordType: Not a record selector type: " + v->name.occName() + U" :: " +
                     P::pprint(v->type));
    Name sel = v->name;
    return reifyParent(
        ctx, U"reifyRecordType",
        [sel](const DatatypeInfo& d) {
          // A positional constructor cannot match, even by accident, because the variant is
          // checked as well as the names.
          return std::any_of(d.datatypeCons.begin(), d.datatypeCons.end(), [&](const ConstructorInfo& ci) {
            const auto& ns = ci.constructorVariant.recordNames;
            return ci.constructorVariant.isRecord() && std::find(ns.begin(), ns.end(), sel) != ns.end();
          });
        },
        parent->name);
  }
  throw P::QFail(entry + U": Expected a type constructor");
}

}  // namespace

Q<std::vector<ConstructorInfo>> normalizeConFor(bool reified, Name typeName, std::vector<TyVarBndrUnit> vars,
                                                std::vector<Type> instTypes, Type returnKind, Con con) {
  // Everything is captured by copy, since the query may run long after the arguments are gone. The
  // entry points below follow the same pattern.
  return Q<std::vector<ConstructorInfo>>([=](P::QContext& ctx) {
    return normalizeConIn(ctx, reified, typeName, vars, instTypes, returnKind, con);
  });
}
Q<std::vector<ConstructorInfo>> normalizeCon(Name typeName, std::vector<TyVarBndrUnit> vars,
                                             std::vector<Type> instTypes, Type returnKind, Con con) {
  return normalizeConFor(false, std::move(typeName), std::move(vars), std::move(instTypes), std::move(returnKind),
                         std::move(con));
}

// `reified` says whether the declaration came from the table: true adds explicit `*` kinds and the
// name repair for instances, false leaves the declaration's own binders as written.
Q<DatatypeInfo> normalizeDecFor(bool reified, Dec d) {
  return Q<DatatypeInfo>([=](P::QContext& ctx) { return normalizeDecIn(ctx, reified, d); });
}
Q<DatatypeInfo> normalizeDec(Dec d) { return normalizeDecFor(false, std::move(d)); }

Q<DatatypeInfo> normalizeInfoPrime(String entry, bool reified, Info i) {
  return Q<DatatypeInfo>([=](P::QContext& ctx) { return normalizeInfoIn(ctx, entry, reified, i); });
}
Q<DatatypeInfo> normalizeInfo(Info i) { return normalizeInfoPrime(U"normalizeInfo", false, std::move(i)); }

// Takes the name of a type, a value constructor or a record selector; `normalizeInfoIn` sorts out
// which. For the latter two the result describes the parent, or the family instance that holds it.
Q<DatatypeInfo> reifyDatatype(Name n) {
  return Q<DatatypeInfo>([n = std::move(n)](P::QContext& ctx) {
    Info i = P::qReify(n).run(ctx);
    return normalizeInfoIn(ctx, U"reifyDatatype", true, i);
  });
}

// Runs `reifyDatatype` and picks the constructor from its result. A name that reifies to a
// datatype but matches none of its constructors ends in ErrorCall, not in a query failure.
Q<ConstructorInfo> reifyConstructor(Name n) {
  return reifyDatatype(n).fmap([n](const DatatypeInfo& d) { return lookupByConstructorName(n, d); });
}
Q<ConstructorInfo> reifyRecord(Name n) {
  return reifyDatatype(n).fmap([n](const DatatypeInfo& d) { return lookupByRecordName(n, d); });
}

ConstructorInfo lookupByConstructorName(const Name& c, const DatatypeInfo& info) {
  for (const ConstructorInfo& ci : info.datatypeCons)
    if (ci.constructorName == c) return ci;
  P::error(U"Datatype " + info.datatypeName.occName() + U" does not have a constructor named " + c.occName());
}

ConstructorInfo lookupByRecordName(const Name& s, const DatatypeInfo& info) {
  // Several constructors may share a selector; the first in declaration order is returned.
  for (const ConstructorInfo& ci : info.datatypeCons) {
    const auto& ns = ci.constructorVariant.recordNames;
    if (ci.constructorVariant.isRecord() && std::find(ns.begin(), ns.end(), s) != ns.end()) return ci;
  }
  P::error(U"Datatype " + info.datatypeName.occName() +
           U" does not have any constructors with a record selector named " + s.occName());
}

// Applies the type's name to its instance types, dropping an outer kind signature from them: T
// with `(a :: *)` and Int gives `T a Int`. Signatures deeper inside an argument are kept.
Type datatypeType(const DatatypeInfo& info) {
  Type t = P::ConT{info.datatypeName};
  for (const Type& a : info.datatypeInstTypes) {
    if (const auto* s = a.as<P::SigT>()) {
      t = P::AppT{t, s->type};
    } else {
      t = P::AppT{t, a};
    }
  }
  return t;
}

}  // namespace reflix
