/*
 * Builds and queries the runtime descriptions behind data reflection. A DataType owns its
 * constructor list, and each Constr points back to its DataType, so a descriptor has to outlive
 * the Constr values made from it and stay at one address. The detail functions meet this by
 * creating each descriptor on first use and never deleting it. Constructor indices start at 1 and
 * follow the order of the addConstructor calls, which the Data instances rely on when they pick a
 * constructor by number.
 */
#include <platform/Data/Data.hpp>

#include <charconv>
#include <cstdio>

#include <platform/Text/Show.hpp>

namespace platform {

int Constr::index() const {
  if (kind_ != Kind::Alg) {
    error(fromUtf8("Data.Data.constrIndex is not supported for " + dataType_->name() +
                   ", as it is not an algebraic data type."));
  }
  return index_;
}

bool operator==(const Constr& a, const Constr& b) {
  // Types are matched by qualified name, not by descriptor address, so 3 as Prelude.Int differs
  // from 3 as Prelude.Integer. Equal kinds also ensure that the switch reads a member both sides
  // have set. Labels and fixity take no part.
  if (a.kind_ != b.kind_ || a.dataType_->name() != b.dataType_->name()) return false;
  switch (a.kind_) {
    case Constr::Kind::Alg: return a.index_ == b.index_;
    // The exact value is compared, because int_ would make integers that differ by a multiple of
    // 2^64 look equal.
    case Constr::Kind::Int: return a.integer_ == b.integer_;
    // This is the plain double comparison, so a NaN constructor is unequal even to itself.
    case Constr::Kind::Float: return a.float_ == b.float_;
    case Constr::Kind::Char: return a.char_ == b.char_;
  }
  return false;
}

Constr Constr::algebraic(const DataType& dt, int index, std::string name, std::vector<std::string> fields,
                         ConstrFixity fixity) {
  Constr c;
  c.kind_ = Kind::Alg;
  c.name_ = std::move(name);
  c.fields_ = std::move(fields);
  c.fixity_ = fixity;
  c.index_ = index;
  // Only the address is stored, so dt must not be a temporary.
  c.dataType_ = &dt;
  return c;
}
Constr Constr::withoutFixity(Constr c) noexcept {
  c.fixityStops_ = true;
  return c;
}
ConstrFixity Constr::fixity() const {
  if (fixityStops_) error(fromUtf8("fixity"));
  return fixity_;
}
Constr Constr::integral(const DataType& dt, std::int64_t value) { return integral(dt, Integer(value)); }
Constr Constr::integral(const DataType& dt, const Integer& value) {
  Constr c;
  c.kind_ = Kind::Int;
  c.name_ = value.toDecimal();
  // Keeps just the low 64 bits: for 2^64 + 5 this is 5, while name_ and integer_ hold the whole
  // number.
  c.int_ = value.toIntWrapping();
  c.integer_ = value;
  c.dataType_ = &dt;
  return c;
}
Constr Constr::floating(const DataType& dt, double value) {
  Constr c;
  c.kind_ = Kind::Float;
  c.name_ = toUtf8(show(value));
  c.float_ = value;
  c.dataType_ = &dt;
  return c;
}
Constr Constr::character(const DataType& dt, Char value) {
  Constr c;
  c.kind_ = Kind::Char;
  c.name_ = toUtf8(show(value));
  c.char_ = value;
  c.dataType_ = &dt;
  return c;
}

std::string DataType::tyconName() const {
  // The name follows the last dot that ends a module component ("Data.Map.Map" -> "Map").
  const auto dot = name_.rfind('.', name_.size() > 1 ? name_.size() - 2 : 0);
  return dot == std::string::npos ? name_ : name_.substr(dot + 1);
}
std::string DataType::tyconModule() const {
  // The search starts at the second-last character, so a dot that ends the name counts as part of
  // it: "Prelude.." splits into "Prelude" and ".". Without any dot found, the module is empty.
  const auto dot = name_.rfind('.', name_.size() > 1 ? name_.size() - 2 : 0);
  return dot == std::string::npos ? std::string() : name_.substr(0, dot);
}

const Constr& DataType::indexConstr(int index) const {
  if (!isAlgebraic()) {
    error(fromUtf8("Data.Data.indexConstr is not supported for " + name_ + ", as it is not an algebraic data type."));
  }
  // The test for index < 1 has to stay: 0 would pass the size comparison and then read element -1.
  if (index < 1 || static_cast<std::size_t>(index) > constrs_.size()) {
    error(fromUtf8("Data.Data.indexConstr: index out of range for " + name_));
  }
  return constrs_[static_cast<std::size_t>(index - 1)];
}

int DataType::maxConstrIndex() const {
  if (!isAlgebraic()) {
    error(fromUtf8("Data.Data.maxConstrIndex is not supported for " + name_ + ", as it is not an algebraic data type."));
  }
  return static_cast<int>(constrs_.size());
}

std::optional<Constr> DataType::readConstr(std::string_view name) const {
  switch (rep_) {
    case DataRepKind::AlgRep:
      for (const auto& c : constrs_) {
        // Names must match exactly as registered, so the list constructor is found as "(:)" and
        // not as ":".
        if (c.name() == name) return c;
      }
      return std::nullopt;
    case DataRepKind::IntRep: {
      auto v = Integer::parseDecimal(name);
      if (!v) return std::nullopt;
      return Constr::integral(*this, *v);
    }
    case DataRepKind::FloatRep: {
      double v = 0;
      auto r = std::from_chars(name.data(), name.data() + name.size(), v);
      // The whole text must be consumed: "1.5x" parses as 1.5 but stops before the x, so the
      // answer is absent. Out-of-range numbers set ec and are absent too.
      if (r.ec != std::errc() || r.ptr != name.data() + name.size()) return std::nullopt;
      return Constr::floating(*this, v);
    }
    case DataRepKind::CharRep: {
      const String s = fromUtf8(name);
      // Decoding first makes a character of several UTF-8 bytes count as one element, so the size
      // test means quote, character, quote.
      if (s.size() == 3 && s[0] == U'\'' && s[2] == U'\'') return Constr::character(*this, s[1]);
      return std::nullopt;
    }
    case DataRepKind::NoRep: return std::nullopt;
  }
  return std::nullopt;
}

void DataType::addConstructor(std::string name, std::vector<std::string> fields, ConstrFixity fixity) {
  // The index is the size before insertion plus one, so the first constructor gets 1. Growing the
  // vector can move its elements, so add every constructor before handing out references from
  // indexConstr.
  constrs_.push_back(Constr::algebraic(*this, static_cast<int>(constrs_.size()) + 1, std::move(name),
                                       std::move(fields), fixity));
}

std::string showConstr(const Constr& c) { return c.name(); }

namespace detail {
std::string qualifiedName(std::string_view module, std::string_view name) {
  std::string q(module);
  // An empty module gives the bare name, with no leading dot.
  if (!q.empty()) q.push_back('.');
  q.append(name);
  return q;
}
// Descriptors of the primitive types live as long as the process.
const DataType& intDataType() {
  // The static local is initialised once, even with several threads calling, and the object it
  // points to is not destroyed at exit, so Constr values held by other statics stay valid.
  static const DataType* dt = new DataType("Prelude.Int", DataRepKind::IntRep);
  return *dt;
}
const DataType& wordDataType() {
  static const DataType* dt = new DataType("Prelude.Word", DataRepKind::IntRep);
  return *dt;
}
const DataType& doubleDataType() {
  static const DataType* dt = new DataType("Prelude.Double", DataRepKind::FloatRep);
  return *dt;
}
const DataType& floatDataType() {
  static const DataType* dt = new DataType("Prelude.Float", DataRepKind::FloatRep);
  return *dt;
}
const DataType& charDataType() {
  static const DataType* dt = new DataType("Prelude.Char", DataRepKind::CharRep);
  return *dt;
}
const DataType& integerDataType() {
  static const DataType* dt = new DataType("Prelude.Integer", DataRepKind::IntRep);
  return *dt;
}
const DataType& naturalDataType() {
  static const DataType* dt = new DataType("Numeric.Natural.Natural", DataRepKind::IntRep);
  return *dt;
}
namespace {
const DataType* algebraicDataType(std::string name,
                                  std::initializer_list<std::pair<const char*, ConstrFixity>> constructors) {
  // Allocated before the constructors are added because each one records this address.
  auto* t = new DataType(std::move(name), DataRepKind::AlgRep);
  for (const auto& [n, fixity] : constructors) t->addConstructor(n, {}, fixity);
  return t;
}
}  // namespace
const DataType& ratioDataType() {
  static const DataType* dt = algebraicDataType("Data.Ratio.Ratio", {{":%", ConstrFixity::Infix}});
  return *dt;
}
const DataType& fixedDataType() {
  static const DataType* dt = algebraicDataType("Data.Fixed.Fixed", {{"MkFixed", ConstrFixity::Prefix}});
  return *dt;
}
const DataType& unitDataType() {
  static const DataType* dt = algebraicDataType("Prelude.()", {{"()", ConstrFixity::Prefix}});
  return *dt;
}
const DataType& eitherDataType() {
  static const DataType* dt =
      algebraicDataType("Prelude.Either", {{"Left", ConstrFixity::Prefix}, {"Right", ConstrFixity::Prefix}});
  return *dt;
}
const DataType& pairDataType() {
  static const DataType* dt = algebraicDataType("Prelude.(,)", {{"(,)", ConstrFixity::Prefix}});
  return *dt;
}
const DataType& listDataType() {
  static const DataType* dt =
      algebraicDataType("Prelude.[]", {{"[]", ConstrFixity::Prefix}, {"(:)", ConstrFixity::Infix}});
  return *dt;
}
const DataType& boolDataType() {
  static const DataType* dt = [] {
    auto* t = new DataType("Prelude.Bool", DataRepKind::AlgRep);
    // False comes before True because the bool instance asks for index 1 for false and 2 for true.
    t->addConstructor("False", {}, ConstrFixity::Prefix);
    t->addConstructor("True", {}, ConstrFixity::Prefix);
    return t;
  }();
  return *dt;
}
}  // namespace detail

}  // namespace platform
