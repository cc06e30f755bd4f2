// libFuzzer target for the UTF-8 readers of strict and lazy byte strings. Not part of the test
// program; scripts/fuzz.sh builds and runs it. Byte 0 gives the chunk size of the lazy copy
// (1 to 16) and byte 1 a character count for the splits; the rest is the text. Checks: every
// way of reading the text (uncons, left and right folds, length, toString, strict and lazy,
// any chunking) gives the same characters; take and drop split it at a character boundary
// and join back to the input; the UTF-8 form of the characters read reads back as them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include <runecode/Data/ByteString/Lazy/UTF8.hpp>
#include <runecode/Data/ByteString/UTF8.hpp>

namespace {

using platform::ByteString;
using platform::Char;
using platform::LazyByteString;
using Chars = std::vector<Char>;

void check(bool ok) {
  if (!ok) std::abort();
}

Chars unconsStrict(ByteString s) {
  Chars out;
  while (auto step = runecode::strict::uncons(s)) {
    check(step->second.size() < s.size());
    out.push_back(step->first);
    s = step->second;
  }
  check(s.null());
  return out;
}

Chars unconsLazy(LazyByteString s) {
  Chars out;
  while (auto step = runecode::lazy::uncons(s)) {
    out.push_back(step->first);
    s = step->second;
  }
  check(s.null());
  return out;
}

Chars listChars(const platform::List<Char>& l) {
  Chars out;
  for (Char c : l) out.push_back(c);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t chunk = 1 + data[0] % 16;
  const std::int64_t n = data[1];
  const std::span<const std::uint8_t> text(data + 2, size - 2);
  const ByteString s = ByteString::pack(text);
  std::vector<ByteString> chunks;
  for (std::size_t i = 0; i < text.size(); i += chunk)
    chunks.push_back(ByteString::pack(text.subspan(i, std::min(chunk, text.size() - i))));
  const LazyByteString lazy = LazyByteString::fromChunks(std::span<const ByteString>(chunks));

  const Chars chars = unconsStrict(s);
  check(runecode::strict::length(s) == static_cast<std::int64_t>(chars.size()));
  check(listChars(runecode::strict::toString(s)) == chars);
  check(runecode::strict::foldl([](Chars acc, Char c) { acc.push_back(c); return acc; }, Chars{}, s) == chars);
  Chars right = runecode::strict::foldr(
      [](Char c, const platform::Lazy<Chars>& rest) {
        Chars acc = rest.force();
        acc.push_back(c);
        return acc;
      },
      Chars{}, s);
  check(Chars(right.rbegin(), right.rend()) == chars);

  check(unconsLazy(lazy) == chars);
  check(runecode::lazy::length(lazy) == static_cast<std::int64_t>(chars.size()));
  check(listChars(runecode::lazy::toString(lazy)) == chars);
  check(runecode::lazy::foldl([](Chars acc, Char c) { acc.push_back(c); return acc; }, Chars{}, lazy) == chars);

  const auto [front, back] = runecode::strict::splitAt(n, s);
  check(front.append(back) == s);
  check(runecode::strict::length(front) == std::min<std::int64_t>(n, static_cast<std::int64_t>(chars.size())));
  check(unconsStrict(front).size() + unconsStrict(back).size() == chars.size());
  const auto [lazyFront, lazyBack] = runecode::lazy::splitAt(n, lazy);
  check(lazyFront.toStrict() == front && lazyBack.toStrict() == back);

  const ByteString encoded = runecode::strict::fromString(std::u32string_view(chars.data(), chars.size()));
  check(unconsStrict(encoded) == chars);
  return 0;
}
