#pragma once
// Helpers shared by the encoding tests: bytes from hexadecimal text, lazy inputs, the
// bytes of a value's encoding, and the offset and message of a failing decode.
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <serix/Data/Binary.hpp>

namespace serix_test {

using serix::Word8;

// "01 ff 2A" -> {0x01, 0xFF, 0x2A}; white space separates the bytes.
inline std::vector<Word8> hex(const std::string& s) {
  std::istringstream in(s);
  std::vector<Word8> out;
  std::string tok;
  while (in >> tok) out.push_back(static_cast<Word8>(std::stoul(tok, nullptr, 16)));
  return out;
}
inline platform::LazyByteString lazyOf(const std::vector<Word8>& b) {
  return platform::LazyByteString::pack(std::span<const Word8>(b));
}
// The bytes as a lazy byte string of chunks of n bytes.
inline platform::LazyByteString inChunks(const std::vector<Word8>& b, std::size_t n) {
  std::vector<platform::ByteString> chunks;
  for (std::size_t i = 0; i < b.size(); i += n)
    chunks.push_back(platform::ByteString::pack(std::span<const Word8>(b.data() + i, std::min(n, b.size() - i))));
  return platform::LazyByteString::fromChunks(std::span<const platform::ByteString>(chunks));
}
template <class T>
std::vector<Word8> enc(const T& x) {
  return serix::encode(x).unpack();
}
template <class T>
T dec(const std::string& h) {
  return serix::decode<T>(lazyOf(hex(h)));
}
// (offset, message) of a failing run of g; offset -1 when it succeeds.
template <class A>
std::pair<serix::Int64, serix::String> failureOf(const serix::Get<A>& g, const std::vector<Word8>& b) {
  auto r = serix::runGetOrFail(g, lazyOf(b));
  if (!r.isLeft()) return {-1, U"<decoded>"};
  return {std::get<1>(r.leftValue()), std::get<2>(r.leftValue())};
}
template <class T>
std::pair<serix::Int64, serix::String> failure(const std::vector<Word8>& b) {
  return failureOf(serix::Binary<T>::get(), b);
}

}  // namespace serix_test
