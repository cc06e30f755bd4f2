/*
 * Tests the stream state underneath the public streams, from buffer bookkeeping up to real zlib
 * calls and the release of native memory. The usual path is mkState, deflateInit or inflateInit,
 * pushing an input and an output buffer, deflate, and finalise. Copies of a State share one
 * record, so its finalisers must run exactly once, whether finalise, a failure or the loss of the
 * last handle comes first. The tests prove this by attaching a counter to the record. The last
 * test chains such steps as Stream values that pass one state along.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include <platform/System/IO/Error.hpp>
#include <squeezo/Codec/Compression/Zlib/ByteStringCompat.hpp>
#include <squeezo/Codec/Compression/Zlib/Stream.hpp>

using namespace squeezo;

namespace {

std::string utf8(const platform::String& s) { return platform::toUtf8(s); }

// The description of the user error a call raises.
template <class F>
std::string userErrorOf(F&& f) {
  try {
    f();
  } catch (const platform::IOError& e) {
    // An expectation rather than an assertion, because a fatal assertion returns no value and
    // would not compile in a function that returns a string.
    EXPECT_TRUE(platform::isUserError(e));
    return utf8(e.ioe_description);
  }
  return "<no error>";
}
// Range checks stop with ErrorCall, while zlib failures arrive as IOError. Using the wrong helper
// lets the exception escape, so the choice of helper also tests the kind of error.
template <class F>
std::string stopMessage(F&& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return utf8(e.displayException());
  }
  return "<no error>";
}

// A state whose record counts how often its finalisers ran (besides zlib's end call).
struct Counted {
  State s = mkState();
  // Shared, so that the count can still be read after the state is gone, and atomic because a
  // finaliser may run on another thread.
  std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
  void watch() {
    // The finaliser captures a copy of the pointer instead of this, so it does not depend on the
    // Counted object still being alive.
    auto r = runs;
    platform::addForeignPtrFinalizer(s.record, [r] { ++*r; });
  }
};

TEST(StreamState, FreshStateAndBufferBookkeeping) {
  State s = mkState();
  // With no buffers attached, the input counts as empty and the output as full, so both must be
  // pushed before work can start.
  EXPECT_TRUE(inputBufferEmpty(s));
  EXPECT_TRUE(outputBufferFull(s));
  EXPECT_EQ(outputBufferBytesAvailable(s), 0);

  Buffer out = Buffer::allocate(64);
  pushOutputBuffer(s, out, 0, 64);
  EXPECT_EQ(outputBufferSpaceRemaining(s), 64);
  EXPECT_EQ(outputBufferBytesAvailable(s), 0);
  EXPECT_FALSE(outputBufferFull(s));
  // Nothing was written, so the first pop yields no bytes. In general a pop moves the start past
  // what it returned, so the second begins at o1 + n1 and is empty.
  auto [b1, o1, n1] = popOutputBuffer(s);
  auto [b2, o2, n2] = popOutputBuffer(s);
  EXPECT_EQ(n2, 0);
  EXPECT_EQ(o2, o1 + n1);
  // A buffer without room is full at once, just like having none.
  pushOutputBuffer(s, Buffer::allocate(0), 0, 0);
  EXPECT_TRUE(outputBufferFull(s));

  ByteString in = ByteString::pack("hello world");
  // Skipping 6 bytes leaves "world", so the state gets a slice that does not begin at the start of
  // the original bytes.
  withBS(in.drop(6), [&](const Buffer& b, Int n) { pushInputBuffer(s, b, 0, n); });
  EXPECT_FALSE(inputBufferEmpty(s));
  // Returns the bytes not yet read and detaches them, which is why the input is empty afterwards.
  auto [ib, io, in_] = popRemainingInputBuffer(s);
  EXPECT_EQ(mkBS(ib, io, in_), ByteString::pack("world"));
  EXPECT_TRUE(inputBufferEmpty(s));
}

TEST(StreamState, FailIfErrorMessages) {
  State s = mkState();
  // In zlib 0 is success and 1 is the end of the stream, so neither may raise.
  failIfError(s, 0);
  failIfError(s, 1);
  // Known codes have a fixed text; others, such as 3 and -7, fall back to a message that contains
  // the number.
  struct Case {
    int code;
    std::string text;
  } cases[] = {{-3, "data error"},
               {2, "custom dictionary needed"},
               {-2, "stream error"},
               {3, "unexpected zlib status: 3"},
               {-7, "unexpected zlib status: -7"}};
  for (const auto& c : cases)
    EXPECT_EQ(userErrorOf([&] { failIfError(s, c.code); }), "Codec.Compression.Zlib: " + c.text) << c.code;
}

TEST(StreamState, StatusConversionCarriesTheCheckValue) {
  State s = mkState();
  // Unlike failIfError, toStatus reports an error code by returning it, so the caller can react,
  // here to the request for a dictionary.
  Status st = toStatus(s, 2);
  ASSERT_TRUE(st.isError(ErrorCode::Kind::NeedDict));
  EXPECT_EQ(utf8(st.message), "custom dictionary needed");
  Status u = toStatus(s, 7);
  EXPECT_TRUE(u.isError(ErrorCode::Kind::Unexpected));
  EXPECT_EQ(utf8(u.message), "unexpected zlib status: 7");
  EXPECT_TRUE(toStatus(s, 0).ok());
  EXPECT_TRUE(toStatus(s, 1).streamEnd());
}

TEST(StreamState, FormatChecks) {
  // Only the two formats that involve gzip depend on the library version; Zlib and Raw pass with
  // 1.1.4 as well.
  EXPECT_TRUE(formatSupportedByVersion("1.2.7", Format::GZip));
  EXPECT_FALSE(formatSupportedByVersion("1.1.4", Format::GZip));
  EXPECT_FALSE(formatSupportedByVersion("1.1.4", Format::GZipOrZlib));
  EXPECT_TRUE(formatSupportedByVersion("1.1.4", Format::Zlib));
  EXPECT_TRUE(formatSupportedByVersion("1.1.4", Format::Raw));
  EXPECT_TRUE(formatSupportedByVersion("1.1", Format::GZip));
  // A preset dictionary is possible for Zlib and Raw only, so detection of either format is
  // excluded along with GZip.
  EXPECT_FALSE(formatSupportsDictionary(Format::GZip));
  EXPECT_FALSE(formatSupportsDictionary(Format::GZipOrZlib));
  EXPECT_TRUE(formatSupportsDictionary(Format::Zlib));
  EXPECT_TRUE(formatSupportsDictionary(Format::Raw));
}

TEST(NativeCalls, InitialisationChecksInOrder) {
  // Every call gets a fresh state, so a stopped initialisation cannot affect the next.
  auto init = [](Int level, Int bits, Int mem) {
    State s = mkState();
    deflateInit(s, Format::Zlib, CompressionLevel(level), Method::Deflated, WindowBits(bits), MemoryLevel(mem),
                CompressionStrategy::DefaultStrategy);
  };
  // Level and memory level are both wrong here, and the message names the level, so it is checked
  // first. The case with 8 and 0 shows in the same way that window bits come before the memory
  // level.
  EXPECT_EQ(stopMessage([&] { init(10, 15, 0); }), "CompressLevel must be in the range 0..9");
  EXPECT_EQ(stopMessage([&] { init(-1, 15, 8); }), "CompressLevel must be in the range 0..9");
  EXPECT_EQ(stopMessage([&] { init(6, 8, 0); }), "WindowBits must be in the range 9..15");
  EXPECT_EQ(stopMessage([&] { init(6, 15, 0); }), "MemoryLevel must be in the range 1..9");
  EXPECT_EQ(stopMessage([] {
              State s = mkState();
              inflateInit(s, Format::Raw, WindowBits(16));
            }),
            "WindowBits must be in the range 9..15");
  // zlib has no detection mode for compression: refused, and no end call is attached.
  Counted c;
  c.watch();
  // These values pass the range checks, so the refusal arrives as a user error and not as a stop.
  EXPECT_EQ(userErrorOf([&] {
              deflateInit(c.s, Format::GZipOrZlib, CompressionLevel(6), Method::Deflated, WindowBits(15),
                          MemoryLevel(8), CompressionStrategy::DefaultStrategy);
            }),
            "Codec.Compression.Zlib: stream error");
  EXPECT_EQ(*c.runs, 1);  // the failure released the record once
}

TEST(NativeCalls, DeflateCountsTheBytesItWrote) {
  State s = mkState();
  // Raw adds no header or trailer and level 0 stores the bytes unchanged, which makes the output
  // size exactly predictable.
  deflateInit(s, Format::Raw, CompressionLevel(0), Method::Deflated, WindowBits(15), MemoryLevel(8),
              CompressionStrategy::DefaultStrategy);
  ByteString in = ByteString::pack(std::string(95, 'x'));
  withBS(in, [&](const Buffer& b, Int n) { pushInputBuffer(s, b, 0, n); });
  pushOutputBuffer(s, Buffer::allocate(1000), 0, 1000);
  Status st = deflate(s, Flush::Finish);
  EXPECT_TRUE(st.streamEnd());
  // Writing extends the length only; the offset moves when output is popped.
  EXPECT_EQ(s.outputOffset, 0);
  EXPECT_EQ(s.outputLength, 100);  // a stored block: 5 header bytes and the 95 bytes
  EXPECT_EQ(outputBufferSpaceRemaining(s), 900);
  // No output room: zlib's buffer error, and the length is still right.
  pushOutputBuffer(s, Buffer::allocate(0), 0, 0);
  EXPECT_TRUE(deflate(s, Flush::Finish).isError(ErrorCode::Kind::BufferError));
  EXPECT_EQ(s.outputLength, 0);
  finalise(s);
}

TEST(NativeCalls, EmptyDictionaryAndOversizedLengths) {
  State s = mkState();
  deflateInit(s, Format::Zlib, CompressionLevel(6), Method::Deflated, WindowBits(15), MemoryLevel(8),
              CompressionStrategy::DefaultStrategy);
  EXPECT_TRUE(deflateSetDictionary(s, ByteString()).ok());
  finalise(s);
  // This is 2 to the power 32, one more than a 32-bit unsigned value holds; a silent cast would
  // give 0. The largest value that fits is tested last.
  EXPECT_EQ(stopMessage([] { int2cuint(0x100000000LL); }), "int2cuint: cannot cast 4294967296");
  EXPECT_EQ(stopMessage([] { int2cuint(-1); }), "int2cuint: cannot cast -1");
  EXPECT_EQ(int2cuint(0xFFFFFFFFLL), 0xFFFFFFFFu);
}

TEST(Finalisation, EndCallRunsOnceWhateverComesFirst) {
  {  // finalise twice, then a failure, then the last handle goes
    Counted c;
    inflateInit(c.s, Format::Zlib, WindowBits(15));
    c.watch();
    finalise(c.s);
    finalise(c.s);
    EXPECT_EQ(*c.runs, 1);
    // A failure releases the record too, but it is already released, so the count stays at 1.
    EXPECT_EQ(userErrorOf([&] { failIfError(c.s, -3); }), "Codec.Compression.Zlib: data error");
    auto runs = c.runs;
    // Overwriting the state drops its handle, the third chance for a second release.
    c.s = State{};
    EXPECT_EQ(*runs, 1);
  }
  {  // never finalised explicitly: the last handle runs it (LeakSanitizer checks zlib's state)
    auto runs = std::make_shared<std::atomic<int>>(0);
    {
      State s = mkState();
      deflateInit(s, Format::GZip, CompressionLevel(9), Method::Deflated, WindowBits(15), MemoryLevel(9),
                  CompressionStrategy::DefaultStrategy);
      platform::addForeignPtrFinalizer(s.record, [runs] { ++*runs; });
      // The copy refers to the same record, so the finaliser must wait until both are gone.
      State copy = s;
      EXPECT_EQ(*runs, 0);
    }
    EXPECT_EQ(*runs, 1);
  }
}

TEST(Finalisation, ReleasedOnceAcrossThreads) {
  // Repeated because the two calls meet at a different moment each time, and one round could miss
  // a bad overlap.
  for (int round = 0; round < 50; ++round) {
    Counted c;
    inflateInit(c.s, Format::GZip, WindowBits(15));
    c.watch();
    // Each thread uses its own State object, so the shared record is the only thing they compete
    // for.
    State other = c.s;
    std::thread t([&] { finalise(other); });
    finalise(c.s);
    // The count is read only after both calls have returned.
    t.join();
    EXPECT_EQ(*c.runs, 1);
  }
}

}  // namespace

namespace {

TEST(StreamComputation, SequencesOnOneStateAndFailsThroughTheRecord) {
  using platform::Applicative;
  using platform::Functor;
  using platform::Monad;
  Stream<Int> space([](State& s) { return outputBufferSpaceRemaining(s); });
  Stream<Int> push([](State& s) {
    pushOutputBuffer(s, Buffer::allocate(40), 0, 40);
    return Int(1);
  });
  // Push must run before space. It yields 1 and leaves 40 bytes of room, so the result is 1 * 100
  // + 40 = 140; in the other order the room would be 0 and the result 100.
  auto both = Applicative<StreamTag>::liftA2([](Int a, Int b) { return a * 100 + b; }, push, space);
  auto [r, after] = runStream(both, mkState());
  EXPECT_EQ(r, 140);
  EXPECT_EQ(outputBufferSpaceRemaining(after), 40);
  auto chained = Monad<StreamTag>::bind(returnZ(Int(5)), [space](Int k) {
    return Functor<StreamTag>::fmap([k](Int n) { return n + k; }, space);
  });
  // A fresh state has no output room, so the sum is 0 + 5.
  EXPECT_EQ(runStream(chained, mkState()).first, 5);
  // The result 1 of push is dropped, but its effect on the state remains, hence 40.
  EXPECT_EQ(runStream(thenZ_(push, space), mkState()).first, 40);
  // Building the failing step raises nothing; the error comes when it is run, with the library's
  // prefix put before the text.
  auto failing = platform::MonadFail<StreamTag>::fail<Int>(U"gone");
  EXPECT_EQ(userErrorOf([&] { runStream(failing, mkState()); }), "Codec.Compression.Zlib: gone");
}

}  // namespace
