#pragma once
// The C library's converter as a benchmark peer: one iconv descriptor and a reusable output
// buffer.
#include <iconv.h>

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace strata_bench {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  }
  ~Iconv() { iconv_close(cd_); }
  // Converts n bytes; the result stays in the buffer.
  std::size_t convert(const char* in, std::size_t n, std::size_t maxOut) {
    if (buf_.size() < maxOut) buf_.resize(maxOut);
    char* src = const_cast<char*>(in);
    char* dst = buf_.data();
    std::size_t inLeft = n, outLeft = buf_.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &src, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) throw std::runtime_error("iconv");
    return buf_.size() - outLeft;
  }
  const char* data() const { return buf_.data(); }

 private:
  iconv_t cd_;
  std::vector<char> buf_;
};

}  // namespace strata_bench
