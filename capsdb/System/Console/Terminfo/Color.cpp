/*
 * Maps a colour to the number that either family of colour strings expects, and prints it in
 * constructor form. A ColorNumber passes through both mappings unchanged; they differ only in how
 * they number the named colours.
 */
#include <capsdb/System/Console/Terminfo/Color.hpp>

namespace capsdb {

Int colorIntA(Color c) noexcept {
  return c.kind() == Color::ColorNumber ? c.number() : static_cast<Int>(c.kind());
}

Int colorInt(Color c) noexcept {
  // Indexed by Kind: Red (1) gives 4 and Blue (4) gives 1. ColorNumber has no entry, so it must be
  // handled before the lookup.
  static constexpr Int older[] = {0, 4, 2, 6, 1, 5, 3, 7};
  return c.kind() == Color::ColorNumber ? c.number() : older[c.kind()];
}

Capability<Int> termColors() { return tiGetNum(U"colors"); }

}  // namespace capsdb

void platform::Show<capsdb::Color>::showsPrec(int precedence, const capsdb::Color& c, String& out) {
  switch (c.kind()) {
    case capsdb::Color::Black: out += U"Black"; return;
    case capsdb::Color::Red: out += U"Red"; return;
    case capsdb::Color::Green: out += U"Green"; return;
    case capsdb::Color::Yellow: out += U"Yellow"; return;
    case capsdb::Color::Blue: out += U"Blue"; return;
    case capsdb::Color::Magenta: out += U"Magenta"; return;
    case capsdb::Color::Cyan: out += U"Cyan"; return;
    case capsdb::Color::White: out += U"White"; return;
    case capsdb::Color::ColorNumber:
      showParen(precedence > 10, out, [&] {
        out += U"ColorNumber ";
        showSignedInt(11, c.number(), out);
      });
      return;
  }
}
