/*
 * Runs the compression and decompression streams step by step and checks what comes back: the
 * output chunks, the number of input requests, the unconsumed bytes and the error, if one ended
 * the run. The tests usually make their compressed data with the library itself, cut or damage it,
 * feed it in chosen chunks through drive, and inspect the run it returns. Several send the same
 * bytes through the lazy functions too, so both ways in must agree. An empty chunk stands for the
 * end of the input throughout.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <platform/System/IO/Error.hpp>
#include <squeezo/Codec/Compression/GZip.hpp>
#include <squeezo/Codec/Compression/Zlib.hpp>
#include <squeezo/Codec/Compression/Zlib/Raw.hpp>

#include "support.hpp"

using namespace squeezo;
using namespace squeezo::test;

namespace {

std::string utf8(const platform::String& s) { return platform::toUtf8(s); }

// Compresses the whole of the data as one input chunk and joins the result, so a test can cut it
// at any byte it likes before feeding it to a decompressor.
ByteString compressed(Format f, const ByteString& data, const CompressParams& p = defaultCompressParams()) {
  return strict(compress(f, p, LazyByteString::fromStrict(data)));
}

// Even with no data at all a compression stream asks for input twice before it finishes, so a
// driver has to be ready to answer again after it has signalled the end. All three formats must
// decompress back to nothing, and the zlib form is also pinned byte for byte.
TEST(CompressEngine, EmptyInputAsksTwiceAndGivesTheEmptyStream) {
  for (Format f : {Format::GZip, Format::Zlib, Format::Raw}) {
    CompressRun run = drive(compressIO(f, defaultCompressParams()), {});
    EXPECT_EQ(run.inputRequests, 2);
    EXPECT_EQ(strict(decompress(f, defaultDecompressParams(), LazyByteString::fromStrict(run.data()))), ByteString());
  }
  EXPECT_EQ(strict(zlib::compress(LazyByteString())), ByteString::pack({0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
}

// Random bytes hardly compress, so about 200,000 bytes come out: one chunk of at most 1000 from
// the first buffer, then a dozen or so of at most 16,368. The buffer size parameter governs the
// first chunk only, which is why the loop checks against the larger limit.
TEST(CompressEngine, OutputChunksRespectTheBufferSizesAndAreNeverEmpty) {
  ByteString data = randomBytes(200'000, seed());
  CompressParams p = defaultCompressParams();
  p.compressBufferSize = 1000;
  CompressRun run = drive(compressIO(Format::Zlib, p), chunked(data, 7000));
  ASSERT_GT(run.outputs.size(), 3u);
  EXPECT_LE(run.outputs[0].length(), 1000);
  for (const auto& c : run.outputs) {
    EXPECT_GT(c.length(), 0);
    EXPECT_LE(c.length(), 16368);
  }
  EXPECT_EQ(strict(zlib::decompress(LazyByteString::fromStrict(run.data()))), data);
}

// Making a stream checks nothing, so a bad level is reported only once the first input is supplied
// and the step is run; the three calls on the stream select the field, pass the chunk and run the
// action. The two failures differ in type: the level raises an ErrorCall, the empty first buffer
// an IOError.
TEST(CompressEngine, ParameterFailuresSurfaceWhenTheStreamStarts) {
  CompressParams p = defaultCompressParams();
  p.compressLevel = CompressionLevel(10);
  auto s = compressIO(Format::Zlib, p);  // nothing checked yet
  EXPECT_THROW(s.compressSupplyInput()(ByteString::pack("x"))(), platform::ErrorCall);
  p = defaultCompressParams();
  p.compressBufferSize = 0;
  try {
    drive(compressIO(Format::Raw, p), {ByteString::pack("data")});
    ADD_FAILURE() << "no error";
  } catch (const platform::IOError& e) {
    EXPECT_EQ(utf8(e.ioe_description), "Codec.Compression.Zlib: BufferError should be impossible!");
  }
}

// GZip output must be identical with and without a dictionary, while zlib output must change. A
// raw stream has no header to say that a dictionary was used, so the decompressor is given the
// same one in its parameters and the round trip is the check.
TEST(CompressEngine, DictionaryIsUsedForZlibAndRawAndIgnoredForGZip) {
  ByteString dict = ByteString::pack("the quick brown fox jumps over the lazy dog");
  ByteString data = ByteString::pack("the lazy dog and the quick brown fox");
  CompressParams p = defaultCompressParams();
  p.compressDictionary = dict;
  EXPECT_EQ(compressed(Format::GZip, data, p), compressed(Format::GZip, data));
  EXPECT_NE(compressed(Format::Zlib, data, p), compressed(Format::Zlib, data));
  DecompressParams d = defaultDecompressParams();
  d.decompressDictionary = dict;
  EXPECT_EQ(strict(decompress(Format::Raw, d, LazyByteString::fromStrict(compressed(Format::Raw, data, p)))), data);
}

// One compressed stream is tried against three parameter sets: no dictionary, a wrong one and the
// right one. A zlib header carries a checksum of the dictionary it needs, which lets a wrong
// dictionary be told apart from a missing one.
TEST(DecompressEngine, DictionaryRequiredMismatchAndAccepted) {
  ByteString dict = ByteString::pack("a preset dictionary of some length");
  ByteString data = ByteString::pack("a dictionary of some preset length, and more");
  CompressParams p = defaultCompressParams();
  p.compressDictionary = dict;
  ByteString z = compressed(Format::Zlib, data, p);
  auto run = drive(decompressIO(Format::Zlib, defaultDecompressParams()), {z});
  ASSERT_TRUE(run.error.has_value());
  EXPECT_EQ(*run.error, DictionaryRequired());
  DecompressParams d = defaultDecompressParams();
  d.decompressDictionary = ByteString::pack("a different dictionary");
  run = drive(decompressIO(Format::Zlib, d), {z});
  ASSERT_TRUE(run.error.has_value());
  EXPECT_EQ(*run.error, DictionaryMismatch());
  d.decompressDictionary = dict;
  // Feeding single bytes makes the request for the dictionary come up in the middle of the input,
  // and decoding has to carry on from there with the bytes still to come.
  run = drive(decompressIO(Format::Zlib, d), chunked(z, 1));
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.data(), data);
  // A dictionary in the parameters of data that never asks is not used.
  EXPECT_EQ(strict(decompress(Format::Zlib, d, LazyByteString::fromStrict(compressed(Format::Zlib, data)))), data);
}

// No input at all counts as truncated, not as an empty result, both for the stream and for the
// lazy function, where the error appears when the result is walked.
TEST(DecompressEngine, EmptyAndTruncatedInput) {
  auto run = drive(decompressIO(Format::Zlib, defaultDecompressParams()), {});
  ASSERT_TRUE(run.error.has_value());
  EXPECT_EQ(*run.error, TruncatedInput());
  try {
    strict(gzip::decompress(LazyByteString()));
    ADD_FAILURE() << "no error";
  } catch (const DecompressError& e) {
    EXPECT_EQ(utf8(e.displayException()), "Codec.Compression.Zlib: premature end of compressed data stream");
  }
  // A long stream cut short: full chunks, one shorter chunk, then the error.
  ByteString data = textBytes(300'000, seed());
  ByteString z = compressed(Format::Zlib, data);
  run = drive(decompressIO(Format::Zlib, defaultDecompressParams()), {z.take(z.length() - 10)});
  ASSERT_TRUE(run.error.has_value());
  EXPECT_EQ(*run.error, TruncatedInput());
  ASSERT_GE(run.outputs.size(), 2u);
  // Each chunk but the last must be a full buffer of 32,752 bytes; the last holds whatever had
  // been decoded when the input ran out, and is handed over before the error.
  for (std::size_t i = 0; i + 1 < run.outputs.size(); ++i) EXPECT_EQ(run.outputs[i].length(), 32752);
  EXPECT_TRUE(data.isPrefixOf(data) && run.data().isPrefixOf(data));
}

// Tries each possible cut, from no bytes to one byte short, and then each single changed byte. A
// cut must always give TruncatedInput and never wrong data: what was decoded before it is a prefix
// of the original.
TEST(DecompressEngine, EveryTruncationAndCorruptionEndsWithAnError) {
  ByteString data = textBytes(3000, seed());
  for (Format f : {Format::GZip, Format::Zlib, Format::Raw}) {
    ByteString z = compressed(f, data);
    for (Int cut = 0; cut < z.length(); ++cut) {
      auto run = drive(decompressIO(f, defaultDecompressParams()), chunked(z.take(cut), 97));
      ASSERT_TRUE(run.error.has_value()) << "format " << int(f) << " cut " << cut;
      EXPECT_EQ(*run.error, TruncatedInput()) << cut;
      EXPECT_TRUE(run.data().isPrefixOf(data));
    }
    for (Int i = 0; i < z.length(); ++i) {
      std::vector<Word8> bytes(z.data(), z.data() + z.length());
      // The XOR flips four bits, so the byte is sure to change. Some gzip header bytes do not
      // affect the data, which is why a run that still yields the right data passes the check
      // below.
      bytes[static_cast<std::size_t>(i)] ^= 0x55;
      ByteString bad = ByteString::pack(std::span<const Word8>(bytes.data(), bytes.size()));
      auto run = drive(decompressIO(f, defaultDecompressParams()), chunked(bad, 512));
      // A raw stream has no check value: a changed byte may still decode to something.
      if (f != Format::Raw) {
        EXPECT_TRUE(run.error.has_value() || run.data() == data) << "format " << int(f) << " byte " << i;
      }
    }
  }
  // The first two bytes, 'n' and 'o', read as a zlib header give 110 * 256 + 111 = 28271. That
  // leaves 30 when divided by 31, where a valid header leaves 0, hence the message about the
  // header check.
  auto run = drive(decompressIO(Format::Zlib, defaultDecompressParams()), {ByteString::pack("not compressed at all")});
  ASSERT_TRUE(run.error.has_value());
  EXPECT_EQ(run.error->kind, DecompressError::Kind::DataFormatError);
  EXPECT_EQ(utf8(run.error->displayException()),
            "Codec.Compression.Zlib: compressed data stream format error (incorrect header check)");
}

// The stream ends inside its only chunk, so one request is enough and the three bytes after it are
// handed back untouched. The lazy function has no place to return them and drops them.
TEST(DecompressEngine, TrailingBytesAreUnconsumedInput) {
  ByteString z = compressed(Format::Zlib, ByteString::pack("payload"));
  auto run = drive(decompressIO(Format::Zlib, defaultDecompressParams()), {z.append(ByteString::pack("xyz"))});
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.unconsumed, ByteString::pack("xyz"));
  EXPECT_EQ(run.inputRequests, 1);
  EXPECT_EQ(strict(zlib::decompress(LazyByteString::fromStrict(z.append(ByteString::pack("xyz"))))),
            ByteString::pack("payload"));
}

// By default a gzip decompressor goes on to the next member, so at the end of one it must look at
// what follows, which costs a request when the chunk is used up. With decompressAllMembers off it
// stops at once: one request instead of two.
TEST(DecompressEngine, GZipMembers) {
  ByteString a = textBytes(40'000, seed()), b = randomBytes(5000, seed() + 1);
  ByteString ga = compressed(Format::GZip, a), gb = compressed(Format::GZip, b);
  ByteString both = ga.append(gb);
  // One member ending at the end of a chunk: one more request, then the end.
  auto run = drive(decompressIO(Format::GZip, defaultDecompressParams()), {ga});
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.unconsumed, ByteString());
  EXPECT_EQ(run.inputRequests, 2);
  DecompressParams one = defaultDecompressParams();
  one.decompressAllMembers = false;
  run = drive(decompressIO(Format::GZip, one), {ga});
  EXPECT_EQ(run.inputRequests, 1);
  // Two members: both decoded, the first one's last chunk shorter.
  run = drive(decompressIO(Format::GZip, defaultDecompressParams()), {both});
  EXPECT_EQ(run.data(), a.append(b));
  // A member's end closes the current output chunk, so the first member's 40,000 bytes arrive as
  // 32,752 and 7,248, and the second member's data starts in a chunk of its own.
  EXPECT_EQ(run.outputs[1].length(), 40'000 - 32752);
  // Both of these stop after the first member, the second even with default parameters, and give
  // back the whole second member as unconsumed input.
  for (DecompressStream<InIO> s : {decompressIO(Format::GZip, one), decompressIO(Format::GZipOrZlib, defaultDecompressParams())}) {
    run = drive(s, {both});
    EXPECT_EQ(run.data(), a);
    EXPECT_EQ(run.unconsumed, gb);
  }
  // Byte by byte, and the magic split across chunks.
  EXPECT_EQ(drive(decompressIO(Format::GZip, defaultDecompressParams()), chunked(both, 1)).data(), a.append(b));
  run = drive(decompressIO(Format::GZip, defaultDecompressParams()), {ga.append(gb.take(1)), gb.drop(1)});
  EXPECT_EQ(run.data(), a.append(b));
  run = drive(decompressIO(Format::GZip, defaultDecompressParams()), {ga.append(gb.take(1)), gb.drop(1).take(1), gb.drop(2)});
  EXPECT_EQ(run.data(), a.append(b));
  // A leftover single byte.
  run = drive(decompressIO(Format::GZip, defaultDecompressParams()), {ga.append(ByteString::pack({0x42})), ByteString::pack({0x63, 0x64})});
  // One byte is too little to tell whether a member follows, so the stream asks for another chunk
  // and returns the held byte joined in front of it. With no further chunk, as in the next run,
  // the byte comes back alone.
  EXPECT_EQ(run.unconsumed, ByteString::pack({0x42, 0x63, 0x64}));
  run = drive(decompressIO(Format::GZip, defaultDecompressParams()), {ga.append(ByteString::pack({0x42}))});
  EXPECT_EQ(run.unconsumed, ByteString::pack({0x42}));
  // A second member with a broken header: the first member's data, then the error.
  run = drive(decompressIO(Format::GZip, defaultDecompressParams()), {ga.append(ByteString::pack({0x1F, 0x8B, 0x07, 0x00}))});
  // The leftover starts with the gzip magic, so it is taken as a new member and its bad header is
  // an error; it is not returned as unconsumed input.
  EXPECT_EQ(run.data(), a);
  ASSERT_TRUE(run.error.has_value());
  EXPECT_EQ(run.error->kind, DecompressError::Kind::DataFormatError);
}

// After a member that ends exactly at a chunk end, what the next chunks make of the stream:
// a new one-byte chunk asks for more input only when it is 0x1F, a held 0x1F not followed
// by 0x8B comes back copied in front of the next chunk, and anything else ends the stream
// with the bytes as they came (the chunks after them are never asked for).
TEST(DecompressEngine, WhatFollowsAMemberEndingAtAChunkEnd) {
  ByteString a = textBytes(3000, seed()), b = textBytes(200, seed() + 1);
  ByteString ga = compressed(Format::GZip, a), gb = compressed(Format::GZip, b);
  auto bytes = [](std::initializer_list<Word8> l) { return ByteString::pack(l); };
  // One continuation after the first member: the chunks that follow it, the expected number of
  // requests, the expected leftover, and whether a second member's data is expected. The request
  // count includes the first member's own chunk and, where the stream reads to the end, the final
  // empty answer. For the split into 0x1F, 0x8B and the rest that is 1 + 3 + 1 = 5.
  struct Case {
    const char* what;
    std::vector<ByteString> after;
    int inputRequests;
    ByteString unconsumed;
    bool second;
  };
  const Case cases[] = {
      {"nothing", {}, 2, ByteString(), false},
      {"a lone other byte", {bytes({0x42}), bytes({0x63})}, 2, bytes({0x42}), false},
      {"two other bytes", {bytes({0x63, 0x64}), bytes({0x65})}, 2, bytes({0x63, 0x64}), false},
      {"a lone 0x1F, then the end", {bytes({0x1F})}, 3, bytes({0x1F}), false},
      {"a lone 0x1F, then other bytes", {bytes({0x1F}), bytes({0x41, 0x42}), bytes({0x43})}, 3, bytes({0x1F, 0x41, 0x42}), false},
      {"a lone 0x1F, then the rest of a member", {gb.take(1), gb.drop(1)}, 4, ByteString(), true},
      {"a lone 0x1F, a lone 0x8B, then the rest", {gb.take(1), gb.drop(1).take(1), gb.drop(2)}, 5, ByteString(), true},
      {"a whole member", {gb}, 3, ByteString(), true},
  };
  for (const Case& c : cases) {
    std::vector<ByteString> input{ga};
    input.insert(input.end(), c.after.begin(), c.after.end());
    auto run = drive(decompressIO(Format::GZip, defaultDecompressParams()), input);
    EXPECT_TRUE(run.ended) << c.what;
    EXPECT_EQ(run.inputRequests, c.inputRequests) << c.what;
    EXPECT_EQ(run.unconsumed, c.unconsumed) << c.what;
    EXPECT_EQ(run.data(), c.second ? a.append(b) : a) << c.what;
  }
}

TEST(DecompressEngine, SplitMagicAfterAnExactlyFullBuffer) {
  // The first member fills its last buffer exactly, so the next one starts on a new first
  // buffer; with a first buffer of 0 bytes that start offers an empty chunk.
  ByteString a = textBytes(32752, seed()), b = textBytes(5000, seed() + 1);
  ByteString ga = compressed(Format::GZip, a), gb = compressed(Format::GZip, b);
  // Sizes 32,752 and 0 make the member end just as a buffer fills, the first or the second one.
  // Size 1 is the near miss: 1 byte, then 32,751 in a buffer with room for one more.
  for (Int size : {Int(0), Int(1), Int(32752)}) {
    DecompressParams d = defaultDecompressParams();
    d.decompressBufferSize = size;
    auto run = drive(decompressIO(Format::GZip, d), {ga.append(gb.take(1)), gb.drop(1)});
    EXPECT_EQ(run.data(), a.append(b)) << size;
    EXPECT_EQ(strict(decompress(Format::GZip, d, LazyByteString::fromChunks({ga.append(gb.take(1)), gb.drop(1)}))),
              a.append(b));
  }
}

// The empty members give no output, so the decoder passes 200,000 member ends before it has
// anything to return. Going from member to member must not nest calls, or the stack would run out
// here.
TEST(DecompressEngine, ManyEmptyMembersUseBoundedStack) {
  ByteString empty = compressed(Format::GZip, ByteString());
  std::vector<ByteString> members(200'000, empty);
  // This joins the members before the last one is pushed, so it holds only the empty ones and the
  // final member is appended separately below.
  ByteString all = ByteString::concat(std::span<const ByteString>(members.data(), members.size()));
  members.push_back(compressed(Format::GZip, ByteString::pack("end")));
  ByteString last = members.back();
  EXPECT_EQ(strict(gzip::decompress(LazyByteString::fromStrict(all.append(last)))), ByteString::pack("end"));
}

// The size parameter again covers only the first buffer. Here 100,000 bytes make 100, three times
// 32,752, and 1,644 left over.
TEST(DecompressEngine, FirstBufferSizeThenFixedChunks) {
  ByteString data = textBytes(100'000, seed());
  DecompressParams d = defaultDecompressParams();
  d.decompressBufferSize = 100;
  auto run = drive(decompressIO(Format::Zlib, d), {compressed(Format::Zlib, data)});
  ASSERT_GE(run.outputs.size(), 3u);
  EXPECT_EQ(run.outputs[0].length(), 100);
  EXPECT_EQ(run.outputs[1].length(), 32752);
  EXPECT_EQ(run.data(), data);
  d.decompressBufferSize = 0;  // a zero first buffer still decodes (its chunk is empty)
  EXPECT_EQ(strict(decompress(Format::Zlib, d, LazyByteString::fromStrict(compressed(Format::Zlib, data)))), data);
}

// The second half of the data is there but comes after an empty chunk, so it is never used.
// Whoever supplies chunks must therefore leave out empty ones until the input is really finished.
TEST(DecompressEngine, EmptyChunkMidStreamEndsTheInput) {
  ByteString data = textBytes(10'000, seed());
  ByteString z = compressed(Format::Zlib, data);
  auto run = drive(decompressIO(Format::Zlib, defaultDecompressParams()), {z.take(z.length() / 2), ByteString(), z.drop(z.length() / 2)});
  ASSERT_TRUE(run.error.has_value());
  EXPECT_EQ(*run.error, TruncatedInput());
}

// Reading a field that the current alternative lacks must raise an error naming that field. The
// output alternative is built with an empty continuation, which is fine because nothing here runs
// it.
TEST(Selectors, WrongAlternativeNamesTheField) {
  auto expectField = [](auto&& f, const std::string& name) {
    try {
      f();
      ADD_FAILURE() << "no error for " << name;
    } catch (const platform::ErrorCall& e) {
      EXPECT_EQ(utf8(e.displayException()), "No match in record selector " + name);
    }
  };
  CompressStream<InIO> end{CompressStream<InIO>::CompressStreamEnd{}};
  expectField([&] { end.compressSupplyInput(); }, "compressSupplyInput");
  expectField([&] { end.compressOutput(); }, "compressOutput");
  expectField([&] { end.compressNext(); }, "compressNext");
  DecompressStream<InIO> out{DecompressStream<InIO>::DecompressOutputAvailable{ByteString::pack("x"), {}}};
  expectField([&] { out.decompressUnconsumedInput(); }, "decompressUnconsumedInput");
  expectField([&] { out.decompressStreamError(); }, "decompressStreamError");
  expectField([&] { out.decompressSupplyInput(); }, "decompressSupplyInput");
  EXPECT_EQ(out.decompressOutput(), ByteString::pack("x"));
}

}  // namespace
