#pragma once
// `OsPath` conversions and the path literal quoter.
//
// The conversions (encodeUtf, encodeWith, encodeFS, decodeUtf, decodeWith, decodeFS,
// fromBytes, pack, unpack) are the `OsString` ones of routel/System/OsString.hpp, since
// `OsPath` is `OsString`.
//
//   osp()  the quoter for `OsPath` literals, expression position only: the text is encoded in
//          strict UTF-8 (a failure reports "Cannot decode input: …"), then a path that is
//          not valid under this platform's rules fails with "routel not valid: " and the
//          printed form of its bytes; a valid one becomes the lifted `OsString`.
// The quoters `pstr()` for `PosixString` and `WindowsString` paths are in
// routel::Posix::ospath and routel::Windows::ospath (routel::Posix::pstr and
// routel::Windows::pstr are the string quoters, which do not test validity).
#include <platform/Language/Reflect/Quote.hpp>
#include <routel/System/OsPath/Types.hpp>
#include <routel/System/OsString.hpp>

namespace routel {

platform::QuasiQuoter osp();

namespace Posix::ospath {
platform::QuasiQuoter pstr();
}  // namespace Posix::ospath

namespace Windows::ospath {
platform::QuasiQuoter pstr();
}  // namespace Windows::ospath

}  // namespace routel
