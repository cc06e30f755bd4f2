/*
 * Checks how long foreign pointers stay alive and how typed values are read and written in raw
 * memory. Each finalizer writes to a log or counter outside the pointer's scope, so a test can see
 * when it ran, in what order and how often. The storage tests write through one view of a block
 * and read through another, byte by byte or typed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <platform/Foreign/ForeignPtr.hpp>
#include <platform/Foreign/Storable.hpp>

using namespace platform;

namespace {

TEST(ForeignPtr, FinalizersRunOnceWhenTheLastHolderGoes) {
  std::vector<std::string> log;
  {
    int value = 5;
    ForeignPtr<int> a = newForeignPtr([&] { log.push_back("first"); }, &value);
    addForeignPtrFinalizer(a, [&] { log.push_back("second"); });
    ForeignPtr<int> b = a;
    // Drops one of two holders, so no finalizer may run yet.
    a = ForeignPtr<int>();
    EXPECT_TRUE(log.empty());  // b still holds it
    EXPECT_EQ(withForeignPtr(b, [](int* p) { return *p; }), 5);
    touchForeignPtr(b);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));  // most recent first
}

TEST(ForeignPtr, EarlyFinalizationRunsEachFinalizerAtMostOnce) {
  std::atomic<int> runs{0};
  int x = 0;
  ForeignPtr<int> p = newForeignPtr([&] { runs.fetch_add(1); }, &x);
  constexpr int kThreads = 8;
  // The latch releases all eight threads together, so their finalize calls overlap instead of
  // running one after another.
  std::latch start(kThreads);
  std::vector<std::thread> ts;
  for (int i = 0; i < kThreads; ++i)
    ts.emplace_back([&] {
      start.arrive_and_wait();
      finalizeForeignPtr(p);
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(runs.load(), 1);
  p = ForeignPtr<int>();
  EXPECT_EQ(runs.load(), 1);  // not again when the last holder goes
}

TEST(ForeignPtr, ManagedBlocksAndOffsets) {
  ForeignPtr<unsigned char> block = mallocForeignPtrBytes(32);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % 16, 0u);
  std::memset(block.get(), 0, 32);
  // The offset counts bytes; 4 keeps the 32-bit value aligned within the 16-aligned block.
  ForeignPtr<std::uint32_t> at4 = plusForeignPtr<std::uint32_t>(block, 4);
  *at4.get() = 0xAABBCCDD;
  block = ForeignPtr<unsigned char>();  // the offset pointer keeps the block alive
  EXPECT_EQ(*at4.get(), 0xAABBCCDDu);
  ForeignPtr<double> d = mallocForeignPtr<double>();
  poke(d.get(), 2.5);
  EXPECT_EQ(peek(d.get()), 2.5);
}

TEST(Storable, PeekAndPokeAtElementAndUnalignedByteOffsets) {
  EXPECT_EQ(sizeOf<std::uint16_t>(), 2);
  EXPECT_EQ(alignment<double>(), 8);
  unsigned char raw[32] = {};
  pokeByteOff<std::uint32_t>(raw, 3, 0x01020304u);  // unaligned
  EXPECT_EQ(raw[3], 0x04);  // host order: little-endian here
  EXPECT_EQ(raw[6], 0x01);
  EXPECT_EQ(peekByteOff<std::uint32_t>(raw, 3), 0x01020304u);
  auto* words = reinterpret_cast<std::int16_t*>(raw + 16);
  // Element 2 starts at byte 16 + 2 * 2 = 20, and -2 is 0xFFFE, stored low byte first.
  pokeElemOff<std::int16_t>(words, 2, -2);
  EXPECT_EQ(raw[20], 0xFE);
  EXPECT_EQ(raw[21], 0xFF);
  EXPECT_EQ(peekElemOff<std::int16_t>(words, 2), -2);
  // Since -0.0 == 0.0, only the sign bit proves the exact value survived.
  pokeByteOff<double>(raw, 1, -0.0);
  EXPECT_TRUE(std::signbit(peekByteOff<double>(raw, 1)));
}

}  // namespace
