// The datatype model: ordering, printed forms and the reader of the declaration variant.
#include <reflix/Language/Hostlang/Metra/Datatype.hpp>
#include <reflix/Language/Hostlang/Metra/Datatype/Internal.hpp>

namespace reflix {

// The tag decides first, in enumerator order, so normal sorts before infix and infix before
// record. Selector names are compared lexicographically when the tags are equal, which keeps the
// result consistent with the defaulted equality.
std::strong_ordering operator<=>(const ConstructorVariant& a, const ConstructorVariant& b) {
  if (auto c = a.tag <=> b.tag; c != 0) return c;
  return a.recordNames <=> b.recordNames;
}

// The platform's own package and modules of its built-in and primitive types, as its type
// representations name them: built-in types in "Prelude", the kinds in "Prim".
Name eqTypeName() { return platform::mkNameG_tc("base", "Prelude", "~"); }
Name starKindName() { return platform::mkNameG_tc("base", "Prim", "*"); }

}  // namespace reflix

namespace platform {

namespace {

using namespace reflix;

void put(String& out, std::string_view s) { out += ascii(s); }

// Goes through the element type's own `showList`, so a type with a special list form keeps it
// here.
template <class T>
void putList(String& out, const std::vector<T>& xs) {
  Show<T>::showList(std::span<const T>(xs.data(), xs.size()), out);
}

// "Con {" ... "}" parenthesised at precedence 11 and above.
template <class Body>
void record(int d, String& out, Body body) {
  // `d` is the precedence of the surroundings. A value shown as a constructor's argument arrives
  // with 11 and gets parentheses; one shown at 0, as the fields below are, gets none.
  if (d >= 11) out.push_back(U'(');
  body();
  if (d >= 11) out.push_back(U')');
}

// These three tables are indexed by the enumerator's numeric value, so their order must match the
// enum declarations in the header. A new enumerator needs its name at the same position.
constexpr std::string_view unpackednessNames[] = {"UnspecifiedUnpackedness", "NoUnpack", "Unpack"};
constexpr std::string_view strictnessNames[] = {"UnspecifiedStrictness", "Lazy", "Strict"};
// The reader below searches this table too, with a fixed bound of 5 that must grow together with
// it.
constexpr std::string_view variantNames[] = {"Datatype", "Newtype", "DataInstance", "NewtypeInstance", "TypeData"};

}  // namespace

void Show<Unpackedness>::showsPrec(int, Unpackedness x, String& out) {
  put(out, unpackednessNames[static_cast<int>(x)]);
}
void Show<reflix::Strictness>::showsPrec(int, reflix::Strictness x, String& out) {
  put(out, strictnessNames[static_cast<int>(x)]);
}
void Show<DatatypeVariant>::showsPrec(int, DatatypeVariant x, String& out) {
  put(out, variantNames[static_cast<int>(x)]);
}

// The two field-less variants print as a single word, so they ignore `d`. The record variant is an
// application to a list: at 11 it prints as `(RecordConstructor [...])`, at 0 without the
// parentheses.
void Show<ConstructorVariant>::showsPrec(int d, const ConstructorVariant& x, String& out) {
  switch (x.tag) {
    case ConstructorVariant::Tag::NormalConstructor:
      put(out, "NormalConstructor");
      return;
    case ConstructorVariant::Tag::InfixConstructor:
      put(out, "InfixConstructor");
      return;
    case ConstructorVariant::Tag::RecordConstructor:
      record(d, out, [&] {
        put(out, "RecordConstructor ");
        putList(out, x.recordNames);
      });
      return;
  }
}

void Show<FieldStrictness>::showsPrec(int d, const FieldStrictness& x, String& out) {
  record(d, out, [&] {
    put(out, "FieldStrictness {fieldUnpackedness = ");
    Show<Unpackedness>::showsPrec(0, x.fieldUnpackedness, out);
    put(out, ", fieldStrictness = ");
    Show<reflix::Strictness>::showsPrec(0, x.fieldStrictness, out);
    put(out, "}");
  });
}

// Prints record syntax with the fields in declaration order. The labels are spelled out by hand,
// so renaming, adding or reordering a field in the struct means changing this text as well.
void Show<ConstructorInfo>::showsPrec(int d, const ConstructorInfo& x, String& out) {
  record(d, out, [&] {
    put(out, "ConstructorInfo {constructorName = ");
    showName(x.constructorName, out);
    put(out, ", constructorVars = ");
    putList(out, x.constructorVars);
    put(out, ", constructorContext = ");
    putList(out, x.constructorContext);
    put(out, ", constructorFields = ");
    putList(out, x.constructorFields);
    put(out, ", constructorStrictness = ");
    putList(out, x.constructorStrictness);
    put(out, ", constructorVariant = ");
    Show<ConstructorVariant>::showsPrec(0, x.constructorVariant, out);
    put(out, "}");
  });
}

void Show<DatatypeInfo>::showsPrec(int d, const DatatypeInfo& x, String& out) {
  record(d, out, [&] {
    put(out, "DatatypeInfo {datatypeContext = ");
    putList(out, x.datatypeContext);
    put(out, ", datatypeName = ");
    showName(x.datatypeName, out);
    put(out, ", datatypeVars = ");
    putList(out, x.datatypeVars);
    put(out, ", datatypeInstTypes = ");
    putList(out, x.datatypeInstTypes);
    put(out, ", datatypeVariant = ");
    Show<DatatypeVariant>::showsPrec(0, x.datatypeVariant, out);
    put(out, ", datatypeReturnKind = ");
    // The kind is a single syntax value, not a list, so it goes through `showsSyntax`; precedence
    // 0 is enough because the label and comma delimit it.
    showsSyntax(0, x.datatypeReturnKind, out);
    put(out, ", datatypeCons = ");
    putList(out, x.datatypeCons);
    put(out, "}");
  });
}

// Reads one lexeme and accepts it when it is an identifier found in `variantNames`. The index
// found becomes the enumerator: "DataInstance" is at index 2 and gives
// `DatatypeVariant::DataInstance`. Any other lexeme makes the parse fail.
ReadPrec<DatatypeVariant> Read<DatatypeVariant>::readPrec() {
  return readprec::parens(readprec::lexP().bind([](const Lexeme& l) {
    if (l.kind == Lexeme::Kind::Ident)
      for (int i = 0; i < 5; ++i)
        if (l.text == ascii(variantNames[i])) return readprec::pure(static_cast<DatatypeVariant>(i));
    return readprec::pfail<DatatypeVariant>();
  }));
}

}  // namespace platform
