#include <cellref/Data/Cellref.hpp>

namespace cellref {

// The variables of the common element types, compiled once.
template struct Cellref<platform::Int>;
template struct SettableCellref<platform::Int>;

}  // namespace cellref
