// Input/output unboxed arrays with the handle transfers, and storable arrays over foreign
// memory.
#include "array_support.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <limits>

#include <gridlo/Data/Array/IO.hpp>
#include <gridlo/Data/Array/Storable.hpp>
#include <platform/System/IO/Error.hpp>

using namespace gridlo;
using gridlo_test::messageOf;

namespace {

using Bytes = IOUArray<Int, std::uint8_t>;

// A temporary file removed when the test ends.
struct TempFile {
  std::string path;
  // mkstemp fills in the X characters in place, so the name has to be a writable array. The
  // content is written and the descriptor closed before a test opens the file by its path.
  explicit TempFile(const std::string& content) {
    char name[] = "/tmp/gridlo_io_XXXXXX";
    const int fd = mkstemp(name);
    // A fatal assertion cannot be used in a constructor, so a failure is recorded here and the if
    // below keeps write and close away from a bad descriptor.
    EXPECT_GE(fd, 0);
    if (fd >= 0) {
      EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
      close(fd);
    }
    path = name;
  }
  ~TempFile() { std::remove(path.c_str()); }
  std::string read() const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

std::vector<std::uint8_t> bytesOf(const Bytes& a) { return getElems(a); }

// Returns the raised error by value so that its fields can be checked afterwards. If f raises
// nothing, the test is marked as failed and a default error lets the caller carry on.
platform::IOError catchIO(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::IOError& e) {
    return e;
  }
  ADD_FAILURE() << "no IOError raised";
  return {};
}

TEST(HandleTransfer, ReadsAtMostCountAndStopsAtTheEnd) {
  TempFile file("abcdef");
  const auto h = platform::openBinaryFile(file.path, platform::IOMode::ReadMode);
  // Index 10 is offset 0. The dots mark elements that no transfer has touched.
  const auto a = newArray<Bytes>({10, 19}, std::uint8_t{'.'});
  EXPECT_EQ(hGetArray(h, a, 4), 4);
  EXPECT_EQ(readArray(a, 10), 'a');
  EXPECT_EQ(readArray(a, 13), 'd');
  EXPECT_EQ(readArray(a, 14), '.');
  // Each transfer fills the array from its first element, not from where the last one stopped: 'e'
  // and 'f' replace 'a' and 'b', while 'c' and 'd' stay from the first call.
  EXPECT_EQ(hGetArray(h, a, 10), 2);  // fewer bytes left than asked
  EXPECT_EQ(bytesOf(a), (std::vector<std::uint8_t>{'e', 'f', 'c', 'd', '.', '.', '.', '.', '.', '.'}));
  EXPECT_EQ(hGetArray(h, a, 3), 0);  // at the end: nothing changes
  EXPECT_EQ(readArray(a, 10), 'e');
  platform::hClose(h);
  // The handle is already closed here, which shows that a zero count returns before the handle is
  // looked at.
  EXPECT_EQ(hGetArray(h, a, 0), 0);  // a count of 0 never uses the handle
  hPutArray(h, a, 0);
  hPutArray(h, newArray<Bytes>({1, 0}, std::uint8_t{0}), 0);
}

TEST(HandleTransfer, WritesTheLeadingElements) {
  TempFile file("");
  const auto h = platform::openBinaryFile(file.path, platform::IOMode::WriteMode);
  const auto a = newListArray<Bytes>({10, 19}, std::vector<std::uint8_t>{'w', 'x', 'y', 'z', 'q'});
  // The two calls write 4 and then 5 bytes, both from offset 0, so "wxyz" is followed by "wxyzq".
  hPutArray(h, a, 4);
  hPutArray(h, a, 5);  // offsets past the list are unset in an IOUArray: not written here
  // Closing comes before the file is read back, so output still held by the handle reaches it
  // first.
  platform::hClose(h);
  EXPECT_EQ(file.read(), "wxyzwxyzq");
}

TEST(HandleTransfer, BadCounts) {
  TempFile file("0123456789");
  const auto h = platform::openBinaryFile(file.path, platform::IOMode::ReadWriteMode);
  // The array has 256 elements, so 257 is the smallest count that is too large. Negative counts
  // appear in parentheses in the message.
  const auto a = newArray<Bytes>({0, 255}, std::uint8_t{0});
  struct Case {
    Int count;
    std::string description;
  };
  for (const Case& c : {Case{257, "illegal buffer size 257"}, Case{-1, "illegal buffer size (-1)"},
                        Case{-3, "illegal buffer size (-3)"}, Case{300, "illegal buffer size 300"}}) {
    // Both directions must refuse the count with the same description and type; just the location
    // names the operation.
    for (const bool reading : {true, false}) {
      const auto e = catchIO([&] {
        if (reading) hGetArray(h, a, c.count);
        else hPutArray(h, a, c.count);
      });
      EXPECT_EQ(platform::toUtf8(e.ioe_description), c.description);
      EXPECT_EQ(platform::toUtf8(e.ioe_location), reading ? "hGetArray" : "hPutArray");
      EXPECT_EQ(e.ioe_type, platform::IOErrorType::InvalidArgument);
      EXPECT_EQ(e.ioe_handle, h.record());
      EXPECT_FALSE(e.ioe_errno.has_value());
      EXPECT_FALSE(e.ioe_filename.has_value());
    }
  }
  // All 10 bytes are still there to be read, so the refused calls above consumed nothing from the
  // file.
  EXPECT_EQ(hGetArray(h, a, 256), 10);  // a count equal to n is accepted
  // A record whose count claims more than its storage holds is refused too.
  auto small = platform::MutableByteArray::newByteArray(4);
  // A count of 50 is below the claimed 100 but above the 4 bytes of storage, so a check against
  // the element count alone would let it through.
  const Bytes lying(STUArray<RealWorld, Int, std::uint8_t>(0, 99, 100, small));
  EXPECT_EQ(platform::toUtf8(catchIO([&] { hGetArray(h, lying, 50); }).ioe_description), "illegal buffer size 50");
  platform::hClose(h);
}

TEST(IOUArrays, IdentityCastsAndConversions) {
  const auto a = newArray<IOUArray<Int, std::uint32_t>>({0, 3}, std::uint32_t{0x01020304});
  const auto b = newArray<IOUArray<Int, std::uint32_t>>({0, 3}, std::uint32_t{0x01020304});
  // The cast changes the element type and keeps the storage, bounds and count. It still has 4
  // elements, now single bytes, so it reaches just the first of the four 32-bit values.
  const auto bytes = castIOUArray<std::uint8_t>(a);
  EXPECT_TRUE(a == a);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(castIOUArray<std::uint32_t>(bytes) == a);
  EXPECT_EQ(getNumElements(bytes), 4);
  EXPECT_EQ(getBounds(bytes), (Bounds<Int>{0, 3}));
  // The bytes come lowest first, which holds on a little-endian machine. Clearing byte 0 below
  // therefore turns 0x01020304 into 0x01020300.
  EXPECT_EQ(getElems(bytes), (std::vector<std::uint8_t>{4, 3, 2, 1}));
  writeArray(bytes, 0, std::uint8_t{0});
  EXPECT_EQ(readArray(a, 0), 0x01020300u);

  // Freezing and thawing the unsafe way share the storage, so the result is identical to a, and
  // the later write of 7 shows through the frozen array. The copy made by thawIOUArray leaves it
  // unchanged.
  const auto frozen = unsafeFreezeIOUArray(a);
  EXPECT_TRUE(unsafeThawIOUArray(frozen) == a);
  const auto copy = thawIOUArray(frozen);
  writeArray(copy, 1, std::uint32_t{7});
  EXPECT_EQ(at(frozen, 1), 0x01020304u);
  writeArray(unsafeThawIOUArray(frozen), 1, std::uint32_t{7});
  EXPECT_EQ(at(frozen, 1), 7u);
  // Generic freezing copies.
  const auto f2 = freeze<UArray<Int, std::uint32_t>>(a);
  writeArray(a, 2, std::uint32_t{9});
  EXPECT_EQ(at(f2, 2), 0x01020304u);
  EXPECT_EQ(getElems(thaw<IOUArray<Int, std::uint32_t>>(f2)).size(), 4u);
  EXPECT_EQ(getNumElements(newArray_<IOUArray<Int, double>>({1, 0})), 0);
}

// ---- storable arrays ------------------------------------------------------------------

TEST(StorableArrays, AllocationAndAccess) {
  using SA = StorableArray<Int, std::int32_t>;
  const auto a = newArray<SA>({1, 5}, std::int32_t{-2});
  EXPECT_EQ(getBounds(a), (Bounds<Int>{1, 5}));
  EXPECT_EQ(getNumElements(a), 5);
  writeArray(a, 3, std::int32_t{42});
  // The pointer addresses offset 0, whatever the lower bound is. The write to p[0] is seen by
  // readArray at index 1.
  withStorableArray(a, [](std::int32_t* p) {
    EXPECT_EQ(p[2], 42);  // index 3 is offset 2
    EXPECT_EQ(p[4], -2);
    p[0] = 7;
  });
  EXPECT_EQ(readArray(a, 1), 7);
  touchStorableArray(a);
  EXPECT_EQ(getNumElements(newArray<SA>({1, 0}, std::int32_t{0})), 0);
  EXPECT_EQ(messageOf([&] { readArray(a, 6); }), "Ix{Int}.index: Index (6) out of range ((1,5))");
  const auto frozen = freeze<UArray<Int, std::int32_t>>(a);
  EXPECT_EQ(elems(frozen), (std::vector<std::int32_t>{7, -2, 42, -2, -2}));
}

TEST(StorableArrays, ExistingForeignMemory) {
  // The argument is a number of bytes, so the element size is multiplied in: 10 doubles take 80
  // bytes.
  auto fp = platform::mallocForeignPtrBytes<double>(10 * sizeof(double));
  for (int k = 0; k < 10; ++k) fp.get()[k] = k * 1.5;
  // The array is laid over the existing block without a copy, so writes on either side show on the
  // other. The bounds 0..9 must not claim more than the 10 doubles allocated.
  const auto a = unsafeForeignPtrToStorableArray(fp, Bounds<Int>{0, 9});
  EXPECT_EQ(getNumElements(a), 10);
  EXPECT_EQ(readArray(a, 9), 13.5);
  writeArray(a, 0, -1.0);
  EXPECT_EQ(fp.get()[0], -1.0);
  fp.get()[5] = 99.0;
  EXPECT_EQ(readArray(a, 5), 99.0);
}

}  // namespace

// An element whose storable form takes no bytes: every array of it has a block of 0 bytes,
// yet newArray still writes each element once.
struct Weightless {
  int tag;
};
namespace {
// Counts the calls to pokeElemOff over the whole program, so a test has to reset it before relying
// on it.
int weightlessPokes = 0;
}
// A specialisation must stand in a namespace that encloses platform, so the unnamed namespace is
// closed before it and opened again after. It also has to come before the first use of
// Storable<Weightless>.
template <>
struct platform::Storable<Weightless> {
  static constexpr Int sizeOf() noexcept { return 0; }
  static constexpr Int alignment() noexcept { return 1; }
  // Ignores the pointer and gives tag 7. A test that stores tag 1 and reads 7 back thus knows that
  // the value came from here and not from memory.
  static Weightless peekElemOff(const Weightless*, Int) noexcept { return Weightless{7}; }
  static void pokeElemOff(Weightless*, Int, const Weightless&) noexcept { ++weightlessPokes; }
};

namespace {

TEST(StorableArrays, ZeroSizeElementsTakeNoBytesButAreStillWritten) {
  using SA = StorableArray<Int, Weightless>;
  weightlessPokes = 0;
  const auto a = newArray<SA>({1, 5}, Weightless{1});
  EXPECT_EQ(weightlessPokes, 5);
  EXPECT_EQ(getNumElements(a), 5);
  EXPECT_EQ(readArray(a, 3).tag, 7);
  // 2^40 elements of 0 bytes need no memory. newArray_ writes no element, as the unchanged count
  // of 5 shows; one write per element would also take far too long.
  const auto big = newArray_<SA>({1, Int{1} << 40});
  EXPECT_EQ(getNumElements(big), Int{1} << 40);
  EXPECT_EQ(weightlessPokes, 5);
  EXPECT_EQ(getNumElements(newArray<SA>({1, 0}, Weightless{1})), 0);
  EXPECT_EQ(weightlessPokes, 5);
}

TEST(StorableArrays, ByteCountOverflowIsRefusedBeforeAllocation) {
  using SA = StorableArray<Int, double>;
  // 2^61 * 8 is 2^64, which would wrap to 0 in 64 bits and ask for an empty block. The bounds
  // 0..big-1 give exactly 2^61 elements.
  const Int big = Int{1} << 61;  // 2^61 elements of 8 bytes overflow
  EXPECT_EQ(messageOf([&] { newArray_<SA>({0, big - 1}); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 2305843009213693952");
  // The upper bound is one below the maximum so that the range size, upper + 1, still fits in Int.
  // The failure then comes from the multiplication by 8 and not from the size itself.
  EXPECT_EQ(messageOf([&] { newArray<SA>({0, std::numeric_limits<Int>::max() - 1}, 0.0); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 9223372036854775807");
}

}  // namespace
