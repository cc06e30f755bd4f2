/*
 * Builds the failure texts behind the Enum templates and raises them through error, so no function
 * here returns. Texts for declared enumerations are joined from shared fragments, while those for
 * machine integers are spelled out in place.
 */
#include <platform/Data/Enum.hpp>

namespace platform::detail {

namespace {
[[noreturn]] void stop(const std::string& message) { error(fromUtf8(message)); }
std::string dec(Int v) { return std::to_string(v); }
}  // namespace

void derivedSuccError(std::string_view typeName) {
  stop(std::string(texts::enumSuccPrefix) + std::string(typeName) + std::string(texts::enumSuccSuffix));
}
void derivedPredError(std::string_view typeName) {
  stop(std::string(texts::enumPredPrefix) + std::string(typeName) + std::string(texts::enumPredSuffix));
}
// maxPosition is the last position, not the count: three constructors give 2.
void derivedToEnumError(std::string_view typeName, Int tag, Int maxPosition) {
  stop(std::string(texts::enumToEnumPrefix) + std::string(typeName) + std::string(texts::enumToEnumMiddle) + dec(tag) +
       std::string(texts::enumToEnumRange) + dec(maxPosition) + std::string(texts::enumToEnumSuffix));
}
void boundedSuccError(std::string_view typeName) {
  stop("Enum.succ{" + std::string(typeName) + "}: tried to take `succ' of maxBound");
}
void boundedPredError(std::string_view typeName) {
  stop("Enum.pred{" + std::string(typeName) + "}: tried to take `pred' of minBound");
}
// bounds comes already formatted, so toEnum of 200 at Int8 ends "tag (200) is outside of bounds
// (-128,127)".
void boundedToEnumError(std::string_view typeName, Int tag, std::string_view bounds) {
  stop("Enum.toEnum{" + std::string(typeName) + "}: tag (" + dec(tag) + ") is outside of bounds " +
       std::string(bounds));
}
// Narrowing to Word gives std::to_string a type it accepts; the value began as a Word position, so
// no digits are lost.
void wordFromEnumError(U128 value) {
  stop("Enum.fromEnum{Word}: value (" + std::to_string(static_cast<Word>(value)) +
       ") is outside of Int's bounds (" + dec(std::numeric_limits<Int>::min()) + "," +
       dec(std::numeric_limits<Int>::max()) + ")");
}
void badArgument(std::string_view what) { stop(std::string(what) + ": bad argument"); }
// Builds a String directly, so it bypasses stop and its UTF-8 conversion.
void chrBadArgument(Int tag) {
  String m = ascii("Prelude.chr: bad argument: ");
  showSignedInt(9, tag, m);
  error(std::move(m));
}

}  // namespace platform::detail
