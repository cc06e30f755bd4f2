#pragma once
// The syntax tree of the compile-time reflection model: expressions (`Exp`), patterns
// (`Pat`), types (`Type`), literals (`Lit`, `TyLit`) and declarations (`Dec`).
//
// Each syntactic category is a handle to an immutable, shared node that holds one of the
// category's alternatives, a plain struct named after the constructor:
//
//   Exp e = AppE{ConE{just}, LitE{IntegerL{1}}};
//   if (const AppE* app = e.as<AppE>()) ... app->fun ...
//   std::visit(visitor, e.node());
//
// Copying a handle is O(1). Equality is structural. The printed form (`showSyntax`, and the
// `Show` trait of every category and of `Lit`/`TyLit`) is the derived constructor form,
// "AppE (ConE Data.Maybe.Just) (LitE (IntegerL 1))", names in their printed form.
//
// The categories are open: a new alternative is a struct with the node header below
// (its constructor name and its fields, in order), added to the category's variant. Every
// walk over the tree (destruction, equality, printing) is written once over the fields, so
// that a new alternative needs nothing else. The walks use explicit work lists, never the
// C++ stack, so trees of any depth are safe.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <platform/Data/FieldAnnotations.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Language/Reflect/Name.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/Show.hpp>

// The header of one alternative: its constructor name, its fields in order, and equality.
#define PLATFORM_SYNTAX_NODE(CON, ...)                                        \
  static constexpr std::string_view conName = #CON;                           \
  auto fields() const { return std::tie(__VA_ARGS__); }                       \
  auto fields() { return std::tie(__VA_ARGS__); }                             \
  friend bool operator==(const CON& a, const CON& b) { return a.fields() == b.fields(); }

namespace platform {

namespace detail {

struct SyntaxNode;
// Node pairs still to compare, for equality without recursion.
using PendingPairs = std::vector<std::pair<const SyntaxNode*, const SyntaxNode*>>;
// One step of the printer: a node to print at a precedence, or (node empty) text.
struct ShowTask {
  const SyntaxNode* node;
  int precedence;
  String text;
};

// The shared part of every node: how the generic walks reach the fields of the alternative
// it holds.
struct SyntaxNode {
  SyntaxNode() = default;
  SyntaxNode(const SyntaxNode&) = delete;
  SyntaxNode& operator=(const SyntaxNode&) = delete;
  virtual ~SyntaxNode();
  // Moves the node pointers of the fields into `out` (the node is being destroyed).
  virtual void releaseChildren(std::vector<std::shared_ptr<SyntaxNode>>& out) noexcept = 0;
  // Whether the other node (of the same category) has the same alternative and equal
  // fields; sub-trees are left in `pending`.
  virtual bool shallowEqual(const SyntaxNode& other, PendingPairs& pending) const = 0;
  // The printed form at a precedence, as steps in printing order.
  virtual void showTasks(int precedence, std::vector<ShowTask>& out) const = 0;
};

// Destroys a node chain with a work list instead of recursion.
void releaseNode(std::shared_ptr<SyntaxNode> p) noexcept;
bool syntaxTreesEqual(const SyntaxNode* a, const SyntaxNode* b);
void showSyntaxTree(const SyntaxNode* node, int precedence, String& out);

// A reference to a node; the category handles derive from it.
class SyntaxHandle {
 public:
  SyntaxHandle(const SyntaxHandle&) = default;
  SyntaxHandle(SyntaxHandle&&) noexcept = default;
  SyntaxHandle& operator=(const SyntaxHandle& o) {
    if (this != &o) {
      auto old = std::move(p_);
      p_ = o.p_;
      releaseNode(std::move(old));
    }
    return *this;
  }
  SyntaxHandle& operator=(SyntaxHandle&& o) noexcept {
    if (this != &o) {
      auto old = std::move(p_);
      p_ = std::move(o.p_);
      releaseNode(std::move(old));
    }
    return *this;
  }
  ~SyntaxHandle() {
    if (p_) releaseNode(std::move(p_));
  }

  const SyntaxNode* nodePointer() const noexcept { return p_.get(); }

 protected:
  explicit SyntaxHandle(std::shared_ptr<SyntaxNode> p) noexcept : p_(std::move(p)) {}

 private:
  friend struct SyntaxAccess;
  std::shared_ptr<SyntaxNode> p_;
};

struct SyntaxAccess {
  static std::shared_ptr<SyntaxNode>& pointer(SyntaxHandle& h) noexcept { return h.p_; }
};

template <class Variant>
struct NodeOf;

}  // namespace detail

// ---- literals -----------------------------------------------------------------------------

struct CharL {
  Char value;
  PLATFORM_SYNTAX_NODE(CharL, value)
};
struct StringL {
  String value;
  PLATFORM_SYNTAX_NODE(StringL, value)
};
struct IntegerL {
  Integer value;
  PLATFORM_SYNTAX_NODE(IntegerL, value)
};
struct RationalL {
  Rational value;
  PLATFORM_SYNTAX_NODE(RationalL, value)
};
// The bytes of a primitive (unboxed) string.
struct StringPrimL {
  std::vector<std::uint8_t> value;
  PLATFORM_SYNTAX_NODE(StringPrimL, value)
};

// A literal: a plain value (literals hold no sub-trees).
class Lit {
 public:
  using Variant = std::variant<CharL, StringL, IntegerL, RationalL, StringPrimL>;
  template <class A>
    requires std::is_constructible_v<Variant, A&&>
  Lit(A&& a) : v_(std::forward<A>(a)) {}
  const Variant& node() const noexcept { return v_; }
  template <class A>
  const A* as() const noexcept {
    return std::get_if<A>(&v_);
  }
  template <class A>
  bool is() const noexcept {
    return std::holds_alternative<A>(v_);
  }
  friend bool operator==(const Lit&, const Lit&) = default;

 private:
  Variant v_;
};

// Type-level literals.
struct NumTyLit {
  Integer value;
  PLATFORM_SYNTAX_NODE(NumTyLit, value)
};
struct StrTyLit {
  String value;
  PLATFORM_SYNTAX_NODE(StrTyLit, value)
};
struct CharTyLit {
  Char value;
  PLATFORM_SYNTAX_NODE(CharTyLit, value)
};

class TyLit {
 public:
  using Variant = std::variant<NumTyLit, StrTyLit, CharTyLit>;
  template <class A>
    requires std::is_constructible_v<Variant, A&&>
  TyLit(A&& a) : v_(std::forward<A>(a)) {}
  const Variant& node() const noexcept { return v_; }
  template <class A>
  const A* as() const noexcept {
    return std::get_if<A>(&v_);
  }
  friend bool operator==(const TyLit&, const TyLit&) = default;

 private:
  Variant v_;
};

// ---- plain enumerations of the tree ------------------------------------------------------

// The flag of a `forall` binder: written by the user, or inferred.
enum class Specificity : std::uint8_t { SpecifiedSpec, InferredSpec };
inline constexpr Specificity SpecifiedSpec = Specificity::SpecifiedSpec;
inline constexpr Specificity InferredSpec = Specificity::InferredSpec;
// The unpacking and strictness annotations written on a constructor field are
// `SourceUnpackedness` and `SourceStrictness` (Data/FieldAnnotations.hpp).
// The strategy of a deriving clause.
enum class DerivStrategy : std::uint8_t { StockStrategy, AnyclassStrategy, NewtypeStrategy };
// The direction of a fixity: left-, right- or non-associative.
using FixityDirection = Associativity;

// ---- the categories with sub-trees ---------------------------------------------------------

// Alternatives, in constructor order.
struct VarE;
struct ConE;
struct LitE;
struct AppE;
struct InfixE;
struct ListE;
struct TupE;
struct SigE;
using ExpVariant = std::variant<VarE, ConE, LitE, AppE, InfixE, ListE, TupE, SigE>;

struct LitP;
struct VarP;
struct TupP;
struct ConP;
struct WildP;
struct ListP;
struct SigP;
using PatVariant = std::variant<LitP, VarP, TupP, ConP, WildP, ListP, SigP>;

struct ConT;
struct VarT;
struct AppT;
struct ArrowT;
struct ListT;
struct TupleT;
struct LitT;
struct PromotedConsT;
struct PromotedNilT;
struct ForallT;
struct ForallVisT;
struct AppKindT;
struct SigT;
struct PromotedT;
struct InfixT;
struct UInfixT;
struct PromotedInfixT;
struct PromotedUInfixT;
struct ParensT;
struct EqualityT;
struct StarT;
struct ImplicitParamT;
using TypeVariant = std::variant<ConT, VarT, AppT, ArrowT, ListT, TupleT, LitT, PromotedConsT, PromotedNilT, ForallT,
                                 ForallVisT, AppKindT, SigT, PromotedT, InfixT, UInfixT, PromotedInfixT,
                                 PromotedUInfixT, ParensT, EqualityT, StarT, ImplicitParamT>;

struct SigD;
struct DataD;
struct NewtypeD;
struct TypeDataD;
struct DataInstD;
struct NewtypeInstD;
struct TySynD;
struct ClassD;
struct DataFamilyD;
struct OpenTypeFamilyD;
struct TySynInstD;
struct PragmaD;
using DecVariant = std::variant<SigD, DataD, NewtypeD, TypeDataD, DataInstD, NewtypeInstD, TySynD, ClassD, DataFamilyD,
                                OpenTypeFamilyD, TySynInstD, PragmaD>;

struct NormalC;
struct RecC;
struct InfixC;
struct ForallC;
struct GadtC;
struct RecGadtC;
using ConVariant = std::variant<NormalC, RecC, InfixC, ForallC, GadtC, RecGadtC>;

struct ClassI;
struct TyConI;
struct FamilyI;
struct PrimTyConI;
struct DataConI;
struct PatSynI;
struct VarI;
struct ClassOpI;
struct TyVarI;
using InfoVariant = std::variant<ClassI, TyConI, FamilyI, PrimTyConI, DataConI, PatSynI, VarI, ClassOpI, TyVarI>;

// The handle of one category. `Alt` structs name their category as `category`.
template <class Self, class V>
class SyntaxOf : public detail::SyntaxHandle {
 public:
  using Variant = V;
  template <class A>
    requires std::is_same_v<typename std::decay_t<A>::category, Self>
  SyntaxOf(A&& alt);

  const V& node() const noexcept;
  template <class A>
  const A* as() const noexcept {
    return std::get_if<A>(&node());
  }
  template <class A>
  bool is() const noexcept {
    return std::holds_alternative<A>(node());
  }
  // The position of the alternative in the variant (the constructor index from 0).
  std::size_t index() const noexcept { return node().index(); }

  friend bool operator==(const SyntaxOf& a, const SyntaxOf& b) {
    return detail::syntaxTreesEqual(a.nodePointer(), b.nodePointer());
  }
};

class Exp : public SyntaxOf<Exp, ExpVariant> {
  using SyntaxOf::SyntaxOf;
};
class Pat : public SyntaxOf<Pat, PatVariant> {
  using SyntaxOf::SyntaxOf;
};
class Type : public SyntaxOf<Type, TypeVariant> {
  using SyntaxOf::SyntaxOf;
};
class Dec : public SyntaxOf<Dec, DecVariant> {
  using SyntaxOf::SyntaxOf;
};
// A data constructor of a declaration.
class Con : public SyntaxOf<Con, ConVariant> {
  using SyntaxOf::SyntaxOf;
};
// What the declaration table knows about a name (see Reify.hpp).
class Info : public SyntaxOf<Info, InfoVariant> {
  using SyntaxOf::SyntaxOf;
};

// ---- type-variable binders ----
//
// A binder carries a flag: `Specificity` for the binders of a `forall` type, `Unit` for the
// binders of declarations (every declaration binder is required).
template <class Flag>
class TyVarBndr;
template <class Flag>
struct PlainTV {
  using category = TyVarBndr<Flag>;
  Name name;
  Flag flag;
  PLATFORM_SYNTAX_NODE(PlainTV, name, flag)
};
template <class Flag>
struct KindedTV {
  using category = TyVarBndr<Flag>;
  Name name;
  Flag flag;
  Type kind;
  PLATFORM_SYNTAX_NODE(KindedTV, name, flag, kind)
};
template <class Flag>
class TyVarBndr : public SyntaxOf<TyVarBndr<Flag>, std::variant<PlainTV<Flag>, KindedTV<Flag>>> {
  using Base = SyntaxOf<TyVarBndr<Flag>, std::variant<PlainTV<Flag>, KindedTV<Flag>>>;

 public:
  using Base::Base;
};

// ---- expressions ----

struct VarE {
  using category = Exp;
  Name name;
  PLATFORM_SYNTAX_NODE(VarE, name)
};
struct ConE {
  using category = Exp;
  Name name;
  PLATFORM_SYNTAX_NODE(ConE, name)
};
struct LitE {
  using category = Exp;
  Lit lit;
  PLATFORM_SYNTAX_NODE(LitE, lit)
};
struct AppE {
  using category = Exp;
  Exp fun;
  Exp arg;
  PLATFORM_SYNTAX_NODE(AppE, fun, arg)
};
// An infix application, or a section when an operand is absent.
struct InfixE {
  using category = Exp;
  std::optional<Exp> left;
  Exp op;
  std::optional<Exp> right;
  PLATFORM_SYNTAX_NODE(InfixE, left, op, right)
};
struct ListE {
  using category = Exp;
  std::vector<Exp> elements;
  PLATFORM_SYNTAX_NODE(ListE, elements)
};
// A tuple (a tuple section where a component is absent); no components is the unit value.
struct TupE {
  using category = Exp;
  std::vector<std::optional<Exp>> components;
  PLATFORM_SYNTAX_NODE(TupE, components)
};
// An expression with a type signature.
struct SigE {
  using category = Exp;
  Exp exp;
  Type type;
  PLATFORM_SYNTAX_NODE(SigE, exp, type)
};

// ---- patterns ----

struct LitP {
  using category = Pat;
  Lit lit;
  PLATFORM_SYNTAX_NODE(LitP, lit)
};
struct VarP {
  using category = Pat;
  Name name;
  PLATFORM_SYNTAX_NODE(VarP, name)
};
struct TupP {
  using category = Pat;
  std::vector<Pat> components;
  PLATFORM_SYNTAX_NODE(TupP, components)
};
// A constructor pattern with its explicit type arguments and its sub-patterns.
struct ConP {
  using category = Pat;
  Name name;
  std::vector<Type> typeArgs;
  std::vector<Pat> args;
  PLATFORM_SYNTAX_NODE(ConP, name, typeArgs, args)
};
struct WildP {
  using category = Pat;
  PLATFORM_SYNTAX_NODE(WildP)
};
struct ListP {
  using category = Pat;
  std::vector<Pat> elements;
  PLATFORM_SYNTAX_NODE(ListP, elements)
};
struct SigP {
  using category = Pat;
  Pat pat;
  Type type;
  PLATFORM_SYNTAX_NODE(SigP, pat, type)
};

// ---- types ----

struct ConT {
  using category = Type;
  Name name;
  PLATFORM_SYNTAX_NODE(ConT, name)
};
struct VarT {
  using category = Type;
  Name name;
  PLATFORM_SYNTAX_NODE(VarT, name)
};
struct AppT {
  using category = Type;
  Type fun;
  Type arg;
  PLATFORM_SYNTAX_NODE(AppT, fun, arg)
};
// The function arrow as a type constructor: AppT (AppT ArrowT a) b is a -> b.
struct ArrowT {
  using category = Type;
  PLATFORM_SYNTAX_NODE(ArrowT)
};
// The list type constructor.
struct ListT {
  using category = Type;
  PLATFORM_SYNTAX_NODE(ListT)
};
// The tuple type constructor of an arity (0 is the unit type).
struct TupleT {
  using category = Type;
  Int arity;
  PLATFORM_SYNTAX_NODE(TupleT, arity)
};
struct LitT {
  using category = Type;
  TyLit lit;
  PLATFORM_SYNTAX_NODE(LitT, lit)
};
// The promoted list constructors: AppT (AppT PromotedConsT x) xs, and the empty list.
struct PromotedConsT {
  using category = Type;
  PLATFORM_SYNTAX_NODE(PromotedConsT)
};
struct PromotedNilT {
  using category = Type;
  PLATFORM_SYNTAX_NODE(PromotedNilT)
};

// An explicitly quantified type: forall binders. context => body.
struct ForallT {
  using category = Type;
  std::vector<TyVarBndr<Specificity>> binders;
  std::vector<Type> context;
  Type body;
  PLATFORM_SYNTAX_NODE(ForallT, binders, context, body)
};
// A visible dependent quantifier: forall binders -> body.
struct ForallVisT {
  using category = Type;
  std::vector<TyVarBndr<Unit>> binders;
  Type body;
  PLATFORM_SYNTAX_NODE(ForallVisT, binders, body)
};
// An explicit kind application: type @kind.
struct AppKindT {
  using category = Type;
  Type type;
  Type kind;
  PLATFORM_SYNTAX_NODE(AppKindT, type, kind)
};
// A type with a kind signature: (type :: kind).
struct SigT {
  using category = Type;
  Type type;
  Type kind;
  PLATFORM_SYNTAX_NODE(SigT, type, kind)
};
// A promoted data constructor.
struct PromotedT {
  using category = Type;
  Name name;
  PLATFORM_SYNTAX_NODE(PromotedT, name)
};
// A resolved infix application of a type operator.
struct InfixT {
  using category = Type;
  Type left;
  Name op;
  Type right;
  PLATFORM_SYNTAX_NODE(InfixT, left, op, right)
};
// An infix application whose association is not known yet (a chain still to resolve).
struct UInfixT {
  using category = Type;
  Type left;
  Name op;
  Type right;
  PLATFORM_SYNTAX_NODE(UInfixT, left, op, right)
};
// The same two forms with a promoted operator.
struct PromotedInfixT {
  using category = Type;
  Type left;
  Name op;
  Type right;
  PLATFORM_SYNTAX_NODE(PromotedInfixT, left, op, right)
};
struct PromotedUInfixT {
  using category = Type;
  Type left;
  Name op;
  Type right;
  PLATFORM_SYNTAX_NODE(PromotedUInfixT, left, op, right)
};
// Parentheses written in the source.
struct ParensT {
  using category = Type;
  Type type;
  PLATFORM_SYNTAX_NODE(ParensT, type)
};
// The equality constraint constructor: AppT (AppT EqualityT a) b is a ~ b.
struct EqualityT {
  using category = Type;
  PLATFORM_SYNTAX_NODE(EqualityT)
};
// The kind of ordinary types.
struct StarT {
  using category = Type;
  PLATFORM_SYNTAX_NODE(StarT)
};
// An implicit-parameter constraint: ?name :: type.
struct ImplicitParamT {
  using category = Type;
  String name;
  Type type;
  PLATFORM_SYNTAX_NODE(ImplicitParamT, name, type)
};

// ---- data constructors ----

// The source annotations of a field: unpacking, then strictness.
struct Bang {
  SourceUnpackedness unpackedness;
  SourceStrictness strictness;
  PLATFORM_SYNTAX_NODE(Bang, unpackedness, strictness)
};
using BangType = std::pair<Bang, Type>;
using VarBangType = std::tuple<Name, Bang, Type>;

struct NormalC {
  using category = Con;
  Name name;
  std::vector<BangType> fields_;
  PLATFORM_SYNTAX_NODE(NormalC, name, fields_)
};
struct RecC {
  using category = Con;
  Name name;
  std::vector<VarBangType> fields_;
  PLATFORM_SYNTAX_NODE(RecC, name, fields_)
};
struct InfixC {
  using category = Con;
  BangType left;
  Name name;
  BangType right;
  PLATFORM_SYNTAX_NODE(InfixC, left, name, right)
};
// A constructor under a quantifier with a context.
struct ForallC {
  using category = Con;
  std::vector<TyVarBndr<Specificity>> binders;
  std::vector<Type> context;
  Con con;
  PLATFORM_SYNTAX_NODE(ForallC, binders, context, con)
};
// GADT-style constructors: several names may share one signature.
struct GadtC {
  using category = Con;
  std::vector<Name> names;
  std::vector<BangType> fields_;
  Type result;
  PLATFORM_SYNTAX_NODE(GadtC, names, fields_, result)
};
struct RecGadtC {
  using category = Con;
  std::vector<Name> names;
  std::vector<VarBangType> fields_;
  Type result;
  PLATFORM_SYNTAX_NODE(RecGadtC, names, fields_, result)
};

// ---- declarations ----

// A deriving clause: an optional strategy and the derived classes.
struct DerivClause {
  std::optional<DerivStrategy> strategy;
  std::vector<Type> predicates;
  PLATFORM_SYNTAX_NODE(DerivClause, strategy, predicates)
};
// One equation of a type family instance: optional explicit binders, left and right sides.
struct TySynEqn {
  std::optional<std::vector<TyVarBndr<Unit>>> binders;
  Type lhs;
  Type rhs;
  PLATFORM_SYNTAX_NODE(TySynEqn, binders, lhs, rhs)
};
// A line pragma: the line number and file name of the code that follows.
struct LineP {
  Int line;
  String file;
  PLATFORM_SYNTAX_NODE(LineP, line, file)
};
// The fixity of an operator is the platform's `Fixity` (Text/Show.hpp): its direction
// (`FixityDirection`) and precedence. A name without a fixity declaration has the default
// fixity, left-associative at the highest precedence.
inline constexpr int maxPrecedence = 9;
inline constexpr Fixity defaultFixity() { return Fixity{FixityDirection::LeftAssociative, maxPrecedence}; }

// A type signature declaration.
struct SigD {
  using category = Dec;
  Name name;
  Type type;
  PLATFORM_SYNTAX_NODE(SigD, name, type)
};
struct DataD {
  using category = Dec;
  std::vector<Type> context;
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  std::optional<Type> kind;
  std::vector<Con> cons;
  std::vector<DerivClause> deriving;
  PLATFORM_SYNTAX_NODE(DataD, context, name, binders, kind, cons, deriving)
};
struct NewtypeD {
  using category = Dec;
  std::vector<Type> context;
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  std::optional<Type> kind;
  Con con;
  std::vector<DerivClause> deriving;
  PLATFORM_SYNTAX_NODE(NewtypeD, context, name, binders, kind, con, deriving)
};
// A data declaration whose constructors live at the type level only.
struct TypeDataD {
  using category = Dec;
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  std::optional<Type> kind;
  std::vector<Con> cons;
  PLATFORM_SYNTAX_NODE(TypeDataD, name, binders, kind, cons)
};
// An instance of a data family: context, optional explicit binders, the instance head
// (the family applied to its arguments), optional kind, constructors, deriving clauses.
struct DataInstD {
  using category = Dec;
  std::vector<Type> context;
  std::optional<std::vector<TyVarBndr<Unit>>> binders;
  Type head;
  std::optional<Type> kind;
  std::vector<Con> cons;
  std::vector<DerivClause> deriving;
  PLATFORM_SYNTAX_NODE(DataInstD, context, binders, head, kind, cons, deriving)
};
struct NewtypeInstD {
  using category = Dec;
  std::vector<Type> context;
  std::optional<std::vector<TyVarBndr<Unit>>> binders;
  Type head;
  std::optional<Type> kind;
  Con con;
  std::vector<DerivClause> deriving;
  PLATFORM_SYNTAX_NODE(NewtypeInstD, context, binders, head, kind, con, deriving)
};
// A type synonym: name, binders, right-hand side.
struct TySynD {
  using category = Dec;
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  Type rhs;
  PLATFORM_SYNTAX_NODE(TySynD, name, binders, rhs)
};
struct ClassD {
  using category = Dec;
  std::vector<Type> context;
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  std::vector<Dec> decs;
  PLATFORM_SYNTAX_NODE(ClassD, context, name, binders, decs)
};
struct DataFamilyD {
  using category = Dec;
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  std::optional<Type> kind;
  PLATFORM_SYNTAX_NODE(DataFamilyD, name, binders, kind)
};
struct OpenTypeFamilyD {
  using category = Dec;
  Name name;
  std::vector<TyVarBndr<Unit>> binders;
  std::optional<Type> kind;
  PLATFORM_SYNTAX_NODE(OpenTypeFamilyD, name, binders, kind)
};
struct TySynInstD {
  using category = Dec;
  TySynEqn equation;
  PLATFORM_SYNTAX_NODE(TySynInstD, equation)
};
struct PragmaD {
  using category = Dec;
  LineP pragma;
  PLATFORM_SYNTAX_NODE(PragmaD, pragma)
};

// ---- what is known about a name ----

// A class with its declaration and instances.
struct ClassI {
  using category = Info;
  Dec dec;
  std::vector<Dec> instances;
  PLATFORM_SYNTAX_NODE(ClassI, dec, instances)
};
// A type constructor (data type, newtype, synonym) with its declaration.
struct TyConI {
  using category = Info;
  Dec dec;
  PLATFORM_SYNTAX_NODE(TyConI, dec)
};
// A family with its declaration and instances.
struct FamilyI {
  using category = Info;
  Dec dec;
  std::vector<Dec> instances;
  PLATFORM_SYNTAX_NODE(FamilyI, dec, instances)
};
// A primitive type constructor: name, arity, whether it is unlifted.
struct PrimTyConI {
  using category = Info;
  Name name;
  Int arity;
  bool unlifted;
  PLATFORM_SYNTAX_NODE(PrimTyConI, name, arity, unlifted)
};
// A data constructor: name, type, parent type constructor.
struct DataConI {
  using category = Info;
  Name name;
  Type type;
  Name parent;
  PLATFORM_SYNTAX_NODE(DataConI, name, type, parent)
};
struct PatSynI {
  using category = Info;
  Name name;
  Type type;
  PLATFORM_SYNTAX_NODE(PatSynI, name, type)
};
// A value (a function, a record selector): name, type, optional declaration.
struct VarI {
  using category = Info;
  Name name;
  Type type;
  std::optional<Dec> dec;
  PLATFORM_SYNTAX_NODE(VarI, name, type, dec)
};
// A class method: name, type, class.
struct ClassOpI {
  using category = Info;
  Name name;
  Type type;
  Name cls;
  PLATFORM_SYNTAX_NODE(ClassOpI, name, type, cls)
};
struct TyVarI {
  using category = Info;
  Name name;
  Type type;
  PLATFORM_SYNTAX_NODE(TyVarI, name, type)
};

// ---- the node and the generic walks over fields ---------------------------------------------

namespace detail {

template <class T>
struct IsHandle : std::is_base_of<SyntaxHandle, T> {};
// Field shapes the walks look into: a handle, an optional value, a sequence of handles or of
// optional handles. Every other field is a leaf.
template <class F>
concept OptionalField = requires(const F& f) {
  f.has_value();
  *f;
};
template <class F>
concept TreeElement = IsHandle<F>::value || (OptionalField<F> && IsHandle<typename F::value_type>::value);

// Printed forms of the fields that hold no sub-tree, at a precedence.
void showLeaf(int precedence, const Name& n, String& out);
void showLeaf(int precedence, const Lit& l, String& out);
void showLeaf(int precedence, const TyLit& l, String& out);
void showLeaf(int precedence, const Integer& i, String& out);
void showLeaf(int precedence, const Rational& r, String& out);
void showLeaf(int precedence, Int i, String& out);
void showLeaf(int precedence, Char c, String& out);
void showLeaf(int precedence, const String& s, String& out);
void showLeaf(int precedence, const std::vector<std::uint8_t>& bytes, String& out);
void showLeaf(int precedence, bool b, String& out);
void showLeaf(int precedence, Unit u, String& out);
void showLeaf(int precedence, Specificity s, String& out);
void showLeaf(int precedence, SourceUnpackedness s, String& out);
void showLeaf(int precedence, SourceStrictness s, String& out);
void showLeaf(int precedence, DerivStrategy s, String& out);

template <class F>
struct IsVector : std::false_type {};
template <class X, class A>
struct IsVector<std::vector<X, A>> : std::bool_constant<!std::is_same_v<X, std::uint8_t>> {};
template <class F>
struct IsTupleLike : std::false_type {};
template <class X, class Y>
struct IsTupleLike<std::pair<X, Y>> : std::true_type {};
template <class... X>
struct IsTupleLike<std::tuple<X...>> : std::true_type {};
// A plain record of the tree that is not a node of its own (a deriving clause, a fixity):
// it has the node header but no category, and its fields are walked in place.
template <class F>
concept ProductField = !IsHandle<F>::value && requires(const F& f) {
  F::conName;
  f.fields();
};
template <class F>
concept TreeSequence = IsVector<F>::value;

inline void appendText(std::vector<ShowTask>& out, std::u32string_view text) {
  if (!out.empty() && !out.back().node) {
    out.back().text += text;
  } else {
    out.push_back({nullptr, 0, String(text)});
  }
}

template <class F>
void fieldTasks(int precedence, const F& f, std::vector<ShowTask>& out) {
  if constexpr (IsHandle<F>::value) {
    out.push_back({f.nodePointer(), precedence, {}});
  } else if constexpr (OptionalField<F>) {
    if (!f) {
      appendText(out, U"Nothing");
    } else {
      if (precedence > 10) appendText(out, U"(");
      appendText(out, U"Just ");
      fieldTasks(11, *f, out);
      if (precedence > 10) appendText(out, U")");
    }
  } else if constexpr (TreeSequence<F>) {
    appendText(out, U"[");
    bool first = true;
    for (const auto& x : f) {
      if (!first) appendText(out, U",");
      first = false;
      fieldTasks(0, x, out);
    }
    appendText(out, U"]");
  } else if constexpr (IsTupleLike<F>::value) {
    appendText(out, U"(");
    bool first = true;
    std::apply(
        [&](const auto&... x) {
          ((appendText(out, first ? U"" : U","), first = false, fieldTasks(0, x, out)), ...);
        },
        f);
    appendText(out, U")");
  } else if constexpr (ProductField<F>) {
    auto fs = f.fields();
    constexpr bool hasFields = std::tuple_size_v<decltype(fs)> > 0;
    if (hasFields && precedence > 10) appendText(out, U"(");
    appendText(out, ascii(F::conName));
    std::apply([&](const auto&... x) { ((appendText(out, U" "), fieldTasks(11, x, out)), ...); }, fs);
    if (hasFields && precedence > 10) appendText(out, U")");
  } else {
    String text;
    showLeaf(precedence, f, text);
    appendText(out, text);
  }
}

// Moves the node pointers held by one field into `out`.
template <class F>
void releaseField(F& f, std::vector<std::shared_ptr<SyntaxNode>>& out) noexcept {
  if constexpr (IsHandle<F>::value) {
    auto& p = SyntaxAccess::pointer(f);
    if (p) out.push_back(std::move(p));
  } else if constexpr (OptionalField<F>) {
    if (f) releaseField(*f, out);
  } else if constexpr (TreeSequence<F>) {
    for (auto& x : f) releaseField(x, out);
  } else if constexpr (IsTupleLike<F>::value) {
    std::apply([&](auto&... x) { (releaseField(x, out), ...); }, f);
  } else if constexpr (ProductField<F>) {
    std::apply([&](auto&... x) { (releaseField(x, out), ...); }, f.fields());
  }
}

template <class F>
bool shallowFieldEqual(const F& a, const F& b, PendingPairs& pending) {
  if constexpr (IsHandle<F>::value) {
    pending.emplace_back(a.nodePointer(), b.nodePointer());
    return true;
  } else if constexpr (OptionalField<F>) {
    if (a.has_value() != b.has_value()) return false;
    return !a || shallowFieldEqual(*a, *b, pending);
  } else if constexpr (TreeSequence<F>) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!shallowFieldEqual(a[i], b[i], pending)) return false;
    return true;
  } else if constexpr (IsTupleLike<F>::value) {
    return std::apply(
        [&](const auto&... x) {
          return std::apply([&](const auto&... y) { return (shallowFieldEqual(x, y, pending) && ...); }, b);
        },
        a);
  } else if constexpr (ProductField<F>) {
    return std::apply(
        [&](const auto&... x) {
          return std::apply([&](const auto&... y) { return (shallowFieldEqual(x, y, pending) && ...); },
                            b.fields());
        },
        a.fields());
  } else {
    return a == b;
  }
}

template <class Variant>
struct NodeOf final : SyntaxNode {
  template <class... A>
  explicit NodeOf(A&&... a) : v(std::forward<A>(a)...) {}

  void releaseChildren(std::vector<std::shared_ptr<SyntaxNode>>& out) noexcept override {
    std::visit([&](auto& alt) { std::apply([&](auto&... f) { (releaseField(f, out), ...); }, alt.fields()); }, v);
  }

  bool shallowEqual(const SyntaxNode& other, PendingPairs& pending) const override {
    const Variant& w = static_cast<const NodeOf&>(other).v;
    if (v.index() != w.index()) return false;
    return std::visit(
        [&](const auto& a) {
          const auto& b = *std::get_if<std::decay_t<decltype(a)>>(&w);
          return std::apply(
              [&](const auto&... fa) {
                return std::apply([&](const auto&... fb) { return (shallowFieldEqual(fa, fb, pending) && ...); },
                                  b.fields());
              },
              a.fields());
        },
        v);
  }

  void showTasks(int precedence, std::vector<ShowTask>& out) const override {
    std::visit(
        [&](const auto& alt) {
          using A = std::decay_t<decltype(alt)>;
          constexpr std::string_view name = A::conName;
          auto fs = alt.fields();
          constexpr bool hasFields = std::tuple_size_v<decltype(fs)> > 0;
          if (hasFields && precedence > 10) appendText(out, U"(");
          appendText(out, ascii(name));
          std::apply([&](const auto&... f) { ((appendText(out, U" "), fieldTasks(11, f, out)), ...); }, fs);
          if (hasFields && precedence > 10) appendText(out, U")");
        },
        v);
  }

  Variant v;
};

}  // namespace detail

template <class Self, class V>
template <class A>
  requires std::is_same_v<typename std::decay_t<A>::category, Self>
SyntaxOf<Self, V>::SyntaxOf(A&& alt)
    : SyntaxHandle(std::make_shared<detail::NodeOf<V>>(std::in_place_type<std::decay_t<A>>, std::forward<A>(alt))) {}

template <class Self, class V>
const V& SyntaxOf<Self, V>::node() const noexcept {
  return static_cast<const detail::NodeOf<V>*>(nodePointer())->v;
}

// Applications of a head to arguments, left-nested: appsE(f, {a, b}) is AppE (AppE f a) b.
Exp appsE(Exp head, const std::vector<Exp>& args);
// The same for types.
Type appsT(Type head, const std::vector<Type>& args);

}  // namespace platform

namespace platform {

// The derived printed form of a tree at a precedence, appended or returned.
template <class H>
  requires detail::IsHandle<H>::value
void showsSyntax(int precedence, const H& tree, String& out) {
  detail::showSyntaxTree(tree.nodePointer(), precedence, out);
}
template <class H>
  requires detail::IsHandle<H>::value
String showSyntax(const H& tree) {
  String out;
  detail::showSyntaxTree(tree.nodePointer(), 0, out);
  return out;
}
inline String showSyntax(const Lit& l) {
  String out;
  detail::showLeaf(0, l, out);
  return out;
}
// The facility's pretty printer, used for the trees that messages name: the printed form
// above.
template <class H>
  requires detail::IsHandle<H>::value
String pprint(const H& tree) {
  return showSyntax(tree);
}

// The printing trait over the same printers.
template <class H>
  requires detail::IsHandle<H>::value
struct Show<H> : ShowDefaults<H> {
  static void showsPrec(int precedence, const H& tree, String& out) { showsSyntax(precedence, tree, out); }
};
template <>
struct Show<Lit> : ShowDefaults<Lit> {
  static void showsPrec(int precedence, const Lit& l, String& out) { detail::showLeaf(precedence, l, out); }
};
template <>
struct Show<TyLit> : ShowDefaults<TyLit> {
  static void showsPrec(int precedence, const TyLit& l, String& out) { detail::showLeaf(precedence, l, out); }
};

}  // namespace platform
