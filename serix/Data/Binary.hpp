#pragma once
// Encoding and decoding values of `Binary` types (serix/Data/Binary/Class.hpp) to and from
// lazy byte strings and files. Nothing is added to the value's own bytes: no header, magic
// number, version or length.
//
//   - `encode(x)`: the lazy byte string of put(x), produced chunk by chunk as it is walked.
//   - `decode<T>(input)`: the value; a failure raises `ErrorCall` with "Data.Binary.Get.runGet
//     at position N: message". Bytes after the value are ignored.
//   - `decodeOrFail<T>(input)`: Left (rest, offset, message) or Right (rest, offset, value).
//   - `encodeFile(path, x)`: writes each chunk of encode(x) as it is produced, so memory
//     holds about one chunk; an error inside put leaves the chunks before it in the file.
//   - `decodeFileOrFail<T>(path)`: feeds the incremental decoder chunks of
//     `defaultChunkSize` bytes read from the file, and stops reading when the decoder is
//     done; Left (offset, message) or Right value.
//   - `decodeFile<T>(path)`: the value, or `ErrorCall` with the decoder's message alone,
//     raised after the file is closed.
// File errors are the platform's `IOException`, unchanged; every file is closed on every
// exit.
#include <optional>
#include <string_view>
#include <utility>

#include <platform/Control/Exception.hpp>
#include <platform/System/IO/Handle.hpp>
#include <serix/Data/Binary/Class.hpp>
#include <serix/Data/Binary/Fingerprint.hpp>
#include <serix/Data/Binary/Generic.hpp>
#include <serix/Data/Binary/TypeRep.hpp>
#include <serix/Data/Binary/Version.hpp>

namespace serix {

template <class T>
platform::LazyByteString encode(const T& x) {
  return runPut(Binary<T>::put(x));
}
template <class T>
T decode(const platform::LazyByteString& input) {
  return runGet(Binary<T>::get(), input);
}
template <class T>
RunGetResult<T> decodeOrFail(const platform::LazyByteString& input) {
  return runGetOrFail(Binary<T>::get(), input);
}

namespace detail {
// Closes the handle when the scope is left by an exception; the normal exit closes it
// itself, so that a failing close is reported.
class HandleCloser {
 public:
  explicit HandleCloser(platform::Handle h) : h_(std::move(h)) {}
  HandleCloser(const HandleCloser&) = delete;
  HandleCloser& operator=(const HandleCloser&) = delete;
  ~HandleCloser() {
    if (open_) {
      try {
        platform::hClose(h_);
      } catch (...) {
      }
    }
  }
  const platform::Handle& handle() const noexcept { return h_; }
  void close() {
    open_ = false;
    platform::hClose(h_);
  }

 private:
  platform::Handle h_;
  bool open_ = true;
};
void writeChunks(const platform::Handle& h, platform::List<ByteString> chunks);
}  // namespace detail

template <class T>
void encodeFile(std::string_view path, const T& x) {
  detail::HandleCloser file(platform::openBinaryFile(path, platform::IOMode::WriteMode));
  detail::writeChunks(file.handle(), encode(x).toChunks());
  file.close();
}

template <class T>
platform::Either<std::pair<Int64, String>, T> decodeFileOrFail(std::string_view path) {
  using R = platform::Either<std::pair<Int64, String>, T>;
  detail::HandleCloser file(platform::openBinaryFile(path, platform::IOMode::ReadMode));
  Decoder<T> d = runGetIncremental(Binary<T>::get());
  while (d.isPartial()) {
    ByteString c = platform::hGet(file.handle(), platform::defaultChunkSize);
    d = c.null() ? d.feed(std::nullopt) : d.feed(std::move(c));
  }
  file.close();
  if (d.isDone()) return R::right(detail::takeValue(std::move(d)));
  return R::left(std::make_pair(d.offset(), d.message()));
}

template <class T>
T decodeFile(std::string_view path) {
  auto r = decodeFileOrFail<T>(path);
  if (r.isLeft()) platform::error(r.leftValue().second);
  return r.rightValue();
}

}  // namespace serix
