/*
 * Turns short hexadecimal text into strict, lazy and list byte sequences, and flattens results
 * back to plain vectors that compare with ==. The builders start from the Bytes that hex returns,
 * and the bytesOf overloads lead back from each representation, which lets one templated test
 * serve all three. Tracked strings share a vector of counters with their delayed cells, so a test
 * can force part of the text and then ask what was produced.
 */
#pragma once
// Fixtures: byte strings written in hexadecimal ("E2 82 | AC": a bar between chunks), lazy
// byte strings that record which chunks were produced, and list conversions.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/List.hpp>

namespace rtest {

using platform::ByteString;
using platform::Char;
using platform::LazyByteString;
using platform::List;
using platform::String;
using platform::Word8;
using Bytes = std::vector<Word8>;

// "E2 82 AC" to its bytes.
inline Bytes hex(std::string_view text) {
  Bytes out;
  std::istringstream in{std::string(text)};
  std::string tok;
  // Tokens are split at white space, so a bar needs spaces around it: in "61|62" the number would
  // end at the bar and 62 would be lost.
  while (in >> tok)
    if (tok != "|") out.push_back(static_cast<Word8>(std::stoul(tok, nullptr, 16)));
  return out;
}
inline ByteString bs(const Bytes& b) { return ByteString::pack(std::span<const Word8>(b)); }
inline ByteString bsHex(std::string_view text) { return bs(hex(text)); }

// "E2 | 82 AC" to its chunks.
inline std::vector<Bytes> chunksHex(std::string_view text) {
  std::vector<Bytes> out;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = text.find('|', start);
    Bytes c = hex(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    // Empty pieces are dropped, so "61 | | 62" gives two chunks and an empty text gives none.
    if (!c.empty()) out.push_back(std::move(c));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

// A lazy byte string whose cells record being produced: produced[i] for chunk i, and
// produced[n] once the end after the last chunk has been found.
struct Tracked {
  LazyByteString text;
  // Shared with the cells of text, so the counters stay readable however the text is copied or
  // consumed.
  std::shared_ptr<std::vector<int>> produced;
  bool chunk(std::size_t i) const { return (*produced)[i] != 0; }
  bool endFound() const { return produced->back() != 0; }
  // How many chunks (not counting the end) have been produced.
  int count() const {
    int n = 0;
    // The bound i + 1 leaves out the last slot, which belongs to the end.
    for (std::size_t i = 0; i + 1 < produced->size(); ++i) n += (*produced)[i] != 0;
    return n;
  }
};
inline LazyByteString trackedFrom(std::shared_ptr<const std::vector<Bytes>> cs, std::shared_ptr<std::vector<int>> produced,
                                  std::size_t i) {
  // The captures are by value: the shared pointers keep chunks and counters alive for cells forced
  // long after tracked has returned. Building the rest at i + 1 only creates another delayed cell,
  // so forcing one cell does not produce the next.
  return LazyByteString::delay([cs, produced, i]() -> LazyByteString {
    ++(*produced)[i];
    if (i == cs->size()) return LazyByteString();
    return LazyByteString::chunk(bs((*cs)[i]), trackedFrom(cs, produced, i + 1));
  });
}
inline Tracked tracked(std::vector<Bytes> chunks) {
  // One slot more than there are chunks, the last for the end. The size has to be read before the
  // next line moves the chunks away.
  auto produced = std::make_shared<std::vector<int>>(chunks.size() + 1, 0);
  auto cs = std::make_shared<const std::vector<Bytes>>(std::move(chunks));
  return Tracked{trackedFrom(cs, produced, 0), produced};
}
inline Tracked trackedHex(std::string_view text) { return tracked(chunksHex(text)); }

inline LazyByteString lazyOf(const std::vector<Bytes>& chunks) {
  std::vector<ByteString> parts;
  for (const Bytes& c : chunks) parts.push_back(bs(c));
  return LazyByteString::fromChunks(std::span<const ByteString>(parts));
}
inline LazyByteString lazyHex(std::string_view text) { return lazyOf(chunksHex(text)); }

// Every way of cutting the bytes into non-empty chunks (2^(n-1) of them; keep n small).
inline std::vector<std::vector<Bytes>> allChunkings(const Bytes& b) {
  std::vector<std::vector<Bytes>> out;
  // Empty input has one chunking, with no chunks in it. Returning early also keeps size() - 1 from
  // wrapping around.
  if (b.empty()) return {{}};
  const std::size_t cuts = b.size() - 1;
  // Bit i of mask means a cut after byte i. For 61 62 63 there are two cuts: mask 0 keeps one
  // chunk, mask 1 gives 61 | 62 63, mask 2 gives 61 62 | 63, and mask 3 cuts everywhere.
  for (std::size_t mask = 0; mask < (std::size_t{1} << cuts); ++mask) {
    std::vector<Bytes> chunks(1);
    for (std::size_t i = 0; i < b.size(); ++i) {
      chunks.back().push_back(b[i]);
      if (i < cuts && (mask >> i & 1)) chunks.emplace_back();
    }
    out.push_back(std::move(chunks));
  }
  return out;
}
// Writes chunks in the notation that chunksHex reads, so a failing case can be pasted into a test:
// {E2}, {82 AC} becomes "E2 | 82 AC ", with a trailing space.
inline std::string describe(const std::vector<Bytes>& chunks) {
  std::string s;
  char buf[4];
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (i) s += "| ";
    for (Word8 x : chunks[i]) {
      std::snprintf(buf, sizeof buf, "%02X", x);
      s += buf;
      s += ' ';
    }
  }
  return s;
}

inline Bytes bytesOf(const ByteString& s) { return s.unpack(); }
inline Bytes bytesOf(const LazyByteString& s) { return s.unpack(); }
inline Bytes bytesOf(const List<Word8>& s) { return s.toVector(); }
inline std::vector<std::size_t> chunkSizes(const LazyByteString& s) {
  std::vector<std::size_t> out;
  for (const ByteString& c : s.toChunks()) out.push_back(c.size());
  return out;
}

inline List<Char> chars(std::u32string_view s) { return List<Char>::fromVector(std::vector<Char>(s.begin(), s.end())); }
inline String str(const List<Char>& l) {
  String out;
  for (Char c : l) out.push_back(c);
  return out;
}
inline List<Word8> byteList(const Bytes& b) { return List<Word8>::fromVector(b); }

// Lines and lines with their newlines, per input ("|" between chunks where it matters).
struct LinesCase {
  const char* chunks;
  std::vector<const char*> lines, linesPrime;
};
// A newline ends a line rather than opening another: "61 0A" is one line, while "0A 0A" is two
// empty ones. Only 0A splits, so 0D stays in its line, and a newline splits even where it
// interrupts a sequence, as in C3 0A A9.
inline const LinesCase kLinesCases[] = {
    {"", {}, {}},
    {"61 62", {"61 62"}, {"61 62"}},
    {"61 0A 62", {"61", "62"}, {"61 0A", "62"}},
    {"61 0A", {"61"}, {"61 0A"}},
    {"0A", {""}, {"0A"}},
    {"0A 0A", {"", ""}, {"0A", "0A"}},
    {"0A 61", {"", "61"}, {"0A", "61"}},
    {"61 0D 0A 62", {"61 0D", "62"}, {"61 0D 0A", "62"}},
    {"C3 0A A9", {"C3", "A9"}, {"C3 0A", "A9"}},
    {"61 | 0A 0A | 62", {"61", "", "62"}, {"61 0A", "0A", "62"}},
    {"61 0A 0A 62", {"61", "", "62"}, {"61 0A", "0A", "62"}},
};

template <class B>
std::vector<Bytes> allBytes(const List<B>& xs) {
  std::vector<Bytes> out;
  for (const B& x : xs) out.push_back(bytesOf(x));
  return out;
}
// An empty literal becomes an empty line, so {""} means one empty line and {} means no lines.
inline std::vector<Bytes> hexAll(const std::vector<const char*>& xs) {
  std::vector<Bytes> out;
  for (const char* x : xs) out.push_back(hex(x));
  return out;
}

}  // namespace rtest
