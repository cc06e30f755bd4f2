// libFuzzer target for compiled terminal descriptions. Not part of the test program;
// scripts/fuzz.sh builds and runs it. Each input is installed as entry "fz" of a private
// directory named by TERMINFO; then set-up, every standard lookup, substitution of every
// string found, and release. Checks: nothing crashes; set-up either loads or raises
// SetupTermError; an input the check refuses never loads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <capsdb/System/Console/Terminfo.hpp>
#include <capsdb/System/Console/Terminfo/Compiled.hpp>

extern "C" {
extern char* const boolnames[];
extern char* const numnames[];
extern char* const strnames[];
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = [] {
    std::string base = "/tmp/capsdbfuzzXXXXXX";
    std::string d = ::mkdtemp(base.data());
    ::mkdir((d + "/f").c_str(), 0700);
    ::setenv("TERMINFO", d.c_str(), 1);
    ::unsetenv("TERMINFO_DIRS");
    ::setenv("HOME", d.c_str(), 1);
    return d;
  }();
  std::ofstream(dir + "/f/fz", std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const bool refused = capsdb::detail::checkCompiledDescription({data, size}).has_value();
  try {
    capsdb::Terminal t = capsdb::setupTerm(U"fz");
    if (refused) std::abort();
    for (char* const* table : {boolnames, numnames, strnames}) {
      for (int i = 0; table[i] != nullptr; ++i) {
        capsdb::String cap(table[i], table[i] + std::char_traits<char>::length(table[i]));
        (void)capsdb::getCapability(t, capsdb::tiGetFlag(cap));
        (void)capsdb::getCapability(t, capsdb::tiGetNum(cap));
        if (auto s = capsdb::getCapability(t, capsdb::tiGetStr(cap))) (void)capsdb::tParm(*s, t)({1, 2});
      }
    }
  } catch (const capsdb::SetupTermError&) {
  }
  return 0;
}
