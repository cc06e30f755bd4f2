#pragma once
// The platform string types and their units.
//
//   PosixString   any bytes (field getPosixString, a ShortByteString)
//   WindowsString 16-bit units, little-endian, in a byte string of even length (field
//                 getWindowsString; the even length is not checked when a value is built)
//   OsString      the platform's string: a PosixString on this platform (field getOsString)
//   PosixChar, WindowsChar, OsChar  one unit (fields getPosixChar, getWindowsChar, getOsChar)
// `PS`, `WS`, `PW`, `WW` build the raw types from their field; `unPS()`, `unWS()`, `unPW()`,
// `unWW()` read it.
//
// Equality compares byte counts, then bytes; order is unsigned byte order with the shorter
// first on a tie (for WindowsString the order of the raw bytes, not of the units: the unit
// 0x0100 sorts before 0x00FF). Units compare by value.
//
// Printing: strings as the platform's string literal of one character per byte (POSIX) or
// per unit (Windows; an odd byte count stops with the odd-length failure); units as their
// decimal value. Concatenation: `Semigroup` and `Monoid` (`stimes` below 1 stops with
// "stimes: positive multiplier expected"). Lifting: `PosixString (pack [bytes]) :: PosixString`
// and the like, with names bound to this module of package "routel".
#include <compare>
#include <cstdint>
#include <utility>

#include <platform/Data/ByteString/Short.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Language/Reflect/Lift.hpp>
#include <platform/Text/Show.hpp>

namespace routel {

using platform::ShortByteString;
using Word8 = std::uint8_t;
using Word16 = std::uint16_t;

struct PosixChar {
  Word8 getPosixChar = 0;
  constexpr Word8 unPW() const noexcept { return getPosixChar; }
  friend constexpr bool operator==(PosixChar, PosixChar) = default;
  friend constexpr std::strong_ordering operator<=>(PosixChar, PosixChar) = default;
};
struct WindowsChar {
  Word16 getWindowsChar = 0;
  constexpr Word16 unWW() const noexcept { return getWindowsChar; }
  friend constexpr bool operator==(WindowsChar, WindowsChar) = default;
  friend constexpr std::strong_ordering operator<=>(WindowsChar, WindowsChar) = default;
};
struct OsChar {
  PosixChar getOsChar;
  friend constexpr bool operator==(OsChar, OsChar) = default;
  friend constexpr std::strong_ordering operator<=>(OsChar, OsChar) = default;
};

struct PosixString {
  ShortByteString getPosixString;
  const ShortByteString& unPS() const noexcept { return getPosixString; }
  friend bool operator==(const PosixString&, const PosixString&) = default;
  friend std::strong_ordering operator<=>(const PosixString&, const PosixString&) = default;
};
struct WindowsString {
  ShortByteString getWindowsString;
  const ShortByteString& unWS() const noexcept { return getWindowsString; }
  friend bool operator==(const WindowsString&, const WindowsString&) = default;
  friend std::strong_ordering operator<=>(const WindowsString&, const WindowsString&) = default;
};
struct OsString {
  PosixString getOsString;
  friend bool operator==(const OsString&, const OsString&) = default;
  friend std::strong_ordering operator<=>(const OsString&, const OsString&) = default;
};

inline PosixString PS(ShortByteString s) noexcept { return PosixString{std::move(s)}; }
inline WindowsString WS(ShortByteString s) noexcept { return WindowsString{std::move(s)}; }
constexpr PosixChar PW(Word8 w) noexcept { return PosixChar{w}; }
constexpr WindowsChar WW(Word16 w) noexcept { return WindowsChar{w}; }

// Printed forms (appending to out).
void showPosixString(const PosixString& s, platform::String& out);
void showWindowsString(const WindowsString& s, platform::String& out);

// Lifting into generated code.
platform::Q<platform::Exp> liftPosixString(const PosixString& s);
platform::Q<platform::Exp> liftWindowsString(const WindowsString& s);
platform::Q<platform::Exp> liftOsString(const OsString& s);
// The expressions `pack [b0, b1, ...]` of the platform's short and strict byte strings.
platform::Exp shortByteStringExp(const ShortByteString& s);
platform::Exp byteStringExp(const platform::ByteString& s);
// The global names of this module's constructors and types.
platform::Name typesConName(std::u32string_view name);
platform::Name typesTypeName(std::u32string_view name);

}  // namespace routel

namespace platform {

template <>
struct Show<routel::PosixString> : ShowDefaults<routel::PosixString> {
  static void showsPrec(int, const routel::PosixString& s, String& out) { routel::showPosixString(s, out); }
};
template <>
struct Show<routel::WindowsString> : ShowDefaults<routel::WindowsString> {
  static void showsPrec(int, const routel::WindowsString& s, String& out) { routel::showWindowsString(s, out); }
};
template <>
struct Show<routel::OsString> : ShowDefaults<routel::OsString> {
  static void showsPrec(int, const routel::OsString& s, String& out) { routel::showPosixString(s.getOsString, out); }
};
template <>
struct Show<routel::PosixChar> : ShowDefaults<routel::PosixChar> {
  static void showsPrec(int, routel::PosixChar c, String& out) { appendDecimal(c.getPosixChar, out); }
};
template <>
struct Show<routel::WindowsChar> : ShowDefaults<routel::WindowsChar> {
  static void showsPrec(int, routel::WindowsChar c, String& out) { appendDecimal(c.getWindowsChar, out); }
};
template <>
struct Show<routel::OsChar> : ShowDefaults<routel::OsChar> {
  static void showsPrec(int, routel::OsChar c, String& out) { appendDecimal(c.getOsChar.getPosixChar, out); }
};

namespace detail {
// Concatenation of a platform string type through its byte string (Wrap/unwrap).
template <class T, class Get, class Make>
struct PlatformStringSemigroup : SemigroupBase<T, PlatformStringSemigroup<T, Get, Make>> {
  static T sappend(const T& a, const T& b) { return Make{}(Get{}(a).append(Get{}(b))); }
};
struct GetPosix {
  const ShortByteString& operator()(const routel::PosixString& s) const noexcept { return s.getPosixString; }
};
struct MakePosix {
  routel::PosixString operator()(ShortByteString s) const noexcept { return routel::PosixString{std::move(s)}; }
};
struct GetWindows {
  const ShortByteString& operator()(const routel::WindowsString& s) const noexcept { return s.getWindowsString; }
};
struct MakeWindows {
  routel::WindowsString operator()(ShortByteString s) const noexcept { return routel::WindowsString{std::move(s)}; }
};
struct GetOs {
  const ShortByteString& operator()(const routel::OsString& s) const noexcept { return s.getOsString.getPosixString; }
};
struct MakeOs {
  routel::OsString operator()(ShortByteString s) const noexcept {
    return routel::OsString{routel::PosixString{std::move(s)}};
  }
};
}  // namespace detail

template <>
struct Semigroup<routel::PosixString>
    : detail::PlatformStringSemigroup<routel::PosixString, detail::GetPosix, detail::MakePosix> {};
template <>
struct Semigroup<routel::WindowsString>
    : detail::PlatformStringSemigroup<routel::WindowsString, detail::GetWindows, detail::MakeWindows> {};
template <>
struct Semigroup<routel::OsString>
    : detail::PlatformStringSemigroup<routel::OsString, detail::GetOs, detail::MakeOs> {};

template <>
struct Monoid<routel::PosixString> : MonoidBase<routel::PosixString, Monoid<routel::PosixString>> {
  static routel::PosixString mempty() { return {}; }
};
template <>
struct Monoid<routel::WindowsString> : MonoidBase<routel::WindowsString, Monoid<routel::WindowsString>> {
  static routel::WindowsString mempty() { return {}; }
};
template <>
struct Monoid<routel::OsString> : MonoidBase<routel::OsString, Monoid<routel::OsString>> {
  static routel::OsString mempty() { return {}; }
};

// The one declaration of each type: one constructor with one named field.
#define ROUTEL_DECLARE_NEWTYPE(T, FIELD)                                                                   \
  template <>                                                                                              \
  struct Declare<routel::T> {                                                                              \
    static constexpr auto value =                                                                          \
        decl::newtype<routel::T>(#T, "System.OsString.Internal.Types.Hidden", "routel",                    \
                                 decl::product<routel::T>(#T, decl::field<&routel::T::FIELD>(#FIELD)));    \
  };
ROUTEL_DECLARE_NEWTYPE(PosixString, getPosixString)
ROUTEL_DECLARE_NEWTYPE(WindowsString, getWindowsString)
ROUTEL_DECLARE_NEWTYPE(OsString, getOsString)
ROUTEL_DECLARE_NEWTYPE(PosixChar, getPosixChar)
ROUTEL_DECLARE_NEWTYPE(WindowsChar, getWindowsChar)
ROUTEL_DECLARE_NEWTYPE(OsChar, getOsChar)
#undef ROUTEL_DECLARE_NEWTYPE

// The byte strings lift to `pack [bytes]`.
template <>
struct Lift<ShortByteString> : LiftDefaults<ShortByteString> {
  static Q<Exp> lift(const ShortByteString& s) { return Q<Exp>::pure(routel::shortByteStringExp(s)); }
};
template <>
struct Lift<ByteString> : LiftDefaults<ByteString> {
  static Q<Exp> lift(const ByteString& s) { return Q<Exp>::pure(routel::byteStringExp(s)); }
};
template <>
struct Lift<routel::PosixString> : LiftDefaults<routel::PosixString> {
  static Q<Exp> lift(const routel::PosixString& s) { return routel::liftPosixString(s); }
};
template <>
struct Lift<routel::WindowsString> : LiftDefaults<routel::WindowsString> {
  static Q<Exp> lift(const routel::WindowsString& s) { return routel::liftWindowsString(s); }
};
template <>
struct Lift<routel::OsString> : LiftDefaults<routel::OsString> {
  static Q<Exp> lift(const routel::OsString& s) { return routel::liftOsString(s); }
};

}  // namespace platform
