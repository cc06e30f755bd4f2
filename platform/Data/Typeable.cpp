/*
 * Describes types and their kinds at run time as shared trees of TypeRep nodes, each stamped on
 * creation with a 128-bit fingerprint computed from its parts, so two types are compared by
 * fingerprint and not by walking them. A TyCon carries a KindRep, a kind with numbered variables,
 * which is turned into a TypeRep once the kind arguments are known. Function types and Type have
 * node forms of their own, yet take the fingerprint of the plain application they stand for, so
 * taking them apart and rebuilding them keeps equality. The process-wide constants are created on
 * first use and never destroyed, and their initializers must not call one another in a circle.
 * Printing and node destruction work through explicit stacks, which keeps deep types off the call
 * stack.
 */
#include <platform/Data/Typeable.hpp>

#include <platform/Data/Enum.hpp>

#include <algorithm>

#include <map>
#include <mutex>

namespace platform {

namespace {

// Adding a constant, xoring with a right shift and multiplying by an odd number can each be undone
// modulo 2^64, so different inputs give different outputs: this step spreads the bits without
// adding collisions.
constexpr std::uint64_t mix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Two independent 64-bit FNV-1a streams, each finished by a mixing step.
struct Hasher {
  std::uint64_t a = 0xcbf29ce484222325ULL;
  std::uint64_t b = 0x84222325cbf29ce4ULL;
  void byte(unsigned char c) {
    a = (a ^ c) * 0x100000001b3ULL;
    // The sum is cut back to eight bits, so the second stream sees a shifted byte: 0xff goes in as
    // 0x5a.
    b = (b ^ static_cast<unsigned char>(c + 0x5b)) * 0x100000001b3ULL;
  }
  // Feeds the lowest byte first by shifting, not by reading memory, so fingerprints do not depend
  // on the machine's byte order.
  void word(std::uint64_t w) {
    for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>(w >> (8 * i)));
  }
  // The length goes in before the characters, so neighbouring strings cannot run together: "ab"
  // then "c" hashes differently from "a" then "bc".
  void text(std::string_view s) {
    word(s.size());
    for (char c : s) byte(static_cast<unsigned char>(c));
  }
  Fingerprint done() const { return {mix(a), mix(b ^ 0x1234567887654321ULL)}; }
};

// The tag keeps node forms apart: a constructor with one kind argument and an application both
// hash two fingerprints, but under "con" and "app". The order of the parts counts.
Fingerprint combine(std::string_view tag, const std::vector<Fingerprint>& parts) {
  Hasher h;
  h.text(tag);
  for (const auto& f : parts) {
    h.word(f.high);
    h.word(f.low);
  }
  return h.done();
}

// Leaves the node's kind unset. Only mkTrAppChecked records one, on a node from appNode that is
// not yet shared.
std::shared_ptr<const TypeRep::Node> makeNode(TypeRep::Form form, Fingerprint fp, std::optional<TyCon> c,
                                              std::vector<TypeRep> parts) {
  auto n = std::make_shared<TypeRep::Node>();
  n->form = form;
  n->fingerprint = fp;
  n->tyCon = std::move(c);
  n->parts = std::move(parts);
  return n;
}

// The constructors the representation of Type and of function types are built from.
const TyCon& internalTyCon(int which) {
  static const std::vector<TyCon>* cons = [] {
    auto* v = new std::vector<TyCon>();
    const KindRep type = KindRep::liftedType();
    TyCon levity("base", "Prim", "Levity", 0, type);
    TyCon runtimeRep("base", "Prim", "RuntimeRep", 0, type);
    TyCon multiplicity("base", "Prim", "Multiplicity", 0, type);
    // The push order must match the enumerators below, which are used as indices into this vector.
    v->push_back(TyCon("base", "Prim", "TYPE", 0, KindRep::fun(KindRep::tyConApp(runtimeRep, {}), type)));
    v->push_back(TyCon("base", "Prim", "BoxedRep", 0,
                       KindRep::fun(KindRep::tyConApp(levity, {}), KindRep::tyConApp(runtimeRep, {}))));
    v->push_back(TyCon("base", "Prim", "Lifted", 0, KindRep::tyConApp(levity, {})));
    v->push_back(TyCon("base", "Prim", "FUN", 1, KindRep::fun(type, KindRep::fun(type, type))));
    v->push_back(TyCon("base", "Prim", "Many", 0, KindRep::tyConApp(multiplicity, {})));
    return v;
  }();
  return (*cons)[static_cast<std::size_t>(which)];
}
enum { kTYPE, kBoxedRep, kLifted, kFUN, kMany };

// The kind described by a KindRep, with kind variables taken from the kind arguments. A
// variable that names no argument stands for Type and clears *bound.
TypeRep instantiate(const KindRep& k, const std::vector<TypeRep>& vars, bool* bound = nullptr) {
  const auto& n = k.node();
  switch (n.kind) {
    case KindRep::Kind::TyConApp: {
      TypeRep r = mkTrCon(*n.tyCon, {});
      for (const auto& a : n.args) r = mkTrApp(r, instantiate(a, vars, bound));
      return r;
    }
    case KindRep::Kind::Var:
      // With one kind argument, index 0 yields that argument, while index 1 or a negative index
      // falls through to the unbound case.
      if (n.var >= 0 && static_cast<std::size_t>(n.var) < vars.size()) return vars[static_cast<std::size_t>(n.var)];
      if (bound) *bound = false;
      return typeRepOfType();
    case KindRep::Kind::App:
      return mkTrApp(instantiate(n.args[0], vars, bound), instantiate(n.args[1], vars, bound));
    case KindRep::Kind::Fun:
      return mkFunTy(instantiate(n.args[0], vars, bound), instantiate(n.args[1], vars, bound));
    // TYPE and the literal kinds end up here and are described as plain Type, whatever runtime
    // representation or literal they hold; the flag stays as it was.
    default: return typeRepOfType();
  }
}

}  // namespace

// Accepts positions 0 to 5; anything else is reported with the position and the upper bound.
VecCount vecCountAt(std::int64_t position) {
  if (position < 0 || position > 5) detail::derivedToEnumError("VecCount", position, 5);
  return static_cast<VecCount>(position);
}
VecElem vecElemAt(std::int64_t position) {
  if (position < 0 || position > 9) detail::derivedToEnumError("VecElem", position, 9);
  return static_cast<VecElem>(position);
}

Fingerprint fingerprintString(std::string_view s) {
  Hasher h;
  h.text(s);
  return h.done();
}
Fingerprint fingerprintFingerprints(const std::vector<Fingerprint>& fs) { return combine("", fs); }

// ---- KindRep ---------------------------------------------------------------------------

KindRep::Kind KindRep::kind() const noexcept { return node_->kind; }

KindRep KindRep::tyConApp(const TyCon& c, std::vector<KindRep> args) {
  auto n = std::make_shared<Node>();
  n->kind = Kind::TyConApp;
  n->tyCon = c;
  n->args = std::move(args);
  return KindRep(std::move(n));
}
KindRep KindRep::var(std::int64_t index) {
  auto n = std::make_shared<Node>();
  n->kind = Kind::Var;
  n->var = index;
  return KindRep(std::move(n));
}
KindRep KindRep::app(KindRep f, KindRep x) {
  auto n = std::make_shared<Node>();
  n->kind = Kind::App;
  n->args = {std::move(f), std::move(x)};
  return KindRep(std::move(n));
}
KindRep KindRep::fun(KindRep argument, KindRep result) {
  auto n = std::make_shared<Node>();
  n->kind = Kind::Fun;
  n->args = {std::move(argument), std::move(result)};
  return KindRep(std::move(n));
}
KindRep KindRep::type(RuntimeRep r) {
  auto n = std::make_shared<Node>();
  n->kind = Kind::TYPE;
  n->runtimeRep = std::move(r);
  return KindRep(std::move(n));
}
// Shares one node among all users. It is never destroyed, so static objects torn down late can
// still use it.
KindRep KindRep::liftedType() {
  static const KindRep* k = new KindRep(type(RuntimeRep{}));
  return *k;
}
// The text is stored the same way in both cases; staticText only selects which of the two literal
// kinds is recorded.
KindRep KindRep::typeLit(TypeLitSort sort, String text, bool staticText) {
  auto n = std::make_shared<Node>();
  n->kind = staticText ? Kind::TypeLitS : Kind::TypeLitD;
  n->litSort = sort;
  n->litText = std::move(text);
  return KindRep(std::move(n));
}

// ---- TyCon -----------------------------------------------------------------------------

TyCon::TyCon(std::string package, std::string module, std::string name, std::int64_t kindArgs, KindRep kind) {
  // The strings must be hashed before the Data initializer below moves them away.
  Hasher h;
  h.text(package);
  h.text(module);
  h.text(name);
  auto d = std::make_shared<Data>(Data{std::move(package), std::move(module), std::move(name), kindArgs,
                                       std::move(kind), h.done()});
  data_ = std::move(d);
}

TyCon mkTyCon(std::string package, std::string module, std::string name, std::int64_t kindArgs, KindRep kind) {
  return TyCon(std::move(package), std::move(module), std::move(name), kindArgs, std::move(kind));
}

// ---- TypeRep ---------------------------------------------------------------------------

TypeRep::Form TypeRep::form() const noexcept { return node_->form; }
Fingerprint TypeRep::fingerprint() const noexcept { return node_->fingerprint; }

// Unlike kindOf, this always gives an answer: an unbound kind variable counts as Type.
TypeRep TypeRep::kind() const {
  switch (node_->form) {
    case Form::TrType:
    case Form::TrFun: return typeRepOfType();
    case Form::TrTyCon: return instantiate(node_->tyCon->tyConKindRep(), node_->parts);
    case Form::TrApp: {
      // A recorded kind ends the search; otherwise the function's kind is worked out recursively
      // and its result taken. A constructor of kind Type -> Type applied to one argument thus has
      // kind Type.
      if (node_->kind) return *node_->kind;
      TypeRep k = node_->parts[0].kind();
      if (k.form() == Form::TrFun) return k.result();
      return typeRepOfType();
    }
  }
  return typeRepOfType();
}

namespace {
// Being noreturn lets an accessor such as argument() end in this call without a return value.
[[noreturn]] void wrongForm(const char* what) { error(std::string_view(what)); }
}  // namespace

// Like the accessors below, returns a reference into the node, valid only while some TypeRep still
// holds that node.
const TyCon& TypeRep::tyCon() const {
  if (node_->form != Form::TrTyCon) wrongForm("TypeRep.tyCon: not a type constructor");
  return *node_->tyCon;
}
const std::vector<TypeRep>& TypeRep::kindArguments() const {
  if (node_->form != Form::TrTyCon) wrongForm("TypeRep.kindArguments: not a type constructor");
  return node_->parts;
}
const TypeRep& TypeRep::function() const {
  if (node_->form != Form::TrApp) wrongForm("TypeRep.function: not an application");
  return node_->parts[0];
}
const TypeRep& TypeRep::argument() const {
  // Index 1 serves both forms: an application stores function and argument, a function type stores
  // multiplicity, argument and result.
  if (node_->form == Form::TrApp) return node_->parts[1];
  if (node_->form == Form::TrFun) return node_->parts[1];
  wrongForm("TypeRep.argument: neither an application nor a function type");
}
const TypeRep& TypeRep::result() const {
  if (node_->form != Form::TrFun) wrongForm("TypeRep.result: not a function type");
  return node_->parts[2];
}
const TypeRep& TypeRep::multiplicity() const {
  if (node_->form != Form::TrFun) wrongForm("TypeRep.multiplicity: not a function type");
  return node_->parts[0];
}

// The kind arguments enter the fingerprint, so one constructor at two different kinds gives two
// different types.
TypeRep mkTrCon(const TyCon& c, std::vector<TypeRep> kindArguments) {
  std::vector<Fingerprint> fps{c.tyConFingerprint()};
  for (const auto& k : kindArguments) fps.push_back(k.fingerprint());
  return TypeRep(makeNode(TypeRep::Form::TrTyCon, combine("con", fps), c, std::move(kindArguments)));
}

namespace {
// Returns a mutable node so that mkTrAppChecked can still add a kind. The kind is not part of the
// fingerprint, so checked and unchecked applications of the same parts compare equal.
std::shared_ptr<TypeRep::Node> appNode(const TypeRep& f, const TypeRep& x) {
  auto n = std::make_shared<TypeRep::Node>();
  n->form = TypeRep::Form::TrApp;
  n->fingerprint = combine("app", {f.fingerprint(), x.fingerprint()});
  n->parts = {f, x};
  return n;
}
}  // namespace

TypeRep mkTrApp(const TypeRep& f, const TypeRep& x) { return TypeRep(appNode(f, x)); }
namespace {
// The function type of a multiplicity, an argument and a result; the fingerprint is that
// of the arrow constructor applied to all three.
TypeRep funTy(const TypeRep& mult, const TypeRep& argument, const TypeRep& result) {
  // Must use the unchecked mkTrApp: the checked one recognises a fully applied arrow and calls
  // funTy again, without end. The application itself is dropped and only its fingerprint kept.
  TypeRep arrow = mkTrApp(mkTrApp(mkTrCon(internalTyCon(kFUN), {mult}), argument), result);
  return TypeRep(makeNode(TypeRep::Form::TrFun, arrow.fingerprint(), std::nullopt, {mult, argument, result}));
}
}  // namespace

TypeRep mkTrAppChecked(const TypeRep& f, const TypeRep& x) {
  // The arrow already applied to its multiplicity and an argument receives its result here, so a
  // real function node is built instead of an application. With plain mkTrApp the same parts stay
  // in application form, though with the same fingerprint.
  if (f.form() == TypeRep::Form::TrApp) {
    const TypeRep& head = f.function();
    if (head.form() == TypeRep::Form::TrTyCon && head.tyCon() == internalTyCon(kFUN) && head.kindArguments().size() == 1)
      return funTy(head.kindArguments()[0], f.argument(), x);
  }
  // Recording the kind now spares later calls the descent: in a chain built by this function, each
  // step finds the kind stored on the one before. If the kind is unknown, the field stays empty
  // and kindOf will report that again.
  std::optional<TypeRep> k = kindOf(f);
  auto n = appNode(f, x);
  if (k) n->kind = k->form() == TypeRep::Form::TrFun ? k->result() : typeRepOfType();
  return TypeRep(std::move(n));
}

// Gives nullopt when the kind mentions a variable that no kind argument supplies. That carries up
// through applications without a recorded kind, since theirs derives from the function's.
std::optional<TypeRep> kindOf(const TypeRep& r) {
  switch (r.form()) {
    case TypeRep::Form::TrType:
    case TypeRep::Form::TrFun: return typeRepOfType();
    case TypeRep::Form::TrTyCon: {
      bool bound = true;
      TypeRep k = instantiate(r.tyCon().tyConKindRep(), r.kindArguments(), &bound);
      if (!bound) return std::nullopt;
      return k;
    }
    case TypeRep::Form::TrApp: {
      if (r.node().kind) return *r.node().kind;
      std::optional<TypeRep> k = kindOf(r.function());
      if (!k) return std::nullopt;
      if (k->form() == TypeRep::Form::TrFun) return k->result();
      return typeRepOfType();
    }
  }
  return typeRepOfType();
}

Fingerprint fpTYPELiftedRep() {
  // Only unchecked constructors may be used here. Computing a kind would need typeRepOfType, whose
  // own initializer is waiting for this fingerprint.
  static const Fingerprint fp = [] {
    TypeRep lifted = mkTrApp(mkTrCon(internalTyCon(kBoxedRep), {}), mkTrCon(internalTyCon(kLifted), {}));
    return mkTrApp(mkTrCon(internalTyCon(kTYPE), {}), lifted).fingerprint();
  }();
  return fp;
}

const TypeRep& typeRepOfType() {
  // The node has no parts but carries the fingerprint of TYPE applied to BoxedRep Lifted, so it
  // equals the application that splitApp's two halves form.
  static const TypeRep* t = new TypeRep(makeNode(TypeRep::Form::TrType, fpTYPELiftedRep(), std::nullopt, {}));
  return *t;
}

const TypeRep& manyMultiplicity() {
  static const TypeRep* m = new TypeRep(mkTrCon(internalTyCon(kMany), {}));
  return *m;
}

TypeRep mkFunTy(const TypeRep& argument, const TypeRep& result) {
  // The same fingerprint as the arrow constructor applied to both, so that taking a
  // function type apart and rebuilding it gives an identical representation.
  return funTy(manyMultiplicity(), argument, result);
}

// The pair holds a function and its last argument; the other alternative is a bare constructor
// with its kind arguments. For a function type from a to b, the pair is the arrow applied to a,
// and b.
std::variant<std::pair<TypeRep, TypeRep>, std::pair<TyCon, std::vector<TypeRep>>> splitApp(const TypeRep& r) {
  switch (r.form()) {
    case TypeRep::Form::TrApp: return std::pair<TypeRep, TypeRep>(r.function(), r.argument());
    // The multiplicity goes back in as the arrow's kind argument, which is where mkTrAppChecked
    // looks for it when the halves are joined again.
    case TypeRep::Form::TrFun:
      return std::pair<TypeRep, TypeRep>(mkTrApp(mkTrCon(internalTyCon(kFUN), {r.multiplicity()}), r.argument()),
                                         r.result());
    case TypeRep::Form::TrTyCon: return std::pair<TyCon, std::vector<TypeRep>>(r.tyCon(), r.kindArguments());
    case TypeRep::Form::TrType: {
      TypeRep lifted = mkTrApp(mkTrCon(internalTyCon(kBoxedRep), {}), mkTrCon(internalTyCon(kLifted), {}));
      return std::pair<TypeRep, TypeRep>(mkTrCon(internalTyCon(kTYPE), {}), lifted);
    }
  }
  return std::pair<TypeRep, TypeRep>(r, r);
}

bool sameTypeRep(const TypeRep& a, const TypeRep& b) { return a.fingerprint() == b.fingerprint(); }

// Follows the function side of applications down to the head. Function types and Type store no
// constructor, so the built-in one is supplied for them.
TyCon typeRepTyCon(const TypeRep& r) {
  TypeRep h = r;
  while (h.form() == TypeRep::Form::TrApp) h = h.function();
  if (h.form() == TypeRep::Form::TrTyCon) return h.tyCon();
  if (h.form() == TypeRep::Form::TrFun) return internalTyCon(kFUN);
  return internalTyCon(kTYPE);
}
std::vector<TypeRep> typeRepArgs(const TypeRep& r) {
  std::vector<TypeRep> args;
  TypeRep h = r;
  while (h.form() == TypeRep::Form::TrApp) {
    // Arguments come off from the outside in: for Either Int Bool first Bool, then Int. The return
    // below reverses them.
    args.push_back(h.argument());
    h = h.function();
  }
  // A function type lists argument and result only; its multiplicity is left out.
  if (h.form() == TypeRep::Form::TrFun) return {h.argument(), h.result()};
  return {args.rbegin(), args.rend()};
}

namespace {
// One step of printing: a representation at a precedence, or a piece of text.
struct ShowStep {
  std::optional<TypeRep> rep;
  int prec = 0;
  String text;
};
}  // namespace

// The precedence d decides on parentheses: an arrow gets them above 8, an application with
// arguments above 9. Kind arguments are not printed.
void showsTypeRep(int d, const TypeRep& r, String& out) {
  // The steps still to print, the next on top; a representation pushes its pieces in
  // reverse order.
  std::vector<ShowStep> todo;
  todo.push_back(ShowStep{r, d, {}});
  std::vector<ShowStep> pieces;
  auto text = [&pieces](String t) { pieces.push_back(ShowStep{std::nullopt, 0, std::move(t)}); };
  auto sub = [&pieces](const TypeRep& x, int p) { pieces.push_back(ShowStep{x, p, {}}); };
  while (!todo.empty()) {
    ShowStep step = std::move(todo.back());
    todo.pop_back();
    if (!step.rep) {
      out += step.text;
      continue;
    }
    const TypeRep& t = *step.rep;
    const int p = step.prec;
    // The buffer is reused between steps, and its entries were moved out at the end of the last
    // one, so it has to be emptied first.
    pieces.clear();
    switch (t.form()) {
      // The continue belongs to the outer while loop: nothing was put in pieces, so there is
      // nothing to push.
      case TypeRep::Form::TrType: out.push_back(U'*'); continue;
      case TypeRep::Form::TrFun:
        if (p > 8) text(U"(");
        // The argument is printed one level tighter than the result, which makes the arrow
        // associate to the right: (a -> b) -> c keeps its parentheses, a -> (b -> c) prints as a
        // -> b -> c.
        sub(t.argument(), 9);
        text(U" -> ");
        sub(t.result(), 8);
        if (p > 8) text(U")");
        break;
      default: {
        TypeRep h = t;
        std::vector<TypeRep> args;
        while (h.form() == TypeRep::Form::TrApp) {
          args.push_back(h.argument());
          h = h.function();
        }
        std::reverse(args.begin(), args.end());
        if (h.form() != TypeRep::Form::TrTyCon) {  // an application of something unusual
          if (p > 9) text(U"(");
          // The head is strictly smaller than t, since reaching this branch takes at least one
          // application, so the printing ends. At precedence 10 a function type as head gets
          // parentheses.
          sub(h, 10);
          for (const auto& a : args) {
            text(U" ");
            sub(a, 10);
          }
          if (p > 9) text(U")");
          break;
        }
        const std::string& name = h.tyCon().tyConName();
        // True for names made of parentheses with nothing but commas between. "(,,)" has four
        // characters and needs three arguments, hence the size minus one below. "()" matches too
        // but is excluded by its length, and a partly applied tuple prints as an ordinary name
        // followed by its arguments.
        const bool tuple = name.size() >= 2 && name.front() == '(' && name.back() == ')' &&
                           name.find_first_not_of(',', 1) == name.size() - 1;
        if (name == "[]" && args.size() == 1) {
          text(U"[");
          sub(args[0], 0);
          text(U"]");
        } else if (tuple && name.size() > 2 && args.size() == name.size() - 1) {
          text(U"(");
          for (std::size_t i = 0; i < args.size(); ++i) {
            if (i > 0) text(U",");
            sub(args[i], 0);
          }
          text(U")");
        } else {
          const bool parens = p > 9 && !args.empty();
          if (parens) text(U"(");
          text(fromUtf8(name));
          for (const auto& a : args) {
            text(U" ");
            sub(a, 10);
          }
          if (parens) text(U")");
        }
        break;
      }
    }
    // Pushed back to front, so the first piece lies on top and is printed next, before anything
    // that was already waiting.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) todo.push_back(std::move(*it));
  }
}

// Default destruction would recurse once per level of nesting. Here child nodes that nobody else
// holds are moved to a list and released one by one.
TypeRep::Node::~Node() {
  std::vector<std::shared_ptr<const Node>> pending;
  auto collect = [&pending](TypeRep& x) {
    // A count of 1 means this handle is the last owner. Shared nodes are left for their other
    // owners, and a handle already moved from counts 0 and is skipped.
    if (x.node_.use_count() == 1) pending.push_back(std::move(x.node_));
  };
  for (auto& x : parts) collect(x);
  if (kind) collect(*kind);
  while (!pending.empty()) {
    std::shared_ptr<const Node> n = std::move(pending.back());
    pending.pop_back();
    if (n.use_count() == 1) {
      auto* own = const_cast<Node*>(n.get());
      // The children are taken out before n is released at the end of the pass, so the nested
      // destructor call finds only empty or shared handles and goes no deeper.
      for (auto& x : own->parts) collect(x);
      if (own->kind) collect(*own->kind);
    }
  }
}

String showTypeRep(const TypeRep& r) {
  String out;
  showsTypeRep(0, r, out);
  return out;
}

void Show<Fingerprint>::showsPrec(int, const Fingerprint& f, String& out) {
  static constexpr char hex[] = "0123456789abcdef";
  for (std::uint64_t w : {f.high, f.low}) {
    // Writes 16 digits per half from the highest nibble down, keeping leading zeros, so the text
    // always has 32 digits with the high half first.
    for (int i = 15; i >= 0; --i) out.push_back(static_cast<Char>(hex[(w >> (4 * i)) & 0xF]));
  }
}

namespace detail {

// Builds from the right: 0 gives Type, 2 gives Type -> (Type -> Type).
KindRep arrowKind(std::size_t n) {
  KindRep k = KindRep::liftedType();
  for (std::size_t i = 0; i < n; ++i) k = KindRep::fun(KindRep::liftedType(), k);
  return k;
}

TypeRep cachedTyConRep(std::string_view package, std::string_view module, std::string_view name,
                       std::size_t arguments) {
  // The mutex and the map are never destroyed, so lookups still work while other static objects
  // are being torn down.
  static std::mutex* lock = new std::mutex;
  static auto* cache = new std::map<std::tuple<std::string, std::string, std::string, std::size_t>, TypeRep>;
  std::lock_guard<std::mutex> guard(*lock);
  // The argument count is part of the key because it determines the constructor's kind, which the
  // fingerprint does not reflect.
  auto key = std::make_tuple(std::string(package), std::string(module), std::string(name), arguments);
  auto it = cache->find(key);
  if (it == cache->end()) {
    TyCon c(std::string(package), std::string(module), std::string(name), 0, arrowKind(arguments));
    it = cache->emplace(std::move(key), mkTrCon(c, {})).first;
  }
  return it->second;
}

TypeRep primitiveTyCon(std::string_view module, std::string_view name, std::size_t arguments) {
  return cachedTyConRep("base", module, name, arguments);
}

}  // namespace detail
}  // namespace platform
