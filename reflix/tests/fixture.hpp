/*
 * Gives the tests short constructors for syntax trees and a Table that runs computations against
 * the declarations a test has entered. A test adds entries through decls or synonym, then calls
 * run for a value or failure for a message; entries stay in place from one run to the next. The
 * PrintTo overloads sit in namespace platform so that gtest finds them by argument-dependent
 * lookup.
 */
#pragma once
// Small builders for the tests: names, types and a context over a declaration table.
#include <memory>

#include <reflix/Language/Hostlang/Metra/Datatype.hpp>

#include <ostream>

namespace platform {
// Readable test failures: the printed forms.
inline void PrintTo(const Type& t, std::ostream* os) { *os << toUtf8(showSyntax(t)); }
inline void PrintTo(const Name& x, std::ostream* os) { *os << toUtf8(showName(x)); }
template <class F>
void PrintTo(const TyVarBndr<F>& b, std::ostream* os) {
  *os << toUtf8(showSyntax(b));
}
}  // namespace platform

namespace reflix::test {

namespace P = platform;

inline Name n(const char32_t* s) { return P::mkNameS(s); }
inline Type var(const char32_t* s) { return P::VarT{n(s)}; }
inline Type con(const char32_t* s) { return P::ConT{n(s)}; }
inline Type app(Type f, Type x) { return P::AppT{std::move(f), std::move(x)}; }
// Applies f to x first and the outcome to y, so T, a and b give (T a) b.
inline Type app(Type f, Type x, Type y) { return app(app(std::move(f), std::move(x)), std::move(y)); }
inline Type arrow(Type a, Type b) { return arrowKCompat(std::move(a), std::move(b)); }
inline Type star() { return P::StarT{}; }
inline Type sig(Type t, Type k) { return P::SigT{std::move(t), std::move(k)}; }
inline Type eq(Type a, Type b) { return equalPred(std::move(a), std::move(b)); }
inline P::BangType field(Type t) { return {P::Bang{}, std::move(t)}; }
inline TyVarBndrUnit pv(const char32_t* s) { return plainTVReq(n(s)); }
inline TyVarBndrSpec ps(const char32_t* s) { return plainTVSpecified(n(s)); }

// A context over a fresh declaration table.
struct Table {
  std::shared_ptr<P::Declarations> decls = std::make_shared<P::Declarations>();
  // Built from decls and so declared after it: members are initialised in declaration order.
  std::unique_ptr<P::QContext> ctx = std::make_unique<P::QContext>(decls);

  template <class A>
  A run(const Q<A>& q) {
    return q.run(*ctx);
  }
  // The failure message of a computation that must fail.
  template <class A>
  String failure(const Q<A>& q) {
    // Only P::QFail becomes a message; an exception that is not one reaches the test.
    try {
      q.run(*ctx);
    } catch (const P::QFail& e) {
      return e.message();
    }
    // Reached when q succeeds, so that the comparison with the expected message fails visibly.
    return U"<no failure>";
  }
  void synonym(const char32_t* name, std::vector<TyVarBndrUnit> bs, Type rhs) {
    decls->addInfo(n(name), P::TyConI{P::TySynD{n(name), std::move(bs), std::move(rhs)}});
  }
};

inline String text(const Type& t) { return P::showSyntax(t); }

template <class A>
String shown(const A& x, int d = 0) {
  String out;
  P::Show<A>::showsPrec(d, x, out);
  return out;
}

}  // namespace reflix::test
