/*
 * Holds the operations of the 32-bit generator that are not inline. The exclusive-bound draws
 * check their bound and hand n - 1 to the inclusive loops of the header, while big-integer draws,
 * printing and reading instantiate the templates shared with the 64-bit generator. The
 * process-wide state is seeded by initSMGen on first use and moved on by splitting.
 */
#include <forkrand/System/Random/SplitMix32.hpp>

#include <forkrand/System/Random/SplitMix/Init.hpp>
#include <forkrand/System/Random/SplitMix/Internal.hpp>

namespace forkrand::splitmix32 {

std::pair<std::uint32_t, SMGen> bitmaskWithRejection32(std::uint32_t n, const SMGen& g) {
  // Must precede the subtraction: 0 - 1 wraps to 0xffffffff, a bound that accepts every word.
  if (n == 0) platform::error("bitmaskWithRejection32 0");
  return bitmaskWithRejection32Prime(n - 1, g);
}
std::pair<std::uint64_t, SMGen> bitmaskWithRejection64(std::uint64_t n, const SMGen& g) {
  if (n == 0) platform::error("bitmaskWithRejection64 0");
  return bitmaskWithRejection64Prime(n - 1, g);
}

std::pair<Integer, SMGen> nextInteger(const Integer& lo, const Integer& hi, const SMGen& g) {
  return forkrand::detail::nextInteger<std::uint32_t>(lo, hi, g, [](const SMGen& s) { return nextWord32(s); });
}

SMGen initSMGen() {
  const std::uint64_t w = splitmix_init();
  // The fallback word 0xfeed1000 has a zero high half, so it passes through unchanged.
  return mkSMGen(static_cast<std::uint32_t>(w) ^ static_cast<std::uint32_t>(w >> 32));
}

namespace {
constexpr std::pair<SMGen, SMGen> (*splitFn)(const SMGen&) = &splitSMGen;
using Process = forkrand::detail::ProcessGenerator<SMGen, &initSMGen, splitFn>;
}  // namespace

SMGen newSMGen() { return Process::next(); }
SMGen detail::currentProcessGenerator() { return Process::current(); }

}  // namespace forkrand::splitmix32

void platform::Show<forkrand::splitmix32::SMGen>::showsPrec(int precedence, const forkrand::splitmix32::SMGen& g,
                                                            String& out) {
  forkrand::detail::showSMGen(precedence, g.seed(), g.gamma(), out);
}
platform::ReadPrec<forkrand::splitmix32::SMGen> platform::Read<forkrand::splitmix32::SMGen>::readPrec() {
  // Access::make keeps both words exactly as read; readSMGen has already refused an even gamma.
  return forkrand::detail::readSMGen<forkrand::splitmix32::SMGen, std::uint32_t>(
      [](std::uint32_t s, std::uint32_t g) { return forkrand::splitmix32::Access::make(s, g); });
}
platform::TypeRep platform::Typeable<forkrand::splitmix32::SMGen>::typeRep() {
  return platform::detail::cachedTyConRep("forkrand", "System.Random.SplitMix32", "SMGen", 0);
}
