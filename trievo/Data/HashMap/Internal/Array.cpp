#include <trievo/Data/HashMap/Internal/Array.hpp>

#include <platform/Control/Exception.hpp>

namespace trievo::detail {

// The filler is shared by every fresh array; its count starts high enough that no
// sequence of releases can bring it to zero.
constinit Header undefinedHeader{Kind::Undefined, 0, 1u << 30};

void undefinedElement() { platform::error("Data.HashMap.Internal.Array: Undefined element"); }

void arrayTooLong() { platform::error("Data.HashMap.Internal.Array: array too long"); }

}  // namespace trievo::detail
