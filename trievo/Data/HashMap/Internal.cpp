#include <trievo/Data/HashMap/Internal.hpp>

namespace trievo {

namespace detail {

void keyNotFound(const platform::CallStack& cs) {
  platform::SrcLoc loc{platform::ascii("trievo"), platform::ascii("Data.HashMap.Internal"),
                       platform::ascii("./Data/HashMap/Internal"), 774, 16, 774, 21};
  platform::error(platform::ascii("Data.HashMap.Internal.(!): key not found"), cs.push(platform::ascii("error"), std::move(loc)));
}

void negativeStimes() { platform::error("stimesIdempotentMonoid: negative multiplier"); }

}  // namespace detail

void test_bottom() { platform::error("Data.HashMap.alterF internal error: hit test_bottom"); }

void bogusRaw() { platform::error("Data.HashMap.alterF internal error: hit bogus#"); }

}  // namespace trievo
