/*
 * Raises the error for `tail` of an empty byte string, prefixing the message with the given module
 * name.
 */
#include <runecode/Codec/Binary/UTF8/Generic.hpp>

#include <platform/System/CallStack.hpp>

namespace runecode::detail {

void emptyTail(const char* typeModule) {
  String message = platform::ascii(typeModule);
  message += U".tail: empty ByteString";
  platform::error(std::move(message), platform::callSite(U"tail", "runecode", "Codec.Binary.UTF8.Generic"));
}

}  // namespace runecode::detail
