// Declaration builders with one fixed form each.
#include <reflix/Language/Hostlang/Metra/Datatype.hpp>

#include <platform/Language/Reflect/Build.hpp>

namespace reflix {

namespace P = platform;

namespace {
// No class names give no deriving clause; otherwise one clause without strategy whose
// predicates are the constructor types of the names, in order.
std::vector<Q<P::DerivClause>> derivingOf(const std::vector<Name>& names) {
  if (names.empty()) return {};
  std::vector<Q<Type>> preds;
  preds.reserve(names.size());
  for (const Name& n : names) preds.push_back(P::conT(n));
  return {P::derivClause(std::nullopt, P::cxt(std::move(preds)))};
}
}  // namespace

// The deriving clause is built from the class names before the query exists, while the context and
// constructors are handed on as queries. The `std::nullopt` is the absent kind signature.
Q<Dec> dataDCompat(Q<Cxt> context, Name name, std::vector<TyVarBndrUnit> binders, std::vector<Q<Con>> cons,
                   std::vector<Name> derive) {
  return P::dataD(std::move(context), std::move(name), std::move(binders), std::nullopt, std::move(cons),
                  derivingOf(derive));
}

Q<Dec> newtypeDCompat(Q<Cxt> context, Name name, std::vector<TyVarBndrUnit> binders, Q<Con> con,
                      std::vector<Name> derive) {
  return P::newtypeD(std::move(context), std::move(name), std::move(binders), std::nullopt, std::move(con),
                     derivingOf(derive));
}

Q<Dec> tySynInstDCompat(Name family, Maybe<std::vector<Q<TyVarBndrUnit>>> binders, std::vector<Q<Type>> args,
                        Q<Type> rhs) {
  // The lambda copies its captures, so the query can run after this call has returned. Running
  // goes in a fixed order: binders, arguments from left to right, right-hand side.
  return Q<Dec>([=](P::QContext& ctx) -> Dec {
    std::optional<std::vector<TyVarBndrUnit>> bs;
    // Absent binders stay absent in the equation, whereas a present but empty list gives a
    // present, empty binder list.
    if (binders) bs = P::sequenceQ(*binders).run(ctx);
    Type lhs = P::ConT{family};
    // Arguments nest to the left: family F with a and b becomes AppT(AppT(F, a), b). With no
    // arguments the left-hand side is the bare family name.
    for (const Q<Type>& a : args) lhs = P::AppT{lhs, a.run(ctx)};
    Type r = rhs.run(ctx);
    return P::TySynInstD{P::TySynEqn{std::move(bs), std::move(lhs), std::move(r)}};
  });
}

Maybe<Q<Dec>> pragLineDCompat(platform::Int line, String file) {
  return Q<Dec>::pure(P::PragmaD{P::LineP{line, std::move(file)}});
}

}  // namespace reflix
