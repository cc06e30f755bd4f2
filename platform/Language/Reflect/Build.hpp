#pragma once
// Declaration builders: Q computations that run their parts in order and assemble one node.
//
// `cxt` runs the predicate computations left to right and gives the context; `conT` gives the
// constructor type of a name; `derivClause` gives one deriving clause of an optional strategy
// and a context; `dataD` and `newtypeD` run the context, then the constructors, then the
// deriving clauses, and give the declaration with the name, binders and optional kind as they
// stand.
#include <optional>
#include <utility>
#include <vector>

#include <platform/Language/Reflect/Q.hpp>
#include <platform/Language/Reflect/Syntax.hpp>

namespace platform {

inline Q<std::vector<Type>> cxt(std::vector<Q<Type>> predicates) { return sequenceQ(std::move(predicates)); }

inline Q<Type> conT(Name name) { return Q<Type>::pure(ConT{std::move(name)}); }

inline Q<DerivClause> derivClause(std::optional<DerivStrategy> strategy, Q<std::vector<Type>> predicates) {
  return Q<DerivClause>([strategy = std::move(strategy), predicates = std::move(predicates)](QContext& c) {
    return DerivClause{strategy, predicates.run(c)};
  });
}

inline Q<Dec> dataD(Q<std::vector<Type>> context, Name name, std::vector<TyVarBndr<Unit>> binders,
                    std::optional<Type> kind, std::vector<Q<Con>> cons, std::vector<Q<DerivClause>> deriving) {
  return Q<Dec>([=](QContext& c) -> Dec {
    std::vector<Type> cx = context.run(c);
    std::vector<Con> cs = sequenceQ(cons).run(c);
    std::vector<DerivClause> ds = sequenceQ(deriving).run(c);
    return DataD{std::move(cx), name, binders, kind, std::move(cs), std::move(ds)};
  });
}

inline Q<Dec> newtypeD(Q<std::vector<Type>> context, Name name, std::vector<TyVarBndr<Unit>> binders,
                       std::optional<Type> kind, Q<Con> con, std::vector<Q<DerivClause>> deriving) {
  return Q<Dec>([=](QContext& c) -> Dec {
    std::vector<Type> cx = context.run(c);
    Con k = con.run(c);
    std::vector<DerivClause> ds = sequenceQ(deriving).run(c);
    return NewtypeD{std::move(cx), name, binders, kind, std::move(k), std::move(ds)};
  });
}

}  // namespace platform
