#include <levena/Text/Levena/Internal.hpp>

#include <limits>

namespace levena::detail {

Int matrixCount(Int m, Int n) {
  using platform::detail::I128;
  // m and n are at most 2^61 - 1 here, so the exact count fits 128 bits.
  const I128 e = static_cast<I128>(m) * (static_cast<I128>(n) + 1) + static_cast<I128>(n) + 1;
  if (e <= gridlo::detail::limit8) return static_cast<Int>(e);
  if (e > std::numeric_limits<Int>::max()) {
    const Int wrapped = static_cast<Int>(static_cast<platform::Word>(static_cast<platform::detail::U128>(e)));
    if (wrapped < 0) gridlo::negRange();
    gridlo::scaleOverflow8(wrapped > gridlo::detail::limit8 ? wrapped : std::numeric_limits<Int>::max());
  }
  gridlo::scaleOverflow8(static_cast<Int>(e));
}

}  // namespace levena::detail
