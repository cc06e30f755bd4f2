#include <serix/Data/Binary.hpp>

namespace serix::detail {

void writeChunks(const platform::Handle& h, platform::List<ByteString> chunks) {
  // Each cell is dropped once written, so only the chunk being written is held.
  while (!chunks.null()) {
    platform::hPut(h, chunks.head());
    chunks = chunks.tail();
  }
}

}  // namespace serix::detail
