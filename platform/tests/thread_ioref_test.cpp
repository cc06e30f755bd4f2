#include <gtest/gtest.h>

#include <string>

#include <platform/Control/Concurrent/Thread.hpp>
#include <platform/Data/IORef.hpp>

#include "thread_support.hpp"

using namespace platform;

namespace {

TEST(IORef, ReadWriteAndModify) {
  IORef<std::string> r = newIORef(std::string("a"));
  EXPECT_EQ(readIORef(r), "a");
  writeIORef(r, std::string("b"));
  modifyIORef(r, [](const std::string& s) { return s + "c"; });
  modifyIORefPrime(r, [](const std::string& s) { return s + "d"; });
  EXPECT_EQ(readIORef(r), "bcd");
  EXPECT_EQ(atomicModifyIORef(r, [](const std::string& s) { return std::pair{s + "e", s.size()}; }), 3u);
  atomicWriteIORef(r, std::string("z"));
  EXPECT_EQ(atomicModifyIORefPrime(r, [](const std::string& s) { return std::pair{s, s}; }), "z");
  IORef<std::string> same = r;
  EXPECT_TRUE(same == r);
  EXPECT_FALSE(newIORef(std::string("z")) == r);
}

TEST(IORef, AFunctionThatRaisesLeavesTheValue) {
  IORef<int> r(5);
  EXPECT_THROW(atomicModifyIORef(r, [](int) -> std::pair<int, int> { throw ErrorCall(U"no"); }), ErrorCall);
  EXPECT_EQ(readIORef(r), 5);
}

TEST(IORef, SixteenThreadsModifyingAtomicallyLoseNoUpdate) {
  IORef<long> r(0L);
  constexpr int threads = 16, each = 2000;
  threadtest::Joiner j;
  for (int t = 0; t < threads; ++t)
    j.fork([r] {
      for (int i = 0; i < each; ++i) atomicModifyIORefPrime(r, [](long x) { return std::pair{x + 1, 0}; });
    });
  j.joinAll();
  EXPECT_EQ(readIORef(r), long{threads} * each);
}

}  // namespace
