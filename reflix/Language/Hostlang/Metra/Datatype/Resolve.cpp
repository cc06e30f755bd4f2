// Synonym expansion and infix resolution, both run inside the caller's computation.
#include <reflix/Language/Hostlang/Metra/Datatype.hpp>
#include <reflix/Language/Hostlang/Metra/Datatype/Walk.hpp>

namespace reflix {

namespace P = platform;

namespace {

// Expansions allowed inside one another: a synonym whose expansion contains itself would
// otherwise be expanded for ever.
constexpr std::size_t expansionDepthLimit = 400;
// Expansions in one resolution: a few synonyms that each use their argument twice, one
// inside the next, would otherwise expand to a type of exponential size.
constexpr std::size_t expansionCountLimit = 100000;

using TypeStep = detail::WalkStep<Type, Type>;

// A quantifier (`ForallT` or `ForallVisT`, held by `t`): its binders' kinds, its context and
// its body are resolved in that order, and it is put back together.
template <class Quantifier>
TypeStep quantifierStep(const Type& t) {
  // The binders, context and body are copied out as one flat list, and the results come back in
  // the same order, so rebuildQuantifier can match them up by position.
  std::vector<Type> parts;
  for (const Type* p : detail::quantifierParts(*t.as<Quantifier>())) parts.push_back(*p);
  // The lambda keeps its own copy of `t`, since it runs after this function has returned and needs
  // the old quantifier again: the binder names come from there, only the parts in `r` are new.
  return TypeStep::after(std::move(parts), [t](std::span<Type> r) {
    const Quantifier& q = *t.as<Quantifier>();
    return TypeStep::done(detail::rebuildQuantifier(q, r, [&](std::size_t i) { return tvName(q.binders[i]); }));
  });
}
// The two operands of an infix node, resolved left then right, given to `then`.
template <class Then>
TypeStep operandsStep(const Type& left, const Type& right, Then then) {
  // Marked mutable because `then` may itself move from what it captured, as the infix cases
  // further down do with their operator name.
  return TypeStep::after(left, right, [then = std::move(then)](std::span<Type> r) mutable {
    return then(std::move(r[0]), std::move(r[1]));
  });
}

// Synonym expansion: the walk resolves a type's head and its arguments, left to right; a
// saturated synonym head is replaced by its right-hand side, which is resolved in turn.
struct Resolver {
  P::QContext& ctx;
  // Expansions open at this moment: raised when a right-hand side is handed to the walk, lowered
  // when its result comes back.
  std::size_t depth = 0;
  // Expansions made so far in this run. Unlike `depth` it is never lowered, so it also bounds wide
  // results that stay shallow.
  std::size_t expansions = 0;

  // The head applied to its arguments, each resolved.
  static TypeStep rebuild(Type head, std::vector<TypeArg> args) {
    // A bare head has nothing left to resolve and ends the walk here.
    if (args.empty()) return TypeStep::done(std::move(head));
    std::vector<Type> needs;
    needs.reserve(args.size());
    for (const TypeArg& a : args) needs.push_back(a.type);
    return TypeStep::after(std::move(needs), [head = std::move(head), args = std::move(args)](std::span<Type> r) {
      Type out = head;
      // Each argument goes back under its own tag, so a kind argument is not turned into an
      // ordinary one; `r[i]` belongs to `args[i]`.
      for (std::size_t i = 0; i < args.size(); ++i) out = applyTypeArg(std::move(out), {args[i].tag, std::move(r[i])});
      return TypeStep::done(std::move(out));
    });
  }

  // A failed reification is not an error here: the name then counts as no synonym and stays in the
  // type as it is.
  std::optional<Info> lookup(const Name& n) {
    try {
      return P::qReify(n).run(ctx);
    } catch (const P::QFail&) {
      return std::nullopt;
    }
  }

  TypeStep expand(const Name& n, Type fallback, std::vector<TypeArg> args) {
    std::optional<Info> info = lookup(n);
    // Only the arguments kept by this filter count towards saturation. With two binders, one such
    // argument leaves the synonym unexpanded, while three fill both binders and leave one over.
    std::vector<Type> vis = filterTANormals(args);
    if (info)
      if (const auto* tc = info->as<P::TyConI>())
        if (const auto* syn = tc->dec.as<P::TySynD>(); syn && syn->binders.size() <= vis.size()) {
          // With 400 expansions open, the next one throws. `type T = T` ends here, since each
          // expansion opens another inside it.
          if (depth >= expansionDepthLimit)
            throw P::QFail(U"resolveTypeSynonyms: the expansion of " + P::showName(n) + U" does not terminate");
          // Counted before the test, so expansion 100000 still passes and 100001 throws. If D uses
          // its argument twice, 16 nested D's take 1 + 2 + 4 + ... = 65535 expansions, and 17 take
          // 131071, which is too many, though the depth only reaches 17.
          if (++expansions > expansionCountLimit)
            throw P::QFail(U"resolveTypeSynonyms: the expansion of " + P::showName(n) + U" is too large");
          Substitution s;
          // The arguments go in unresolved and are resolved as part of the expanded type. One the
          // right-hand side ignores is therefore never looked at, and one it uses twice is
          // resolved in both places.
          for (std::size_t i = 0; i < syn->binders.size(); ++i) s.insert_or_assign(tvName(syn->binders[i]), vis[i]);
          Type t = applySubstitution(s, syn->rhs);
          // Arguments beyond the binders are applied to the expanded body, where they may saturate
          // another synonym that the body ends in.
          for (std::size_t i = syn->binders.size(); i < vis.size(); ++i) t = P::AppT{std::move(t), vis[i]};
          // The expansion is resolved one level deeper; its end comes back here.
          ++depth;
          // Only this continuation lowers `depth`. If a limit throws instead, the count stays
          // raised, which does no harm because the Resolver is dropped along with the run.
          return TypeStep::after(std::move(t), [this](std::span<Type> r) {
            --depth;
            return TypeStep::done(std::move(r[0]));
          });
        }
    return rebuild(std::move(fallback), std::move(args));
  }

  // Continuations built here run after this call has returned, when `head` and `args` are gone, so
  // they capture the operator, name and arguments by value.
  TypeStep step(const Type& t) {
    auto [head, args] = decomposeType(t);
    if (const auto* c = head.as<P::ConT>()) return expand(c->name, head, std::move(args));
    if (const auto* i = head.as<P::InfixT>())
      return operandsStep(i->left, i->right, [this, op = i->op, args](Type l, Type r) {
        return expand(op, P::InfixT{std::move(l), op, std::move(r)}, args);
      });
    if (const auto* i = head.as<P::UInfixT>())
      return operandsStep(i->left, i->right, [this, op = i->op, args](Type l, Type r) {
        return expand(op, P::UInfixT{std::move(l), op, std::move(r)}, args);
      });
    if (const auto* s = head.as<P::SigT>())
      return operandsStep(s->type, s->kind, [args](Type ty, Type k) {
        return rebuild(P::SigT{std::move(ty), std::move(k)}, args);
      });
    if (head.is<P::ForallT>()) return quantifierStep<P::ForallT>(head);
    if (head.is<P::ForallVisT>()) return quantifierStep<P::ForallVisT>(head);
    if (const auto* i = head.as<P::PromotedInfixT>())
      return operandsStep(i->left, i->right, [op = i->op](Type l, Type r) {
        return TypeStep::done(P::PromotedInfixT{std::move(l), op, std::move(r)});
      });
    if (const auto* i = head.as<P::PromotedUInfixT>())
      return operandsStep(i->left, i->right, [op = i->op](Type l, Type r) {
        return TypeStep::done(P::PromotedUInfixT{std::move(l), op, std::move(r)});
      });
    if (const auto* i = head.as<P::ImplicitParamT>())
      return TypeStep::after(i->type, [name = i->name](std::span<Type> r) {
        return TypeStep::done(P::ImplicitParamT{name, std::move(r[0])});
      });
    // Other heads are not looked up; only their arguments are resolved.
    return rebuild(head, std::move(args));
  }

  Type resolve(const Type& t) {
    return detail::runWalk<Type, Type>(t, [this](const Type& x) { return step(x); });
  }
};

}  // namespace

Q<Type> resolveTypeSynonyms(Type t) {
  // Each run makes a new Resolver, so both counters start at zero even when the same Q is run
  // several times.
  return Q<Type>([t = std::move(t)](P::QContext& ctx) { return Resolver{ctx}.resolve(t); });
}
// Kinds and predicates are represented as Type too, so the same walk serves them.
Q<Type> resolveKindSynonyms(Type t) { return resolveTypeSynonyms(std::move(t)); }
Q<Type> resolvePredSynonyms(Type t) { return resolveTypeSynonyms(std::move(t)); }

// ---- infix resolution ----

namespace {

// An operator still waiting for its right operand, together with the left operand gathered for it
// so far.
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

// Gives the prefix form: an entry with left `a` and operator `+`, closed with `b`, becomes `(+) a
// b`.
Type applyOp(const InfixEntry& e, Type right) {
  return P::AppT{P::AppT{operatorNode(e.op, e.promoted), e.left}, std::move(right)};
}

struct InfixResolver {
  P::QContext& ctx;

  // Turns an unresolved chain into nested applications by operator fixity. The operands are put in
  // as they stand; the caller sends the result through the walk again to resolve them.
  Type chain(const Type& t) {
    const InfixList flat = flattenInfixList(t);
    std::vector<InfixEntry> stack;  // top at the back
    const InfixList* at = &flat;
    for (; const ILCons* o = std::get_if<ILCons>(&at->node); at = o->rest.get()) {
      // An operator with no fixity of its own takes the default one.
      Fixity f = reifyFixityCompat(o->op).run(ctx).value_or(P::defaultFixity());
      if (stack.empty()) {
        stack.push_back({o->left, o->op, o->promoted, f});
        continue;
      }
      const InfixEntry& top = stack.back();
      const int p1 = top.fixity.precedence, p2 = f.precedence;
      const FixityDirection d1 = top.fixity.associativity, d2 = f.associativity;
      bool reduce;
      // Equal precedence groups to the left here: in `a + b + c`, both at 6, 6 >= 6 closes `a + b`
      // before the second operator is pushed.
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
        // Copied out first, because pop_back destroys the entry; `top` must not be used after that
        // either.
        InfixEntry e = stack.back();
        stack.pop_back();
        stack.push_back({applyOp(e, o->left), o->op, o->promoted, f});
      } else {
        stack.push_back({o->left, o->op, o->promoted, f});
      }
    }
    // The loop stops at the ILNil cell, which holds the rightmost operand. Entries are then closed
    // from the top down, so the latest operator binds to it first.
    Type acc = std::get<ILNil>(at->node).last;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) acc = applyOp(*it, std::move(acc));
    return acc;
  }

  TypeStep step(const Type& t) {
    if (t.is<P::ForallT>()) return quantifierStep<P::ForallT>(t);
    if (t.is<P::ForallVisT>()) return quantifierStep<P::ForallVisT>(t);
    if (const auto* a = t.as<P::AppT>())
      return operandsStep(a->fun, a->arg, [](Type f, Type x) {
        return TypeStep::done(P::AppT{std::move(f), std::move(x)});
      });
    if (const auto* a = t.as<P::AppKindT>())
      return operandsStep(a->type, a->kind, [](Type ty, Type k) {
        return TypeStep::done(P::AppKindT{std::move(ty), std::move(k)});
      });
    if (const auto* s = t.as<P::SigT>())
      return operandsStep(s->type, s->kind, [](Type ty, Type k) {
        return TypeStep::done(P::SigT{std::move(ty), std::move(k)});
      });
    // An InfixT is already grouped, so it needs no fixity lookup and goes straight to prefix form.
    if (const auto* i = t.as<P::InfixT>())
      return operandsStep(i->left, i->right, [op = i->op](Type l, Type r) mutable {
        return TypeStep::done(P::AppT{P::AppT{P::ConT{std::move(op)}, std::move(l)}, std::move(r)});
      });
    if (const auto* i = t.as<P::PromotedInfixT>())
      return operandsStep(i->left, i->right, [op = i->op](Type l, Type r) mutable {
        return TypeStep::done(P::AppT{P::AppT{P::PromotedT{std::move(op)}, std::move(l)}, std::move(r)});
      });
    // The chain comes back as applications with its operands still unresolved, so it is walked
    // again rather than returned as done.
    if (t.is<P::UInfixT>() || t.is<P::PromotedUInfixT>()) return TypeStep::resultOf(chain(t));
    // Parentheses are dropped only here. While a chain is being flattened, a ParensT counts as a
    // single operand, which is what keeps its inner operators apart from the outer ones.
    if (const auto* p = t.as<P::ParensT>()) return TypeStep::resultOf(p->type);
    if (const auto* i = t.as<P::ImplicitParamT>())
      return TypeStep::after(i->type, [name = i->name](std::span<Type> r) {
        return TypeStep::done(P::ImplicitParamT{name, std::move(r[0])});
      });
    return TypeStep::done(t);
  }

  Type resolve(const Type& t) {
    return detail::runWalk<Type, Type>(t, [this](const Type& x) { return step(x); });
  }
};

}  // namespace

InfixList::~InfixList() {
  // Unlink the rests this list holds alone one by one, so a long chain is not released
  // through nested destructors.
  ILCons* c = std::get_if<ILCons>(&node);
  if (!c) return;
  std::shared_ptr<const InfixList> next = std::move(c->rest);
  // A count above one means another list still holds the cell, so it must stay intact; the loop
  // stops and only this reference is released.
  while (next && next.use_count() == 1) {
    // Casting away const is allowed because flattenInfixList creates these cells as non-const
    // objects.
    auto* mine = const_cast<InfixList*>(next.get());
    ILCons* nc = std::get_if<ILCons>(&mine->node);
    std::shared_ptr<const InfixList> after = nc ? std::move(nc->rest) : nullptr;
    // This assignment frees the previous cell, whose own `rest` has already been moved out, so its
    // destructor has nothing further to follow.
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
  // Types still to visit, each with the operator that follows it in the chain. Just one item at a
  // time has none, as a split hands the lack of one on to its right side; that item ends up as
  // `last`, so `last` is set when the loop ends.
  std::vector<std::pair<Type, std::optional<std::pair<Name, bool>>>> work{{t, std::nullopt}};
  std::optional<Type> last;
  while (!work.empty()) {
    // Moved out before the pop, since `l`, `r` and `o` refer into `node` and the pushes below may
    // reallocate `work`.
    auto [node, after] = std::move(work.back());
    work.pop_back();
    const P::UInfixT* u = node.as<P::UInfixT>();
    const P::PromotedUInfixT* pu = node.as<P::PromotedUInfixT>();
    if (u || pu) {
      const Type& l = u ? u->left : pu->left;
      const Type& r = u ? u->right : pu->right;
      const Name& o = u ? u->op : pu->op;
      // The right side goes in first so that the left is popped first. `(a + b) * c` splits into
      // `c` with no operator and `a + b` followed by `*`, then into `b` followed by `*` and `a`
      // followed by `+`; this yields a +, b *, and last c.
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
  // Errors from mixed fixities surface when the Q is run, not when it is built.
  return Q<Type>([t = std::move(t)](P::QContext& ctx) { return InfixResolver{ctx}.resolve(t); });
}

}  // namespace reflix
