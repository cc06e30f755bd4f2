/*
 * Checks the parameter side of the compression library, without driving a compression stream:
 * range checks, printed and parsed forms, comparison order, the dictionary hash and the window
 * size number handed on per format. Most tests turn a value into text through shown, or a stop
 * into its message through stopMessage, and compare it with an exact string, so wording, field
 * order and spacing are all part of what is fixed here. Each test builds its own values, so no
 * order between tests matters. The last block sends records, errors and enumerations through their
 * generic representation and back.
 */
#include <gtest/gtest.h>

#include <string>

#include <platform/Data/Enum.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>
#include <squeezo/Codec/Compression/Zlib/Internal.hpp>

using namespace squeezo;
using platform::ErrorCall;

namespace {

std::string utf8(const platform::String& s) { return platform::toUtf8(s); }
// Runs showsPrec at precedence d and returns what it wrote. At 0 a constructor with an argument
// prints bare; at 11 it is treated as an argument itself and gains parentheses, so MemoryLevel 8
// becomes (MemoryLevel 8).
template <class T>
std::string shown(const T& x, int d = 0) {
  platform::String out;
  platform::Show<T>::showsPrec(d, x, out);
  return utf8(out);
}
// Catches ErrorCall only, so another kind of exception escapes and fails the test. A normal return
// gives a text that matches no expected message, which makes a missing stop show up as a plain
// mismatch.
template <class F>
std::string stopMessage(F&& f) {
  try {
    f();
  } catch (const ErrorCall& e) {
    return utf8(e.displayException());
  }
  return "<no error>";
}

TEST(CheckedConstructors, AcceptTheirRangeAndStopOutsideIt) {
  // Both ends of each range must be accepted; the table below then tries the nearest values
  // outside, such as 8 and 16 for the range 9..15.
  EXPECT_EQ(compressionLevel(0), noCompression);
  EXPECT_EQ(compressionLevel(9), bestCompression);
  EXPECT_EQ(windowBits(9).bits, 9);
  EXPECT_EQ(windowBits(15), defaultWindowBits);
  EXPECT_EQ(memoryLevel(1), minMemoryLevel);
  EXPECT_EQ(memoryLevel(9), maxMemoryLevel);
  struct Case {
    // Each lambda has its own type, so std::function is what lets them share one array.
    std::function<void()> f;
    std::string message;
  } cases[] = {
      {[] { compressionLevel(-1); }, "CompressionLevel must be in the range 0..9"},
      {[] { compressionLevel(10); }, "CompressionLevel must be in the range 0..9"},
      {[] { windowBits(8); }, "WindowBits must be in the range 9..15"},
      {[] { windowBits(16); }, "WindowBits must be in the range 9..15"},
      {[] { memoryLevel(0); }, "MemoryLevel must be in the range 1..9"},
      {[] { memoryLevel(10); }, "MemoryLevel must be in the range 1..9"},
  };
  for (const auto& c : cases) EXPECT_EQ(stopMessage(c.f), c.message);
  EXPECT_EQ(CompressionLevel(10).level, 10);  // the unchecked constructor takes anything
}

TEST(ParameterPrinting, WrappersEnumerationsAndHashes) {
  // A negative argument gets its own parentheses even at precedence 0, since it stands in argument
  // position.
  EXPECT_EQ(shown(CompressionLevel(-1)), "CompressionLevel (-1)");
  EXPECT_EQ(shown(MemoryLevel(8), 11), "(MemoryLevel 8)");
  EXPECT_EQ(shown(WindowBits(15)), "WindowBits 15");
  // A name without arguments never needs parentheses, so precedence 11 changes nothing here.
  EXPECT_EQ(shown(Format::GZip, 11), "GZip");
  EXPECT_EQ(shown(Format::GZipOrZlib), "GZipOrZlib");
  EXPECT_EQ(shown(Method::Deflated), "Deflated");
  EXPECT_EQ(shown(CompressionStrategy::HuffmanOnly), "HuffmanOnly");
  EXPECT_EQ(shown(DictHash(7), 11), "(DictHash 7)");
  // The largest 64-bit value must print as unsigned; a signed reading would give -1.
  EXPECT_EQ(shown(DictHash(0xFFFFFFFFFFFFFFFFull)), "DictHash 18446744073709551615");
}

TEST(DictionaryHashReading, AcceptsWhatPrintingGives) {
  // Extra spaces and nested parentheses are accepted, so text printed at either precedence can be
  // read back.
  for (const char* text : {"DictHash 7", " ( DictHash 7 ) ", "((DictHash 7))"})
    EXPECT_EQ(platform::read<DictionaryHash>(platform::fromUtf8(text)), DictHash(7)) << text;
  // The name without its number is no complete value, and readMaybe reports that as an empty
  // result.
  EXPECT_FALSE(platform::readMaybe<DictionaryHash>(U"DictHash").has_value());
  // The right side has only the top bit set, so a signed comparison would take it as negative and
  // put it first.
  EXPECT_LT(DictHash(1), DictHash(0x8000000000000000ull));  // unsigned order
}

TEST(DictionaryHash, IsIncrementalAdler32) {
  auto whole = ByteString::pack("preset dictionary text");
  auto h1 = dictionaryHash(DictHash(1), whole);
  // The first call hashes "preset" and its result seeds the second call, which hashes the
  // remaining bytes. Starting the second part from 1 again would lose the first.
  auto h2 = dictionaryHash(dictionaryHash(DictHash(1), whole.take(6)), whole.drop(6));
  EXPECT_EQ(h1, h2);
  EXPECT_EQ(dictionaryHash(DictHash(1), ByteString()), DictHash(1));
  // Worked value: the low half is 1 plus the nine byte values, 920 or 0x398. The high half adds up
  // the low half as it stands after each byte, 4582 or 0x11E6.
  EXPECT_EQ(dictionaryHash(DictHash(1), ByteString::pack("Wikipedia")), DictHash(0x11E60398));
}

// An empty part leaves the running value as it is, whatever that value (the C checksum of a
// null buffer would restart at 1), so hashing in parts equals hashing whole at every split.
TEST(DictionaryHash, EveryTwoPartSplitEqualsTheWhole) {
  for (std::uint64_t start : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{7}, std::uint64_t{0x11E60398}}) {
    EXPECT_EQ(dictionaryHash(DictHash(start), ByteString()), DictHash(start)) << start;
    auto whole = ByteString::pack("Wikipedia");
    auto once = dictionaryHash(DictHash(start), whole);
    // The bound is inclusive so that both an empty first part (i = 0) and an empty second part (i
    // = 9) are tried, ten splits for the nine bytes.
    for (Int i = 0; i <= whole.length(); ++i)
      EXPECT_EQ(dictionaryHash(dictionaryHash(DictHash(start), whole.take(i)), whole.drop(i)), once)
          << "start " << start << ", split at " << i;
  }
  EXPECT_EQ(dictionaryHash(zeroDictionaryHash, ByteString()), zeroDictionaryHash);
}

TEST(Enumerations, DerivedForms) {
  using E = platform::Enum<CompressionStrategy>;
  // The five strategies have tags 0 to 4, so 5 is the first one outside.
  EXPECT_EQ(stopMessage([] { platform::Enum<CompressionStrategy>::toEnum(5); }),
            "toEnum{CompressionStrategy}: tag (5) is outside of enumeration's range (0,4)");
  // Method has a single value, hence the range (0,0), and that value is also the last one, so succ
  // below has nowhere to go.
  EXPECT_EQ(stopMessage([] { platform::Enum<Method>::toEnum(-1); }),
            "toEnum{Method}: tag (-1) is outside of enumeration's range (0,0)");
  EXPECT_EQ(stopMessage([] { platform::Enum<Method>::succ(Method::Deflated); }),
            "succ{Method}: tried to take `succ' of last tag in enumeration");
  EXPECT_EQ(stopMessage([] { platform::Enum<Format>::pred(Format::GZip); }),
            "pred{Format}: tried to take `pred' of first tag in enumeration");
  // Without an end given, the sequence runs to the last value of the type.
  auto up = platform::Enum<Format>::enumFrom(Format::Zlib).toVector();
  EXPECT_EQ(up, (std::vector<Format>{Format::Zlib, Format::Raw, Format::GZipOrZlib}));
  // The first two values set the step: Fixed is tag 4 and RLE is tag 3, so the step is -1 and the
  // sequence goes down to tag 0, DefaultStrategy.
  auto down = E::enumFromThen(CompressionStrategy::Fixed, CompressionStrategy::RLE).toVector();
  EXPECT_EQ(down, (std::vector<CompressionStrategy>{CompressionStrategy::Fixed, CompressionStrategy::RLE,
                                                     CompressionStrategy::HuffmanOnly, CompressionStrategy::Filtered,
                                                     CompressionStrategy::DefaultStrategy}));
  EXPECT_EQ(platform::Bounded<Format>::maxBound(), Format::GZipOrZlib);
}

// The format is folded into the number: Zlib passes the bits as they are, GZip adds 16, GZipOrZlib
// adds 32 and Raw negates. For 15 bits that gives 15, 31, 47 and -15.
TEST(WindowBitsEncoding, PerFormat) {
  struct Case {
    Format f;
    Int bits;
    int value;
  } cases[] = {{Format::GZip, 15, 31}, {Format::Zlib, 15, 15}, {Format::Raw, 15, -15}, {Format::GZipOrZlib, 15, 47},
               {Format::GZip, 9, 25},  {Format::Zlib, 9, 9},   {Format::Raw, 9, -9},   {Format::GZipOrZlib, 9, 41}};
  for (const auto& c : cases) EXPECT_EQ(fromWindowBits(c.f, WindowBits(c.bits)), c.value);
  // The WindowBits constructor itself does not check, so fromWindowBits has to refuse 8 and 16 on
  // its own.
  EXPECT_EQ(stopMessage([] { fromWindowBits(Format::Zlib, WindowBits(8)); }), "WindowBits must be in the range 9..15");
  EXPECT_EQ(stopMessage([] { fromWindowBits(Format::Zlib, WindowBits(16)); }), "WindowBits must be in the range 9..15");
}

TEST(ParameterRecords, DefaultsPrintAsRecords) {
  EXPECT_EQ(shown(defaultCompressParams()),
            "CompressParams {compressLevel = CompressionLevel 6, compressMethod = Deflated, compressWindowBits = "
            "WindowBits 15, compressMemoryLevel = MemoryLevel 8, compressStrategy = DefaultStrategy, "
            "compressBufferSize = 16368, compressDictionary = Nothing}");
  EXPECT_EQ(shown(defaultDecompressParams()),
            "DecompressParams {decompressWindowBits = WindowBits 15, decompressBufferSize = 32752, "
            "decompressDictionary = Nothing, decompressAllMembers = True}");
  // At precedence 11 the whole record is wrapped, so the text starts with a parenthesis and closes
  // with one after the brace.
  std::string p11 = shown(defaultCompressParams(), 11);
  EXPECT_EQ(p11.front(), '(');
  EXPECT_EQ(p11.substr(p11.size() - 2), "})");
  CompressParams odd = defaultCompressParams();
  // Neither negative value is refused when the record is filled in, and printing must cope with
  // both.
  odd.compressBufferSize = -1;
  odd.compressLevel = CompressionLevel(-1);
  odd.compressDictionary = ByteString::pack("abc");
  std::string s = shown(odd);
  // The level's -1 is an argument of CompressionLevel and gets parentheses, while the buffer size
  // is a bare field value and does not.
  EXPECT_NE(s.find("compressLevel = CompressionLevel (-1),"), std::string::npos) << s;
  EXPECT_NE(s.find(", compressBufferSize = -1,"), std::string::npos) << s;
  EXPECT_NE(s.find(", compressDictionary = Just \"abc\"}"), std::string::npos) << s;
}

TEST(ParameterRecords, CompareFieldByFieldWithDictionariesAsBytes) {
  CompressParams a = defaultCompressParams(), b = defaultCompressParams();
  EXPECT_EQ(a.compressMethod, Method::Deflated);
  EXPECT_EQ(a, b);
  // A dictionary that is present but empty is not the same as no dictionary, so the records now
  // differ.
  b.compressDictionary = ByteString();
  EXPECT_LT(a, b);  // absent before present
  a.compressDictionary = ByteString::pack("ab");
  b.compressDictionary = ByteString::pack("abc");
  EXPECT_LT(a, b);  // a proper prefix first
  a.compressDictionary = ByteString::pack("b");
  EXPECT_GT(a, b);  // the first differing byte decides
  // With the dictionaries equal again, the level is the only difference: 1 against the default 6.
  a.compressDictionary = b.compressDictionary;
  a.compressLevel = CompressionLevel(1);
  EXPECT_LT(a, b);  // an earlier field decides first
  DecompressParams x = defaultDecompressParams(), y = defaultDecompressParams();
  // This is the last field, so it decides only because the others are equal; false sorts before
  // true.
  x.decompressAllMembers = false;
  EXPECT_LT(x, y);
}

TEST(DecompressErrors, MessagesAndOrder) {
  EXPECT_EQ(utf8(platform::show(DataFormatError(U"abc"))),
            "Codec.Compression.Zlib: compressed data stream format error (abc)");
  // Errors print as their message alone, so precedence 11 adds no parentheses.
  EXPECT_EQ(shown(TruncatedInput(), 11), "Codec.Compression.Zlib: premature end of compressed data stream");
  EXPECT_EQ(utf8(DictionaryRequired().displayException()),
            "Codec.Compression.Zlib: compressed data stream requires custom dictionary");
  EXPECT_EQ(utf8(platform::show(DictionaryMismatch())),
            "Codec.Compression.Zlib: given dictionary does not match the expected one");
  // The order goes by kind first: truncated, dictionary required, mismatch, then format error.
  // Only two format errors compare by their text.
  EXPECT_LT(TruncatedInput(), DictionaryRequired());
  EXPECT_LT(DictionaryRequired(), DictionaryMismatch());
  EXPECT_LT(DictionaryMismatch(), DataFormatError(U""));
  EXPECT_LT(DataFormatError(U"a"), DataFormatError(U"ab"));
  EXPECT_EQ(DataFormatError(U"x"), DataFormatError(U"x"));
  std::vector<DecompressError> two{TruncatedInput(), DictionaryMismatch()};
  platform::String out;
  // The list form puts a comma without a space between elements.
  platform::Show<DecompressError>::showList(std::span<const DecompressError>(two.data(), two.size()), out);
  EXPECT_EQ(utf8(out),
            "[Codec.Compression.Zlib: premature end of compressed data stream,Codec.Compression.Zlib: given "
            "dictionary does not match the expected one]");
  // Wraps the error as a general exception and takes it out again; kind and message must both
  // survive.
  auto some = platform::toException(DataFormatError(U"q"));
  auto back = platform::fromException<DecompressError>(some);
  // This must be an assertion that ends the test, because reading an empty optional on the next
  // line would be undefined.
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, DataFormatError(U"q"));
}

}  // namespace

#include <platform/Data/Generic.hpp>

namespace {

TEST(GenericRepresentation, RecordsAndErrorsComeBack) {
  CompressParams p = defaultCompressParams();
  // Fields are moved away from their defaults so that a conversion that dropped them and filled in
  // defaults would be noticed.
  p.compressDictionary = ByteString::pack("dict");
  p.compressStrategy = CompressionStrategy::RLE;
  EXPECT_EQ(platform::Generic<CompressParams>::to(platform::Generic<CompressParams>::from(p)), p);
  DecompressParams d = defaultDecompressParams();
  d.decompressAllMembers = false;
  EXPECT_EQ(platform::Generic<DecompressParams>::to(platform::Generic<DecompressParams>::from(d)), d);
  // The four errors cover both shapes, those without data and the one that carries a message.
  for (const DecompressError& e : {TruncatedInput(), DictionaryRequired(), DictionaryMismatch(), DataFormatError(U"bad")})
    EXPECT_EQ(platform::Generic<DecompressError>::to(platform::Generic<DecompressError>::from(e)), e);
  for (Format f : {Format::GZip, Format::Zlib, Format::Raw, Format::GZipOrZlib})
    EXPECT_EQ(platform::Generic<Format>::to(platform::Generic<Format>::from(f)), f);
  CompressionLevel l(4);
  EXPECT_EQ(platform::Generic<CompressionLevel>::to(platform::Generic<CompressionLevel>::from(l)), l);
}

}  // namespace
