/*
 * Prints the platform strings and turns them into syntax trees for literals. Lifting nests three
 * layers: a call of pack on the list of bytes, the constructors around it, and a type annotation
 * outside. The names in these trees are global ones, so they do not depend on what is in scope
 * where the literal stands.
 */
#include <routel/System/OsString/Internal/Types/Hidden.hpp>

#include <routel/System/OsPath/Data/ByteString/Short/Internal/Hidden.hpp>

namespace routel {

using platform::Exp;
using platform::Name;
using platform::NameSpace;
using platform::String;

namespace {
constexpr std::u32string_view typesModule = U"System.OsString.Internal.Types.Hidden";
}

void showPosixString(const PosixString& s, String& out) {
  const ShortByteString& b = s.getPosixString;
  // Each byte becomes one character from 0 to 255 without decoding, so the bytes C3 A9 print as
  // two characters.
  String chars(b.begin(), b.end());
  platform::showStringLiteral(chars, out);
}

void showWindowsString(const WindowsString& s, String& out) {
  const ShortByteString& b = s.getWindowsString;
  // Has to come before the halving below, which would silently drop an odd last byte.
  checkEven(b);
  String chars(b.size() / 2, U'\0');
  // k counts 16-bit units, not bytes: six bytes give three characters, and a surrogate pair stays
  // two.
  for (std::size_t k = 0; k < chars.size(); ++k) chars[k] = unitAt(b, k);
  platform::showStringLiteral(chars, out);
}

// Constructor and type share their text, such as PosixString; only the name space, DataName here
// and TcClsName in typesTypeName, tells them apart.
Name typesConName(std::u32string_view name) {
  return platform::mkNameG(NameSpace::DataName, U"routel", String(typesModule), String(name));
}
Name typesTypeName(std::u32string_view name) {
  return platform::mkNameG(NameSpace::TcClsName, U"routel", String(typesModule), String(name));
}

namespace {
// Builds `pack [b0, b1, …]` with one integer literal a byte; the module argument selects which
// pack is called, and an empty string gives an empty list.
Exp packExp(std::u32string_view module, std::span<const Word8> s) {
  std::vector<Exp> bytes;
  bytes.reserve(s.size());
  for (Word8 b : s) bytes.push_back(platform::integerLitE(platform::Integer(static_cast<platform::Int>(b))));
  Name pack = platform::mkNameG(NameSpace::VarName, String(platform::platformPackage.begin(), platform::platformPackage.end()),
                                String(module), U"pack");
  return platform::AppE{platform::VarE{pack}, platform::ListE{std::move(bytes)}};
}
}  // namespace

Exp shortByteStringExp(const ShortByteString& s) { return packExp(U"Data.ByteString.Short", s.bytes()); }
Exp byteStringExp(const platform::ByteString& s) {
  return packExp(U"Data.ByteString", std::span<const Word8>(s.data(), s.size()));
}

namespace {
Exp wrapped(std::u32string_view con, Exp inner) {
  return platform::AppE{platform::ConE{typesConName(con)}, std::move(inner)};
}
Exp annotated(Exp e, std::u32string_view type) {
  return platform::SigE{std::move(e), platform::ConT{typesTypeName(type)}};
}
}  // namespace

platform::Q<Exp> liftPosixString(const PosixString& s) {
  // For the bytes 61 62 the tree reads `PosixString (pack [97, 98]) :: PosixString`.
  return platform::Q<Exp>::pure(annotated(wrapped(U"PosixString", shortByteStringExp(s.getPosixString)), U"PosixString"));
}
platform::Q<Exp> liftWindowsString(const WindowsString& s) {
  return platform::Q<Exp>::pure(
      annotated(wrapped(U"WindowsString", shortByteStringExp(s.getWindowsString)), U"WindowsString"));
}
platform::Q<Exp> liftOsString(const OsString& s) {
  // Two constructors are needed because an OsString holds a PosixString, which in turn holds the
  // bytes.
  return platform::Q<Exp>::pure(annotated(
      wrapped(U"OsString", wrapped(U"PosixString", shortByteStringExp(s.getOsString.getPosixString))), U"OsString"));
}

}  // namespace routel
