#pragma once
// Writes through the platform's fixed and bounded primitives.
#include <quillbuf/Quill/ByteString/Builder/Internal/Write.hpp>

namespace quillbuf {

// Bound = the primitive's size; the poke stores x and returns the position plus the size
// (the position a fixed primitive's store returns). The poke holds only the store and the
// value, small enough to be kept without an allocation.
template <class T>
Write writePrimFixed(platform::FixedPrim<T> p, T x) {
  return Write{static_cast<Int>(p.size), Poke([w = p.write, x](Word8* op) { return w(x, op); })};
}
// Bound = the primitive's bound; the poke returns the position the store reports.
template <class T>
Write writePrimBounded(platform::BoundedPrim<T> p, T x) {
  return Write{static_cast<Int>(p.bound), Poke([w = p.write, x](Word8* op) { return w(x, op); })};
}

}  // namespace quillbuf
