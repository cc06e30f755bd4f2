#pragma once
// Checks on compiled terminal descriptions, made before a description reaches the C library
// (which trusts the files it reads: malformed ones can crash it in set-up, in the lookups
// and on release).
//
// `findDescriptions` lists every file the C library could read for a terminal name, in its
// search order: the directory named by TERMINFO, then ~/.terminfo, then each directory of
// TERMINFO_DIRS (an empty element standing for the system directories), then the system
// directories; in each, the file <first character>/<name>. Only files that exist are
// listed.
//
// `checkCompiledDescription` accepts exactly the layout the database compiler writes:
//   - a header of six 16-bit little-endian numbers: the magic (octal 0432 for 16-bit
//     numbers, 01036 for 32-bit numbers), the sizes of the names field, of the flags, of
//     the numbers, of the string offsets and of the string table, none negative, and the
//     counts no larger than the C library's tables of standard capabilities;
//   - the names field (at most 512 bytes, one NUL at its end and none before, a non-empty
//     first name), the flags (each 0, 1 or cancelled), a pad byte when the offset is odd,
//     the numbers (each at least -2), the string offsets (-1 absent, -2 cancelled, or
//     inside the table with a NUL before its end) and the string table;
//   - then either the end of the file, or (after a pad byte to an even offset) the
//     extended section: five counts (flags, numbers, strings, offsets, table size), the
//     flags, a pad byte to an even offset, the numbers, the string offsets and the name
//     offsets (one name per extended capability), and the table holding the strings and
//     then the names; the offset count is that of the strings present and the names. Every count must agree with the others, every offset must lie in
//     its part of the table with a NUL before the table's end, names must be non-empty
//     printable ASCII without '|', distinct, and none a standard capability name; the
//     file must end with the table.
// Files over 32768 bytes (more than the library reads) are refused.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace capsdb::detail {

// Why the bytes are not a well-formed compiled description, or nothing when they are.
std::optional<std::string> checkCompiledDescription(std::span<const unsigned char> bytes);

// The existing files the C library could read for the name, in its search order.
std::vector<std::string> findDescriptions(const std::string& name);

// Whether every such file is well formed and there is at least one; the C library is given
// the name only then.
bool descriptionsAreSound(const std::string& name);

}  // namespace capsdb::detail
