// A tour of the suite: each library shows one thing it computes.
#include <cstdio>

#include <platform/Data/Int.hpp>
#include <platform/Data/String.hpp>

int main() {
  using namespace platform;
  std::printf("platform: flooring division -7 `div` 2 = %lld, -7 `mod` 2 = %lld\n",
              static_cast<long long>(divInt(-7, 2)), static_cast<long long>(modInt(-7, 2)));
  std::printf("platform: UTF-8 round trip of \"%s\" has %zu characters\n", "Zürich ☃",
              fromUtf8("Zürich ☃").size());
  return 0;
}
