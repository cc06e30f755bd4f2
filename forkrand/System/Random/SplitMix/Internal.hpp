#pragma once
// What the 64-bit and the 32-bit generator share: the big-integer draw over digits of the
// generator's word width, and the printed form "SMGen seed gamma" with its reader.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <platform/Data/IORef.hpp>
#include <platform/Numeric/Integer.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace forkrand::detail {

using platform::Integer;

// A value in [0, range] for a positive range, by rejection over candidates of base-2^width
// digits drawn most significant first; the lead digit is masked to the range's top digit.
// `step(g)` gives (word, advanced generator).
template <class W, class G, class Step>
std::pair<Integer, G> nextIntegerPrime(const Integer& range, G g, Step step) {
  constexpr int width = static_cast<int>(sizeof(W) * 8);
  // n digits below the lead one, whose value is top.
  const platform::Int n = (bitLength(range) - 1) / width;
  const W top = static_cast<W>(shiftR(range, n * width).toWordWrapping());
  const W leadMask = top == 0 ? W{0} : static_cast<W>(~W{0} >> std::countl_zero(top));
  // The digits of a candidate are gathered as big-endian bytes and turned into one number
  // at the end: shifting a growing number once per digit would take time quadratic in the
  // range's length.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n + 1) * sizeof(W));
  auto put = [&bytes](std::size_t at, W w) {
    for (std::size_t b = sizeof(W); b-- > 0; w = static_cast<W>(w >> 8)) bytes[at + b] = static_cast<std::uint8_t>(w);
  };
  for (;;) {
    auto [lead, g1] = step(g);
    g = g1;
    put(0, static_cast<W>(lead & leadMask));
    for (platform::Int i = 0; i < n; ++i) {
      auto [d, g2] = step(g);
      g = g2;
      put(static_cast<std::size_t>(i + 1) * sizeof(W), static_cast<W>(d));
    }
    Integer acc = Integer::fromMagnitudeBytesBE(bytes, false);
    if (acc <= range) return {std::move(acc), g};
  }
}

// Both bounds included, in either order; equal bounds take no step.
template <class W, class G, class Step>
std::pair<Integer, G> nextInteger(const Integer& lo, const Integer& hi, G g, Step step) {
  if (lo == hi) return {lo, g};
  if (lo < hi) {
    auto [x, g1] = nextIntegerPrime<W>(hi - lo, g, step);
    return {x + lo, g1};
  }
  auto [x, g1] = nextIntegerPrime<W>(lo - hi, g, step);
  return {x + hi, g1};
}

// "SMGen seed gamma", parenthesised above precedence 10.
template <class W>
void showSMGen(int precedence, W seed, W gamma, platform::String& out) {
  platform::showParen(precedence > platform::appPrec, out, [&] {
    platform::showString("SMGen ", out);
    platform::appendDecimal(seed, out);
    platform::showSpace(out);
    platform::appendDecimal(gamma, out);
  });
}

// The reader of that form: the word "SMGen", two numbers at precedence 11; an even gamma
// is no parse. `make(seed, gamma)` builds the generator.
template <class G, class W, class Make>
platform::ReadPrec<G> readSMGen(Make make) {
  using namespace platform;
  auto parsed = readprec::constructor(
      "SMGen", [](W s, W g) { return std::pair<W, W>(s, g); }, Read<W>::readPrec(), Read<W>::readPrec());
  return ReadPrec<G>([parsed, make](int d) {
    return parsed.at(d).bind([make](const std::pair<W, W>& sg) {
      return (sg.second & 1) != 0 ? readp::pure(make(sg.first, sg.second)) : readp::pfail<G>();
    });
  });
}

// The process-wide generator of one module: created once, on first use (concurrent first
// users wait for the one creation), never released; `next()` replaces the state g by the
// first result of splitting it and returns the second, in one atomic modification.
template <class G, G (*init)(), std::pair<G, G> (*split)(const G&)>
struct ProcessGenerator {
  static const platform::IORef<G>& theSMGen() {
    static const platform::IORef<G>* ref = new platform::IORef<G>(platform::newIORef(init()));
    return *ref;
  }
  static G next() {
    return platform::atomicModifyIORef(theSMGen(), [](const G& g) { return split(g); });
  }
  static G current() { return platform::readIORef(theSMGen()); }
};

}  // namespace forkrand::detail
