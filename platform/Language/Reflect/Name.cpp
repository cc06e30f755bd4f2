/*
 * Builds, parses, orders and prints names of four flavours. Each factory fills only the fields its
 * flavour uses, and the comparison, accessors and printing choose by flavour which fields to read.
 * A new field or flavour therefore has to be handled in all of these places.
 */
#include <platform/Language/Reflect/Name.hpp>

#include <platform/Data/Char.hpp>

namespace platform {

// Sets no flavour, so it relies on a default-constructed `Name` already being a plain one.
Name mkNameS(String occ) {
  Name n;
  n.occ_ = std::move(occ);
  return n;
}

Name mkNameQ(String module, String occ) {
  Name n;
  n.flavour_ = NameFlavour::NameQ;
  n.occ_ = std::move(occ);
  n.module_ = std::move(module);
  return n;
}

Name mkNameU(String occ, std::uint64_t unique) {
  Name n;
  n.flavour_ = NameFlavour::NameU;
  n.occ_ = std::move(occ);
  n.unique_ = unique;
  return n;
}

Name mkNameG(NameSpace space, String package, String module, String occ) {
  Name n;
  n.flavour_ = NameFlavour::NameG;
  n.space_ = space;
  n.occ_ = std::move(occ);
  n.module_ = std::move(module);
  n.package_ = std::move(package);
  return n;
}

// Flavour decides first, then the fields that qualify the name, and the text last. Among qualified
// names `A.z` therefore sorts before `B.a`. Fields that a flavour does not use take no part.
std::strong_ordering operator<=>(const Name& a, const Name& b) {
  if (auto c = a.flavour_ <=> b.flavour_; c != 0) return c;
  switch (a.flavour_) {
    case NameFlavour::NameS:
      break;
    case NameFlavour::NameQ:
      if (auto c = a.module_ <=> b.module_; c != 0) return c;
      break;
    case NameFlavour::NameU:
      if (auto c = a.unique_ <=> b.unique_; c != 0) return c;
      break;
    case NameFlavour::NameG:
      if (auto c = a.space_ <=> b.space_; c != 0) return c;
      if (auto c = a.package_ <=> b.package_; c != 0) return c;
      if (auto c = a.module_ <=> b.module_; c != 0) return c;
      break;
  }
  return a.occ_ <=> b.occ_;
}

namespace {

bool isIdentChar(Char c) { return isAlphaNum(c) || c == U'_' || c == U'\''; }

// Whether text is a module name: dot-separated non-empty components, each starting with an
// upper-case letter and made of identifier characters.
bool isModuleName(std::u32string_view text) {
  std::size_t start = 0;
  while (true) {
    std::size_t dot = text.find(U'.', start);
    std::u32string_view comp = text.substr(start, dot == std::u32string_view::npos ? std::u32string_view::npos : dot - start);
    // Also rejects empty text, a leading dot and doubled dots, which all yield an empty component.
    if (comp.empty() || !isUpper(comp.front())) return false;
    for (Char c : comp)
      if (!isIdentChar(c)) return false;
    if (dot == std::u32string_view::npos) return true;
    // After a trailing dot `start` equals the text's length; `substr` allows that and gives an
    // empty component, which is then refused.
    start = dot + 1;
  }
}

String utf8Text(std::string_view s) { return fromUtf8(s); }

}  // namespace

// Yields only plain or qualified names. "Data.Map.lookup" splits into module "Data.Map" and
// "lookup", but "foo.bar" stays one plain name because "foo" is no module name. Empty text gives
// an empty plain name.
Name mkName(std::u32string_view text) {
  // Scan from the right: the first dot (from the end) with a non-empty name after it and a
  // module name before it splits the text.
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] != U'.') continue;
    // Lets an operator end in a dot: in "Prelude.." the last dot is skipped and the one before it
    // splits off the operator ".".
    if (i + 1 == text.size()) continue;  // nothing after this dot yet
    if (isModuleName(text.substr(0, i))) return mkNameQ(String(text.substr(0, i)), String(text.substr(i + 1)));
  }
  return mkNameS(String(text));
}

// The converted string is a temporary that lasts until the call is over, and the callee copies
// what it keeps.
Name mkName(std::string_view utf8) { return mkName(std::u32string_view(fromUtf8(utf8))); }

Name mkNameG_v(std::string_view package, std::string_view module, std::string_view occ) {
  return mkNameG(NameSpace::VarName, utf8Text(package), utf8Text(module), utf8Text(occ));
}
Name mkNameG_d(std::string_view package, std::string_view module, std::string_view occ) {
  return mkNameG(NameSpace::DataName, utf8Text(package), utf8Text(module), utf8Text(occ));
}
Name mkNameG_tc(std::string_view package, std::string_view module, std::string_view occ) {
  return mkNameG(NameSpace::TcClsName, utf8Text(package), utf8Text(module), utf8Text(occ));
}

// Plain and unique names have no module, so they give nothing rather than an empty string; package
// and name space below exist for global names alone.
std::optional<String> nameModule(const Name& n) {
  if (n.flavour() == NameFlavour::NameQ || n.flavour() == NameFlavour::NameG) return n.modName();
  return std::nullopt;
}
std::optional<String> namePackage(const Name& n) {
  if (n.flavour() == NameFlavour::NameG) return n.pkgName();
  return std::nullopt;
}
std::optional<NameSpace> nameSpace(const Name& n) {
  if (n.flavour() == NameFlavour::NameG) return n.space();
  return std::nullopt;
}

// Appends to `out` without clearing it. The package is not printed, so global names that differ
// only in package look the same. A unique name x with number 5 prints as "x_5", which `mkName`
// would read back as a plain name.
void showName(const Name& n, String& out) {
  switch (n.flavour()) {
    case NameFlavour::NameS:
      out += n.occName();
      break;
    case NameFlavour::NameQ:
    case NameFlavour::NameG:
      out += n.modName();
      out.push_back(U'.');
      out += n.occName();
      break;
    case NameFlavour::NameU: {
      out += n.occName();
      out.push_back(U'_');
      appendDecimal(n.unique(), out);
      break;
    }
  }
}

String showName(const Name& n) {
  String out;
  showName(n, out);
  return out;
}

String showNamePrime(NameIs how, const Name& n) {
  const String& occ = n.occName();
  // Judged by the first character of the bare text, not of the qualified form, which would start
  // with the module's letter. So `Prelude.+` is an operator and shows as "(Prelude.+)" when
  // applied, while `Data.Map.lookup` gets backquotes when infix.
  const bool isOperator = !occ.empty() && !(occ[0] == U'_' || occ[0] == U'\'' || isAlphaNum(occ[0]));
  String shown = showName(n);
  if (how == NameIs::Applied && isOperator) return U"(" + shown + U")";
  if (how == NameIs::Infix && !isOperator) return U"`" + shown + U"`";
  return shown;
}

}  // namespace platform
