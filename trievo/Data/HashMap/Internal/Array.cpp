#include <trievo/Data/HashMap/Internal/Array.hpp>
#include <trievo/Data/HashMap/Internal.hpp>

#include <platform/Control/Exception.hpp>

namespace trievo::detail {

// The filler is shared by every fresh array; its count starts high enough that no
// sequence of releases can bring it to zero.
constinit Header undefinedHeader{Kind::Undefined, 0, 1u << 30};

// The stop of the filler carries the call-site record of its raise in the array module.
void undefinedElement() {
  platform::SrcLoc loc{platform::ascii(packageName), platform::ascii("Data.HashMap.Internal.Array"),
                       platform::ascii("./Data/HashMap/Internal/Array"), 138, 17, 138, 22};
  platform::error(platform::ascii("Data.HashMap.Internal.Array: Undefined element"),
                  platform::CallStack{}.push(platform::ascii("error"), std::move(loc)));
}

void arrayTooLong() { platform::error("Data.HashMap.Internal.Array: array too long"); }

}  // namespace trievo::detail
