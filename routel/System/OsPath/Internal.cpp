/*
 * Builds the quoters for path literals, all three through pathQuoter, which differ only in the
 * encoding function and validity test handed to it. Text that fails to encode never reaches the
 * validity test.
 */
#include <routel/System/OsPath/Internal.hpp>

#include <platform/Text/Show.hpp>
#include <routel/System/OsPath.hpp>

namespace routel {

namespace {

// Encode, then test validity: the two failures in this order, then the lifted value.
template <class Encode, class Valid>
platform::QuasiQuoter pathQuoter(Encode encode, Valid valid) {
  // Captures both functions by value because the quoter runs them after pathQuoter has returned.
  return platform::expressionOnly([encode, valid](const String& text) -> platform::Q<platform::Exp> {
    auto r = encode(text);
    if (r.isLeft()) return platform::fail<platform::Exp>(showEncodingException(r.leftValue()));
    const auto& p = r.rightValue();
    if (!valid(p)) {
      String msg = U"routel not valid: ";
      // decltype(p) is a const reference, so it is decayed to select the Show instance of the
      // string type itself.
      platform::Show<std::decay_t<decltype(p)>>::showsPrec(0, p, msg);
      return platform::fail<platform::Exp>(std::move(msg));
    }
    return platform::lift(p);
  });
}

}  // namespace

platform::QuasiQuoter osp() {
  // encodeWith takes two encodings but uses only the first, so UTF-8 decides the bytes.
  return pathQuoter([](const String& text) { return encodeWith(platform::utf8(), platform::utf16le(), text); },
                    [](const OsPath& p) { return isValid(p); });
}

platform::QuasiQuoter Posix::ospath::pstr() {
  return pathQuoter([](const String& text) { return Posix::encodeWith(platform::utf8(), text); },
                    [](const PosixString& p) { return Posix::isValid(p); });
}

platform::QuasiQuoter Windows::ospath::pstr() {
  return pathQuoter([](const String& text) { return Windows::encodeWith(platform::utf16le(), text); },
                    [](const WindowsString& p) { return Windows::isValid(p); });
}

}  // namespace routel
