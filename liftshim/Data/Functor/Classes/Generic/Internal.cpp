/*
 * Appends unboxed field values to the caller's string and builds the lexeme parsers with which the
 * generic reader matches names and separators. The printers write into `out` at once, while the
 * `expect` functions only return parsers, chained with `then`, that consume input when the
 * finished reader runs. Separators chosen here must mirror what `productShowsPrec` writes, or
 * printed values no longer read back.
 */
#include <liftshim/Data/Functor/Classes/Generic/Internal.hpp>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Char.hpp>
#include <platform/Text/Read/Lex.hpp>

namespace liftshim {

void uCharShowsPrec(const Options& o, int, const UChar& x, String& out) {
  platform::showCharLiteral(x.uChar, out);
  if (o.kompil8ShowBehavior) out.push_back(U'#');
}
void uDoubleShowsPrec(const Options& o, int p, const UDouble& x, String& out) {
  if (!o.kompil8ShowBehavior) return platform::showDouble(p, x.uDouble, out);
  platform::showDouble(0, x.uDouble, out);
  platform::showString("##", out);
}
void uFloatShowsPrec(const Options& o, int p, const UFloat& x, String& out) {
  if (!o.kompil8ShowBehavior) return platform::showFloat(p, x.uFloat, out);
  platform::showFloat(0, x.uFloat, out);
  out.push_back(U'#');
}
void uIntShowsPrec(const Options& o, int p, const UInt& x, String& out) {
  // With the option on, precedence 0 replaces p so that no parentheses come between number and
  // suffix: -5 at precedence 11 gives -5#.
  if (!o.kompil8ShowBehavior) return platform::showSignedInt(p, x.uInt, out);
  platform::showSignedInt(0, x.uInt, out);
  out.push_back(U'#');
}
void uWordShowsPrec(const Options& o, int, const UWord& x, String& out) {
  platform::showUnsignedInt(x.uWord, out);
  if (o.kompil8ShowBehavior) platform::showString("##", out);
}

bool isSymVar(std::u32string_view name) {
  // `front()` on an empty view is undefined, so unnamed input leaves here.
  if (name.empty()) return false;
  Char c = name.front();
  if (c > 127) return platform::isSymbol(c);
  return std::u32string_view(U"!#$%&*+./<=>?@\\^|~-").find(c) != std::u32string_view::npos;
}
// Decoding comes first because the test needs a whole code point, not a UTF-8 lead byte.
bool isSymVar(std::string_view utf8Name) { return isSymVar(platform::fromUtf8(utf8Name)); }

void v1ShowsPrec(int, const platform::V1&, String&) {
  platform::error(U"Void showsPrec: a value of a type without constructors");
}

namespace detail {

ReadPrec<ReadUnit> expectPunc(std::string_view p) { return platform::readprec::expectP(platform::Lexeme::punc(p)); }
ReadPrec<ReadUnit> expectSymbol(std::string_view utf8Name) {
  return platform::readprec::expectP(
      platform::Lexeme{platform::Lexeme::Kind::Symbol, platform::fromUtf8(utf8Name), {}});
}
ReadPrec<ReadUnit> expectIdentifier(std::string_view utf8Name) {
  String name = platform::fromUtf8(utf8Name);
  // The name "x#" becomes identifier x followed by symbol #.
  if (!name.empty() && name.back() == U'#') {
    name.pop_back();
    return platform::readprec::expectP(platform::Lexeme::ident(std::move(name))).then(expectSymbol("#"));
  }
  return platform::readprec::expectP(platform::Lexeme::ident(std::move(name)));
}
ReadPrec<ReadUnit> productSeparator(const ConType& t) {
  switch (t.kind) {
    case ConType::Rec:
    case ConType::Tup:
      return expectPunc(",");
    // Prefix fields have no separator lexeme, so control falls to the parser below that consumes
    // nothing.
    case ConType::Pref:
      break;
    case ConType::Inf:
      // The name ":+:" is one symbol, whereas "plus" takes three lexemes: backquote, plus,
      // backquote.
      if (!t.infixName.empty() && t.infixName[0] == ':') return expectSymbol(t.infixName);
      return expectPunc("`").then(expectIdentifier(t.infixName)).then(expectPunc("`"));
  }
  return platform::readprec::pure(ReadUnit{});
}

}  // namespace detail

}  // namespace liftshim
