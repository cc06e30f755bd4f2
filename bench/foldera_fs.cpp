// File-system operations against std::filesystem, in one run: listing a directory of 100000
// entries, and removing a tree of 10000 files (100 directories of 100 files each). The
// trees live in a fresh directory below the system's temporary directory; each removal run
// rebuilds its tree with the clock paused. After the table the ratios of our time to the
// peer's are printed.
#include <benchmark/benchmark.h>

#include "support/Times.hpp"
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <foldera/System/Directory/OsPath.hpp>

namespace {

namespace fs = std::filesystem;
// Both listing benchmarks compare their result size with this number. The label in main spells out
// 100000 as text, so the two have to change together.
constexpr int kListed = 100000;
constexpr int kTreeDirs = 100;
constexpr int kTreeFiles = 100;

// The function-local static runs mkdtemp on the first call only; later calls return the same path,
// so all the trees share one root.
const fs::path& benchRoot() {
  static const fs::path root = [] {
    std::string tmpl = (fs::temp_directory_path() / "foldera_fs.XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, hence the writable string. Only after the
    // call does tmpl hold the real name.
    if (!::mkdtemp(tmpl.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    return fs::path(tmpl);
  }();
  return root;
}

void touch(const std::string& path) {
  // The file stays empty. It is closed at once, so creating 100000 of them never holds more than
  // one descriptor here.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  ::close(fd);
}

// The listed directory, made once.
const fs::path& listedDirectory() {
  static const fs::path dir = [] {
    fs::path d = benchRoot() / "listed";
    fs::create_directory(d);
    for (int i = 0; i < kListed; ++i) touch((d / ("entry-" + std::to_string(i))).string());
    return d;
  }();
  return dir;
}

// create_directory makes one level only, so the parent comes before its children. Both removal
// benchmarks count runs from 0 and so reuse names such as tree-0; that works because each
// iteration removes its tree before the next one is built.
fs::path makeTree(int run) {
  fs::path d = benchRoot() / ("tree-" + std::to_string(run));
  fs::create_directory(d);
  for (int i = 0; i < kTreeDirs; ++i) {
    fs::path sub = d / ("dir-" + std::to_string(i));
    fs::create_directory(sub);
    for (int j = 0; j < kTreeFiles; ++j) touch((sub / ("file-" + std::to_string(j))).string());
  }
  return d;
}

routel::OsPath toOsPath(const fs::path& p) {
  return routel::OsPath{routel::PosixString{platform::ShortByteString::pack(p.native())}};
}

void folderaListDirectory(benchmark::State& state) {
  // Calling listedDirectory() ahead of the loop keeps the creation of the files out of the
  // measured time.
  const routel::OsPath dir = toOsPath(listedDirectory());
  for (auto _ : state) {
    auto names = foldera::listDirectory(dir);
    // A listing of any other length is reported as an error, not as a time for a different amount
    // of work.
    if (names.size() != static_cast<std::size_t>(kListed)) state.SkipWithError("wrong entry count");
    benchmark::DoNotOptimize(names.data());
  }
}

void stdDirectoryIterator(benchmark::State& state) {
  const fs::path dir = listedDirectory();
  for (auto _ : state) {
    std::vector<fs::path> names;
    // filename() keeps the last component alone, for example entry-7, so the vector holds bare
    // names and not full paths.
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    if (names.size() != static_cast<std::size_t>(kListed)) state.SkipWithError("wrong entry count");
    benchmark::DoNotOptimize(names.data());
  }
}

void folderaRemoveDirectoryRecursive(benchmark::State& state) {
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const routel::OsPath tree = toOsPath(makeTree(run++));
    state.ResumeTiming();
    foldera::removeDirectoryRecursive(tree);
  }
}

void stdRemoveAll(benchmark::State& state) {
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path tree = makeTree(run++);
    state.ResumeTiming();
    fs::remove_all(tree);
  }
}

}  // namespace

BENCHMARK(folderaListDirectory)->Unit(benchmark::kMillisecond);
BENCHMARK(stdDirectoryIterator)->Unit(benchmark::kMillisecond);
// The fixed count bounds the untimed work: 10 iterations build 10 trees, or 100000 files. It also
// appends /iterations:10 to the benchmark's name, which main must repeat when it looks up the
// time.
BENCHMARK(folderaRemoveDirectoryRecursive)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(stdRemoveAll)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
  int rc = strata_bench::run(argc, argv, [](const strata_bench::Times& t) {
    auto line = [&](const char* what, const char* ours, const char* peer) {
      // Requiring both times to be positive also keeps a zero peer out of the ratio.
      if (t[ours] > 0 && t[peer] > 0)
        std::printf("%-30s foldera %9.3f ms, std::filesystem %9.3f ms: ratio %.2f\n", what, t[ours], t[peer],
                    t.ratio(ours, peer));
    };
    line("list 100000 entries", "folderaListDirectory", "stdDirectoryIterator");
    line("remove a tree of 10000 files", "folderaRemoveDirectoryRecursive/iterations:10", "stdRemoveAll/iterations:10");
  });
  std::error_code ignored;
  // The error_code overload reports failure without throwing, so a failed cleanup leaves the exit
  // code in rc as it was.
  fs::remove_all(benchRoot(), ignored);
  return rc;
}
