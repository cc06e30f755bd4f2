#pragma once
// Writes through the platform's fixed and bounded primitives.
#include <quillbuf/Quill/ByteString/Builder/Internal/Write.hpp>

namespace quillbuf {

// Bound = the primitive's size; the poke stores x and returns the position plus the size.
template <class T>
Write writePrimFixed(platform::FixedPrim<T> p, T x) {
  return Write{static_cast<Int>(p.size), Poke([p, x](Word8* op) {
                 p.write(x, op);
                 return op + p.size;
               })};
}
// Bound = the primitive's bound; the poke returns the position the store reports.
template <class T>
Write writePrimBounded(platform::BoundedPrim<T> p, T x) {
  return Write{static_cast<Int>(p.bound), Poke([p, x](Word8* op) { return p.write(x, op); })};
}

}  // namespace quillbuf
