/*
 * Writes runtime type representations as bytes and reads them back, checking what it reads. The
 * writers and the depth-counting readers mirror each other tag for tag, so a change of tag or
 * field order on one side needs the same change on the other. A type contains constructors, a
 * constructor carries its kind, and a kind can contain further constructors and runtime
 * representations, so the readers call one another. An application found in the input is
 * kind-checked before it is built, and a check that does not hold turns into a failing Get with a
 * message.
 */
#include <serix/Data/Binary/TypeRep.hpp>

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace serix {

using platform::KindRep;
using platform::RuntimeRep;
using platform::SomeTypeRep;
using platform::TyCon;
using platform::TypeLitSort;
using platform::TypeRep;

namespace {

using RK = RuntimeRep::Kind;

// The field-less runtime representations by tag, from tag 5 on.
constexpr std::array<RK, 13> fieldlessByTag = {RK::IntRep,  RK::WordRep,   RK::Int64Rep, RK::Word64Rep, RK::AddrRep,
                                               RK::FloatRep, RK::DoubleRep, RK::Int8Rep,  RK::Word8Rep,  RK::Int16Rep,
                                               RK::Word16Rep, RK::Int32Rep, RK::Word32Rep};
// Tags 0 to 4 belong to VecRep, TupleRep, SumRep and the two levities of BoxedRep. Table index
// plus this value is the tag, so Word64Rep at index 3 is tag 8, and reordering the table changes
// the bytes written.
constexpr std::uint8_t firstFieldlessTag = 5;

// A message of the type-representation reader: the heading and the info lines, each
// indented by four blanks, every line ended by a line feed.
String readerMessage(const char* heading, std::initializer_list<String> info = {}) {
  String m = platform::fromUtf8(heading);
  m += U'\n';
  for (const String& line : info) {
    m += U"    ";
    m += line;
    m += U'\n';
  }
  return m;
}
// A kind instantiated from its constructor's kind shares each kind argument at every
// variable that names it, so a small input can stand for a type whose text is quadratic in
// the input's size (a kind of thousands of variables, each naming a type of a long name).
// The text of a type shown in a message is bounded: a type whose names, counted at every
// place they stand, exceed this many characters is named by its size alone.
constexpr std::size_t maxShownTypeChars = std::size_t(1) << 20;

// Whether the names of r, counted at every place (shared parts as often as they occur),
// with a few characters for the punctuation around each, stay within the bound; the walk
// stops as soon as they do not.
bool shownWithinBound(const TypeRep& r) {
  // The stack holds pointers into r rather than copies, so r has to outlive the walk. An explicit
  // stack keeps a deep type from using up the call stack.
  std::size_t total = 0;
  std::vector<const TypeRep*> todo{&r};
  while (!todo.empty()) {
    const TypeRep::Node& n = todo.back()->node();
    todo.pop_back();
    // Charging 4 even for a nameless node ends the walk on shared parts that unfold into a huge
    // tree: after 262144 nodes the total is at least 1048576, and the next node exceeds the bound.
    total += 4;
    if (n.tyCon) total += n.tyCon->tyConName().size();
    if (total > maxShownTypeChars) return false;
    for (const TypeRep& part : n.parts) todo.push_back(&part);
  }
  return true;
}

// The size is tested first, so showTypeRep is not called for a type over the bound. The label is
// kept either way.
String labelled(const char32_t* label, const TypeRep& r) {
  if (!shownWithinBound(r)) {
    return String(label) + platform::fromUtf8("<a type of more than " + std::to_string(maxShownTypeChars) + " characters>");
  }
  return String(label) + platform::showTypeRep(r);
}

template <class A>
Get<A> failWith(String message) {
  return serix::fail<A>(std::move(message));
}

// Tag byte, then an Int: one room test of 9 bytes.
platform::Word8* storeTagAndInt(std::uint64_t bits, platform::Word8* p) noexcept {
  *p = 0x01;
  // The value fills eight bytes, most significant first, which with the tag makes the 9 given in
  // PrimWrite. Kind variable 2 becomes 01, seven zero bytes, 02.
  return platform::prim::storeBE<std::uint64_t>(bits, p + 1);
}
// Three bytes, most significant first.
platform::Word8* storeThree(std::uint64_t bits, platform::Word8* p) noexcept {
  // The bits are the vector count shifted left by 8, joined with the element, so the top byte is
  // zero and serves as tag 0. Count 4 and element 9 give 0x0409, stored as 0, 4, 9.
  p[0] = static_cast<platform::Word8>(bits >> 16);
  p[1] = static_cast<platform::Word8>(bits >> 8);
  p[2] = static_cast<platform::Word8>(bits);
  return p + 3;
}

Put putList(const std::vector<KindRep>& ks) { return defaultPutList(ks); }

// Declared ahead because getKindRepAt and getTyConAt call each other.
Get<RuntimeRep> getRuntimeRepAt(Int depth);
Get<KindRep> getKindRepAt(Int depth);
Get<TyCon> getTyConAt(Int depth);
Get<TypeRep> getTypeRepAt(Int depth);

// Takes a function that makes the element reader, not the reader itself: it is called once, after
// the length has been read, and getListOfLength gets the result together with that length.
template <class A, class F>
Get<std::vector<A>> counted(F element) {
  return serix::bind(getInt(), [element](Int n) { return getListOfLength(element(), n); });
}

Get<RuntimeRep> getRuntimeRepAt(Int depth) {
  // The test runs when the reader is built, before any input is consumed: past the limit the
  // caller receives a reader that fails. Depths from 0 up to and including maxTypeRepDepth pass,
  // which bounds the recursion that input can cause.
  if (depth > maxTypeRepDepth) return failWith<RuntimeRep>(U"Replo.Metra.Binary.getRuntimeRep: nested too deeply");
  return serix::bind(getWord8(), [depth](std::uint8_t tag) -> Get<RuntimeRep> {
    RuntimeRep r;
    switch (tag) {
      case 0:
        return serix::liftA2(
            [](std::uint8_t count, std::uint8_t elem) {
              RuntimeRep v;
              v.kind = RK::VecRep;
              v.vecCount = count;
              v.vecElem = elem;
              return v;
            },
            getWord8(), getWord8());
      case 1:
      case 2: {
        RK kind = tag == 1 ? RK::TupleRep : RK::SumRep;
        return serix::fmap(
            [kind](const std::vector<RuntimeRep>& reps) {
              RuntimeRep v;
              v.kind = kind;
              v.reps = reps;
              return v;
            },
            counted<RuntimeRep>([depth] { return getRuntimeRepAt(depth + 1); }));
      }
      case 3:
      case 4:
        r.kind = RK::BoxedRep;
        r.levity = tag == 3 ? platform::Levity::Lifted : platform::Levity::Unlifted;
        return detail::ret(r);
      default:
        // Covers tags 5 to 17, the 13 table entries; tag 9 gives index 4, AddrRep. Tag 18 and
        // above fall through to the failure.
        if (tag >= firstFieldlessTag && tag < firstFieldlessTag + fieldlessByTag.size()) {
          r.kind = fieldlessByTag[tag - firstFieldlessTag];
          return detail::ret(r);
        }
        return failWith<RuntimeRep>(U"Replo.Metra.Binary.putRuntimeRep: invalid tag");
    }
  });
}

Get<KindRep> getKindRepAt(Int depth) {
  if (depth > maxTypeRepDepth) return failWith<KindRep>(U"Replo.Metra.Binary.getKindRep: nested too deeply");
  return serix::bind(getWord8(), [depth](std::uint8_t tag) -> Get<KindRep> {
    auto sub = [depth] { return getKindRepAt(depth + 1); };
    switch (tag) {
      case 0:
        // The constructor's own kind continues the current count: at depth 7, both it and the
        // arguments are read at depth 8. Restarting at 0 here would let kinds and constructors
        // nest inside each other without limit.
        return serix::liftA2([](const TyCon& c, const std::vector<KindRep>& ks) { return KindRep::tyConApp(c, ks); },
                             getTyConAt(depth + 1), counted<KindRep>(sub));
      case 1:
        return serix::fmap([](Int v) { return KindRep::var(v); }, getInt());
      case 2:
        return serix::liftA2([](const KindRep& f, const KindRep& x) { return KindRep::app(f, x); }, sub(), sub());
      case 3:
        return serix::liftA2([](const KindRep& a, const KindRep& r) { return KindRep::fun(a, r); }, sub(), sub());
      case 4:
        return serix::fmap([](const RuntimeRep& r) { return KindRep::type(r); }, getRuntimeRepAt(depth + 1));
      case 5:
        return serix::liftA2([](TypeLitSort s, const String& text) { return KindRep::typeLit(s, text); },
                             detail::getTypeLitSort(), Binary<String>::get());
      default:
        return failWith<KindRep>(U"Replo.Metra.Binary.putKindRep: invalid tag");
    }
  });
}

// The fields come in the order putTyCon writes them: package, module, name, number of kind
// arguments, kind. Since liftA2 joins two readers at a time, the parts travel as nested pairs, and
// text is one reader used for three strings. The depth test is left to getKindRepAt.
Get<TyCon> getTyConAt(Int depth) {
  Get<String> text = Binary<String>::get();
  auto names = serix::liftA2([](const String& p, const String& m) { return std::make_pair(p, m); }, text, text);
  auto more = serix::liftA2([](const String& n, Int k) { return std::make_pair(n, k); }, text, getInt());
  auto all = serix::liftA2([](const auto& a, const auto& b) { return std::make_pair(a, b); }, names, more);
  return serix::liftA2(
      [](const std::pair<std::pair<String, String>, std::pair<String, Int>>& parts, const KindRep& kind) {
        return platform::mkTyCon(platform::toUtf8(parts.first.first), platform::toUtf8(parts.first.second),
                                 platform::toUtf8(parts.second.first), parts.second.second, kind);
      },
      all, getKindRepAt(depth));
}

// Used wherever kindOf yields no kind, as when a constructor's kind names variable 2 but only one
// kind argument was read.
String kindVariableMessage(const TypeRep& r) {
  return readerMessage("Replo.Metra.Binary.getSomeTypeRep: Kind variable out of range", {labelled(U"In the kind of: ", r)});
}

// The checks of an application f x, in order; the application when they pass.
Get<TypeRep> checkedApplication(const TypeRep& f, const TypeRep& x) {
  // With f of kind Type -> Type and x of kind Type, the kind of f is an arrow, its argument equals
  // the kind of x, and its result has kind Type, so every check passes.
  std::optional<TypeRep> kf = platform::kindOf(f);
  if (!kf) return failWith<TypeRep>(kindVariableMessage(f));
  if (kf->form() != TypeRep::Form::TrFun || !platform::sameTypeRep(kf->multiplicity(), platform::manyMultiplicity())) {
    return failWith<TypeRep>(readerMessage("Replo.Metra.Binary.getSomeTypeRep: Applied non-arrow type",
                                           {labelled(U"Applied type: ", f), labelled(U"To argument:  ", x)}));
  }
  // Both are references into kf, which must stay alive and unchanged through the remaining checks
  // and their messages.
  const TypeRep& arg = kf->argument();
  const TypeRep& res = kf->result();
  std::optional<TypeRep> kx = platform::kindOf(x);
  if (!kx) return failWith<TypeRep>(kindVariableMessage(x));
  if (!platform::sameTypeRep(arg, *kx)) {
    return failWith<TypeRep>(readerMessage("Replo.Metra.Binary.getSomeTypeRep: Kind mismatch",
                                           {labelled(U"Found argument of kind:      ", *kx),
                                            labelled(U"Where the constructor:       ", f),
                                            labelled(U"Expects an argument of kind: ", arg)}));
  }
  std::optional<TypeRep> kres = platform::kindOf(res);
  if (!kres) return failWith<TypeRep>(kindVariableMessage(res));
  if (!platform::sameTypeRep(*kres, platform::typeRepOfType()))
    return failWith<TypeRep>(readerMessage("Replo.Metra.Binary.getSomeTypeRep: Kind mismatch"));
  // Reached only after f is known to have an arrow kind whose argument is the kind of x, so a new
  // check belongs above this line.
  return detail::ret(platform::mkTrAppChecked(f, x));
}

Get<TypeRep> getTypeRepAt(Int depth) {
  // Depth also grows along a chain of arguments: f a b is read as (f a) b, which puts f at depth
  // 2.
  if (depth > maxTypeRepDepth) return failWith<TypeRep>(readerMessage("Replo.Metra.Binary.getSomeTypeRep: nested too deeply"));
  return serix::bind(getWord8(), [depth](std::uint8_t tag) -> Get<TypeRep> {
    auto sub = [depth] { return getTypeRepAt(depth + 1); };
    switch (tag) {
      case 0:
        return detail::ret(platform::typeRepOfType());
      case 1:
        // The constructor's kind is a tree of its own, with its own depth.
        return serix::bind(getTyConAt(0), [sub](const TyCon& c) {
          return serix::bind(counted<TypeRep>(sub), [c](const std::vector<TypeRep>& ks) -> Get<TypeRep> {
            TypeRep r = platform::mkTrCon(c, ks);
            // The kind is instantiated here once, so that no later use of it meets a
            // variable without an argument.
            if (!platform::kindOf(r)) return failWith<TypeRep>(kindVariableMessage(r));
            return detail::ret(r);
          });
        });
      case 2:
        // Both halves are read in full before they are checked together. Each half has passed its
        // own checks by then, so the innermost mismatch is the one reported.
        return serix::bind(serix::liftA2([](const TypeRep& f, const TypeRep& x) { return std::make_pair(f, x); }, sub(), sub()),
                           [](const std::pair<TypeRep, TypeRep>& fx) { return checkedApplication(fx.first, fx.second); });
      default:
        return failWith<TypeRep>(readerMessage("Replo.Metra.Binary.getSomeTypeRep: Invalid SomeTypeRep"));
    }
  });
}

}  // namespace

namespace detail {

Put putTypeLitSort(TypeLitSort s) { return putWord8(static_cast<std::uint8_t>(s)); }
Get<TypeLitSort> getTypeLitSort() {
  return serix::bind(getWord8(), [](std::uint8_t tag) -> Get<TypeLitSort> {
    // The range is tested before the cast, so a byte above 2 does not become a TypeLitSort. The
    // writer emits the enumerator's number, so renumbering the enumerators changes the format.
    if (tag <= 2) return ret(static_cast<TypeLitSort>(tag));
    return failWith<TypeLitSort>(U"Replo.Metra.Binary.putTypeLitSort: invalid tag");
  });
}

Put putRuntimeRep(const RuntimeRep& r) {
  switch (r.kind) {
    case RK::VecRep:
      return Put::primitive(PrimWrite{3, &storeThree, (std::uint64_t{r.vecCount} << 8) | r.vecElem});
    case RK::TupleRep:
    case RK::SumRep:
      return serix::mappend(putWord8(r.kind == RK::TupleRep ? 1 : 2), defaultPutList(r.reps));
    case RK::BoxedRep:
      return putWord8(r.levity == platform::Levity::Lifted ? 3 : 4);
    default:
      break;
  }
  // The tag counts up in step with the table: WordRep is the second entry, so the loop stops at 6.
  std::uint8_t tag = firstFieldlessTag;
  for (RK k : fieldlessByTag) {
    if (k == r.kind) break;
    ++tag;
  }
  return putWord8(tag);
}
Get<RuntimeRep> getRuntimeRep() { return getRuntimeRepAt(0); }

Put putKindRep(const KindRep& k) {
  const KindRep::Node& n = k.node();
  switch (n.kind) {
    case KindRep::Kind::TyConApp:
      return serix::mappend(putWord8(0), serix::mappend(putTyCon(*n.tyCon), putList(n.args)));
    case KindRep::Kind::Var:
      return Put::primitive(PrimWrite{9, &storeTagAndInt, static_cast<std::uint64_t>(n.var)});
    case KindRep::Kind::App:
    case KindRep::Kind::Fun:
      return serix::mappend(putWord8(n.kind == KindRep::Kind::App ? 2 : 3),
                            serix::mappend(putKindRep(n.args[0]), putKindRep(n.args[1])));
    case KindRep::Kind::TYPE:
      return serix::mappend(putWord8(4), putRuntimeRep(n.runtimeRep));
    case KindRep::Kind::TypeLitS:
    case KindRep::Kind::TypeLitD:
      break;
  }
  // Both literal kinds leave the switch and are written alike, so the bytes do not tell them
  // apart; the reader builds either one through KindRep::typeLit.
  return serix::mappend(putWord8(5), serix::mappend(putTypeLitSort(n.litSort), Binary<String>::put(n.litText)));
}
Get<KindRep> getKindRep() { return getKindRepAt(0); }

Put putTyCon(const TyCon& c) {
  return serix::mconcat(std::vector<Put>{Binary<String>::put(platform::fromUtf8(c.tyConPackage())),
                                         Binary<String>::put(platform::fromUtf8(c.tyConModule())),
                                         Binary<String>::put(platform::fromUtf8(c.tyConName())), putInt(c.tyConKindArgs()),
                                         putKindRep(c.tyConKindRep())});
}
Get<TyCon> getTyCon() { return getTyConAt(0); }

Get<TypeRep> getTypeRepAs(const TypeRep& expected) {
  // The expected type is captured by copy because the reader may run after the caller's reference
  // has ended.
  return serix::bind(getTypeRepAt(0), [expected](const TypeRep& r) -> Get<TypeRep> {
    if (platform::sameTypeRep(r, expected)) return ret(r);
    String m = U"Replo.Metra.Binary: Type mismatch\n";
    m += labelled(U"    Deserialized type: ", r);
    m += U'\n';
    m += labelled(U"    Expected type:     ", expected);
    m += U'\n';
    return failWith<TypeRep>(std::move(m));
  });
}

}  // namespace detail

Put putTypeRep(const TypeRep& r) {
  // The writes in order, from a pre-order walk with an explicit stack: a representation
  // of any depth is written without recursion.
  std::vector<Put> out;
  std::vector<TypeRep> todo{r};
  while (!todo.empty()) {
    TypeRep t = std::move(todo.back());
    todo.pop_back();
    // Type has a tag of its own, so it must be recognised before the split, which would otherwise
    // treat it like other types.
    if (platform::sameTypeRep(t, platform::typeRepOfType())) {
      out.push_back(putWord8(0));
      continue;
    }
    auto parts = platform::splitApp(t);
    if (auto* app = std::get_if<std::pair<TypeRep, TypeRep>>(&parts)) {
      out.push_back(putWord8(2));
      // The last entry pushed is written first, so the argument goes in before the function. For
      // plain constructors f and x, the application f x comes out as 2, 1, f, 0, 1, x, 0, where
      // each 0 is a count of kind arguments.
      todo.push_back(std::move(app->second));
      todo.push_back(std::move(app->first));
      continue;
    }
    auto& [con, kindArguments] = std::get<std::pair<TyCon, std::vector<TypeRep>>>(parts);
    out.push_back(putWord8(1));
    out.push_back(detail::putTyCon(con));
    out.push_back(putInt(static_cast<Int>(kindArguments.size())));
    // Pushed in reverse so that the first kind argument is popped, and written, first, directly
    // after the count.
    for (auto it = kindArguments.rbegin(); it != kindArguments.rend(); ++it) todo.push_back(std::move(*it));
  }
  // Only Type alone gives a single write, since a constructor adds at least three. The list is not
  // empty, because the walk starts with r.
  if (out.size() == 1) return out.front();
  return serix::mconcat(out);
}

// Accepts whichever well-kinded type the input holds, while getTypeRepAs also compares it with an
// expected one.
Get<SomeTypeRep> getSomeTypeRep() {
  return serix::fmap([](const TypeRep& r) { return SomeTypeRep{r}; }, getTypeRepAt(0));
}

}  // namespace serix
