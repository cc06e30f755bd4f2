// Declaration builders with one fixed form each.
#include <reflix/Language/Hostlang/Metra/Datatype.hpp>

namespace reflix {

namespace P = platform;

namespace {
std::vector<P::DerivClause> derivingOf(const std::vector<Name>& names) {
  if (names.empty()) return {};
  std::vector<Type> preds;
  for (const Name& n : names) preds.push_back(P::ConT{n});
  return {P::DerivClause{std::nullopt, std::move(preds)}};
}
}  // namespace

Q<Dec> dataDCompat(Q<Cxt> context, Name name, std::vector<TyVarBndrUnit> binders, std::vector<Q<Con>> cons,
                   std::vector<Name> derive) {
  return Q<Dec>([=](P::QContext& ctx) -> Dec {
    Cxt cx = context.run(ctx);
    std::vector<Con> cs = P::sequenceQ(cons).run(ctx);
    return P::DataD{std::move(cx), name, binders, std::nullopt, std::move(cs), derivingOf(derive)};
  });
}

Q<Dec> newtypeDCompat(Q<Cxt> context, Name name, std::vector<TyVarBndrUnit> binders, Q<Con> con,
                      std::vector<Name> derive) {
  return Q<Dec>([=](P::QContext& ctx) -> Dec {
    Cxt cx = context.run(ctx);
    Con c = con.run(ctx);
    return P::NewtypeD{std::move(cx), name, binders, std::nullopt, std::move(c), derivingOf(derive)};
  });
}

Q<Dec> tySynInstDCompat(Name family, Maybe<std::vector<Q<TyVarBndrUnit>>> binders, std::vector<Q<Type>> args,
                        Q<Type> rhs) {
  return Q<Dec>([=](P::QContext& ctx) -> Dec {
    std::optional<std::vector<TyVarBndrUnit>> bs;
    if (binders) bs = P::sequenceQ(*binders).run(ctx);
    Type lhs = P::ConT{family};
    for (const Q<Type>& a : args) lhs = P::AppT{lhs, a.run(ctx)};
    Type r = rhs.run(ctx);
    return P::TySynInstD{P::TySynEqn{std::move(bs), std::move(lhs), std::move(r)}};
  });
}

Maybe<Q<Dec>> pragLineDCompat(platform::Int line, String file) {
  return Q<Dec>::pure(P::PragmaD{P::LineP{line, std::move(file)}});
}

}  // namespace reflix
