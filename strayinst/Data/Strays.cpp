/*
 * Prints the unboxed values as single-field records and supplies the token readers from which the
 * record and product readers are built. A showsPrec here hands its field text to unboxedRecord,
 * which leaves the name, braces and parentheses to the header's record printer, so a body writes
 * just the literal and its hash suffix.
 */
#include <strayinst/Data/Strays.hpp>

#include <platform/Text/Read/Lex.hpp>

namespace strayinst::detail {

platform::ReadPrec<platform::readp::Unit> expectIdent(std::string_view name) {
  return platform::readprec::expectP(platform::Lexeme::ident(name));
}
platform::ReadPrec<platform::readp::Unit> expectPunc(std::string_view p) {
  return platform::readprec::expectP(platform::Lexeme::punc(p));
}
platform::ReadPrec<platform::readp::Unit> expectSymbol(std::string_view s) {
  return platform::readprec::expectP(platform::Lexeme::symbol(s));
}

namespace {
// "Con {label = " the value "}", parenthesised from precedence 11.
template <class Body>
void unboxedRecord(std::string_view con, std::string_view label, int d, String& out, Body&& body) {
  // The lambda ignores the value, precedence and string it is handed, so the 0 is only a
  // placeholder. The body writes to the out it captured, which is the same string, so its text
  // lands between the equals sign and the closing brace.
  showsSingleFieldRecordWith([&](int, int, String&) { body(); }, con, label, d, 0, out);
}
}  // namespace

}  // namespace strayinst::detail

namespace platform {

using strayinst::detail::unboxedRecord;

// The address as sixteen hexadecimal digits after "0x".
void Show<UAddr>::showsPrec(int d, const UAddr& x, String& out) {
  unboxedRecord("UAddr", "uAddr#", d, out, [&] {
    auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(x.uAddr));
    showString("0x", out);
    // Takes four bits at a time from the top, so leading zeros are kept: 0x1f gives fourteen zeros
    // and then "1f".
    for (int shift = 60; shift >= 0; shift -= 4) out.push_back(U"0123456789abcdef"[(v >> shift) & 0xf]);
  });
}
void Show<UChar>::showsPrec(int d, const UChar& x, String& out) {
  unboxedRecord("UChar", "uChar#", d, out, [&] {
    showCharLiteral(x.uChar, out);
    out.push_back(U'#');
  });
}
void Show<UDouble>::showsPrec(int d, const UDouble& x, String& out) {
  unboxedRecord("UDouble", "uDouble#", d, out, [&] {
    showDouble(0, x.uDouble, out);
    showString("##", out);
  });
}
void Show<UFloat>::showsPrec(int d, const UFloat& x, String& out) {
  unboxedRecord("UFloat", "uFloat#", d, out, [&] {
    showFloat(0, x.uFloat, out);
    out.push_back(U'#');
  });
}
void Show<UInt>::showsPrec(int d, const UInt& x, String& out) {
  unboxedRecord("UInt", "uInt#", d, out, [&] {
    showSignedInt(0, x.uInt, out);
    out.push_back(U'#');
  });
}
void Show<UWord>::showsPrec(int d, const UWord& x, String& out) {
  unboxedRecord("UWord", "uWord#", d, out, [&] {
    showUnsignedInt(x.uWord, out);
    showString("##", out);
  });
}

}  // namespace platform
