#pragma once
// New, uniquely named temporary files.
//
// `openBinaryTempFile(dir, template)` creates a file that did not exist before in the
// directory, named from the template: the part before its last '.' (the whole template when
// it has none), six random characters, then the extension from that '.' on
// (".copyFile.tmp" gives ".copyFileXXXXXX.tmp"). Creation is exclusive (O_CREAT | O_EXCL,
// retried with a fresh name while the name is taken), with mode 0600 and close-on-exec; the
// file comes back as its path (the directory, '/', the name) and a binary handle open for
// writing. Failures raise an IOError at "openBinaryTempFile" with the directory as file
// name; a template holding '/' or a directory or template holding a NUL byte is refused with
// InvalidArgument before any system call.
#include <string>
#include <string_view>
#include <utility>

#include <platform/Data/String.hpp>
#include <platform/System/IO/Handle.hpp>

namespace platform {

// The directory and template as bytes; the path comes back as bytes.
std::pair<std::string, Handle> openBinaryTempFile(std::string_view dir, std::string_view nameTemplate);
// The same with characters in the locale encoding.
std::pair<String, Handle> openBinaryTempFile(const String& dir, const String& nameTemplate);

}  // namespace platform
