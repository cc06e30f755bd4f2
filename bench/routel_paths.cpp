// Path rules on typical paths against std::filesystem::path doing the same work: splitting
// into components (`splitPath`, the path's own iteration), lexical normalisation
// (`normalise`, `lexically_normal`), the extension (`takeExtension`, `extension`) and the
// join (`/` on both). 4096 paths (absolute and relative, 1 to 8 components, some doubled
// separators, "." components and trailing separators), each side built from the same bytes
// once, outside the timed loops; every operation produces fresh results per path.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <routel/System/OsPath.hpp>

namespace {

using routel::OsPath;
namespace fs = std::filesystem;

// The result depends only on the count and the seed, so repeated runs time the same paths.
std::vector<std::string> makePaths(std::size_t count, unsigned seed) {
  static const char* const dirs[] = {"usr", "lib", "home", "alice", "src", "project", "build", "include",
                                     "share", "doc", "x86_64-linux-gnu", "tmp", "var", "log", ".config", "node_modules"};
  static const char* const files[] = {"main.cpp", "README", "libfoo.so.1", "photo.jpeg", "archive.tar.gz",
                                      "Makefile", ".bashrc", "notes.txt", "data.json", "a.out"};
  std::mt19937 gen(seed);
  std::vector<std::string> out;
  out.reserve(count);
  while (out.size() < count) {
    std::string p = gen() % 2 ? "/" : "";
    // Zero to six directories, each followed by a separator, so a path that gets directories but
    // no file name ends in one.
    const unsigned n = gen() % 7;
    for (unsigned i = 0; i < n; ++i) {
      // The 16 here and the 10 below are the lengths of dirs and files. Shortening an array
      // without changing its number would read past its end.
      p += dirs[gen() % 16];
      p += gen() % 10 == 0 ? "//" : "/";
      // Together with the doubled separator this can build a path such as /usr//./lib/, which
      // gives normalisation something to remove.
      if (gen() % 12 == 0) p += "./";
    }
    if (gen() % 6) p += files[gen() % 10];
    // A relative path with no directory and no file would be empty. A single dot keeps each path
    // non-empty, which front() in tails() relies on.
    if (p.empty()) p.push_back('.');
    out.push_back(std::move(p));
  }
  return out;
}

const std::vector<std::string>& paths() {
  static const std::vector<std::string> p = makePaths(4096, 131);
  return p;
}
// Relative right-hand sides for the join.
const std::vector<std::string>& tails() {
  static const std::vector<std::string> t = [] {
    std::vector<std::string> out;
    // The / of std::filesystem drops the left side when the right one is absolute, so the leading
    // separator is removed. One character is enough, as makePaths does not double the first
    // separator; the path / alone becomes an empty tail.
    for (std::string s : makePaths(4096, 132)) out.push_back(s.front() == '/' ? s.substr(1) : s);
    return out;
  }();
  return t;
}

std::vector<OsPath> ours(const std::vector<std::string>& ss) {
  std::vector<OsPath> out;
  // The path's bytes are packed without a text conversion. Order is kept, so index i means the
  // same path here and in theirs().
  for (const std::string& s : ss) out.push_back(OsPath{routel::PosixString{platform::ShortByteString::pack(s)}});
  return out;
}
std::vector<fs::path> theirs(const std::vector<std::string>& ss) {
  std::vector<fs::path> out;
  for (const std::string& s : ss) out.emplace_back(s);
  return out;
}
const std::vector<OsPath>& osPaths() {
  static const std::vector<OsPath> v = ours(paths());
  return v;
}
const std::vector<OsPath>& osTails() {
  static const std::vector<OsPath> v = ours(tails());
  return v;
}
const std::vector<fs::path>& fsPaths() {
  static const std::vector<fs::path> v = theirs(paths());
  return v;
}
const std::vector<fs::path>& fsTails() {
  static const std::vector<fs::path> v = theirs(tails());
  return v;
}

void BM_SplitPath(benchmark::State& state) {
  for (auto _ : state)
    for (const OsPath& p : osPaths()) benchmark::DoNotOptimize(routel::splitPath(p));
}
BENCHMARK(BM_SplitPath)->Unit(benchmark::kMicrosecond);
void BM_SplitPathStd(benchmark::State& state) {
  for (auto _ : state)
    for (const fs::path& p : fsPaths()) {
      // Copies the components so that they outlive the iteration. The root and a trailing
      // separator count too: /usr/lib/ gives /, usr, lib and an empty last element.
      std::vector<fs::path> parts(p.begin(), p.end());
      benchmark::DoNotOptimize(parts);
    }
}
BENCHMARK(BM_SplitPathStd)->Unit(benchmark::kMicrosecond);

void BM_Normalise(benchmark::State& state) {
  for (auto _ : state)
    for (const OsPath& p : osPaths()) benchmark::DoNotOptimize(routel::normalise(p));
}
BENCHMARK(BM_Normalise)->Unit(benchmark::kMicrosecond);
void BM_NormaliseStd(benchmark::State& state) {
  // Works on the path's text without touching the file system: /usr//./lib/ becomes /usr/lib/.
  for (auto _ : state)
    for (const fs::path& p : fsPaths()) benchmark::DoNotOptimize(p.lexically_normal());
}
BENCHMARK(BM_NormaliseStd)->Unit(benchmark::kMicrosecond);

void BM_TakeExtension(benchmark::State& state) {
  for (auto _ : state)
    for (const OsPath& p : osPaths()) benchmark::DoNotOptimize(routel::takeExtension(p));
}
BENCHMARK(BM_TakeExtension)->Unit(benchmark::kMicrosecond);
void BM_TakeExtensionStd(benchmark::State& state) {
  // The extension starts at the last dot of the file name, so archive.tar.gz gives .gz, while
  // .bashrc has none because its only dot comes first.
  for (auto _ : state)
    for (const fs::path& p : fsPaths()) benchmark::DoNotOptimize(p.extension());
}
BENCHMARK(BM_TakeExtensionStd)->Unit(benchmark::kMicrosecond);

void BM_Combine(benchmark::State& state) {
  const auto& a = osPaths();
  const auto& b = osTails();
  // One index serves both lists because makePaths returns exactly the 4096 entries asked for with
  // either seed.
  for (auto _ : state)
    for (std::size_t i = 0; i < a.size(); ++i) benchmark::DoNotOptimize(a[i] / b[i]);
}
BENCHMARK(BM_Combine)->Unit(benchmark::kMicrosecond);
void BM_CombineStd(benchmark::State& state) {
  const auto& a = fsPaths();
  const auto& b = fsTails();
  for (auto _ : state)
    for (std::size_t i = 0; i < a.size(); ++i) benchmark::DoNotOptimize(a[i] / b[i]);
}
BENCHMARK(BM_CombineStd)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    std::printf("ours / std::filesystem::path (goal: at most 1.5):\n");
    // Each row names our benchmark first and the peer second. The strings must match the
    // registered function names.
    t.line("splitPath / path iteration", "BM_SplitPath", "BM_SplitPathStd");
    t.line("normalise / lexically_normal", "BM_Normalise", "BM_NormaliseStd");
    t.line("takeExtension / extension", "BM_TakeExtension", "BM_TakeExtensionStd");
    t.line("</> / operator/", "BM_Combine", "BM_CombineStd");
  });
}
