#include <platform/Language/Reflect/Q.hpp>

namespace platform {

QContext& defaultQContext() {
  static QContext context;
  return context;
}

void QFail::showsPrec(int, String& out) const { out += message_; }

Q<Name> newName(String text) {
  return Q<Name>([text = std::move(text)](QContext& c) { return mkNameU(text, c.freshUnique()); });
}

Q<Name> newName(std::string_view utf8) { return newName(fromUtf8(utf8)); }

}  // namespace platform
