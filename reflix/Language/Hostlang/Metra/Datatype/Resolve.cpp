// Synonym expansion and infix resolution, both run inside the caller's computation.
#include <reflix/Language/Hostlang/Metra/Datatype.hpp>

namespace reflix {

namespace P = platform;

namespace {

// Expansions allowed inside one another: a synonym whose expansion contains itself would
// otherwise be expanded for ever.
constexpr std::size_t expansionDepthLimit = 400;
// Expansions in one resolution: a few synonyms that each use their argument twice, one
// inside the next, would otherwise expand to a type of exponential size.
constexpr std::size_t expansionCountLimit = 100000;

struct Resolver {
  P::QContext& ctx;
  std::size_t depth = 0;
  std::size_t expansions = 0;

  template <class Flag>
  TyVarBndr<Flag> binder(const TyVarBndr<Flag>& b) {
    return mapTVKind([&](const Type& k) { return resolve(k); }, b);
  }
  template <class Flag>
  std::vector<TyVarBndr<Flag>> binders(const std::vector<TyVarBndr<Flag>>& bs) {
    std::vector<TyVarBndr<Flag>> out;
    for (const auto& b : bs) out.push_back(binder(b));
    return out;
  }

  Type rebuild(Type head, const std::vector<TypeArg>& args) {
    std::vector<TypeArg> resolved;
    for (const TypeArg& a : args) resolved.push_back({a.tag, resolve(a.type)});
    for (const TypeArg& a : resolved) head = applyTypeArg(std::move(head), a);
    return head;
  }

  std::optional<Info> lookup(const Name& n) {
    try {
      return P::qReify(n).run(ctx);
    } catch (const P::QFail&) {
      return std::nullopt;
    }
  }

  Type expand(const Name& n, Type fallback, const std::vector<TypeArg>& args) {
    std::optional<Info> info = lookup(n);
    std::vector<Type> vis = filterTANormals(args);
    if (info)
      if (const auto* tc = info->as<P::TyConI>())
        if (const auto* syn = tc->dec.as<P::TySynD>(); syn && syn->binders.size() <= vis.size()) {
          if (depth >= expansionDepthLimit)
            throw P::QFail(U"resolveTypeSynonyms: the expansion of " + P::showName(n) + U" does not terminate");
          if (++expansions > expansionCountLimit)
            throw P::QFail(U"resolveTypeSynonyms: the expansion of " + P::showName(n) + U" is too large");
          Substitution s;
          for (std::size_t i = 0; i < syn->binders.size(); ++i) s.insert_or_assign(tvName(syn->binders[i]), vis[i]);
          Type t = applySubstitution(s, syn->rhs);
          for (std::size_t i = syn->binders.size(); i < vis.size(); ++i) t = P::AppT{std::move(t), vis[i]};
          ++depth;
          struct Leave {
            std::size_t& d;
            ~Leave() { --d; }
          } leave{depth};
          return resolve(t);
        }
    return rebuild(std::move(fallback), args);
  }

  Type resolve(const Type& t) {
    auto [head, args] = decomposeType(t);
    if (const auto* c = head.as<P::ConT>()) return expand(c->name, head, args);
    if (const auto* i = head.as<P::InfixT>()) {
      Type l = resolve(i->left), r = resolve(i->right);
      return expand(i->op, P::InfixT{l, i->op, r}, args);
    }
    if (const auto* i = head.as<P::UInfixT>()) {
      Type l = resolve(i->left), r = resolve(i->right);
      return expand(i->op, P::UInfixT{l, i->op, r}, args);
    }
    if (const auto* s = head.as<P::SigT>()) {
      Type ty = resolve(s->type), k = resolve(s->kind);
      return rebuild(P::SigT{ty, k}, args);
    }
    if (const auto* f = head.as<P::ForallT>()) {
      auto bs = binders(f->binders);
      Cxt cx;
      for (const Type& p : f->context) cx.push_back(resolve(p));
      return P::ForallT{std::move(bs), std::move(cx), resolve(f->body)};
    }
    if (const auto* f = head.as<P::ForallVisT>()) {
      auto bs = binders(f->binders);
      return P::ForallVisT{std::move(bs), resolve(f->body)};
    }
    if (const auto* i = head.as<P::PromotedInfixT>()) {
      Type l = resolve(i->left), r = resolve(i->right);
      return P::PromotedInfixT{l, i->op, r};
    }
    if (const auto* i = head.as<P::PromotedUInfixT>()) {
      Type l = resolve(i->left), r = resolve(i->right);
      return P::PromotedUInfixT{l, i->op, r};
    }
    if (const auto* i = head.as<P::ImplicitParamT>()) return P::ImplicitParamT{i->name, resolve(i->type)};
    return rebuild(head, args);
  }
};

}  // namespace

Q<Type> resolveTypeSynonyms(Type t) {
  return Q<Type>([t = std::move(t)](P::QContext& ctx) { return Resolver{ctx}.resolve(t); });
}
Q<Type> resolveKindSynonyms(Type t) { return resolveTypeSynonyms(std::move(t)); }
Q<Type> resolvePredSynonyms(Type t) { return resolveTypeSynonyms(std::move(t)); }

// ---- infix resolution ----

namespace {

struct InfixEntry {
  Type left;
  Name op;
  bool promoted;
  Fixity fixity;
};

Type operatorNode(const Name& o, bool promoted) {
  if (promoted) return P::PromotedT{o};
  return P::ConT{o};
}

Type applyOp(const InfixEntry& e, Type right) {
  return P::AppT{P::AppT{operatorNode(e.op, e.promoted), e.left}, std::move(right)};
}

struct InfixResolver {
  P::QContext& ctx;

  template <class Flag>
  std::vector<TyVarBndr<Flag>> binders(const std::vector<TyVarBndr<Flag>>& bs) {
    std::vector<TyVarBndr<Flag>> out;
    for (const auto& b : bs) out.push_back(mapTVKind([&](const Type& k) { return resolve(k); }, b));
    return out;
  }

  Type chain(const Type& t) {
    const InfixList flat = flattenInfixList(t);
    std::vector<InfixEntry> stack;  // top at the back
    const InfixList* at = &flat;
    for (; const ILCons* o = std::get_if<ILCons>(&at->node); at = o->rest.get()) {
      Fixity f = reifyFixityCompat(o->op).run(ctx).value_or(P::defaultFixity());
      if (stack.empty()) {
        stack.push_back({o->left, o->op, o->promoted, f});
        continue;
      }
      const InfixEntry& top = stack.back();
      const int p1 = top.fixity.precedence, p2 = f.precedence;
      const FixityDirection d1 = top.fixity.associativity, d2 = f.associativity;
      bool reduce;
      if (d1 == FixityDirection::LeftAssociative && d2 == FixityDirection::LeftAssociative) {
        reduce = p1 >= p2;
      } else if (d1 == FixityDirection::RightAssociative && d2 == FixityDirection::RightAssociative) {
        reduce = p1 > p2;
      } else if (p1 == p2) {
        throw P::QFail(U"Precedence parsing error: cannot mix \u2018" + top.op.occName() + U"\u2019 [" +
                       showFixity(top.fixity) + U"] and \u2018" + o->op.occName() + U"\u2019 [" + showFixity(f) +
                       U"] in the same infix type expression");
      } else {
        reduce = p1 > p2;
      }
      if (reduce) {
        InfixEntry e = stack.back();
        stack.pop_back();
        stack.push_back({applyOp(e, o->left), o->op, o->promoted, f});
      } else {
        stack.push_back({o->left, o->op, o->promoted, f});
      }
    }
    Type acc = std::get<ILNil>(at->node).last;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) acc = applyOp(*it, std::move(acc));
    return acc;
  }

  Type resolve(const Type& t) {
    if (const auto* f = t.as<P::ForallT>()) {
      auto bs = binders(f->binders);
      Cxt cx;
      for (const Type& p : f->context) cx.push_back(resolve(p));
      return P::ForallT{std::move(bs), std::move(cx), resolve(f->body)};
    }
    if (const auto* f = t.as<P::ForallVisT>()) {
      auto bs = binders(f->binders);
      return P::ForallVisT{std::move(bs), resolve(f->body)};
    }
    if (const auto* a = t.as<P::AppT>()) {
      Type f = resolve(a->fun);
      return P::AppT{f, resolve(a->arg)};
    }
    if (const auto* a = t.as<P::AppKindT>()) {
      Type ty = resolve(a->type);
      return P::AppKindT{ty, resolve(a->kind)};
    }
    if (const auto* s = t.as<P::SigT>()) {
      Type ty = resolve(s->type);
      return P::SigT{ty, resolve(s->kind)};
    }
    if (const auto* i = t.as<P::InfixT>()) {
      Type l = resolve(i->left);
      return P::AppT{P::AppT{P::ConT{i->op}, l}, resolve(i->right)};
    }
    if (const auto* i = t.as<P::PromotedInfixT>()) {
      Type l = resolve(i->left);
      return P::AppT{P::AppT{P::PromotedT{i->op}, l}, resolve(i->right)};
    }
    if (t.is<P::UInfixT>() || t.is<P::PromotedUInfixT>()) return resolve(chain(t));
    if (const auto* p = t.as<P::ParensT>()) return resolve(p->type);
    if (const auto* i = t.as<P::ImplicitParamT>()) return P::ImplicitParamT{i->name, resolve(i->type)};
    return t;
  }
};

}  // namespace

InfixList::~InfixList() {
  // Unlink the rests this list holds alone one by one, so a long chain is not released
  // through nested destructors.
  ILCons* c = std::get_if<ILCons>(&node);
  if (!c) return;
  std::shared_ptr<const InfixList> next = std::move(c->rest);
  while (next && next.use_count() == 1) {
    auto* mine = const_cast<InfixList*>(next.get());
    ILCons* nc = std::get_if<ILCons>(&mine->node);
    std::shared_ptr<const InfixList> after = nc ? std::move(nc->rest) : nullptr;
    next = std::move(after);
  }
}

InfixList flattenInfixList(const Type& t) {
  // Iterative in-order walk: a chain node contributes its left chain, its operator and its
  // right chain; the operands and operators come out left to right.
  struct Operand {
    Type operand;
    Name op;
    bool promoted;
  };
  std::vector<Operand> ops;
  std::vector<std::pair<Type, std::optional<std::pair<Name, bool>>>> work{{t, std::nullopt}};
  std::optional<Type> last;
  while (!work.empty()) {
    auto [node, after] = std::move(work.back());
    work.pop_back();
    const P::UInfixT* u = node.as<P::UInfixT>();
    const P::PromotedUInfixT* pu = node.as<P::PromotedUInfixT>();
    if (u || pu) {
      const Type& l = u ? u->left : pu->left;
      const Type& r = u ? u->right : pu->right;
      const Name& o = u ? u->op : pu->op;
      work.push_back({r, after});
      work.push_back({l, std::pair<Name, bool>{o, pu != nullptr}});
      continue;
    }
    if (after) {
      ops.push_back({node, after->first, after->second});
    } else {
      last = node;
    }
  }
  // Built from the end, so each cell is made once.
  InfixList out{ILNil{*last}};
  for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
    std::shared_ptr<const InfixList> rest = std::make_shared<InfixList>(std::move(out));
    out = InfixList{ILCons{std::move(it->operand), std::move(it->op), it->promoted, std::move(rest)}};
  }
  return out;
}

Q<Type> resolveInfixT(Type t) {
  return Q<Type>([t = std::move(t)](P::QContext& ctx) { return InfixResolver{ctx}.resolve(t); });
}

}  // namespace reflix
