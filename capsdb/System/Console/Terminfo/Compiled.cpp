/*
 * Decides whether a terminal name may be handed to the C library by parsing the description files
 * that could be picked for it. descriptionsAreSound refuses unusable names, gets the candidate
 * paths from findDescriptions, reads each file into memory and passes the bytes to
 * checkCompiledDescription. That parser moves one Reader forward through the sections in file
 * order, so each step relies on the position the previous one left. It stops at the first fault
 * and returns a reason; an empty result means well formed.
 */
#include <capsdb/System/Console/Terminfo/Compiled.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string_view>

#include <sys/stat.h>

// The C library's tables of standard capability names (NULL-terminated).
extern "C" {
extern char* const boolnames[];
extern char* const numnames[];
extern char* const strnames[];
}

#ifndef CAPSDB_SYSTEM_TERMINFO_DIRS
#define CAPSDB_SYSTEM_TERMINFO_DIRS "/etc/terminfo:/lib/terminfo:/usr/share/terminfo"
#endif

namespace capsdb::detail {

namespace {

constexpr std::size_t maxFileSize = 32768;
constexpr long maxNamesSize = 512;

long tableSize(char* const* table) {
  long n = 0;
  while (table[n] != nullptr) ++n;
  return n;
}

bool isStandardName(std::string_view s) {
  for (char* const* table : {boolnames, numnames, strnames})
    for (long i = 0; table[i] != nullptr; ++i)
      if (s == table[i]) return true;
  return false;
}

// A reader over the bytes that fails (returns false) instead of reading past the end.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> b) : b_(b) {}
  std::size_t pos() const { return pos_; }
  std::size_t left() const { return b_.size() - pos_; }
  bool i16(long& v) {
    if (left() < 2) return false;
    // Combining in uint16_t and then converting to int16_t restores the sign: bytes FE FF give
    // 0xFFFE, which becomes -2.
    v = static_cast<std::int16_t>(static_cast<std::uint16_t>(b_[pos_] | (b_[pos_ + 1] << 8)));
    pos_ += 2;
    return true;
  }
  bool i32(long& v) {
    if (left() < 4) return false;
    // Each byte is widened to unsigned before the shift, because shifting a promoted int by 24
    // could run into its sign bit.
    std::uint32_t u = static_cast<std::uint32_t>(b_[pos_]) | (static_cast<std::uint32_t>(b_[pos_ + 1]) << 8) |
                      (static_cast<std::uint32_t>(b_[pos_ + 2]) << 16) | (static_cast<std::uint32_t>(b_[pos_ + 3]) << 24);
    v = static_cast<std::int32_t>(u);
    pos_ += 4;
    return true;
  }
  bool bytes(long n, std::span<const unsigned char>& out) {
    // The negative test has to come before the cast, which would turn -1 into a huge size.
    if (n < 0 || static_cast<std::size_t>(n) > left()) return false;
    out = b_.subspan(pos_, static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return true;
  }
  // Parity is measured from the start of the bytes, since pos_ counts from there: position 37
  // moves to 38, and 38 stays.
  bool alignEven() {
    if (pos_ % 2 == 0) return true;
    if (left() < 1) return false;
    ++pos_;
    return true;
  }

 private:
  std::span<const unsigned char> b_;
  std::size_t pos_ = 0;
};

bool flagsOk(std::span<const unsigned char> flags) {
  for (unsigned char f : flags)
    if (f != 0 && f != 1 && f != 0xFE) return false;
  return true;
}

bool numbersOk(Reader& r, long count, bool wide) {
  for (long i = 0; i < count; ++i) {
    long v = 0;
    if (!(wide ? r.i32(v) : r.i16(v))) return false;
    if (v < -2) return false;
  }
  return true;
}

bool offsetsOf(Reader& r, long count, std::vector<long>& out) {
  out.clear();
  for (long i = 0; i < count; ++i) {
    long v = 0;
    if (!r.i16(v)) return false;
    out.push_back(v);
  }
  return true;
}

// The length of the NUL-terminated string at off within table, or -1 when no NUL follows.
long stringAt(std::span<const unsigned char> table, long off) {
  // off must not be negative, as the cast would wrap; the callers test that first. An off at or
  // past the end skips the loop and gives -1.
  for (std::size_t i = static_cast<std::size_t>(off); i < table.size(); ++i)
    if (table[i] == 0) return static_cast<long>(i) - off;
  return -1;
}

}  // namespace

std::optional<std::string> checkCompiledDescription(std::span<const unsigned char> bytes) {
  if (bytes.size() > maxFileSize) return "larger than the library reads";
  Reader r(bytes);
  long magic = 0, nameSize = 0, nBool = 0, nNum = 0, nStr = 0, tableBytes = 0;
  if (!r.i16(magic) || !r.i16(nameSize) || !r.i16(nBool) || !r.i16(nNum) || !r.i16(nStr) || !r.i16(tableBytes))
    return "short header";
  const bool wide = magic == 01036;
  if (magic != 0432 && !wide) return "bad magic number";
  if (nameSize < 1 || nameSize > maxNamesSize || nBool < 0 || nNum < 0 || nStr < 0 || tableBytes < 0)
    return "bad section size";
  // This bounds the standard counts only; the extended section brings its own names and has no
  // such limit.
  if (nBool > tableSize(boolnames) || nNum > tableSize(numnames) || nStr > tableSize(strnames))
    return "more capabilities than the library knows";

  std::span<const unsigned char> names, flags, table;
  if (!r.bytes(nameSize, names)) return "names past the end";
  for (long i = 0; i + 1 < nameSize; ++i)
    if (names[static_cast<std::size_t>(i)] == 0) return "NUL inside the names";
  if (names[static_cast<std::size_t>(nameSize - 1)] != 0) return "names not terminated";
  if (names[0] == 0 || names[0] == '|') return "empty terminal name";
  if (!r.bytes(nBool, flags) || !flagsOk(flags)) return "bad flags";
  if (!r.alignEven()) return "numbers past the end";
  if (!numbersOk(r, nNum, wide)) return "bad numbers";
  std::vector<long> offsets;
  if (!offsetsOf(r, nStr, offsets)) return "string offsets past the end";
  if (!r.bytes(tableBytes, table)) return "string table past the end";
  for (long off : offsets) {
    if (off == -1 || off == -2) continue;
    if (off < 0 || off >= tableBytes || stringAt(table, off) < 0) return "bad string offset";
  }
  if (r.left() == 0) return std::nullopt;

  // The extended section.
  if (!r.alignEven()) return "stray byte after the string table";
  long eBool = 0, eNum = 0, eStr = 0, eItems = 0, eTableBytes = 0;
  if (!r.i16(eBool) || !r.i16(eNum) || !r.i16(eStr) || !r.i16(eItems) || !r.i16(eTableBytes))
    return "short extended header";
  if (eBool < 0 || eNum < 0 || eStr < 0 || eItems < 0 || eTableBytes < 0) return "bad extended size";
  const long eNames = eBool + eNum + eStr;
  // An early bound: each name takes one offset and each string at most one, so with 2 strings and
  // 3 names in all, eItems must lie between 3 and 5. The exact test needs the offsets themselves
  // and follows later.
  if (eItems < eNames || eItems > eStr + eNames) return "extended counts disagree";
  std::span<const unsigned char> eFlags, eTable;
  if (!r.bytes(eBool, eFlags) || !flagsOk(eFlags)) return "bad extended flags";
  if (!r.alignEven()) return "extended numbers past the end";
  if (!numbersOk(r, eNum, wide)) return "bad extended numbers";
  std::vector<long> eOffsets, nameOffsets;
  if (!offsetsOf(r, eStr, eOffsets) || !offsetsOf(r, eNames, nameOffsets)) return "extended offsets past the end";
  if (!r.bytes(eTableBytes, eTable)) return "extended table past the end";
  if (r.left() != 0) return "bytes after the extended table";
  // The strings come first, one after the other; the names follow them.
  long stringsEnd = 0, stringsBytes = 0;
  for (long off : eOffsets) {
    if (off == -1 || off == -2) continue;
    long len = off >= 0 && off < eTableBytes ? stringAt(eTable, off) : -1;
    if (len < 0) return "bad extended string offset";
    stringsEnd = std::max(stringsEnd, off + len + 1);
    stringsBytes += len + 1;
  }
  // Strings laid end to end make the two totals equal: lengths 2 and 3 at offsets 0 and 3 give 7
  // and 7. Two offsets sharing one string of length 3 give 8 against 4.
  if (stringsBytes != stringsEnd) return "extended strings overlap";
  // The offset count is one per string present (absent ones take none; a cancelled one may
  // be counted either way) and one per name.
  long present = 0, cancelled = 0;
  for (long off : eOffsets) {
    if (off >= 0) ++present;
    if (off == -2) ++cancelled;
  }
  // With 3 names, 1 string present and 1 cancelled, eItems may be 4 or 5.
  if (eItems != eNames + present && eItems != eNames + present + cancelled) return "extended counts disagree";
  std::set<std::string_view> seen;
  for (long off : nameOffsets) {
    // Name offsets count from the end of the strings: if those take 7 bytes, offset 0 is byte 7 of
    // the table.
    const long at = stringsEnd + off;
    long len = off >= 0 && at < eTableBytes ? stringAt(eTable, at) : -1;
    if (len <= 0) return "bad extended name";
    std::string_view name(reinterpret_cast<const char*>(eTable.data()) + at, static_cast<std::size_t>(len));
    // Bytes above 127 fail whether char is signed or not: as negatives they fall below the space,
    // otherwise above the tilde.
    for (char c : name)
      if (c <= ' ' || c > '~' || c == '|') return "bad extended name";
    if (!seen.insert(name).second || isStandardName(name)) return "repeated extended name";
  }
  return std::nullopt;
}

std::vector<std::string> findDescriptions(const std::string& name) {
  std::vector<std::string> dirs;
  // An empty element adds something only when emptyIsSystem is set: "/a::/b" then gives /a, the
  // system directories and /b. A wholly empty list counts as one empty element.
  auto addList = [&dirs](std::string_view list, bool emptyIsSystem) {
    std::size_t start = 0;
    while (true) {
      std::size_t colon = list.find(':', start);
      std::string_view part = list.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
      if (!part.empty()) dirs.emplace_back(part);
      else if (emptyIsSystem) {
        std::string_view sys = CAPSDB_SYSTEM_TERMINFO_DIRS;
        std::size_t s = 0;
        while (true) {
          std::size_t c = sys.find(':', s);
          std::string_view d = sys.substr(s, c == std::string_view::npos ? std::string_view::npos : c - s);
          if (!d.empty()) dirs.emplace_back(d);
          if (c == std::string_view::npos) break;
          s = c + 1;
        }
      }
      if (colon == std::string_view::npos) break;
      start = colon + 1;
    }
  };
  if (const char* t = std::getenv("TERMINFO"); t && *t) dirs.emplace_back(t);
  if (const char* h = std::getenv("HOME"); h && *h) dirs.push_back(std::string(h) + "/.terminfo");
  if (const char* d = std::getenv("TERMINFO_DIRS")) addList(d, true);
  // Directories added above can be added again here, so a file may be listed twice; it is then
  // simply checked twice.
  addList(CAPSDB_SYSTEM_TERMINFO_DIRS, false);

  std::vector<std::string> found;
  // An empty name would otherwise make a path that ends in a slash and matches the directory
  // itself.
  if (name.empty()) return found;
  for (const std::string& dir : dirs) {
    std::string path = dir + "/" + name.substr(0, 1) + "/" + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) found.push_back(std::move(path));
  }
  return found;
}

bool descriptionsAreSound(const std::string& name) {
  // Names the library refuses itself, and names that would leave the directory.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return false;
  std::vector<std::string> files = findDescriptions(name);
  if (files.empty()) return false;
  for (const std::string& path : files) {
    struct stat st {};
    // The type is tested before opening, since opening a FIFO could block.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (static_cast<std::size_t>(st.st_size) > maxFileSize) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;  // unreadable: the library cannot read it either
    // One byte over the limit, so a file that grew after the stat call is refused for its size
    // instead of being cut to an acceptable length.
    std::vector<unsigned char> bytes(maxFileSize + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A value here is the reason for refusal, so one malformed file rejects the name even if an
    // earlier one passed.
    if (checkCompiledDescription(bytes)) return false;
  }
  return true;
}

}  // namespace capsdb::detail
