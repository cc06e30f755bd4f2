#pragma once
// Datatype declaration reflection: one uniform record of a datatype declaration and its
// constructors, built from every declaration form the reflection model can hold, with the
// type operations it rests on (substitution, free variables, unification, synonym
// expansion, infix resolution, well-scoped quantification).
//
// Records are plain immutable values built eagerly. Operations that consult the declaration
// table run in `Q` and fail (QFail) with a message that starts with the public operation's
// name or an internal step's name and a colon; the lookups by constructor or selector name
// stop with ErrorCall.
//
// Substitution never captures. A quantifier's binder that would capture a variable the
// substitution inserts is renamed ("f" in front of its name until the name is free), also
// when the binder's own name is a key of the substitution and so shadows it. That case is
// where the result differs from keeping the binder's name: with {a := Int, b := a},
// `forall a. a b` becomes `forall fa. fa a`, where keeping the name would give
// `forall a. a a`, a different type. The new name also avoids the quantified term's own
// free variables and its binders' names, so renaming never captures either.
//
// The type walks (substitution, free variables, unification, argument matching, synonym
// expansion, infix resolution, kind signatures) keep their pending work in heap stacks, never
// in nested C++ calls, so a type may nest as deep as memory allows. Their results, failures
// and the order of their queries are those of the plain recursive definitions.
#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/Maybe.hpp>
#include <platform/Language/Reflect/Q.hpp>
#include <platform/Language/Reflect/Reify.hpp>
#include <platform/Language/Reflect/Syntax.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>
#include <reflix/Language/Hostlang/Metra/Datatype/TyVarBndr.hpp>

namespace reflix {

using platform::Con;
using platform::Dec;
using platform::Fixity;
using platform::FixityDirection;
using platform::Info;
using platform::Maybe;
using platform::Q;
using platform::String;

using TyVarBndrUnit = TyVarBndr<Unit>;
using TyVarBndrSpec = TyVarBndr<Specificity>;
using Cxt = std::vector<Type>;

// ---- the model ----

enum class Unpackedness : std::uint8_t { UnspecifiedUnpackedness, NoUnpack, Unpack };
enum class Strictness : std::uint8_t { UnspecifiedStrictness, Lazy, Strict };
enum class DatatypeVariant : std::uint8_t { Datatype, Newtype, DataInstance, NewtypeInstance, TypeData };

struct FieldStrictness {
  Unpackedness fieldUnpackedness;
  Strictness fieldStrictness;
  friend bool operator==(const FieldStrictness&, const FieldStrictness&) = default;
  friend auto operator<=>(const FieldStrictness&, const FieldStrictness&) = default;
};

// How a constructor was written; a record constructor carries its selector names.
struct ConstructorVariant {
  enum class Tag : std::uint8_t { NormalConstructor, InfixConstructor, RecordConstructor };
  Tag tag = Tag::NormalConstructor;
  std::vector<Name> recordNames;
  bool isRecord() const noexcept { return tag == Tag::RecordConstructor; }
  friend bool operator==(const ConstructorVariant&, const ConstructorVariant&) = default;
  friend std::strong_ordering operator<=>(const ConstructorVariant& a, const ConstructorVariant& b);
};
// The two field-less variants, as constants that convert to a `ConstructorVariant` (plain
// constants, so that loading the library runs no code).
template <ConstructorVariant::Tag T>
struct NullaryVariant {
  operator ConstructorVariant() const { return {T, {}}; }
};
inline constexpr NullaryVariant<ConstructorVariant::Tag::NormalConstructor> NormalConstructor{};
inline constexpr NullaryVariant<ConstructorVariant::Tag::InfixConstructor> InfixConstructor{};
inline ConstructorVariant RecordConstructor(std::vector<Name> names) {
  return {ConstructorVariant::Tag::RecordConstructor, std::move(names)};
}

struct ConstructorInfo {
  Name constructorName;
  std::vector<TyVarBndrUnit> constructorVars;
  Cxt constructorContext;
  std::vector<Type> constructorFields;
  std::vector<FieldStrictness> constructorStrictness;
  ConstructorVariant constructorVariant;
  friend bool operator==(const ConstructorInfo&, const ConstructorInfo&) = default;
};

struct DatatypeInfo {
  Cxt datatypeContext;
  Name datatypeName;
  std::vector<TyVarBndrUnit> datatypeVars;
  std::vector<Type> datatypeInstTypes;
  DatatypeVariant datatypeVariant;
  Type datatypeReturnKind;
  std::vector<ConstructorInfo> datatypeCons;
  friend bool operator==(const DatatypeInfo&, const DatatypeInfo&) = default;
};

// The Part's `max`/`min` rule: on a tie `max` gives the second argument, `min` the first.
template <class T>
const T& maxOf(const T& a, const T& b) {
  return a <= b ? b : a;
}
template <class T>
const T& minOf(const T& a, const T& b) {
  return a <= b ? a : b;
}

// ---- type decomposition and kind telescopes ----

struct TypeArg {
  enum class Tag : std::uint8_t { TANormal, TyArg };
  Tag tag;
  Type type;
  friend bool operator==(const TypeArg&, const TypeArg&) = default;
};
inline TypeArg TANormal(Type t) { return {TypeArg::Tag::TANormal, std::move(t)}; }
inline TypeArg TyArg(Type k) { return {TypeArg::Tag::TyArg, std::move(k)}; }

// One element of a telescope: a quantifier (visible or invisible), a context, or an
// anonymous argument's kind.
struct FunArg {
  enum class Tag : std::uint8_t { ForallVis, ForallInvis, FACxt, FAAnon };
  Tag tag;
  std::vector<TyVarBndrUnit> visBinders;
  std::vector<TyVarBndrSpec> invisBinders;
  Cxt context;
  std::optional<Type> anon;
  friend bool operator==(const FunArg&, const FunArg&) = default;
};
using FunArgs = std::vector<FunArg>;

// The telescope spelled by its alternatives: `FANil` is the empty telescope, and
// `FAForalls`, `FACxt`, `FAAnon` put one quantifier, context or anonymous argument in front
// of the rest.
struct ForallTelescope {
  enum class Tag : std::uint8_t { ForallVis, ForallInvis };
  Tag tag;
  std::vector<TyVarBndrUnit> visBinders;
  std::vector<TyVarBndrSpec> invisBinders;
  friend bool operator==(const ForallTelescope&, const ForallTelescope&) = default;
};
inline ForallTelescope ForallVis(std::vector<TyVarBndrUnit> bs) {
  return {ForallTelescope::Tag::ForallVis, std::move(bs), {}};
}
inline ForallTelescope ForallInvis(std::vector<TyVarBndrSpec> bs) {
  return {ForallTelescope::Tag::ForallInvis, {}, std::move(bs)};
}
inline FunArgs FANil() { return {}; }
FunArgs FAForalls(ForallTelescope quantifier, FunArgs rest);
FunArgs FACxt(Cxt context, FunArgs rest);
FunArgs FAAnon(Type kind, FunArgs rest);

// Decomposition results travel as a head and a list; these two shapes exist as types only.
template <class A>
struct NonEmptySnoc {
  std::vector<A> init;
  A last;
};

// One visible argument of a telescope: a dependent binder or an anonymous argument's kind.
struct VisFunArg {
  std::optional<TyVarBndrUnit> dep;  // VisFADep
  std::optional<Type> anon;          // VisFAAnon
};
inline VisFunArg VisFADep(TyVarBndrUnit b) { return {std::move(b), std::nullopt}; }
inline VisFunArg VisFAAnon(Type k) { return {std::nullopt, std::move(k)}; }

// Head and arguments (left to right); parentheses on the spine are looked through.
std::pair<Type, std::vector<TypeArg>> decomposeType(const Type& t);
Type applyTypeArg(Type f, const TypeArg& a);
std::vector<Type> filterTANormals(const std::vector<TypeArg>& args);
// Telescope and result of a kind, and back.
std::pair<FunArgs, Type> splitFunArgs(const Type& k);
Type ravelType(const FunArgs& args, Type result);
// The types a telescope mentions: binders as types, constraints, anonymous kinds.
std::vector<Type> funArgTypes(const FunArgs& args);
// A binder as a type: VarT n, or SigT (VarT n) k for a kinded binder.
template <class Flag>
Type bndrAsType(const TyVarBndr<Flag>& b) {
  if (const Type* k = tvStoredKind(b)) return platform::SigT{platform::VarT{tvName(b)}, *k};
  return platform::VarT{tvName(b)};
}

// ---- substitution and free variables ----

using Substitution = std::map<Name, Type>;

Type applySubstitution(const Substitution& s, const Type& t);
ConstructorInfo applySubstitution(const Substitution& s, const ConstructorInfo& c);
template <class A>
std::vector<A> applySubstitution(const Substitution& s, const std::vector<A>& xs) {
  std::vector<A> out;
  out.reserve(xs.size());
  for (const A& x : xs) out.push_back(applySubstitution(s, x));
  return out;
}

std::vector<Name> freeVariables(const Type& t);
std::vector<Name> freeVariables(const ConstructorInfo& c);
namespace detail {
void unionInto(std::vector<Name>& xs, const std::vector<Name>& ys);
}
template <class A>
std::vector<Name> freeVariables(const std::vector<A>& xs) {
  std::vector<Name> out;
  for (const A& x : xs) detail::unionInto(out, freeVariables(x));
  return out;
}

// The class view of the two operations.
template <class A>
struct TypeSubstitution {
  static A applySubstitution(const Substitution& s, const A& x) { return reflix::applySubstitution(s, x); }
  static std::vector<Name> freeVariables(const A& x) { return reflix::freeVariables(x); }
};

Substitution combineSubstitutions(const Substitution& s1, const Substitution& s2);
Q<Type> freshenFreeVariables(Type t);

// ---- unification and argument matching ----

// Either the two types that cannot be unified, or a substitution.
struct UnifyResult {
  std::optional<std::pair<Type, Type>> failure;
  Substitution substitution;
};
UnifyResult unifyPrime(const Type& t1, const Type& t2);
Q<Substitution> unifyTypes(std::vector<Type> tys);

using NameMap = std::map<Name, Name>;
std::pair<NameMap, Cxt> matchTypeArguments(const std::vector<Type>& xs, const std::vector<Type>& ys);
std::pair<std::vector<Type>, std::vector<Type>> pairVisibleArguments(const std::vector<std::pair<Type, VisFunArg>>& ps);
Substitution nameMapSubstitution(const NameMap& m);

// ---- synonyms ----

Q<Type> resolveTypeSynonyms(Type t);
Q<Type> resolveKindSynonyms(Type t);
Q<Type> resolvePredSynonyms(Type t);

// ---- well-scoped free variables ----

std::vector<TyVarBndrUnit> freeVariablesWellScoped(const std::vector<Type>& tys);
Type quantifyType(const Type& t);

// ---- infix resolution ----

// One unresolved operator chain, flattened left to right: operands each followed by their
// operator (`ILCons`, with whether the operator came from a promoted node), ending with the
// last operand (`ILNil`). Rests are shared; a long chain is released without recursion.
struct InfixList;
struct ILCons {
  Type left;
  Name op;
  bool promoted = false;
  std::shared_ptr<const InfixList> rest;
};
struct ILNil {
  Type last;
};
struct InfixList {
  std::variant<ILCons, ILNil> node;
  InfixList(ILCons c) : node(std::move(c)) {}
  InfixList(ILNil n) : node(std::move(n)) {}
  InfixList(const InfixList&) = default;
  InfixList& operator=(const InfixList&) = default;
  ~InfixList();
};

// The flattened form of a type: a UInfixT or PromotedUInfixT chain, at any depth on either
// side, as one list; any other type as ILNil of itself.
InfixList flattenInfixList(const Type& t);

Q<Type> resolveInfixT(Type t);

// ---- declaration builders ----

// A data declaration without kind signature; runs the context, then the constructors. No
// class names give no deriving clause, else one clause without strategy deriving them.
Q<Dec> dataDCompat(Q<Cxt> context, Name name, std::vector<TyVarBndrUnit> binders, std::vector<Q<Con>> cons,
                   std::vector<Name> derive);
Q<Dec> newtypeDCompat(Q<Cxt> context, Name name, std::vector<TyVarBndrUnit> binders, Q<Con> con,
                      std::vector<Name> derive);
// A type family instance: binders (when given), then the arguments, then the right-hand side.
Q<Dec> tySynInstDCompat(Name family, Maybe<std::vector<Q<TyVarBndrUnit>>> binders, std::vector<Q<Type>> args,
                        Q<Type> rhs);
// A line pragma; always present.
Maybe<Q<Dec>> pragLineDCompat(platform::Int line, String file);

// ---- predicates and fixity ----

Type arrowKCompat(Type a, Type b);
Type classPred(const Name& cls, const std::vector<Type>& args);
Type equalPred(Type a, Type b);
Maybe<std::pair<Name, std::vector<Type>>> asClassPred(const Type& p);
Maybe<std::pair<Type, Type>> asEqualPred(const Type& p);
Q<Maybe<Fixity>> reifyFixityCompat(Name n);
String showFixity(const Fixity& f);
String showFixityDirection(FixityDirection d);

// ---- normalisation and reification ----

Q<std::vector<ConstructorInfo>> normalizeCon(Name typeName, std::vector<TyVarBndrUnit> vars,
                                             std::vector<Type> instTypes, Type returnKind, Con con);
Q<std::vector<ConstructorInfo>> normalizeConFor(bool reified, Name typeName, std::vector<TyVarBndrUnit> vars,
                                                std::vector<Type> instTypes, Type returnKind, Con con);
Q<DatatypeInfo> normalizeDec(Dec d);
Q<DatatypeInfo> normalizeDecFor(bool reified, Dec d);
Q<DatatypeInfo> reifyDatatype(Name n);
Q<ConstructorInfo> reifyConstructor(Name n);
Q<ConstructorInfo> reifyRecord(Name n);
Q<DatatypeInfo> normalizeInfo(Info i);
Q<DatatypeInfo> normalizeInfoPrime(String entry, bool reified, Info i);
ConstructorInfo lookupByConstructorName(const Name& c, const DatatypeInfo& info);
ConstructorInfo lookupByRecordName(const Name& s, const DatatypeInfo& info);
Type datatypeType(const DatatypeInfo& info);

}  // namespace reflix

// ---- printing and reading ----

namespace platform {

template <>
struct Show<reflix::Unpackedness> : ShowDefaults<reflix::Unpackedness> {
  static void showsPrec(int, reflix::Unpackedness x, String& out);
};
template <>
struct Show<reflix::Strictness> : ShowDefaults<reflix::Strictness> {
  static void showsPrec(int, reflix::Strictness x, String& out);
};
template <>
struct Show<reflix::DatatypeVariant> : ShowDefaults<reflix::DatatypeVariant> {
  static void showsPrec(int, reflix::DatatypeVariant x, String& out);
};
template <>
struct Show<reflix::ConstructorVariant> : ShowDefaults<reflix::ConstructorVariant> {
  static void showsPrec(int d, const reflix::ConstructorVariant& x, String& out);
};
template <>
struct Show<reflix::FieldStrictness> : ShowDefaults<reflix::FieldStrictness> {
  static void showsPrec(int d, const reflix::FieldStrictness& x, String& out);
};
template <>
struct Show<reflix::ConstructorInfo> : ShowDefaults<reflix::ConstructorInfo> {
  static void showsPrec(int d, const reflix::ConstructorInfo& x, String& out);
};
template <>
struct Show<reflix::DatatypeInfo> : ShowDefaults<reflix::DatatypeInfo> {
  static void showsPrec(int d, const reflix::DatatypeInfo& x, String& out);
};
template <>
struct Read<reflix::DatatypeVariant> : ReadDefaults<reflix::DatatypeVariant> {
  static ReadPrec<reflix::DatatypeVariant> readPrec();
};

// The one type declaration of every model type: their data descriptors and child access,
// type representations and generic representations come from it. The fields of the records
// hold the reflection model's own values (names, types, binders), handed to the caller's
// functions with their static types.
template <>
struct Declare<reflix::Unpackedness> {
  static constexpr auto value =
      decl::enumeration<reflix::Unpackedness>("Unpackedness", "Language.Hostlang.Metra.Datatype", "reflix",
                                              "UnspecifiedUnpackedness", "NoUnpack", "Unpack");
};
template <>
struct Declare<reflix::Strictness> {
  static constexpr auto value = decl::enumeration<reflix::Strictness>(
      "Strictness", "Language.Hostlang.Metra.Datatype", "reflix", "UnspecifiedStrictness", "Lazy", "Strict");
};
template <>
struct Declare<reflix::DatatypeVariant> {
  static constexpr auto value =
      decl::enumeration<reflix::DatatypeVariant>("DatatypeVariant", "Language.Hostlang.Metra.Datatype", "reflix",
                                                 "Datatype", "Newtype", "DataInstance", "NewtypeInstance", "TypeData");
};
template <>
struct Declare<reflix::ConstructorVariant> {
  using T = reflix::ConstructorVariant;
  static constexpr auto value = decl::dataType<T>(
      "ConstructorVariant", "Language.Hostlang.Metra.Datatype", "reflix",
      decl::constructor<T>(
          "NormalConstructor", [] { return T{T::Tag::NormalConstructor, {}}; },
          [](const T& v) { return v.tag == T::Tag::NormalConstructor; }),
      decl::constructor<T>(
          "InfixConstructor", [] { return T{T::Tag::InfixConstructor, {}}; },
          [](const T& v) { return v.tag == T::Tag::InfixConstructor; }),
      decl::constructor<T>(
          "RecordConstructor", [](std::vector<Name> ns) { return reflix::RecordConstructor(std::move(ns)); },
          [](const T& v) { return v.tag == T::Tag::RecordConstructor; }, decl::field<&T::recordNames>()));
};
template <>
struct Declare<reflix::ConstructorInfo> {
  using T = reflix::ConstructorInfo;
  static constexpr auto value = decl::dataType<T>(
      "ConstructorInfo", "Language.Hostlang.Metra.Datatype", "reflix",
      decl::product<T>("ConstructorInfo", decl::field<&T::constructorName>("constructorName"),
                       decl::field<&T::constructorVars>("constructorVars"),
                       decl::field<&T::constructorContext>("constructorContext"),
                       decl::field<&T::constructorFields>("constructorFields"),
                       decl::field<&T::constructorStrictness>("constructorStrictness"),
                       decl::field<&T::constructorVariant>("constructorVariant")));
};
template <>
struct Declare<reflix::DatatypeInfo> {
  using T = reflix::DatatypeInfo;
  static constexpr auto value = decl::dataType<T>(
      "DatatypeInfo", "Language.Hostlang.Metra.Datatype", "reflix",
      decl::product<T>("DatatypeInfo", decl::field<&T::datatypeContext>("datatypeContext"),
                       decl::field<&T::datatypeName>("datatypeName"), decl::field<&T::datatypeVars>("datatypeVars"),
                       decl::field<&T::datatypeInstTypes>("datatypeInstTypes"),
                       decl::field<&T::datatypeVariant>("datatypeVariant"),
                       decl::field<&T::datatypeReturnKind>("datatypeReturnKind"),
                       decl::field<&T::datatypeCons>("datatypeCons")));
};
template <>
struct Declare<reflix::FieldStrictness> {
  static constexpr auto value = decl::dataType<reflix::FieldStrictness>(
      "FieldStrictness", "Language.Hostlang.Metra.Datatype", "reflix",
      decl::product<reflix::FieldStrictness>(
          "FieldStrictness", decl::field<&reflix::FieldStrictness::fieldUnpackedness>("fieldUnpackedness"),
          decl::field<&reflix::FieldStrictness::fieldStrictness>("fieldStrictness")));
};

}  // namespace platform
