#pragma once
// Runtime type representations.
//
// A `TypeRep` is one of four forms: `Type` itself (the kind of ordinary types), a type
// constructor applied to its kind arguments, an application of one representation to
// another, and a function type (multiplicity, argument, result). Each carries a 128-bit
// `Fingerprint`; two representations stand for the same type exactly when their
// fingerprints are equal (`sameTypeRep`). A `TyCon` holds package, module, name, the
// number of kind arguments and its kind (a `KindRep`).
//
// `typeRep<T>()` gives the representation of a type through the `Typeable<T>` trait: every
// declared type (Data/Declare.hpp) has one from its declaration (its `Arguments`, when
// given, are applied in order), and the platform's standard types have theirs here.
// `showTypeRep` prints the platform's text of a type ("Maybe [Int]", "(Int,Bool)",
// "Int -> Int"). `SomeTypeRep` wraps a representation of a type not known in advance,
// `TypeRepOf<T>` one known to stand for T; `kindOf` is the kind, or none when a kind
// variable names no kind argument.
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <platform/Data/Declare.hpp>
#include <platform/Data/String.hpp>
#include <platform/Text/Show.hpp>

namespace platform {

struct Fingerprint {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  friend constexpr auto operator<=>(const Fingerprint&, const Fingerprint&) = default;
};
// The fingerprint of a text, and of a sequence of fingerprints.
Fingerprint fingerprintString(std::string_view s);
Fingerprint fingerprintFingerprints(const std::vector<Fingerprint>& fs);

// The lane count and the lane type of a vector representation, by position (0 to 5 and
// 0 to 9). `vecCountAt`/`vecElemAt` choose the member at a position and raise the derived
// enumeration's out-of-range error ("toEnum{VecCount}: tag (6) is outside of
// enumeration's range (0,5)") beyond the last one.
enum class VecCount : std::uint8_t { Count2, Count4, Count8, Count16, Count32, Count64 };
enum class VecElem : std::uint8_t {
  ElemInt8, ElemInt16, ElemInt32, ElemInt64, ElemWord8, ElemWord16, ElemWord32, ElemWord64, ElemFloat, ElemDouble
};
VecCount vecCountAt(std::int64_t position);
VecElem vecElemAt(std::int64_t position);

// The sort of a type-level literal.
enum class TypeLitSort : std::uint8_t { TypeLitSymbol, TypeLitNat, TypeLitChar };
enum class Levity : std::uint8_t { Lifted, Unlifted };

// How values of a kind are represented at run time.
struct RuntimeRep {
  enum class Kind : std::uint8_t {
    VecRep, TupleRep, SumRep, BoxedRep, IntRep, Int8Rep, Int16Rep, Int32Rep, Int64Rep, WordRep,
    Word8Rep, Word16Rep, Word32Rep, Word64Rep, AddrRep, FloatRep, DoubleRep
  };
  Kind kind = Kind::BoxedRep;
  // VecRep: the positions of the count and of the element as given; a decoded position
  // may lie beyond the last member, and the members below raise the out-of-range error
  // only when asked for.
  std::uint8_t vecCount = 0;
  std::uint8_t vecElem = 0;
  std::vector<RuntimeRep> reps;  // TupleRep, SumRep
  Levity levity = Levity::Lifted;  // BoxedRep
  VecCount vecCountMember() const { return vecCountAt(vecCount); }
  VecElem vecElemMember() const { return vecElemAt(vecElem); }
  friend bool operator==(const RuntimeRep&, const RuntimeRep&) = default;
};

class TyCon;

// The kind of a type constructor.
class KindRep {
 public:
  enum class Kind : std::uint8_t { TyConApp, Var, App, Fun, TYPE, TypeLitS, TypeLitD };
  struct Node;

  static KindRep tyConApp(const TyCon& c, std::vector<KindRep> args);
  static KindRep var(std::int64_t index);
  static KindRep app(KindRep f, KindRep x);
  static KindRep fun(KindRep argument, KindRep result);
  static KindRep type(RuntimeRep r);
  // `Type` (boxed and lifted), the kind of ordinary types.
  static KindRep liftedType();
  static KindRep typeLit(TypeLitSort sort, String text, bool staticText = false);

  Kind kind() const noexcept;
  const Node& node() const noexcept { return *node_; }

 private:
  explicit KindRep(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
  std::shared_ptr<const Node> node_;
};

class TyCon {
 public:
  TyCon(std::string package, std::string module, std::string name, std::int64_t kindArgs, KindRep kind);
  const std::string& tyConPackage() const noexcept { return data_->package; }
  const std::string& tyConModule() const noexcept { return data_->module; }
  const std::string& tyConName() const noexcept { return data_->name; }
  std::int64_t tyConKindArgs() const noexcept { return data_->kindArgs; }
  const KindRep& tyConKindRep() const noexcept { return data_->kind; }
  Fingerprint tyConFingerprint() const noexcept { return data_->fingerprint; }
  friend bool operator==(const TyCon& a, const TyCon& b) { return a.tyConFingerprint() == b.tyConFingerprint(); }

 private:
  struct Data {
    std::string package, module, name;
    std::int64_t kindArgs;
    KindRep kind;
    Fingerprint fingerprint;
  };
  std::shared_ptr<const Data> data_;
};

TyCon mkTyCon(std::string package, std::string module, std::string name, std::int64_t kindArgs, KindRep kind);

struct KindRep::Node {
  Kind kind;
  std::optional<TyCon> tyCon;  // TyConApp
  std::vector<KindRep> args;   // TyConApp: arguments; App, Fun: the two parts
  std::int64_t var = 0;        // Var
  RuntimeRep runtimeRep;       // TYPE
  TypeLitSort litSort = TypeLitSort::TypeLitSymbol;
  String litText;
};

class TypeRep {
 public:
  enum class Form : std::uint8_t { TrType, TrTyCon, TrApp, TrFun };
  struct Node;

  Form form() const noexcept;
  Fingerprint fingerprint() const noexcept;
  // The kind of the represented type: Type for Type and function types, stored otherwise.
  TypeRep kind() const;
  // TrTyCon: the constructor and its kind arguments.
  const TyCon& tyCon() const;
  const std::vector<TypeRep>& kindArguments() const;
  // TrApp: function and argument parts; TrFun: multiplicity, argument and result.
  const TypeRep& function() const;
  const TypeRep& argument() const;
  const TypeRep& result() const;
  const TypeRep& multiplicity() const;

  friend bool operator==(const TypeRep& a, const TypeRep& b) { return a.fingerprint() == b.fingerprint(); }

  explicit TypeRep(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
  const Node& node() const noexcept { return *node_; }

 private:
  std::shared_ptr<const Node> node_;
};

struct TypeRep::Node {
  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  // Takes apart the representations only this node holds with a loop, so a
  // representation of any depth is destroyed without recursion.
  ~Node();

  Form form;
  Fingerprint fingerprint;
  std::optional<TyCon> tyCon;
  std::vector<TypeRep> parts;  // TyCon: kind arguments; App: f, x; Fun: mult, arg, res
  std::optional<TypeRep> kind;  // App built by mkTrAppChecked: the kind, known then
};

// A representation of a type not known in advance.
struct SomeTypeRep {
  TypeRep rep;
  friend bool operator==(const SomeTypeRep& a, const SomeTypeRep& b) { return a.rep == b.rep; }
};

// The representation of Type itself, and its fingerprint.
const TypeRep& typeRepOfType();
Fingerprint fpTYPELiftedRep();
// A type constructor applied to its kind arguments (kind from the constructor's kind).
TypeRep mkTrCon(const TyCon& c, std::vector<TypeRep> kindArguments);
// f applied to x; the kind is the result of f's kind when that is a function kind.
TypeRep mkTrApp(const TypeRep& f, const TypeRep& x);
// As mkTrApp, for an f and x whose kinds fit; the arrow constructor applied to a
// multiplicity and two types gives the function type. The kind is computed once and kept,
// so that applications built on applications find their kinds in constant time.
TypeRep mkTrAppChecked(const TypeRep& f, const TypeRep& x);
TypeRep mkFunTy(const TypeRep& argument, const TypeRep& result);
// The multiplicity of the ordinary function arrow.
const TypeRep& manyMultiplicity();
// A representation taken apart: an application (f, x) or a constructor with its kind
// arguments. Function types are taken apart as the arrow constructor applied twice.
std::variant<std::pair<TypeRep, TypeRep>, std::pair<TyCon, std::vector<TypeRep>>> splitApp(const TypeRep& r);
bool sameTypeRep(const TypeRep& a, const TypeRep& b);
// The kind of r, or none when a kind variable in it names no kind argument of its
// constructor (`TypeRep::kind` gives Type for such a variable).
std::optional<TypeRep> kindOf(const TypeRep& r);
// The head constructor and the arguments applied to it.
TyCon typeRepTyCon(const TypeRep& r);
std::vector<TypeRep> typeRepArgs(const TypeRep& r);

// The printed form of a type, at a precedence (walked with an explicit stack: any depth).
void showsTypeRep(int precedence, const TypeRep& r, String& out);
String showTypeRep(const TypeRep& r);

template <>
struct Show<TypeRep> : ShowDefaults<TypeRep> {
  static void showsPrec(int d, const TypeRep& r, String& out) { showsTypeRep(d, r, out); }
};
template <>
struct Show<TyCon> : ShowDefaults<TyCon> {
  static void showsPrec(int, const TyCon& c, String& out) { out += fromUtf8(c.tyConName()); }
};
template <>
struct Show<Fingerprint> : ShowDefaults<Fingerprint> {
  // Sixteen hexadecimal digits of each word.
  static void showsPrec(int, const Fingerprint& f, String& out);
};

template <class T, class = void>
struct Typeable;  // specialised per type

template <class T>
concept HasTypeRep = requires { Typeable<T>::typeRep(); };

template <HasTypeRep T>
TypeRep typeRep() {
  return Typeable<T>::typeRep();
}
template <HasTypeRep T>
TypeRep typeOf(const T&) {
  return Typeable<T>::typeRep();
}

// A representation known to stand for T: T's own, or one found identical to it.
template <HasTypeRep T>
class TypeRepOf {
 public:
  TypeRepOf() : rep_(Typeable<T>::typeRep()) {}
  // r, when it stands for T.
  static std::optional<TypeRepOf> fromTypeRep(const TypeRep& r) {
    if (!sameTypeRep(r, Typeable<T>::typeRep())) return std::nullopt;
    return TypeRepOf(r);
  }
  const TypeRep& rep() const noexcept { return rep_; }
  friend bool operator==(const TypeRepOf&, const TypeRepOf&) { return true; }

 private:
  explicit TypeRepOf(TypeRep r) : rep_(std::move(r)) {}
  TypeRep rep_;
};

namespace detail {
// The kind Type -> Type -> ... -> Type with n arrows.
KindRep arrowKind(std::size_t n);
// A constructor of the platform's standard types, taking n type arguments, made once.
TypeRep primitiveTyCon(std::string_view module, std::string_view name, std::size_t arguments);
TypeRep cachedTyConRep(std::string_view package, std::string_view module, std::string_view name,
                       std::size_t arguments);
template <class T>
struct DeclaredArguments {
  using type = std::tuple<>;
};
template <class T>
  requires requires { typename Declare<T>::Arguments; }
struct DeclaredArguments<T> {
  using type = typename Declare<T>::Arguments;
};
template <class... As>
TypeRep applyAll(TypeRep head, std::tuple<As...>*) {
  ((head = mkTrApp(head, typeRep<As>())), ...);
  return head;
}
}  // namespace detail

template <Declared T>
struct Typeable<T> {
  static TypeRep typeRep() {
    using Args = typename detail::DeclaredArguments<T>::type;
    static const TypeRep* con = [] {
      constexpr auto& d = Declare<T>::value;
      return new TypeRep(detail::cachedTyConRep(d.package, d.module, d.name, std::tuple_size_v<Args>));
    }();
    return detail::applyAll(*con, static_cast<Args*>(nullptr));
  }
};

#define PLATFORM_PRIMITIVE_TYPEABLE(TYPE, MODULE, NAME)                                  \
  template <>                                                                            \
  struct Typeable<TYPE> {                                                                \
    static TypeRep typeRep() { return detail::primitiveTyCon(MODULE, NAME, 0); }         \
  }
PLATFORM_PRIMITIVE_TYPEABLE(bool, "Prelude", "Bool");
PLATFORM_PRIMITIVE_TYPEABLE(Char, "Prelude", "Char");
PLATFORM_PRIMITIVE_TYPEABLE(double, "Prelude", "Double");
PLATFORM_PRIMITIVE_TYPEABLE(float, "Prelude", "Float");
PLATFORM_PRIMITIVE_TYPEABLE(std::int64_t, "Prelude", "Int");
PLATFORM_PRIMITIVE_TYPEABLE(std::uint64_t, "Prelude", "Word");
PLATFORM_PRIMITIVE_TYPEABLE(std::int8_t, "Data.Int", "Int8");
PLATFORM_PRIMITIVE_TYPEABLE(std::int16_t, "Data.Int", "Int16");
PLATFORM_PRIMITIVE_TYPEABLE(std::int32_t, "Data.Int", "Int32");
PLATFORM_PRIMITIVE_TYPEABLE(std::uint8_t, "Data.Word", "Word8");
PLATFORM_PRIMITIVE_TYPEABLE(std::uint16_t, "Data.Word", "Word16");
PLATFORM_PRIMITIVE_TYPEABLE(std::uint32_t, "Data.Word", "Word32");
PLATFORM_PRIMITIVE_TYPEABLE(Ordering, "Prelude", "Ordering");
PLATFORM_PRIMITIVE_TYPEABLE(Integer, "Prelude", "Integer");
PLATFORM_PRIMITIVE_TYPEABLE(Natural, "Numeric.Natural", "Natural");
PLATFORM_PRIMITIVE_TYPEABLE(Unit, "Prelude", "()");
#undef PLATFORM_PRIMITIVE_TYPEABLE

template <HasTypeRep T>
struct Typeable<std::vector<T>> {
  static TypeRep typeRep() { return mkTrApp(detail::primitiveTyCon("Prelude", "[]", 1), platform::typeRep<T>()); }
};
template <>
struct Typeable<String> {
  static TypeRep typeRep() { return Typeable<std::vector<Char>>::typeRep(); }
};
template <HasTypeRep T>
struct Typeable<std::optional<T>> {
  static TypeRep typeRep() { return mkTrApp(detail::primitiveTyCon("Prelude", "Maybe", 1), platform::typeRep<T>()); }
};
template <HasTypeRep A, HasTypeRep B>
struct Typeable<std::pair<A, B>> {
  static TypeRep typeRep() {
    return mkTrApp(mkTrApp(detail::primitiveTyCon("Prelude", "(,)", 2), platform::typeRep<A>()),
                   platform::typeRep<B>());
  }
};
template <HasTypeRep... Ts>
struct Typeable<std::tuple<Ts...>> {
  static TypeRep typeRep() {
    constexpr std::size_t n = sizeof...(Ts);
    std::string name = n == 0 ? "()" : "(" + std::string(n - 1, ',') + ")";
    TypeRep head = detail::primitiveTyCon("Prelude", name, n);
    ((head = mkTrApp(head, platform::typeRep<Ts>())), ...);
    return head;
  }
};

// A rational is the ratio of integers, "Ratio Integer".
template <>
struct Typeable<Rational> {
  static TypeRep typeRep() {
    return mkTrApp(detail::primitiveTyCon("Data.Ratio", "Ratio", 1), platform::typeRep<Integer>());
  }
};
// The resolution of a fixed-point type is the type "E<n>" ("Fixed E2" for hundredths).
template <int E>
struct Typeable<Fixed<E>> {
  static TypeRep typeRep() {
    return mkTrApp(detail::primitiveTyCon("Data.Fixed", "Fixed", 1),
                   detail::primitiveTyCon("Data.Fixed", "E" + std::to_string(E), 0));
  }
};
template <HasTypeRep L, HasTypeRep R>
struct Typeable<Either<L, R>> {
  static TypeRep typeRep() {
    return mkTrApp(mkTrApp(detail::primitiveTyCon("Prelude", "Either", 2), platform::typeRep<L>()),
                   platform::typeRep<R>());
  }
};

}  // namespace platform
