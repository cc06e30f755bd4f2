#pragma once
// Running builders in the tests: whole outputs, chunk layouts and single signals on
// buffers of chosen free space.
#include <string>
#include <vector>

#include <platform/Data/ByteString/Builder.hpp>
#include <quillbuf/Quill/ByteString/Builder.hpp>

namespace qtest {

using namespace platform;

inline std::vector<Word8> V(std::initializer_list<int> xs) {
  std::vector<Word8> v;
  for (int x : xs) v.push_back(static_cast<Word8>(x));
  return v;
}
inline std::vector<Word8> S(std::string_view s) { return std::vector<Word8>(s.begin(), s.end()); }
inline std::vector<Word8> bytesOf(const ByteString& b) { return std::vector<Word8>(b.data(), b.data() + b.size()); }
inline std::vector<Word8> bytesOf(const Builder& b) { return bytesOf(quillbuf::toByteString(b)); }
// The output through 8-byte buffers: every boundary case of the fit tests is crossed.
inline std::vector<Word8> bytesTiny(const Builder& b) { return quillbuf::toLazyByteStringWith(8, 0, 8, b).unpack(); }
inline std::vector<std::size_t> chunkSizes(const LazyByteString& l) {
  std::vector<std::size_t> out;
  for (const ByteString& c : l.toChunks()) out.push_back(c.size());
  return out;
}

// The first signal of b on a buffer with `free` free bytes (the buffer is kept in `buf`).
struct FirstSignal {
  std::vector<Word8> buf;
  BuildSignal sig = BuildSignal::done(nullptr);
  std::size_t written() const { return static_cast<std::size_t>(sig.position - buf.data()); }
  std::vector<Word8> bytes() const { return std::vector<Word8>(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(written())); }
};
inline FirstSignal firstSignal(const Builder& b, std::size_t free) {
  FirstSignal f;
  f.buf.assign(free + 1, 0xEE);  // one byte beyond the range, to spot overruns
  f.sig = builderStep(b)(BufferRange{f.buf.data(), f.buf.data() + free});
  EXPECT_EQ(f.buf[free], 0xEE) << "wrote past the free range";
  return f;
}

}  // namespace qtest
