/*
 * Reads a value back out of an expression. Each `eval` looks through signatures, then either reads
 * a literal, list or tuple directly or flattens the application into a `Spine` and compares its
 * head and argument count with an expected name. Whatever fits none of the accepted forms ends in
 * `evalMismatch`, which throws.
 */
#include <platform/Language/Reflect/Eval.hpp>

namespace platform {

void EvalError::showsPrec(int, String& out) const { out += message_; }

namespace detail {

// Walks pointers instead of copying, so the result refers into `e` and lives only as long as `e`
// does.
const Exp& stripSignatures(const Exp& e) {
  const Exp* x = &e;
  while (const SigE* s = x->as<SigE>()) x = &s->exp;
  return *x;
}

namespace {
// The operator may itself carry a signature, so it is stripped before the test.
bool isApplicationOperator(const Exp& op) {
  const VarE* v = stripSignatures(op).as<VarE>();
  return v && (nameMatches(v->name, applyName()) || nameMatches(v->name, strictApplyName()));
}
}  // namespace

// The outermost application holds the last argument, so arguments are gathered backwards and
// reversed at the end. For `f a $ b` the loop collects b, then a, and stops at f, giving the head
// f with arguments a, b. An expression that is no application becomes a head with no arguments.
Spine applicationSpine(const Exp& e) {
  std::vector<Exp> reversed;
  const Exp* x = &stripSignatures(e);
  while (true) {
    if (const AppE* a = x->as<AppE>()) {
      reversed.push_back(a->arg);
      x = &stripSignatures(a->fun);
    } else if (const InfixE* i = x->as<InfixE>(); i && i->left && i->right && isApplicationOperator(i->op)) {
      reversed.push_back(*i->right);
      x = &stripSignatures(*i->left);
    } else {
      break;
    }
  }
  return Spine{*x, std::vector<Exp>(reversed.rbegin(), reversed.rend())};
}

// Compares only as much as `got` states. A plain `Just` matches the global one, a qualified name
// must also agree on the module, and a global name must be equal in full. A `NameU` carries its
// own unique number and so stands for no global name.
bool nameMatches(const Name& got, const Name& expected) {
  switch (got.flavour()) {
    case NameFlavour::NameG:
      return got == expected;
    case NameFlavour::NameQ:
      return got.occName() == expected.occName() && got.modName() == expected.modName();
    case NameFlavour::NameS:
      return got.occName() == expected.occName();
    case NameFlavour::NameU:
      return false;
  }
  return false;
}

// The count must be exact: `Just` with no argument or with two is no match for arity 1.
bool spineIs(const Spine& s, const Name& expected, std::size_t arity) {
  if (s.args.size() != arity) return false;
  if (const ConE* c = s.head.as<ConE>()) return nameMatches(c->name, expected);
  if (const VarE* v = s.head.as<VarE>()) return nameMatches(v->name, expected);
  return false;
}

// Never returns, which is why callers can end on it without a return value.
void evalMismatch(std::string_view expected, const Exp& got) {
  String message = U"evalExp: expected ";
  message += fromUtf8(expected);
  message += U", got ";
  showsSyntax(0, got, message);
  throw EvalError(std::move(message));
}

Integer evalIntegerLiteral(const Exp& e) {
  const LitE* l = stripSignatures(e).as<LitE>();
  if (l) {
    if (const IntegerL* i = l->lit.as<IntegerL>()) return i->value;
  }
  evalMismatch("an integer literal", e);
}

// An arity of 2 refuses a tuple of three components instead of dropping one.
std::vector<Exp> tupleComponents(const Exp& e, std::size_t arity) {
  if (const TupE* t = stripSignatures(e).as<TupE>(); t && t->components.size() == arity) {
    std::vector<Exp> out;
    out.reserve(arity);
    for (const auto& c : t->components) {
      if (!c) evalMismatch("a tuple", e);  // a section rebuilds no value
      out.push_back(*c);
    }
    return out;
  }
  String what = U"a tuple of " + fromUtf8(std::to_string(arity)) + U" components";
  evalMismatch(toUtf8(what), e);
}

}  // namespace detail

Natural EvalExp<Natural>::eval(const Exp& e) {
  Integer n = detail::evalIntegerLiteral(e);
  // Must come before the conversion, since a `Natural` has no negative values; 0 passes.
  if (n.sign() < 0) detail::evalMismatch("a non-negative integer literal", e);
  return Natural(std::move(n));
}

Rational EvalExp<Rational>::eval(const Exp& e) {
  if (const LitE* l = detail::stripSignatures(e).as<LitE>()) {
    if (const RationalL* r = l->lit.as<RationalL>()) return r->value;
    // A whole number may also be written as an integer literal, so 3 is read as the ratio 3/1.
    if (const IntegerL* i = l->lit.as<IntegerL>()) return Rational(i->value);
  }
  detail::evalMismatch("a rational literal", e);
}

Char EvalExp<Char>::eval(const Exp& e) {
  if (const LitE* l = detail::stripSignatures(e).as<LitE>()) {
    if (const CharL* c = l->lit.as<CharL>()) return c->value;
  }
  detail::evalMismatch("a character literal", e);
}

String EvalExp<String>::eval(const Exp& e) {
  const Exp& x = detail::stripSignatures(e);
  if (const LitE* l = x.as<LitE>()) {
    if (const StringL* s = l->lit.as<StringL>()) return s->value;
  }
  if (const ListE* l = x.as<ListE>()) {  // a list of character literals is a string too
    String out;
    // A wrong element raises the error about that element, not about the whole list; an empty list
    // gives an empty string.
    for (const Exp& c : l->elements) out.push_back(EvalExp<Char>::eval(c));
    return out;
  }
  detail::evalMismatch("a string literal", e);
}

Text EvalExp<Text>::eval(const Exp& e) {
  detail::Spine s = detail::applicationSpine(e);
  // A bare string literal is refused here. `pack $ "ab"` is accepted like `pack "ab"`, because the
  // spine treats both alike.
  if (detail::spineIs(s, packTextName(), 1)) return pack(EvalExp<String>::eval(s.args[0]));
  detail::evalMismatch("pack applied to a string", e);
}

bool EvalExp<bool>::eval(const Exp& e) {
  detail::Spine s = detail::applicationSpine(e);
  if (detail::spineIs(s, trueName(), 0)) return true;
  if (detail::spineIs(s, falseName(), 0)) return false;
  detail::evalMismatch("True or False", e);
}

Unit EvalExp<Unit>::eval(const Exp& e) {
  const Exp& x = detail::stripSignatures(e);
  // Unit has two spellings: the empty tuple expression here, and below the constructor "()", which
  // is the one `Lift<Unit>` produces.
  if (const TupE* t = x.as<TupE>(); t && t->components.empty()) return Unit{};
  if (detail::spineIs(detail::applicationSpine(e), tupleDataName(0), 0)) return Unit{};
  detail::evalMismatch("the unit value", e);
}

Ordering EvalExp<Ordering>::eval(const Exp& e) {
  detail::Spine s = detail::applicationSpine(e);
  if (detail::spineIs(s, ltName(), 0)) return Ordering::LT;
  if (detail::spineIs(s, eqName(), 0)) return Ordering::EQ;
  if (detail::spineIs(s, gtName(), 0)) return Ordering::GT;
  detail::evalMismatch("LT, EQ or GT", e);
}

}  // namespace platform
