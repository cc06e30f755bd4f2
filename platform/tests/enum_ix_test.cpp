/*
 * Checks the enumeration and index operations on declared enum types, machine integers,
 * characters, pairs, tuples and unbounded integers. Two sample enums are declared first, and the
 * tests then use them next to the built-in types. Lists that may be endless are cut with take or
 * drop before they are compared. Operations that must refuse their argument run inside
 * stopMessage, which turns the raised error into its text, so the wording is checked exactly.
 */
#include <gtest/gtest.h>

#include <platform/Data/Enum.hpp>

using namespace platform;

namespace files {
// The order of the enumerators gives the tags 0 to 3, on which the steps, bounds and error texts
// in the tests depend.
enum class FileType { File, SymbolicLink, Directory, DirectoryLink };
enum class XdgDirectoryList { XdgDataDirs, XdgConfigDirs };
}  // namespace files

// The names are listed in the order of the enumerators, so each tag prints and reads as its own
// name; the first string is the type name seen in the error texts.
template <>
struct platform::Declare<files::FileType> {
  static constexpr auto value = decl::enumeration<files::FileType>(
      "FileType", "System.Directory.Internal.Common", "foldera", "File", "SymbolicLink", "Directory", "DirectoryLink");
};
PLATFORM_DERIVE_ENUM(files::FileType);
template <>
struct platform::Declare<files::XdgDirectoryList> {
  static constexpr auto value = decl::enumeration<files::XdgDirectoryList>(
      "XdgDirectoryList", "System.Directory.Internal.Common", "foldera", "XdgDataDirs", "XdgConfigDirs");
};
PLATFORM_DERIVE_ENUM(files::XdgDirectoryList);

namespace {

using files::FileType;

// Returns the message of the ErrorCall that f raises. If f returns normally the marker text comes
// back instead, so a missing stop appears as a text mismatch. Other exceptions pass through.
template <class F>
String stopMessage(F&& f) {
  try {
    f();
  } catch (const ErrorCall& e) {
    return e.message();
  }
  return U"<no error>";
}

TEST(DerivedEnum, ExactTextsOfTheStops) {
  EXPECT_EQ(stopMessage([] { (void)succ(FileType::DirectoryLink); }),
            U"succ{FileType}: tried to take `succ' of last tag in enumeration");
  EXPECT_EQ(stopMessage([] { (void)pred(FileType::File); }),
            U"pred{FileType}: tried to take `pred' of first tag in enumeration");
  // The range is inclusive, so four constructors give (0,3). The negative tag carries its own
  // parentheses in the text.
  EXPECT_EQ(stopMessage([] { (void)toEnum<FileType>(-1); }),
            U"toEnum{FileType}: tag (-1) is outside of enumeration's range (0,3)");
  EXPECT_EQ(stopMessage([] { (void)toEnum<files::XdgDirectoryList>(2); }),
            U"toEnum{XdgDirectoryList}: tag (2) is outside of enumeration's range (0,1)");
  EXPECT_EQ(succ(FileType::File), FileType::SymbolicLink);
  EXPECT_EQ(fromEnum(FileType::Directory), 2);
  EXPECT_EQ(minBound<FileType>(), FileType::File);
  EXPECT_EQ(maxBound<FileType>(), FileType::DirectoryLink);
}

TEST(DerivedEnum, ListFormsIncludingEndlessOnes) {
  using V = std::vector<FileType>;
  EXPECT_EQ(enumFrom(FileType::Directory).toVector(), (V{FileType::Directory, FileType::DirectoryLink}));
  // The first two elements set the step, here +2. The next tag would be 4, past the last one, so
  // the list ends.
  EXPECT_EQ(enumFromThen(FileType::File, FileType::Directory).toVector(), (V{FileType::File, FileType::Directory}));
  // The step is -2 from tag 3 to tag 1; the next would be -1, so the list ends here too.
  EXPECT_EQ(enumFromThen(FileType::DirectoryLink, FileType::SymbolicLink).toVector(),
            (V{FileType::DirectoryLink, FileType::SymbolicLink}));
  // Equal first and second elements give a step of zero and a list without end. Calling toVector
  // on it directly would never finish.
  auto endless = enumFromThen(FileType::Directory, FileType::Directory);
  EXPECT_EQ(endless.take(5).toVector(), V(5, FileType::Directory));
  EXPECT_EQ(endless.drop(1000).head(), FileType::Directory);
  EXPECT_TRUE(enumFromTo(FileType::Directory, FileType::File).toVector().empty());
  EXPECT_EQ(enumFromThenTo(FileType::File, FileType::File, FileType::Directory).take(3).toVector(), V(3, FileType::File));
  // The step goes down from 2 to 0 while the limit, 3, lies above the start, so not even the first
  // element is listed.
  EXPECT_TRUE(enumFromThenTo(FileType::Directory, FileType::File, FileType::DirectoryLink).toVector().empty());
}

TEST(DerivedEnum, PrintsAndReadsItsNames) {
  EXPECT_EQ(showUtf8(FileType::DirectoryLink), "DirectoryLink");
  String out;
  // Precedence 11 is that of a function argument, where compound values get parentheses; a bare
  // name needs none.
  showsPrec(11, FileType::File, out);
  EXPECT_EQ(out, U"File");
  // Spaces around the value and redundant parentheses are accepted when reading.
  EXPECT_EQ(read<FileType>(U" ((Directory)) "), FileType::Directory);
  EXPECT_EQ(read<FileType>(U"DirectoryLink"), FileType::DirectoryLink);
  EXPECT_FALSE(readMaybe<FileType>(U"file").has_value());
  EXPECT_EQ(read<std::vector<FileType>>(show(std::vector<FileType>{FileType::File, FileType::SymbolicLink})),
            (std::vector<FileType>{FileType::File, FileType::SymbolicLink}));
}

TEST(MachineEnum, BoundsStepsAndMessages) {
  EXPECT_EQ(enumFromThenTo<Int>(10, 7, 0).toVector(), (std::vector<Int>{10, 7, 4, 1}));
  // The list ends at the largest value of the type, 127, instead of wrapping round to -128.
  EXPECT_EQ(enumFrom<std::int8_t>(125).toVector(), (std::vector<std::int8_t>{125, 126, 127}));
  // The next value would be -1, which an unsigned byte would turn into 255; the list ends at 0
  // instead.
  EXPECT_EQ(enumFromThen<std::uint8_t>(1, 0).toVector(), (std::vector<std::uint8_t>{1, 0}));
  // One more step would overflow Int, so only the two given values are listed.
  EXPECT_EQ(enumFromThen<Int>(std::numeric_limits<Int>::max() - 1, std::numeric_limits<Int>::max()).toVector().size(),
            2u);
  EXPECT_EQ(enumFromTo(Char(U'a'), Char(U'c')).toVector(), (std::vector<Char>{U'a', U'b', U'c'}));
  EXPECT_EQ(enumFrom(false).toVector(), (std::vector<bool>{false, true}));
  EXPECT_EQ(enumFrom(Ordering::EQ).toVector(), (std::vector<Ordering>{Ordering::EQ, Ordering::GT}));
  EXPECT_EQ(stopMessage([] { (void)succ(std::numeric_limits<std::int8_t>::max()); }),
            U"Enum.succ{Int8}: tried to take `succ' of maxBound");
  EXPECT_EQ(stopMessage([] { (void)toEnum<std::uint8_t>(256); }),
            U"Enum.toEnum{Word8}: tag (256) is outside of bounds (0,255)");
  EXPECT_EQ(stopMessage([] { (void)succ(std::numeric_limits<Int>::max()); }),
            U"Prelude.Enum.succ{Int}: tried to take `succ' of maxBound");
  EXPECT_EQ(stopMessage([] { (void)fromEnum(std::numeric_limits<Word>::max()); }),
            U"Enum.fromEnum{Word}: value (18446744073709551615) is outside of Int's bounds "
            U"(-9223372036854775808,9223372036854775807)");
  EXPECT_EQ(stopMessage([] { (void)succ(true); }), U"Prelude.Enum.Bool.succ: bad argument");
  EXPECT_EQ(stopMessage([] { (void)toEnum<Char>(0x110000); }), U"Prelude.chr: bad argument: 1114112");
  EXPECT_EQ(stopMessage([] { (void)toEnum<Char>(-1); }), U"Prelude.chr: bad argument: (-1)");
}

TEST(IntegerEnum, EndlessRangesConsumedWithTake) {
  auto from = enumFrom(Integer(5));
  EXPECT_EQ(showUtf8(from.take(3).toVector()), "[5,6,7]");
  EXPECT_EQ(showUtf8(from.drop(100000).head()), "100005");
  EXPECT_EQ(showUtf8(enumFromThen(Integer(0), Integer(-2)).take(3).toVector()), "[0,-2,-4]");
  EXPECT_EQ(showUtf8(enumFromThenTo(Integer(3), Integer(3), Integer(3)).take(2).toVector()), "[3,3]");
  EXPECT_TRUE(enumFromThenTo(Integer(3), Integer(3), Integer(2)).toVector().empty());
  // The number is 2^64 + 5; only its low 64 bits are kept, which leaves 5.
  EXPECT_EQ(fromEnum(Integer::parseDecimal("18446744073709551621").value()), 5);
}

TEST(Ix, IndexErrorsNameTheTypeAndShowIndexAndBounds) {
  // The outer parentheses belong to the message and the inner ones to the printed pair of bounds.
  EXPECT_EQ(stopMessage([] { (void)index<Int>({0, 4}, 5); }), U"Ix{Int}.index: Index (5) out of range ((0,4))");
  EXPECT_EQ(stopMessage([] { (void)index<Int>({-3, -1}, -5); }),
            U"Ix{Int}.index: Index (-5) out of range ((-3,-1))");
  EXPECT_EQ(stopMessage([] { (void)index<Integer>({Integer(0), Integer(9)}, Integer(10)); }),
            U"Ix{Integer}.index: Index (10) out of range ((0,9))");
  EXPECT_EQ(stopMessage([] { (void)index<FileType>({FileType::File, FileType::SymbolicLink}, FileType::Directory); }),
            U"Ix{FileType}.index: Index (Directory) out of range ((File,SymbolicLink))");
  EXPECT_EQ(stopMessage([] { (void)index<Char>({U'a', U'c'}, U'z'); }),
            U"Ix{Char}.index: Index ('z') out of range (('a','c'))");
  using P = std::pair<Int, bool>;
  EXPECT_EQ(stopMessage([] { (void)index<P>({P(0, false), P(1, true)}, P(2, false)); }),
            U"Ix{(Int,Bool)}.index: Index ((2,False)) out of range (((0,False),(1,True)))");
}

TEST(Ix, RangesSizesAndRowMajorOrder) {
  // An index is the distance from the lower bound: 20 - 10 = 10.
  EXPECT_EQ(index<Int>({10, 20}, 20), 10);
  EXPECT_EQ(rangeSize<Int>({5, 4}), 0);
  // sizes are exact even where h - l overflows 64 bits
  EXPECT_EQ(rangeSize<Int>({std::numeric_limits<Int>::min() + 1, -1}), std::numeric_limits<Int>::max());
  EXPECT_EQ(rangeSize<Int>({-1, std::numeric_limits<Int>::max() - 2}), std::numeric_limits<Int>::max());
  // The full range has 2^64 elements, too many for an Int, so an error is raised instead of a
  // wrapped size.
  EXPECT_NE(stopMessage([] { (void)rangeSize<Int>({std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()}); }),
            U"<no error>");
  EXPECT_EQ(rangeSize<Integer>({Integer(3), Integer(2)}), 0);
  EXPECT_TRUE(inRange<Unit>({Unit{}, Unit{}}, Unit{}));
  using P = std::pair<Int, Int>;
  EXPECT_EQ(range<P>({P(0, 0), P(1, 2)}), (std::vector<P>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
  // The last component varies fastest. Row 0 holds three entries, so (1,1) is at 1 * 3 + 1 = 4.
  EXPECT_EQ(index<P>({P(0, 0), P(1, 2)}, P(1, 1)), 4);
  EXPECT_EQ(rangeSize<P>({P(0, 0), P(1, 2)}), 6);
  // The second component runs from 3 to 2 and is empty, which makes the whole range empty although
  // the first has two values.
  EXPECT_EQ(rangeSize<P>({P(0, 3), P(1, 2)}), 0);
  using T3 = std::tuple<bool, Ordering, Int>;
  // The components have sizes 2, 3 and 2 and offsets 1, 1 and 1, so the index is (1 * 3 + 1) * 2 +
  // 1 = 9.
  EXPECT_EQ(index<T3>({T3(false, Ordering::LT, 0), T3(true, Ordering::GT, 1)}, T3(true, Ordering::EQ, 1)), 9);
  EXPECT_EQ(range<FileType>({FileType::SymbolicLink, FileType::DirectoryLink}).size(), 3u);
}

}  // namespace
