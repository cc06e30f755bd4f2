#pragma once
// `Binary` instances of the runtime type representations (platform/Data/Typeable.hpp).
//
// Forms, each a tag byte and its fields (`Int` = 8 bytes big-endian; strings and lists in
// their usual counted forms):
//   - `TypeLitSort`: 0 symbol, 1 natural, 2 character.
//   - `VecCount`, `VecElem`: the member's position as one byte.
//   - `RuntimeRep`: 0 vector (count byte, element byte), 1 tuple (list), 2 sum (list),
//     3 boxed lifted, 4 boxed unlifted, then 5 Int, 6 Word, 7 Int64, 8 Word64, 9 Addr,
//     10 Float, 11 Double, 12 Int8, 13 Word8, 14 Int16, 15 Word16, 16 Int32, 17 Word32.
//   - `KindRep`: 0 constructor application (`TyCon` form, list of kinds), 1 variable
//     (`Int`), 2 application (function, argument), 3 function (argument, result), 4 `TYPE`
//     (`RuntimeRep`), 5 literal (sort byte, character string; both literal forms write
//     alike and read back as the character-string form).
//   - `TyCon`: package, module and name as character strings, the kind-argument count as
//     an `Int`, the kind.
//   - a type representation (`putTypeRep`, `getSomeTypeRep`): 0 `Type`; 1 a constructor
//     with its kind arguments (`TyCon` form, list of representations); 2 an application
//     (function part, argument part). Function types are written as the arrow
//     constructor applied to their parts and read back as function types.
//
// Readers refuse unknown tags: "Replo.Metra.Binary.putTypeLitSort: invalid tag",
// "Replo.Metra.Binary.putRuntimeRep: invalid tag", "Replo.Metra.Binary.putKindRep: invalid
// tag", and "Replo.Metra.Binary.getSomeTypeRep: Invalid SomeTypeRep" plus a line feed. An
// application is accepted only when the function part's kind is an ordinary arrow whose
// argument kind is the argument part's kind and whose result kind has kind `Type`; else
// it fails "…getSomeTypeRep: Applied non-arrow type" or "…getSomeTypeRep: Kind mismatch",
// each line (heading, then info lines indented by four blanks) ended by a line feed. A
// kind variable that names no kind argument of its constructor fails "…getSomeTypeRep:
// Kind variable out of range" with the line "    In the kind of: " and the type. Nesting
// is limited to `maxTypeRepDepth` levels, counted for a type representation and, apart,
// for the kind of each of its constructors (with the runtime representations and
// constructors inside it); deeper input fails "…getRuntimeRep: nested too deeply",
// "…getKindRep: nested too deeply" or "…getSomeTypeRep: nested too deeply" and a line
// feed, by the reader that meets the limit. `TypeRepOf<T>` reads any representation and
// fails with the three lines "Replo.Metra.Binary: Type mismatch", "    Deserialized type: …"
// and "    Expected type:     …" unless it stands for T.
//
// `VecCount`/`VecElem` bytes are not checked by the readers: inside a `RuntimeRep` the
// positions are kept as read and the out-of-range enumeration error is raised when the
// member is asked for; a lone `VecCount` or `VecElem` value is built when decoded, so an
// out-of-range byte raises that error from the decoding call.
//
// A type shown in a failure message whose text would pass about 2^20 characters (a kind
// instantiated from a small input can repeat a long kind argument thousands of times) is
// shown as "<a type of more than 1048576 characters>", so that no message outgrows its
// input by more than that bound.
#include <platform/Data/Typeable.hpp>
#include <serix/Data/Binary/Class.hpp>

namespace serix {

// The deepest nesting the type-representation readers accept.
inline constexpr Int maxTypeRepDepth = 1000;

// The type-representation form of r.
Put putTypeRep(const platform::TypeRep& r);
// The reader of the type-representation form, with the kind checks.
Get<platform::SomeTypeRep> getSomeTypeRep();

namespace detail {
Put putTypeLitSort(platform::TypeLitSort s);
Get<platform::TypeLitSort> getTypeLitSort();
Put putRuntimeRep(const platform::RuntimeRep& r);
Get<platform::RuntimeRep> getRuntimeRep();
Put putKindRep(const platform::KindRep& k);
Get<platform::KindRep> getKindRep();
Put putTyCon(const platform::TyCon& c);
Get<platform::TyCon> getTyCon();
// A representation identical to expected (the one read), or the type-mismatch failure.
Get<platform::TypeRep> getTypeRepAs(const platform::TypeRep& expected);
}  // namespace detail

template <>
struct Binary<platform::TypeLitSort> : BinaryDefaults<platform::TypeLitSort> {
  static Put put(const platform::TypeLitSort& s) { return detail::putTypeLitSort(s); }
  static Get<platform::TypeLitSort> get() { return detail::getTypeLitSort(); }
};
template <>
struct Binary<platform::VecCount> : BinaryDefaults<platform::VecCount> {
  static Put put(const platform::VecCount& c) { return putWord8(static_cast<std::uint8_t>(c)); }
  static Get<platform::VecCount> get() {
    return serix::fmap([](std::uint8_t b) { return platform::vecCountAt(b); }, getWord8());
  }
};
template <>
struct Binary<platform::VecElem> : BinaryDefaults<platform::VecElem> {
  static Put put(const platform::VecElem& e) { return putWord8(static_cast<std::uint8_t>(e)); }
  static Get<platform::VecElem> get() {
    return serix::fmap([](std::uint8_t b) { return platform::vecElemAt(b); }, getWord8());
  }
};
template <>
struct Binary<platform::RuntimeRep> : BinaryDefaults<platform::RuntimeRep> {
  static Put put(const platform::RuntimeRep& r) { return detail::putRuntimeRep(r); }
  static Get<platform::RuntimeRep> get() { return detail::getRuntimeRep(); }
};
template <>
struct Binary<platform::KindRep> : BinaryDefaults<platform::KindRep> {
  static Put put(const platform::KindRep& k) { return detail::putKindRep(k); }
  static Get<platform::KindRep> get() { return detail::getKindRep(); }
};
template <>
struct Binary<platform::TyCon> : BinaryDefaults<platform::TyCon> {
  static Put put(const platform::TyCon& c) { return detail::putTyCon(c); }
  static Get<platform::TyCon> get() { return detail::getTyCon(); }
};
template <>
struct Binary<platform::SomeTypeRep> : BinaryDefaults<platform::SomeTypeRep> {
  static Put put(const platform::SomeTypeRep& r) { return putTypeRep(r.rep); }
  static Get<platform::SomeTypeRep> get() { return getSomeTypeRep(); }
};
template <class T>
struct Binary<platform::TypeRepOf<T>> : BinaryDefaults<platform::TypeRepOf<T>> {
  static Put put(const platform::TypeRepOf<T>& r) { return putTypeRep(r.rep()); }
  static Get<platform::TypeRepOf<T>> get() {
    return serix::fmap([](const platform::TypeRep& r) { return *platform::TypeRepOf<T>::fromTypeRep(r); },
                       detail::getTypeRepAs(platform::typeRep<T>()));
  }
};

}  // namespace serix
