#pragma once
// The memory the test process holds, for tests that bound what a computation keeps.
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace {
// Resident bytes now (0 when /proc cannot tell).
inline std::size_t residentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long size = 0, resident = 0;
  const int n = std::fscanf(f, "%lu %lu", &size, &resident);
  std::fclose(f);
  return n == 2 ? std::size_t(resident) * std::size_t(::sysconf(_SC_PAGESIZE)) : 0;
}
}  // namespace
