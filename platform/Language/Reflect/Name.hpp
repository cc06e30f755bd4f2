#pragma once
// Names of the compile-time reflection model.
//
// A name is its text (the occurrence name) and a flavour that says how it is bound:
//   NameS  a plain name, resolved where the generated code lands ("x", "Just");
//   NameQ  a module-qualified name ("Data.Maybe.fromJust"), resolved through the module;
//   NameU  a fresh name made by `newName`, distinct from every other name by its number;
//   NameG  a global name: name space, package and module fixed, whatever is in scope where
//          the code lands (what lifted code uses for the constructors it rebuilds).
// The name space of a global name tells values, data constructors and types or classes apart.
//
// Order: the flavour first (NameS < NameQ < NameU < NameG, then the flavour's own fields:
// the module; the number; the name space, the package and the module), then the text.
// Equality is structural. The printed form is the text, qualified by the module for NameQ and
// NameG ("Data.Maybe.Just") and followed by "_" and the number for NameU ("x_12").
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

#include <platform/Data/String.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

enum class NameSpace : std::uint8_t { VarName, DataName, TcClsName };

enum class NameFlavour : std::uint8_t { NameS, NameQ, NameU, NameG };

class Name {
 public:
  // The empty plain name.
  Name() = default;

  NameFlavour flavour() const noexcept { return flavour_; }
  // The occurrence name: the text without module or number.
  const String& occName() const noexcept { return occ_; }
  // The module of a NameQ or NameG (empty otherwise).
  const String& modName() const noexcept { return module_; }
  // The package of a NameG (empty otherwise).
  const String& pkgName() const noexcept { return package_; }
  // The number of a NameU (0 otherwise).
  std::uint64_t unique() const noexcept { return unique_; }
  // The name space of a NameG (VarName otherwise).
  NameSpace space() const noexcept { return space_; }

  friend bool operator==(const Name&, const Name&) = default;
  friend std::strong_ordering operator<=>(const Name& a, const Name& b);

  friend Name mkNameS(String occ);
  friend Name mkNameQ(String module, String occ);
  friend Name mkNameU(String occ, std::uint64_t unique);
  friend Name mkNameG(NameSpace space, String package, String module, String occ);

 private:
  // Field order matters only for the defaulted equality; the order is written out.
  NameFlavour flavour_ = NameFlavour::NameS;
  NameSpace space_ = NameSpace::VarName;
  std::uint64_t unique_ = 0;
  String occ_;
  String module_;
  String package_;
};

Name mkNameS(String occ);
Name mkNameQ(String module, String occ);
Name mkNameU(String occ, std::uint64_t unique);
Name mkNameG(NameSpace space, String package, String module, String occ);

// A name from source text: the text is split at the last dot that has a module name before
// it (dot-separated components, each starting with an upper-case letter and made of letters,
// digits, underscores and primes) and a non-empty name after it; that gives a NameQ, any
// other text a NameS. So "Data.Map.lookup" is "lookup" qualified by "Data.Map", "Prelude.."
// is the operator "." qualified by "Prelude", and "a.b" and "Foo." stay plain.
Name mkName(std::u32string_view text);
Name mkName(std::string_view utf8);

// Global names of values, data constructors and types or classes: package, module, text
// (UTF-8 forms for the fixed names that libraries write in their source).
Name mkNameG_v(std::string_view package, std::string_view module, std::string_view occ);
Name mkNameG_d(std::string_view package, std::string_view module, std::string_view occ);
Name mkNameG_tc(std::string_view package, std::string_view module, std::string_view occ);

// The occurrence name.
inline const String& nameBase(const Name& n) noexcept { return n.occName(); }
// The module of a qualified or global name.
std::optional<String> nameModule(const Name& n);
// The package of a global name.
std::optional<String> namePackage(const Name& n);
// The name space of a global name.
std::optional<NameSpace> nameSpace(const Name& n);

// The printed form (see above), appended or returned.
void showName(const Name& n, String& out);
String showName(const Name& n);

// How a name is placed where it is printed: on its own, applied as a function (an operator
// name goes in parentheses), or between two operands (an identifier goes in backquotes).
enum class NameIs : std::uint8_t { Alone, Applied, Infix };
// The printed form above, placed as `how` says; an operator name is one whose text starts
// with a character that is neither a letter, a digit, '_' nor '\''.
String showNamePrime(NameIs how, const Name& n);

// The printing trait: the printed form above at every precedence.
template <>
struct Show<Name> : ShowDefaults<Name> {
  static void showsPrec(int, const Name& n, String& out) { showName(n, out); }
};

}  // namespace platform
