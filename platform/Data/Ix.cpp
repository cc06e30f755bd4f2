/*
 * Builds the messages for failed range operations and raises them through error; the index and
 * bounds arrive already rendered, so empty strings simply leave blanks.
 */
#include <platform/Data/Ix.hpp>

namespace platform {

void indexError(std::string_view typeName, const String& shownIndex, const String& shownBounds) {
  String m;
  showString(texts::indexErrorPrefix, m);
  showString(typeName, m);
  showString(texts::indexErrorMiddle, m);
  m += shownIndex;
  showString(texts::indexErrorBounds, m);
  m += shownBounds;
  showString(texts::indexErrorSuffix, m);
  error(std::move(m));
}

void rangeSizeTooLarge() { error(std::string_view("Ix.rangeSize: the range size does not fit in Int")); }

}  // namespace platform
