/*
 * Turns the short text of a quasi-quotation into the syntax of a proxy type, value or pattern.
 * Both quoters reduce the text to one type T, through proxyTypeOf or proxyListOfOne, and hand it
 * as a Q computation to proxyExp, proxyPat or proxyType, which wraps it for its position. With pr
 * the text is parsed only when the resulting Q runs; with pr1 it is parsed as soon as the quoter
 * is called. The names, the constant syntax and the quoters are function-local statics, built on
 * first use and then shared by reference.
 */
#include <labelo/Data/Proxy/Metra.hpp>

#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Char.hpp>
#include <platform/Text/FixedTexts.hpp>

namespace labelo {

using platform::AppT;
using platform::ConE;
using platform::ConP;
using platform::ConT;
using platform::Exp;
using platform::Pat;
using platform::PromotedConsT;
using platform::PromotedNilT;
using platform::Q;
using platform::QContext;
using platform::SigE;
using platform::SigP;
using platform::String;
using platform::Type;
using platform::VarT;

namespace detail {

const platform::Name& proxy_d() {
  static const platform::Name n = platform::mkNameG_d("base", "Data.Proxy", "Proxy");
  return n;
}
const platform::Name& proxy_tc() {
  static const platform::Name n = platform::mkNameG_tc("base", "Data.Proxy", "Proxy");
  return n;
}

namespace {

const Type& proxyTypeConstant() {
  static const Type t = ConT{proxy_tc()};
  return t;
}
const Exp& proxyExpConstant() {
  static const Exp e = ConE{proxy_d()};
  return e;
}

// Pieces between commas; the text after the last comma counts only when it is not empty.
std::vector<String> splitCommas(const String& text) {
  // "a,,b" gives "a", "" and "b"; "a," gives just "a", because start then equals the size and the
  // loop ends; "," gives one empty piece.
  std::vector<String> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t comma = text.find(U',', start);
    if (comma == String::npos) {
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

// The first word of a piece: leading white space skipped, the rest from the next white space on dropped.
String firstWord(const String& piece) {
  std::size_t i = 0;
  while (i < piece.size() && platform::isSpace(piece[i])) ++i;
  std::size_t j = i;
  while (j < piece.size() && !platform::isSpace(piece[j])) ++j;
  // For a piece of white space alone, i and j both equal the size and the result is empty.
  return piece.substr(i, j - i);
}

// The text must not be empty, since front() needs a first character; both callers test for that
// first.
Type conOrVar(const String& text) {
  platform::Name n = platform::mkName(std::u32string_view(text));
  if (platform::isUpper(text.front())) return ConT{n};
  return VarT{n};
}

Type promotedCons(Type element, Type rest) { return AppT{AppT{PromotedConsT{}, std::move(element)}, std::move(rest)}; }

}  // namespace

Type proxyTypeOf(const String& text) {
  std::vector<String> pieces = splitCommas(text);
  for (auto& p : pieces) p = firstWord(p);
  // A lone blank piece, as from " ", must not reach conOrVar, so it goes on to the list case.
  if (pieces.size() == 1 && !pieces.front().empty()) return conOrVar(pieces.front());
  // The elements are named from the first piece to the last, then the list is tied from the end.
  std::vector<Type> elements;
  for (const auto& p : pieces) elements.push_back(ConT{platform::mkName(std::u32string_view(p))});
  Type list = PromotedNilT{};
  // For "A,B" the list grows from nil to B:nil to A:(B:nil). Decrementing inside the test lets the
  // unsigned index stop after 0.
  for (std::size_t i = elements.size(); i-- > 0;) list = promotedCons(std::move(elements[i]), std::move(list));
  return list;
}

Type proxyListOfOne(const String& text) {
  if (text.empty()) platform::error("Empty string passed to pr1");
  return promotedCons(conOrVar(text), PromotedNilT{});
}

}  // namespace detail

Q<Type> proxyType(Q<Type> t) {
  return t.fmap([](Type ty) -> Type { return AppT{detail::proxyTypeConstant(), std::move(ty)}; });
}
Q<Exp> proxyExp(Q<Type> t) {
  // t is captured by value because the lambda runs after this function has returned.
  return Q<Exp>([t](QContext& c) -> Exp {
    Exp con = detail::proxyExpConstant();
    Type ty = t.run(c);
    return SigE{std::move(con), AppT{detail::proxyTypeConstant(), std::move(ty)}};
  });
}
Q<Pat> proxyPat(Q<Type> t) {
  return Q<Pat>([t](QContext& c) -> Pat {
    Pat con = ConP{detail::proxy_d(), {}, {}};
    Type ty = t.run(c);
    return SigP{std::move(con), AppT{detail::proxyTypeConstant(), std::move(ty)}};
  });
}

namespace {

template <class R>
Q<R> oneName(const ProxyBuilder<R>& builder, const String& text) {
  Type t = detail::proxyListOfOne(text);  // an empty text stops here, as a plain error
  return builder(Q<Type>::pure(std::move(t)));
}

std::function<Q<std::vector<platform::Dec>>(const String&)> undefinedDeclarations() {
  // The error sits inside the lambda, so building a quoter succeeds and only a call for
  // declarations stops. The return type is spelled out because the body returns nothing to deduce
  // it from.
  return [](const String&) -> Q<std::vector<platform::Dec>> { platform::error(platform::texts::undefined); };
}

}  // namespace

const platform::QuasiQuoter& pr() {
  static const platform::QuasiQuoter q{
      [](const String& s) { return mkProxy<Exp>(proxyExp, s); },
      [](const String& s) { return mkProxy<Pat>(proxyPat, s); },
      [](const String& s) { return mkProxy<Type>(proxyType, s); },
      undefinedDeclarations(),
  };
  return q;
}

const platform::QuasiQuoter& pr1() {
  static const platform::QuasiQuoter q{
      [](const String& s) { return oneName<Exp>(proxyExp, s); },
      [](const String& s) { return oneName<Pat>(proxyPat, s); },
      [](const String& s) { return oneName<Type>(proxyType, s); },
      undefinedDeclarations(),
  };
  return q;
}

}  // namespace labelo
