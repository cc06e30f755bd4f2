#pragma once
// Made-up terminal descriptions for the tests: each is written in the database's compiled
// form into a private directory that TERMINFO names, before the first look-up. The
// capability positions come from the C library's own name tables, so the files match the
// library whatever its version.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

extern "C" {
extern char* const boolnames[];
extern char* const numnames[];
extern char* const strnames[];
}

namespace fixture {

struct Entry {
  std::string name;
  std::vector<std::string> flags;
  std::map<std::string, int> numbers;
  std::map<std::string, std::string> strings;
};

inline int indexOf(char* const* table, const std::string& name) {
  for (int i = 0; table[i] != nullptr; ++i)
    if (name == table[i]) return i;
  std::abort();  // a capability name the tests misspelt
}

inline void put16(std::string& out, int v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// The compiled (legacy) form: header, names, flags, alignment, numbers, string offsets,
// string table; 16-bit little-endian numbers.
inline std::string compile(const Entry& e) {
  int nbool = 0, nnum = 0, nstr = 0;
  for (const auto& f : e.flags) nbool = std::max(nbool, indexOf(boolnames, f) + 1);
  for (const auto& [n, v] : e.numbers) nnum = std::max(nnum, indexOf(numnames, n) + 1);
  for (const auto& [n, v] : e.strings) nstr = std::max(nstr, indexOf(strnames, n) + 1);
  std::string names = e.name + "|test description";
  names.push_back('\0');
  std::vector<int> bools(nbool, 0), nums(nnum, -1), offs(nstr, -1);
  for (const auto& f : e.flags) bools[indexOf(boolnames, f)] = 1;
  for (const auto& [n, v] : e.numbers) nums[indexOf(numnames, n)] = v;
  std::string table;
  for (const auto& [n, v] : e.strings) {
    offs[indexOf(strnames, n)] = static_cast<int>(table.size());
    table += v;
    table.push_back('\0');
  }
  std::string out;
  put16(out, 0432);
  put16(out, static_cast<int>(names.size()));
  put16(out, nbool);
  put16(out, nnum);
  put16(out, nstr);
  put16(out, static_cast<int>(table.size()));
  out += names;
  for (int b : bools) out.push_back(static_cast<char>(b));
  if ((names.size() + bools.size()) % 2 != 0) out.push_back('\0');
  for (int v : nums) put16(out, v);
  for (int v : offs) put16(out, v);
  out += table;
  return out;
}

// Writes the entries (once per process) and points TERMINFO at them.
inline void install(const std::vector<Entry>& entries) {
  static bool done = false;
  if (done) return;
  done = true;
  std::string base = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                     "/capsdbXXXXXX";
  std::string dir = ::mkdtemp(base.data());
  for (const Entry& e : entries) {
    std::string sub = dir + "/" + e.name.substr(0, 1);
    ::mkdir(sub.c_str(), 0700);
    std::ofstream(sub + "/" + e.name, std::ios::binary) << compile(e);
  }
  ::setenv("TERMINFO", dir.c_str(), 1);
  static std::string removeDir = "rm -rf '" + dir + "'";
  std::atexit([] { (void)std::system(removeDir.c_str()); });
}

}  // namespace fixture
