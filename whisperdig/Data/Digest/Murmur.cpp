/*
 * Renders both hash widths as text: each printer writes its prefix, then passes its word, widened
 * to 64 bits for `Hash32`, to one shared hex writer.
 */
#include <whisperdig/Data/Digest/Murmur32.hpp>
#include <whisperdig/Data/Digest/Murmur64.hpp>

namespace {
void appendHex(std::uint64_t w, platform::String& out) {
  // Sixteen digits cover 64 bits. They are produced lowest first, so they are buffered and read
  // backwards.
  char buf[17];
  int n = 0;
  // The body runs once even for zero, which therefore prints as one `0`.
  do {
    const unsigned d = static_cast<unsigned>(w & 0xF);
    buf[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10));
    w >>= 4;
  } while (w != 0);
  while (n > 0) out.push_back(static_cast<platform::Char>(buf[--n]));
}
}  // namespace

void platform::Show<whisperdig::Hash32>::showsPrec(int, whisperdig::Hash32 h, String& out) {
  showString("Hash32 0x", out);
  appendHex(h.word, out);
}
void platform::Show<whisperdig::Hash64>::showsPrec(int, whisperdig::Hash64 h, String& out) {
  showString("Hash64 0x", out);
  appendHex(h.word, out);
}
