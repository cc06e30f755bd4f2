/*
 * Moves bytes between a handle and the front of an unboxed byte array by way of a temporary block.
 * Both transfers begin with checkCount, which ends a zero count early and raises through
 * illegalBufferSize for one that does not fit, so the block is sized from a positive, fitting
 * count.
 */
#include <gridlo/Data/Array/IO.hpp>

#include <cstring>
#include <vector>

#include <platform/System/IO/Error.hpp>

namespace gridlo {

namespace {

// The bad-count error shared by both transfers.
[[noreturn]] void illegalBufferSize(const platform::Handle& h, const char* location, Int count) {
  String description = platform::ascii("illegal buffer size ");
  if (count < 0) {
    description += platform::ascii("(-");
    // Negating after the conversion to the unsigned type cannot overflow, even for the smallest
    // Int; -5 becomes 5 and prints as (-5).
    platform::appendDecimal(0 - static_cast<Word>(count), description);
    description.push_back(U')');
  } else {
    platform::appendDecimal(static_cast<Word>(count), description);
  }
  platform::throwIO(platform::IOError(h.record(), platform::IOErrorType::InvalidArgument, platform::ascii(location),
                                      std::move(description), std::nullopt, std::nullopt));
}

// Checks the count against the element count and the storage; false for a count of 0.
bool checkCount(const platform::Handle& h, const IOUArray<Int, std::uint8_t>& arr, Int count, const char* location) {
  const auto& st = arr.stArray();
  if (count == 0) return false;
  // The two limits can differ, since castIOUArray keeps the count while the element type changes.
  if (count < 0 || count > st.count() || count > st.storage().size()) illegalBufferSize(h, location, count);
  return true;
}

}  // namespace

Int hGetArray(const platform::Handle& h, const IOUArray<Int, std::uint8_t>& arr, Int count) {
  if (!checkCount(h, arr, count, "hGetArray")) return 0;
  std::vector<unsigned char> block(static_cast<std::size_t>(count));
  const Int r = platform::hGetBuf(h, block.data(), count);
  // Only the r bytes read are copied; elements from offset r on keep their values.
  if (r > 0) std::memcpy(arr.stArray().data(), block.data(), static_cast<std::size_t>(r));
  return r;
}

void hPutArray(const platform::Handle& h, const IOUArray<Int, std::uint8_t>& arr, Int count) {
  if (!checkCount(h, arr, count, "hPutArray")) return;
  std::vector<unsigned char> block(arr.stArray().data(), arr.stArray().data() + count);
  platform::hPutBuf(h, block.data(), count);
}

}  // namespace gridlo
