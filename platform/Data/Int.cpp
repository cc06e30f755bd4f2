/*
 * Steps 64-bit integers by one, testing the bound first because signed overflow is undefined and
 * unsigned arithmetic would wrap silently, taking 0 down to 2^64 - 1.
 */
#include <platform/Data/Int.hpp>

namespace platform {

Int succInt(Int a) {
  if (a == std::numeric_limits<Int>::max()) error("Prelude.Enum.succ{Int}: tried to take `succ' of maxBound");
  return a + 1;
}
Int predInt(Int a) {
  if (a == std::numeric_limits<Int>::min()) error("Prelude.Enum.pred{Int}: tried to take `pred' of minBound");
  return a - 1;
}
Word succWord(Word a) {
  if (a == std::numeric_limits<Word>::max()) error("Prelude.Enum.Word.succ: bad argument");
  return a + 1;
}
Word predWord(Word a) {
  if (a == 0) error("Prelude.Enum.Word.pred: bad argument");
  return a - 1;
}

}  // namespace platform
