/*
 * Raises the internal errors of the strict interface: each entry point hands its own message and
 * source position to one shared helper, which ends in platform::error.
 */
#include <trievo/Data/HashMap/Internal/Strict.hpp>

namespace trievo::Strict {

namespace detail {
void stopAt(std::string_view message, std::int64_t line, std::int64_t c1, std::int64_t c2) {
  platform::SrcLoc loc{platform::ascii(packageName), platform::ascii("Data.HashMap.Internal.Strict"),
                       platform::ascii("./Data/HashMap/Internal/Strict"), line, c1, line, c2};
  platform::error(platform::ascii(message), platform::CallStack{}.push(platform::ascii("error"), std::move(loc)));
}
}  // namespace detail

void test_bottom() { detail::stopAt("Data.HashMap.alterF internal error: hit test_bottom", 353, 15, 20); }
void bogusRaw() { detail::stopAt("Data.HashMap.alterF internal error: hit bogus#", 356, 12, 17); }
void impossibleAdjust() { detail::stopAt("Data.HashMap.alterF internal error: impossible adjust", 359, 20, 25); }

}  // namespace trievo::Strict
