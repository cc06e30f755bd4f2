// Type walks on small types and by depth, against the plain recursion they replace.
//
// The walks (infix resolution, substitution, unification) keep their pending work on the
// heap, so that a type's depth costs no C++ stack. The peer of each is the recursive
// function written out here: one call per node, the results of the children combined on
// return (unification substitutes and combines with plain recursive helpers too). On small
// types (a dozen nodes) a walk should cost at most 1.1 times its peer. By depth (a type
// nested 10^3 and 10^4 levels in the argument) the peer runs on a thread with a 1 GiB stack.
#include <benchmark/benchmark.h>

#include "support/BigStack.hpp"
#include "support/Times.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <reflix/Language/Hostlang/Metra/Datatype.hpp>

using namespace reflix;
namespace P = platform;

namespace {

Name n(const char32_t* s) { return P::mkNameS(s); }
Type var(const char32_t* s) { return P::VarT{n(s)}; }
Type con(const char32_t* s) { return P::ConT{n(s)}; }
Type app(Type f, Type x) { return P::AppT{std::move(f), std::move(x)}; }
Type app(Type f, Type x, Type y) { return app(app(std::move(f), std::move(x)), std::move(y)); }

// ---- The plain recursion ----

// Infix resolution of a type without unresolved chains (no UInfixT): resolved operators
// become applications, parentheses go.
Type plainInfix(const Type& t) {
  if (const auto* a = t.as<P::AppT>()) {
    Type f = plainInfix(a->fun);
    return P::AppT{std::move(f), plainInfix(a->arg)};
  }
  if (const auto* a = t.as<P::AppKindT>()) {
    Type ty = plainInfix(a->type);
    return P::AppKindT{std::move(ty), plainInfix(a->kind)};
  }
  if (const auto* s = t.as<P::SigT>()) {
    Type ty = plainInfix(s->type);
    return P::SigT{std::move(ty), plainInfix(s->kind)};
  }
  if (const auto* i = t.as<P::InfixT>()) {
    Type l = plainInfix(i->left);
    return P::AppT{P::AppT{P::ConT{i->op}, std::move(l)}, plainInfix(i->right)};
  }
  if (const auto* p = t.as<P::ParensT>()) return plainInfix(p->type);
  if (t.is<P::UInfixT>() || t.is<P::ForallT>() || t.is<P::ForallVisT>()) throw std::logic_error("not in the bench's types");
  return t;
}

// Substitution and free variables of types without quantifiers.
Type plainSubst(const Substitution& s, const Type& t) {
  if (const auto* v = t.as<P::VarT>()) {
    auto it = s.find(v->name);
    return it == s.end() ? t : it->second;
  }
  if (const auto* a = t.as<P::AppT>()) {
    Type f = plainSubst(s, a->fun);
    return P::AppT{std::move(f), plainSubst(s, a->arg)};
  }
  if (const auto* g = t.as<P::SigT>()) {
    Type ty = plainSubst(s, g->type);
    return P::SigT{std::move(ty), plainSubst(s, g->kind)};
  }
  if (t.is<P::ForallT>() || t.is<P::ForallVisT>() || t.is<P::InfixT>()) throw std::logic_error("not in the bench's types");
  return t;
}
Type plainApply(const Substitution& s, const Type& t) { return s.empty() ? t : plainSubst(s, t); }
void plainFree(const Type& t, std::vector<Name>& out) {
  if (const auto* v = t.as<P::VarT>()) {
    if (std::find(out.begin(), out.end(), v->name) == out.end()) out.push_back(v->name);
  } else if (const auto* a = t.as<P::AppT>()) {
    plainFree(a->fun, out);
    plainFree(a->arg, out);
  } else if (const auto* g = t.as<P::SigT>()) {
    plainFree(g->type, out);
    plainFree(g->kind, out);
  }
}
bool plainOccurs(const Name& v, const Type& t) {
  std::vector<Name> fv;
  plainFree(t, fv);
  return std::find(fv.begin(), fv.end(), v) != fv.end();
}
Substitution plainCombine(const Substitution& s1, const Substitution& s2) {
  Substitution out;
  for (const auto& [k, v] : s1) out.emplace(k, plainApply(s2, v));
  for (const auto& [k, v] : s2) out.emplace(k, v);
  return out;
}
UnifyResult plainUnify(const Type& t1, const Type& t2) {
  auto failure = [](const Type& a, const Type& b) { return UnifyResult{std::pair<Type, Type>{a, b}, {}}; };
  if (const auto* v = t1.as<P::VarT>()) {
    if (const auto* w = t2.as<P::VarT>(); w && w->name == v->name) return {};
    if (plainOccurs(v->name, t2)) return failure(t1, t2);
    return {std::nullopt, {{v->name, t2}}};
  }
  if (const auto* w = t2.as<P::VarT>()) {
    if (plainOccurs(w->name, t1)) return failure(t2, t1);
    return {std::nullopt, {{w->name, t1}}};
  }
  if (const auto* a = t1.as<P::AppT>()) {
    if (const auto* b = t2.as<P::AppT>()) {
      UnifyResult r1 = plainUnify(a->fun, b->fun);
      if (r1.failure) return r1;
      UnifyResult r2 = plainUnify(plainApply(r1.substitution, a->arg), plainApply(r1.substitution, b->arg));
      if (r2.failure) return r2;
      return {std::nullopt, plainCombine(r1.substitution, r2.substitution)};
    }
  }
  if (const auto* s = t1.as<P::SigT>()) return plainUnify(s->type, t2);
  if (const auto* s = t2.as<P::SigT>()) return plainUnify(t1, s->type);
  if (t1 == t2) return {};
  return failure(t1, t2);
}

// ---- The types ----

// Either (Maybe a :+: [b]) (c :*: (T d :: *)) Int, with parentheses: 16 nodes to resolve.
Type infixSmall() {
  Type left = P::InfixT{app(con(U"Maybe"), var(U"a")), n(U":+:"), P::ParensT{app(con(U"List"), var(U"b"))}};
  Type right = P::InfixT{var(U"c"), n(U":*:"), P::SigT{app(con(U"T"), var(U"d")), P::StarT{}}};
  return app(con(U"Either"), P::ParensT{std::move(left)}, app(std::move(right), con(U"Int")));
}
// T a (Maybe b) (Either c e) against T Int (Maybe (List d)) (Either Bool d): each variable
// bound once, the later ones substituted into the rest.
Type unifyLeft() {
  return app(app(con(U"T"), var(U"a"), app(con(U"Maybe"), var(U"b"))), app(con(U"Either"), var(U"c"), var(U"e")));
}
Type unifyRight() {
  return app(app(con(U"T"), con(U"Int"), app(con(U"Maybe"), app(con(U"List"), var(U"d")))),
             app(con(U"Either"), con(U"Bool"), var(U"d")));
}
// Maybe (Maybe (... (a :+: b))): nested in the argument.
Type nestedInfix(std::int64_t depth) {
  Type t = P::InfixT{var(U"a"), n(U":+:"), var(U"b")};
  for (std::int64_t i = 0; i < depth; ++i) t = app(con(U"Maybe"), P::ParensT{std::move(t)});
  return t;
}
Type nestedVars(std::int64_t depth) {
  Type t = var(U"a");
  for (std::int64_t i = 0; i < depth; ++i) t = app(app(con(U"Either"), var(U"b")), std::move(t));
  return t;
}

struct Context {
  std::shared_ptr<P::Declarations> decls = std::make_shared<P::Declarations>();
  P::QContext ctx{decls};
};

// Both run in a Q computation of their own, as resolveInfixT does.
Type libraryInfix(Context& c, const Type& t) { return resolveInfixT(t).run(c.ctx); }
Type referenceInfix(Context& c, const Type& t) {
  return Q<Type>([t](P::QContext&) { return plainInfix(t); }).run(c.ctx);
}

void checkSame(const Type& a, const Type& b) {
  if (!(a == b)) throw std::logic_error("the walk and its peer disagree");
}

// ---- Small types ----

void BM_ResolveInfixT(benchmark::State& state) {
  Context c;
  const Type t = infixSmall();
  checkSame(libraryInfix(c, t), referenceInfix(c, t));
  for (auto _ : state) benchmark::DoNotOptimize(libraryInfix(c, t));
}
void BM_PlainResolveInfixT(benchmark::State& state) {
  Context c;
  const Type t = infixSmall();
  for (auto _ : state) benchmark::DoNotOptimize(referenceInfix(c, t));
}
void BM_UnifyPrime(benchmark::State& state) {
  const Type a = unifyLeft(), b = unifyRight();
  {
    UnifyResult ours = unifyPrime(a, b), peer = plainUnify(a, b);
    if (ours.failure || peer.failure || ours.substitution != peer.substitution) throw std::logic_error("unify differs");
  }
  for (auto _ : state) benchmark::DoNotOptimize(unifyPrime(a, b));
}
void BM_PlainUnifyPrime(benchmark::State& state) {
  const Type a = unifyLeft(), b = unifyRight();
  for (auto _ : state) benchmark::DoNotOptimize(plainUnify(a, b));
}
void BM_ApplySubstitution(benchmark::State& state) {
  const Substitution s{{n(U"a"), con(U"Int")}, {n(U"d"), app(con(U"Maybe"), var(U"x"))}};
  const Type t = unifyLeft();
  const Type u = unifyRight();
  checkSame(applySubstitution(s, u), plainApply(s, u));
  for (auto _ : state) {
    benchmark::DoNotOptimize(applySubstitution(s, t));
    benchmark::DoNotOptimize(applySubstitution(s, u));
  }
}
void BM_PlainApplySubstitution(benchmark::State& state) {
  const Substitution s{{n(U"a"), con(U"Int")}, {n(U"d"), app(con(U"Maybe"), var(U"x"))}};
  const Type t = unifyLeft();
  const Type u = unifyRight();
  for (auto _ : state) {
    benchmark::DoNotOptimize(plainApply(s, t));
    benchmark::DoNotOptimize(plainApply(s, u));
  }
}
BENCHMARK(BM_ResolveInfixT);
BENCHMARK(BM_PlainResolveInfixT);
BENCHMARK(BM_UnifyPrime);
BENCHMARK(BM_PlainUnifyPrime);
BENCHMARK(BM_ApplySubstitution);
BENCHMARK(BM_PlainApplySubstitution);

// ---- By depth ----

void perLevel(benchmark::State& state) {
  state.counters["ns_per_level"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
template <class Body>
void onPlainStack(benchmark::State& state, Body body) {
  strata_bench::onBigStack([&] {
    for (auto _ : state) body();
  });
  perLevel(state);
}
void BM_DeepResolveInfixT(benchmark::State& state) {
  Context c;
  const Type t = nestedInfix(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(libraryInfix(c, t));
  perLevel(state);
}
void BM_DeepPlainResolveInfixT(benchmark::State& state) {
  Context c;
  const Type t = nestedInfix(state.range(0));
  onPlainStack(state, [&] { benchmark::DoNotOptimize(referenceInfix(c, t)); });
}
void BM_DeepApplySubstitution(benchmark::State& state) {
  const Substitution s{{n(U"a"), con(U"Int")}};
  const Type t = nestedVars(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(applySubstitution(s, t));
  perLevel(state);
}
void BM_DeepPlainApplySubstitution(benchmark::State& state) {
  const Substitution s{{n(U"a"), con(U"Int")}};
  const Type t = nestedVars(state.range(0));
  onPlainStack(state, [&] { benchmark::DoNotOptimize(plainApply(s, t)); });
}
#define BY_DEPTH(bm) BENCHMARK(bm)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)
BY_DEPTH(BM_DeepResolveInfixT);
BY_DEPTH(BM_DeepPlainResolveInfixT);
BY_DEPTH(BM_DeepApplySubstitution);
BY_DEPTH(BM_DeepPlainApplySubstitution);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    for (const char* w : {"ResolveInfixT", "UnifyPrime", "ApplySubstitution"})
      t.goal(std::string(w) + " / plain recursion, small type", "BM_" + std::string(w), "BM_Plain" + std::string(w), 1.1);
    for (const char* w : {"ResolveInfixT", "ApplySubstitution"})
      for (const char* size : {"1000", "10000"})
        t.line(std::string(w) + " / plain recursion, n = " + size, "BM_Deep" + std::string(w) + "/" + size,
               "BM_DeepPlain" + std::string(w) + "/" + size);
  });
}
