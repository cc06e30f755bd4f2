#pragma once
// Helpers shared by the encoding tests: bytes from hexadecimal text, lazy inputs, and the
// bytes of a value's encoding.
#include <sstream>
#include <string>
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
template <class T>
std::vector<Word8> enc(const T& x) {
  return serix::encode(x).unpack();
}

}  // namespace serix_test
