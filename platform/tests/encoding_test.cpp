/*
 * Checks text encodings at two levels: single coding steps on explicit buffers, and the loops
 * decodeAll and encodeAll that drive such steps to the end of the input. Most tests go through
 * decodeWith and encodeWith, which create a fresh coder for each call, so no coder state passes
 * from one conversion to the next. Hand-made coders stand behind the loop tests, to force retries,
 * refills and steps without progress. Failures are captured with ioErrorOf and told apart by the
 * location and type stored in the error. The last test changes the LC_ALL variable of the whole
 * process and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <platform/Foreign/CString.hpp>
#include <platform/System/IO/Encoding.hpp>
#include <platform/System/IO/Error.hpp>

using namespace platform;
using namespace std::string_literals;

namespace {

using Bytes = std::vector<Word8>;

String decodeWith(const TextEncoding& enc, const Bytes& b) {
  TextDecoder d = enc.mkTextDecoder();
  String s = decodeAll(d, b.data(), b.size());
  d.close();
  return s;
}

// Copies the produced bytes into a vector, so the result does not depend on how long r or the
// encoder lives.
Bytes encodeWith(const TextEncoding& enc, std::u32string_view s) {
  TextEncoder e = enc.mkTextEncoder();
  EncodedBytes r = encodeAll(e, s);
  e.close();
  return Bytes(r.begin, r.begin + r.size);
}

// Runs f and returns the IOError it raised, by value so that it outlives the handler. If f returns
// normally, the test is marked as failed and a default IOError is returned; exceptions of other
// types pass through to the caller.
template <class F>
IOError ioErrorOf(F&& f) {
  try {
    f();
  } catch (const IOError& e) {
    return e;
  }
  ADD_FAILURE() << "no IOError raised";
  return IOError();
}

// ---- strict UTF-8 -----------------------------------------------------------------------------

struct Utf8Case {
  const char* name;
  Bytes bytes;
  bool ok;
  // Expected text, compared only when ok is true; the rejected cases leave it empty.
  String chars;
};

TEST(EncodingUtf8, StrictDecodingAcceptsExactlyWellFormedSequences) {
  // The overlong cases spell the slash, 0x2F, in two and three bytes; the surrogate case would
  // give U+D800, and F4 90 80 80 would give 0x110000, one past the largest character. The s suffix
  // on the NUL case keeps the text after the zero, where a plain literal would end.
  const std::vector<Utf8Case> cases = {
      {"empty", {}, true, U""},
      {"ascii with NUL", {0x61, 0x00, 0x62}, true, U"a\0b"s},
      {"two bytes", {0xC3, 0xA9}, true, U"\u00E9"},
      {"four bytes", {0xF0, 0x9F, 0x98, 0x80}, true, U"\U0001F600"},
      {"largest", {0xF4, 0x8F, 0xBF, 0xBF}, true, U"\U0010FFFF"},
      {"lone FF", {0xFF}, false, U""},
      {"cut off", {0xC3}, false, U""},
      {"cut off after text", {0x61, 0xE2, 0x82}, false, U""},
      {"overlong slash", {0xC0, 0xAF}, false, U""},
      {"overlong three", {0xE0, 0x80, 0xAF}, false, U""},
      {"encoded surrogate", {0xED, 0xA0, 0x80}, false, U""},
      {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, false, U""},
      {"stray continuation", {0x41, 0x80, 0x41}, false, U""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ok) {
      EXPECT_EQ(decodeWith(utf8(), c.bytes), c.chars);
    } else {
      IOError e = ioErrorOf([&] { decodeWith(utf8(), c.bytes); });
      EXPECT_EQ(e.ioe_type, IOErrorType::InvalidArgument);
      EXPECT_EQ(e.ioe_location, U"recoverDecode");
    }
  }
}

TEST(EncodingUtf8, StrictEncodingRefusesSurrogates) {
  EXPECT_EQ(encodeWith(utf8(), U"a\0\u00E9\U0001F600"s),
            (Bytes{0x61, 0x00, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}));
  EXPECT_TRUE(encodeWith(utf8(), U"").empty());
  // Both ends of the surrogate block, one value from the range that the round-trip mode uses for
  // escaped bytes, and the first value past U+10FFFF.
  for (Char c : {Char(0xD800), Char(0xDFFF), Char(0xDC80), Char(0x110000)}) {
    String s = U"ab";
    s.push_back(c);
    IOError e = ioErrorOf([&] { encodeWith(utf8(), s); });
    EXPECT_EQ(e.ioe_location, U"recoverEncode");
    EXPECT_EQ(e.ioe_type, IOErrorType::InvalidArgument);
  }
}

TEST(EncodingUtf8, CodingStepStopsAtFullOutputWithoutSplittingACharacter) {
  // The euro sign takes three bytes in UTF-8. After 'a' has used one of the three free bytes only
  // two are left, so the step has to stop before it.
  String in = U"a\u20AC";
  Word8 out[3] = {};
  // After the pointer come the capacity, the read index bufL and the write index bufR: the input
  // starts full, the output below starts empty.
  CharBuffer ib{in.data(), 2, 0, 2};
  ByteBuffer ob{out, 3, 0, 0};
  auto st = utf8Encode(ib, ob);
  // OutputUnderflow reports that the output ran out of room. One character was consumed and one
  // byte written; nothing of the euro sign was.
  EXPECT_EQ(st.progress, OutputUnderflow);
  EXPECT_EQ(st.input.bufL, 1);
  EXPECT_EQ(st.output.bufR, 1);
  // Everything consumed: both indices of the input are reset.
  Word8 big[8] = {};
  // The step starts again from ib, whose read index is still 0, so the output holds one byte for
  // 'a' and three for the euro sign.
  st = utf8Encode(ib, ByteBuffer{big, 8, 0, 0});
  EXPECT_EQ(st.progress, InputUnderflow);
  EXPECT_EQ(st.input.bufL, 0);
  EXPECT_EQ(st.input.bufR, 0);
  EXPECT_EQ(st.output.bufR, 4);
}

TEST(EncodingUtf8, FailureModesDecideTheRecovery) {
  // FF never occurs in valid UTF-8, so every mode meets a single failure between two good letters.
  Bytes bad = {0x61, 0xFF, 0x62};
  EXPECT_EQ(decodeWith(mkUTF8(IgnoreCodingFailure), bad), U"ab");
  EXPECT_EQ(decodeWith(mkUTF8(TransliterateCodingFailure), bad), U"a\uFFFDb");
  String escaped = decodeWith(mkUTF8(RoundtripFailure), bad);
  // The escape is 0xDC00 plus the byte, so FF becomes DCFF. Encoding in the same mode turns it
  // back and restores the input exactly.
  EXPECT_EQ(escaped, (String{U'a', Char(0xDCFF), U'b'}));
  EXPECT_EQ(encodeWith(mkUTF8(RoundtripFailure), escaped), bad);
  // When encoding, the replacement is a question mark, not U+FFFD.
  EXPECT_EQ(encodeWith(mkUTF8(TransliterateCodingFailure), String{U'a', Char(0xD800)}), (Bytes{0x61, '?'}));
  EXPECT_EQ(encodeWith(mkUTF8(IgnoreCodingFailure), String{Char(0xD800), U'z'}), (Bytes{'z'}));
  // The round-trip mode refuses surrogates outside the escape range.
  IOError e = ioErrorOf([] { encodeWith(mkUTF8(RoundtripFailure), String{Char(0xD800)}); });
  EXPECT_EQ(e.ioe_location, U"recoverEncode");
  EXPECT_EQ(mkUTF8(ErrorOnCodingFailure).textEncodingName, U"UTF-8");
  EXPECT_EQ(mkUTF8(RoundtripFailure).textEncodingName, U"UTF-8//ROUNDTRIP");
}

// ---- strict UTF-16LE --------------------------------------------------------------------------

TEST(EncodingUtf16le, PairsSurrogatesAndRefusesUnpairedOnesAndOddBytes) {
  // 0x1F600 - 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00. Each unit is written low byte first.
  EXPECT_EQ(encodeWith(utf16le(), U"A\U0001F600"), (Bytes{0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE}));
  EXPECT_EQ(decodeWith(utf16le(), {0x3D, 0xD8, 0x00, 0xDE}), U"\U0001F600");
  EXPECT_EQ(decodeWith(utf16le(), {}), U"");
  // In order: an odd byte at the end, a high surrogate at the end, a low surrogate with none
  // before it, and a high surrogate followed by a letter.
  const std::vector<Bytes> bad = {{0x41, 0x00, 0x42}, {0x00, 0xD8}, {0x00, 0xDC, 0x41, 0x00}, {0x00, 0xD8, 0x41, 0x00}};
  for (const auto& b : bad) {
    IOError e = ioErrorOf([&] { decodeWith(utf16le(), b); });
    EXPECT_EQ(e.ioe_location, U"recoverDecode");
  }
  IOError e = ioErrorOf([] { encodeWith(utf16le(), String{Char(0xD800)}); });
  EXPECT_EQ(e.ioe_location, U"recoverEncode");
}

// ---- driving loops ----------------------------------------------------------------------------

// An encoder that writes a two-byte mark before its first output, as byte-order marks and
// shift states do: a retry that kept the state from the failed attempt would lose the mark.
TextEncoder markingEncoder(int* attempts) {
  // The flag is shared because encode, getState and setState are separate lambdas that must see
  // one state after this function has returned. attempts stays a plain pointer, so the caller's
  // counter has to outlive the use of the encoder.
  auto marked = std::make_shared<bool>(false);
  TextEncoder e;
  e.encode = [marked, attempts](CharBuffer in, ByteBuffer out) -> CodingStep<Char, Word8> {
    if (!*marked) {
      // Counted before the check for room, so an attempt that lacks space for the mark counts too;
      // steps after the mark do not.
      ++*attempts;
      if (out.freeSpace() < 2) return {OutputUnderflow, in, out};
      out.bufRaw[out.bufR++] = 0xFE;
      out.bufRaw[out.bufR++] = 0xFF;
      *marked = true;
    }
    // Each character becomes a zero byte and its low byte. Room for both is checked first, so a
    // stop never leaves half a character in the output.
    while (in.bufL < in.bufR) {
      if (out.freeSpace() < 2) return {OutputUnderflow, in, out};
      out.bufRaw[out.bufR++] = 0;
      out.bufRaw[out.bufR++] = static_cast<Word8>(in.bufRaw[in.bufL++]);
    }
    return {InputUnderflow, settleInput(in), out};
  };
  e.recover = [](CharBuffer i, ByteBuffer o) { return recoverEncode(ErrorOnCodingFailure, i, o); };
  e.close = [] {};
  // The value of the flag is saved, not the pointer, so a saved false stays false when a later
  // attempt sets the flag. The any_cast in setState needs exactly the bool stored here.
  e.getState = [marked] { return CodecState(*marked); };
  e.setState = [marked](const CodecState& s) { *marked = std::any_cast<bool>(s); };
  return e;
}

TEST(EncodingLoops, RetryWithALargerRegionStartsFromTheSavedState) {
  int attempts = 0;
  TextEncoder e = markingEncoder(&attempts);
  EncodedBytes r = encodeAll(e, U"abc");  // 8 bytes; the regions are 4, then 8
  EXPECT_EQ(Bytes(r.begin, r.begin + r.size), (Bytes{0xFE, 0xFF, 0, 'a', 0, 'b', 0, 'c'}));
  // The first region takes the mark and 'a', then is full. Restoring the state clears the flag, so
  // the second attempt writes the mark again; without the restore the count would stay at 1.
  EXPECT_EQ(attempts, 2);
}

TEST(EncodingLoops, AnEncoderThatNeverFitsGivesUpWithResourceExhausted) {
  // Reports a full output whatever room it is given and consumes nothing, so no larger region can
  // help and encodeAll has to give up by itself.
  TextEncoder e = statelessEncoder(ErrorOnCodingFailure, [](CharBuffer in, ByteBuffer out) {
    return CodingStep<Char, Word8>{OutputUnderflow, in, out};
  });
  IOError err = ioErrorOf([&] { encodeAll(e, U"abc"); });
  EXPECT_EQ(err.ioe_type, IOErrorType::ResourceExhausted);
  EXPECT_EQ(err.ioe_location, U"encodeAll");
}

TEST(EncodingLoops, ADecoderThatMakesNoProgressIsAnErrorNotAHang) {
  TextDecoder d;
  // The step reports a bad sequence and recover hands both buffers back unchanged, so neither
  // moves forward. A loop that did not check for progress would run forever.
  d.encode = [](ByteBuffer in, CharBuffer out) { return CodingStep<Word8, Char>{InvalidSequence, in, out}; };
  d.recover = [](ByteBuffer in, CharBuffer out) { return std::pair{in, out}; };
  d.close = [] {};
  d.getState = [] { return CodecState(); };
  d.setState = [](const CodecState&) {};
  Bytes b = {1, 2};
  IOError err = ioErrorOf([&] { decodeAll(d, b.data(), b.size()); });
  EXPECT_EQ(err.ioe_location, U"decodeAll");
}

TEST(EncodingLoops, DecodingRefillsTheRegionWhenOutputOutgrowsTheInput) {
  // A decoder that turns every byte into three characters.
  TextDecoder d = statelessDecoder(ErrorOnCodingFailure, [](ByteBuffer in, CharBuffer out) {
    while (in.bufL < in.bufR) {
      // Room for all three characters is required before the byte is touched, so a stop leaves
      // that byte in the input for the next region.
      if (out.freeSpace() < 3) return CodingStep<Word8, Char>{OutputUnderflow, in, out};
      for (int k = 0; k < 3; ++k) out.bufRaw[out.bufR++] = in.bufRaw[in.bufL];
      ++in.bufL;
    }
    return CodingStep<Word8, Char>{InputUnderflow, settleInput(in), out};
  });
  // Four bytes become twelve characters, more than a region with one place per byte can hold.
  Bytes b = {'x', 'y', 'z', 'w'};
  EXPECT_EQ(decodeAll(d, b.data(), b.size()), U"xxxyyyzzzwww");
}

// ---- code sets and the file-system encoding ---------------------------------------------------

TEST(EncodingCodeset, RandomBytesRoundTripThroughTheFileSystemEncodings) {
  // The fixed seed draws the same bytes in every run, and the failure message repeats it with the
  // code set and the round.
  const unsigned seed = 20261218;
  std::mt19937 gen(seed);
  for (const char* codeset : {"UTF-8", "ANSI_X3.4-1968", "ISO-8859-15", "EUC-JP"}) {
    TextEncoding enc = mkCodesetEncoding(codeset, RoundtripFailure);
    for (int round = 0; round < 200; ++round) {
      Bytes b(gen() % 40);
      // About a quarter of the bytes are forced into the ASCII range and the others keep the low
      // eight bits of a draw, which mixes plain text with bytes that may not decode.
      for (auto& x : b) x = static_cast<Word8>(gen() % 4 == 0 ? gen() % 0x80 : gen());
      String s = decodeWith(enc, b);
      ASSERT_EQ(encodeWith(enc, s), b) << "seed " << seed << ", code set " << codeset << ", round " << round;
    }
  }
}

TEST(EncodingCodeset, OtherCodeSetsGoThroughTheLocaleConversions) {
  TextEncoding latin9 = mkCodesetEncoding("ISO-8859-15", RoundtripFailure);
  EXPECT_EQ(decodeWith(latin9, {0xA4, 0x41}), U"\u20ACA");
  EXPECT_EQ(encodeWith(latin9, U"\u20ACA"), (Bytes{0xA4, 0x41}));
  // A character the code set lacks is the encoder's error, also in the round-trip mode.
  IOError e = ioErrorOf([&] { encodeWith(latin9, U"a\u4E00"); });
  EXPECT_EQ(e.ioe_location, U"recoverEncode");
  // Outside the round-trip mode an undecodable byte is an error and escapes do not encode.
  TextEncoding strictAscii = mkCodesetEncoding("ANSI_X3.4-1968", ErrorOnCodingFailure);
  EXPECT_EQ(ioErrorOf([&] { decodeWith(strictAscii, {0x61, 0x80}); }).ioe_location, U"recoverDecode");
  EXPECT_EQ(ioErrorOf([&] { encodeWith(strictAscii, String{U'a', Char(0xDC80)}); }).ioe_location,
            U"recoverEncode");
  EXPECT_EQ(decodeWith(mkCodesetEncoding("ANSI_X3.4-1968", TransliterateCodingFailure), {0x61, 0x80, 0x62}),
            U"a\uFFFDb");
}

TEST(EncodingCodeset, LongTextsEncodeInChunksAndStopAtTheFirstUnencodableCharacter) {
  TextEncoding latin9 = mkCodesetEncoding("ISO-8859-15", TransliterateCodingFailure);
  String s(10000, U'a');
  // The replacement is one byte, like the letters around it, so the total length and every later
  // position must stay the same.
  s[5000] = 0x4E00;
  Bytes b = encodeWith(latin9, s);
  ASSERT_EQ(b.size(), 10000u);
  EXPECT_EQ(b[5000], '?');
  EXPECT_EQ(b[4999], 'a');
  EXPECT_EQ(b[9999], 'a');
}

// Outside the round-trip mode each step converts the bytes before the first undecodable one
// and stops there. A long run of failures decodes in linear time (each failure once decoded
// all the bytes after it: 16,000 bad bytes took a third of a second, a megabyte twenty
// minutes), and a truncated multibyte sequence at the end is one failure like the others.
TEST(EncodingCodeset, RunsOfUndecodableBytesDecodeInLinearTime) {
  // Every other byte is undecodable: a high byte alone in ASCII and UTF-8, and in EUC-JP a
  // lead byte followed by a letter.
  const std::size_t n = 200000;
  for (const char* codeset : {"ANSI_X3.4-1968", "UTF-8", "EUC-JP"}) {
    SCOPED_TRACE(codeset);
    // Encodes one letter as a probe; a code set for which this gives no result is skipped instead
    // of failing the test.
    if (!detail::encodeWithCodeset(codeset, U"a")) continue;
    const bool euc = std::string(codeset) == "EUC-JP";
    Bytes bytes;
    String skipped, replaced;
    for (std::size_t i = 0; i < n; ++i) {
      // The letter advances once per pair of bytes: i = 0 gives 'a', i = 2 gives 'b', and i = 52
      // is back at 'a'.
      const auto letter = static_cast<Word8>('a' + i / 2 % 26);
      // The high bytes stay between 0x80 and 0xFE. Some are lead bytes in UTF-8, but a letter or
      // the end of the input follows each, so none completes a character.
      bytes.push_back(i % 2 ? (euc ? Word8{0xA4} : static_cast<Word8>(0x80 + i % 0x7F)) : letter);
      if (i % 2 == 0) skipped.push_back(letter);
      replaced.push_back(i % 2 ? Char(0xFFFD) : Char(letter));
    }
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing strings of 100,000 characters
    // and more.
    EXPECT_TRUE(decodeWith(mkCodesetEncoding(codeset, IgnoreCodingFailure), bytes) == skipped);
    EXPECT_TRUE(decodeWith(mkCodesetEncoding(codeset, TransliterateCodingFailure), bytes) == replaced);
  }
  if (detail::encodeWithCodeset("EUC-JP", U"a")) {
    TextEncoding eucjp = mkCodesetEncoding("EUC-JP", TransliterateCodingFailure);
    // A4 A2 is one character, U+3042, while the A4 at the end lacks its second byte and gives a
    // single U+FFFD.
    EXPECT_EQ(decodeWith(eucjp, {0xA4, 0xA2, 'a', 0xA4}), (String{0x3042, U'a', 0xFFFD}));
    EXPECT_EQ(ioErrorOf([&] { decodeWith(mkCodesetEncoding("EUC-JP", ErrorOnCodingFailure), {'a', 0xA4}); })
                  .ioe_location,
              U"recoverDecode");
  }
}

TEST(EncodingCodeset, FileSystemEncodingFollowsTheEnvironment) {
  const char* old = std::getenv("LC_ALL");
  // The text is copied before setenv runs, because changing the environment can invalidate the
  // pointer from getenv. Afterwards old only tells whether the variable was set.
  std::string saved = old ? old : "";
  setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_EQ(fileSystemCodeset(), "UTF-8");
  TextEncoding fs = getFileSystemEncoding();
  EXPECT_EQ(decodeWith(fs, {0xC3, 0xA9, 0xFF}), (String{0xE9, Char(0xDCFF)}));
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(fileSystemCodeset(), "ANSI_X3.4-1968");
  // These two bytes formed U+00E9 under UTF-8. Neither is ASCII, so here each is escaped by
  // itself.
  EXPECT_EQ(decodeWith(getFileSystemEncoding(), {0xC3, 0xA9}), (String{Char(0xDCC3), Char(0xDCA9)}));
  if (old) setenv("LC_ALL", saved.c_str(), 1);
  else unsetenv("LC_ALL");
}

}  // namespace
