// The library's fixed failures.
#include <ordix/WithIndex.hpp>

#include <string>

#include <platform/Control/Exception.hpp>
#include <platform/Data/String.hpp>

namespace ordix::detail {

// Runs when the delayed value in Traversed's mempty is forced, not when that mempty is built.
void traversedValueUsed() { platform::error(std::string_view("Traversed: value used")); }
void sequencedValueUsed() { platform::error(std::string_view("Sequenced: value used")); }

void endlessZipList(const char* operation) {
  // The view points into a temporary string, which lives until this full expression ends.
  platform::error(std::string_view(std::string(operation) + ": endless ZipList"));
}

void arrayIndexFail(Int position, Int count) {
  // The count is an exclusive bound: position 3 of 3 reads "3 not in range [0..3)".
  platform::error(std::string_view("Error in array index; " + std::to_string(position) + " not in range [0.." +
                                   std::to_string(count) + ")"));
}
void arrayUndefinedElement() { platform::error(std::string_view("(Array.!): undefined array element")); }

}  // namespace ordix::detail
