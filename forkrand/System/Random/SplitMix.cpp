/*
 * Ties the shared generator templates to the 64-bit SMGen, covering bounded draws, fresh
 * generators and the text form. The draws take a generator by const reference and return the value
 * with the generator to use next, so reusing the old one repeats the value. The process generator
 * is built from initSMGen and splitFn, while showing and reading both work on the seed and gamma
 * pair.
 */
#include <forkrand/System/Random/SplitMix.hpp>

#include <forkrand/System/Random/SplitMix/Init.hpp>
#include <forkrand/System/Random/SplitMix/Internal.hpp>

namespace forkrand::splitmix {

std::pair<std::uint64_t, SMGen> bitmaskWithRejection64(std::uint64_t n, const SMGen& g) {
  // Zero must be stopped here, since n - 1 would wrap round to 2^64 - 1.
  if (n == 0) platform::error("bitmaskWithRejection64 0");
  return bitmaskWithRejection64Prime(n - 1, g);
}
std::pair<std::uint32_t, SMGen> bitmaskWithRejection32(std::uint32_t n, const SMGen& g) {
  if (n == 0) platform::error("bitmaskWithRejection32 0");
  return bitmaskWithRejection32Prime(n - 1, g);
}

std::pair<Integer, SMGen> nextInteger(const Integer& lo, const Integer& hi, const SMGen& g) {
  return forkrand::detail::nextInteger<std::uint64_t>(lo, hi, g, [](const SMGen& s) { return nextWord64(s); });
}

SMGen initSMGen() { return mkSMGen(splitmix_init()); }

namespace {
// The pointer is a constant so that it can serve as a template argument of Process.
constexpr std::pair<SMGen, SMGen> (*splitFn)(const SMGen&) = &splitSMGen;
using Process = forkrand::detail::ProcessGenerator<SMGen, &initSMGen, splitFn>;
}  // namespace

SMGen newSMGen() { return Process::next(); }
SMGen detail::currentProcessGenerator() { return Process::current(); }

}  // namespace forkrand::splitmix

void platform::Show<forkrand::splitmix::SMGen>::showsPrec(int precedence, const forkrand::splitmix::SMGen& g,
                                                          String& out) {
  forkrand::detail::showSMGen(precedence, g.seed(), g.gamma(), out);
}
platform::ReadPrec<forkrand::splitmix::SMGen> platform::Read<forkrand::splitmix::SMGen>::readPrec() {
  return forkrand::detail::readSMGen<forkrand::splitmix::SMGen, std::uint64_t>(
      [](std::uint64_t s, std::uint64_t g) { return forkrand::splitmix::Access::make(s, g); });
}
platform::TypeRep platform::Typeable<forkrand::splitmix::SMGen>::typeRep() {
  return platform::detail::cachedTyConRep("forkrand", "System.Random.SplitMix", "SMGen", 0);
}
