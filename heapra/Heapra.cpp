#include <heapra/Data/Heapra/Min.hpp>

#include <platform/Control/Exception.hpp>

namespace heapra::detail {

void fail(const char* message) { platform::error(std::string_view(message)); }

// The list-indexing failure for a negative position.
void negativeIndex() { platform::error(std::string_view("Prelude.!!: negative index")); }

}  // namespace heapra::detail
