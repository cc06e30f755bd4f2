/*
 * Drives zlib as a resumable machine whose steps ask for input, hand out a chunk of output, or
 * end. In both engines a fill step provides output space and input, and a drain step makes the
 * native call; they alternate until there is something to yield. All steps of one run change the
 * same State, so they have to be run in order and once each. The InIO streams wrap those steps
 * with a shared State, and for gzip the decompression runner also restarts the engine for each
 * following member. The lazy functions at the end fold over such streams, feeding input chunks as
 * output is demanded.
 */
#include <squeezo/Codec/Compression/Zlib/Internal.hpp>

#include <limits>

#include <platform/System/IO/Error.hpp>
#include <squeezo/Codec/Compression/Zlib/ByteStringCompat.hpp>

namespace squeezo {

namespace {

// Widens char by char without decoding, so the text has to be plain ASCII.
String ascii(std::string_view text) { return String(text.begin(), text.end()); }

// Buffer sizes of the engines after the first buffer.
constexpr Int compressLaterBufferSize = 16 * 1024 - 16;
constexpr Int decompressLaterBufferSize = 32 * 1024 - 16;
// Used for the first buffer when the first chunk is empty; the size from the parameters then plays
// no part.
constexpr Int compressEmptyFirstBufferSize = 20;
constexpr Int decompressEmptyFirstBufferSize = 1;

// A buffer size brought into the range of the native 32-bit counts.
Int clampBufferSize(Int n) noexcept {
  // For example -5 becomes 0, and 4294967296 becomes 4294967295, the largest value of the native
  // count.
  if (n < 0) return 0;
  const Int top = static_cast<Int>(std::numeric_limits<std::uint32_t>::max());
  return n > top ? top : n;
}

// Callers do this when the current buffer has no space left, and pass a size that already fits the
// native count.
void newOutputBuffer(State& s, Int size) {
  pushOutputBuffer(s, Buffer::allocate(static_cast<std::size_t>(size)), 0, size);
}
// The chunk becomes the input buffer, read in place; its length must fit the native count.
void setInput(State& s, const ByteString& chunk) {
  // Called for its range check alone, before the chunk is handed over; the converted value is not
  // needed.
  int2cuint(chunk.length());
  withBS(chunk, [&](const Buffer& b, Int n) { pushInputBuffer(s, b, 0, n); });
}
// Takes the bytes produced so far. They share the engine's buffer instead of being copied, and the
// result is empty when nothing was waiting.
ByteString takeOutput(State& s) {
  auto [b, off, len] = popOutputBuffer(s);
  return mkBS(b, off, len);
}

}  // namespace

// ---- parameter records ---------------------------------------------------------------------------

const CompressParams& defaultCompressParams() {
  // Built on first use and then shared by reference. The buffer size works out at 16368 bytes, and
  // there is no dictionary.
  static const CompressParams p{CompressionLevel(6), Method::Deflated,           WindowBits(15), MemoryLevel(8),
                                CompressionStrategy::DefaultStrategy, 16 * 1024 - 16, std::nullopt};
  return p;
}
const DecompressParams& defaultDecompressParams() {
  // The last value turns on reading of all gzip members; the buffer size is 32752 bytes.
  static const DecompressParams p{WindowBits(15), 32 * 1024 - 16, std::nullopt, true};
  return p;
}

// ---- errors ----------------------------------------------------------------------------------------

void DecompressError::showsPrec(int, String& out) const {
  switch (kind) {
    case Kind::TruncatedInput: out += U"Codec.Compression.Zlib: premature end of compressed data stream"; break;
    case Kind::DictionaryRequired:
      out += U"Codec.Compression.Zlib: compressed data stream requires custom dictionary";
      break;
    case Kind::DictionaryMismatch:
      out += U"Codec.Compression.Zlib: given dictionary does not match the expected one";
      break;
    case Kind::DataFormatError:
      out += U"Codec.Compression.Zlib: compressed data stream format error (";
      out += description;
      out += U")";
      break;
  }
}
DecompressError TruncatedInput() { return DecompressError(DecompressError::Kind::TruncatedInput); }
DecompressError DictionaryRequired() { return DecompressError(DecompressError::Kind::DictionaryRequired); }
DecompressError DictionaryMismatch() { return DecompressError(DecompressError::Kind::DictionaryMismatch); }
DecompressError DataFormatError(String description) {
  return DecompressError(DecompressError::Kind::DataFormatError, std::move(description));
}

// ---- compression engine --------------------------------------------------------------------------

namespace {

using CSZ = CompressStream<InStream>;

// Declared early because filling and draining refer to each other: a drained chunk carries a step
// that goes back to filling.
CSZ compressFill(State& s, Int size);

// One deflate call; the stream to yield, or nothing when the engine goes on filling.
std::optional<CSZ> compressDrainOnce(State& s, bool final) {
  // Finish tells deflate that no more input will come, so that it writes out what it holds and
  // closes the stream.
  const Status st = deflate(s, final ? Flush::Finish : Flush::NoFlush);
  switch (st.kind) {
    case Status::Kind::Ok:
      // A full buffer has to leave before deflate can go on. If the input is used up by then, the
      // resumed fill asks for input again, so a caller at its end must answer with an empty chunk
      // each time it is asked.
      if (outputBufferFull(s)) {
        ByteString out = takeOutput(s);
        return CSZ{CSZ::CompressOutputAvailable{
            std::move(out), Stream<CSZ>([](State& t) { return compressFill(t, compressLaterBufferSize); })}};
      }
      // Space is left, so nothing is yielded yet: small inputs gather in one buffer rather than
      // each producing a tiny chunk.
      return std::nullopt;
    case Status::Kind::StreamEnd:
      if (outputBufferBytesAvailable(s) > 0) {
        // The last bytes are taken out before the state is finalised. The end value that follows
        // is already made and does not touch the state.
        ByteString out = takeOutput(s);
        finalise(s);
        return CSZ{CSZ::CompressOutputAvailable{std::move(out), returnZ(CSZ{CSZ::CompressStreamEnd{}})}};
      }
      finalise(s);
      return CSZ{CSZ::CompressStreamEnd{}};
    case Status::Kind::Error:
      // deflate reports this when it can make no progress. Here it is called with output space and
      // with either input or the Finish flag, so it is treated as a broken assumption.
      if (st.code.kind == ErrorCode::Kind::BufferError) failStream(s, "BufferError should be impossible!");
      if (st.code.kind == ErrorCode::Kind::NeedDict) failStream(s, "NeedDict is impossible!");
      failStream(s, st.message);
  }
  return std::nullopt;
}

CSZ compressDrain(State& s, bool final) {
  if (auto r = compressDrainOnce(s, final)) return std::move(*r);
  return compressFill(s, compressLaterBufferSize);
}

CSZ compressSupply(State& s, const ByteString& chunk) {
  // An empty chunk means the end of the input, so one must not be supplied in the middle of the
  // data.
  if (chunk.null()) return compressDrain(s, true);
  setInput(s, chunk);
  return compressDrain(s, false);
}

CSZ compressFill(State& s, Int size) {
  for (;;) {
    // Space is checked before input, so by the time a chunk is supplied there is already room for
    // the drain step to write to.
    if (outputBufferFull(s)) newOutputBuffer(s, size);
    if (inputBufferEmpty(s)) {
      return CSZ{CSZ::CompressInputRequired{[](const ByteString& chunk) {
        return Stream<CSZ>([chunk](State& t) { return compressSupply(t, chunk); });
      }}};
    }
    if (auto r = compressDrainOnce(s, false)) return std::move(*r);
    // The size passed in applies to the first buffer of this call at most; later ones have the
    // fixed size.
    size = compressLaterBufferSize;
  }
}

void installDeflateDictionary(State& s, const ByteString& dict) {
  if (dict.length() > static_cast<Int>(std::numeric_limits<std::uint32_t>::max()))
    failStream(s, "error when setting deflate dictionary, its length does not fit into CUInt");
  // StreamEnd is no success for this call either, so both it and an error stop the run.
  const Status st = deflateSetDictionary(s, dict);
  if (st.kind == Status::Kind::StreamEnd) failStream(s, "error when setting deflate dictionary");
  if (st.kind == Status::Kind::Error) failStream(s, st.message);
}

}  // namespace

Stream<CompressStream<InStream>> compressStream(Format format, const CompressParams& params, const ByteString& chunk) {
  return Stream<CSZ>([format, params, chunk](State& s) {
    deflateInit(s, format, params.compressLevel, params.compressMethod, params.compressWindowBits,
                params.compressMemoryLevel, params.compressStrategy);
    // Has to come after the init and before the first deflate call, as zlib requires for its own
    // format. With a format that cannot use a dictionary the setting is passed over silently.
    if (params.compressDictionary && formatSupportsDictionary(format)) installDeflateDictionary(s, *params.compressDictionary);
    // An empty first chunk does not yet end the input: the fill step asks again, and the empty
    // answer to that request finishes the stream.
    if (chunk.null()) return compressFill(s, compressEmptyFirstBufferSize);
    setInput(s, chunk);
    return compressFill(s, clampBufferSize(params.compressBufferSize));
  });
}

namespace {
using CSIO = CompressStream<InIO>;

// Converts one step and wraps the next in an action, so nothing runs ahead of demand. Each
// continuation holds the shared pointer, which keeps the State alive as long as a step may still
// run.
CSIO convertCompress(const CSZ& s, const std::shared_ptr<State>& st) {
  if (auto* a = s.as<CSZ::CompressInputRequired>()) {
    auto supply = a->compressSupplyInput;
    return CSIO{CSIO::CompressInputRequired{[supply, st](const ByteString& x) {
      return InIO::make<CSIO>([supply, st, x] { return convertCompress(supply(x).run(*st), st); });
    }}};
  }
  if (auto* a = s.as<CSZ::CompressOutputAvailable>()) {
    auto next = a->compressNext;
    return CSIO{CSIO::CompressOutputAvailable{
        a->compressOutput, InIO::make<CSIO>([next, st] { return convertCompress(next.run(*st), st); })}};
  }
  return CSIO{CSIO::CompressStreamEnd{}};
}
}  // namespace

CompressStream<InIO> compressIO(Format format, const CompressParams& params) {
  return CSIO{CSIO::CompressInputRequired{[format, params](const ByteString& chunk) {
    return InIO::make<CSIO>([format, params, chunk] {
      // Made inside the action, so starting the returned stream twice gives two independent runs,
      // each with its own State.
      auto st = std::make_shared<State>(mkState());
      return convertCompress(compressStream(format, params, chunk).run(*st), st);
    });
  }}};
}

// ---- decompression engine ------------------------------------------------------------------------

namespace {

using DSZ = DecompressStream<InStream>;

DSZ decompressFill(State& s, const DecompressParams& params, Int size);

// Hands out the bytes still waiting, then the end value.
DSZ decompressFinish(State& s, DSZ endValue) {
  // Data decoded before an error or the end is delivered first: a stream cut off after 100 decoded
  // bytes yields those bytes and then the truncation error.
  if (outputBufferBytesAvailable(s) > 0) {
    ByteString out = takeOutput(s);
    return DSZ{DSZ::DecompressOutputAvailable{std::move(out), returnZ(std::move(endValue))}};
  }
  return endValue;
}
DSZ errorValue(DecompressError e) { return DSZ{DSZ::DecompressStreamError{std::move(e)}}; }

// One inflate call (and one more after an accepted dictionary); the stream to yield, or
// nothing when the engine goes on filling.
std::optional<DSZ> decompressDrainOnce(State& s, const DecompressParams& params) {
  // Goes round again just after a dictionary was accepted; the other outcomes return or fail.
  for (;;) {
    const Status st = inflate(s, Flush::NoFlush);
    switch (st.kind) {
      case Status::Kind::Ok:
        if (outputBufferFull(s)) {
          ByteString out = takeOutput(s);
          return DSZ{DSZ::DecompressOutputAvailable{std::move(out), Stream<DSZ>([params](State& t) {
                                                      return decompressFill(t, params, decompressLaterBufferSize);
                                                    })}};
        }
        return std::nullopt;
      case Status::Kind::StreamEnd: {
        // Stays empty when the input ends exactly with the stream. Otherwise it takes the bytes
        // behind the end, where the gzip runner looks for another member.
        ByteString rest;
        if (!inputBufferEmpty(s)) {
          auto [b, off, len] = popRemainingInputBuffer(s);
          rest = mkBS(b, off, len);
        }
        // The state is not finalised here, because the runner may still reset it for a further
        // member.
        return decompressFinish(s, DSZ{DSZ::DecompressStreamEnd{std::move(rest)}});
      }
      case Status::Kind::Error:
        switch (st.code.kind) {
          case ErrorCode::Kind::NeedDict: {
            // The stream asks for a dictionary and none was given. This is reported as a stream
            // value, not as a failure of the engine.
            if (!params.decompressDictionary) return decompressFinish(s, errorValue(DictionaryRequired()));
            const ByteString& dict = *params.decompressDictionary;
            if (dict.length() > static_cast<Int>(std::numeric_limits<std::uint32_t>::max()))
              failStream(s, "error when setting inflate dictionary, its length does not fit into CUInt");
            const Status ds = inflateSetDictionary(s, dict);
            // Accepted: inflate again with it in place, once there is input to read (with
            // none left, another call now would look like a truncated stream).
            if (ds.ok()) {
              if (inputBufferEmpty(s)) return std::nullopt;
              continue;
            }
            // zlib answers with a data error when the checksum of the dictionary differs from the
            // one named in the stream.
            if (ds.isError(ErrorCode::Kind::DataError)) return decompressFinish(s, errorValue(DictionaryMismatch()));
            failStream(s, "error when setting inflate dictionary");
          }
          case ErrorCode::Kind::DataError: return decompressFinish(s, errorValue(DataFormatError(st.message)));
          // No progress was possible. Output space is provided beforehand, so what is missing is
          // input: the data ended before the stream did.
          case ErrorCode::Kind::BufferError: return decompressFinish(s, errorValue(TruncatedInput()));
          default: failStream(s, st.message);
        }
    }
    return std::nullopt;
  }
}

void installRawInflateDictionary(State& s, const ByteString& dict) {
  if (dict.length() > static_cast<Int>(std::numeric_limits<std::uint32_t>::max()))
    failStream(s, "error when setting inflate dictionary, its length does not fit into CUInt");
  // Stricter than the path taken on request: with raw data a refusal is a failure of the run, not
  // an error value in the stream.
  if (!inflateSetDictionary(s, dict).ok()) failStream(s, "error when setting inflate dictionary");
}

DSZ decompressDrain(State& s, const DecompressParams& params) {
  if (auto r = decompressDrainOnce(s, params)) return std::move(*r);
  return decompressFill(s, params, decompressLaterBufferSize);
}

DSZ decompressSupply(State& s, const DecompressParams& params, const ByteString& chunk) {
  // An empty chunk adds nothing and inflate is called all the same. It may still write out data it
  // holds; if it cannot go on, the stream is reported as truncated.
  if (!chunk.null()) setInput(s, chunk);
  return decompressDrain(s, params);
}

DSZ decompressFill(State& s, const DecompressParams& params, Int size) {
  for (;;) {
    // A buffer with space left is kept, so output from several small inputs gathers in it before
    // it is handed out.
    if (outputBufferFull(s)) newOutputBuffer(s, size);
    if (inputBufferEmpty(s)) {
      return DSZ{DSZ::DecompressInputRequired{[params](const ByteString& chunk) {
        return Stream<DSZ>([params, chunk](State& t) { return decompressSupply(t, params, chunk); });
      }}};
    }
    if (auto r = decompressDrainOnce(s, params)) return std::move(*r);
    size = decompressLaterBufferSize;
  }
}

}  // namespace

Stream<DecompressStream<InStream>> decompressStream(Format format, const DecompressParams& params, bool reset,
                                                    const ByteString& chunk) {
  return Stream<DSZ>([format, params, reset, chunk](State& s) {
    // Tells whether output space is left from earlier work. A later member can go on in the rest
    // of the previous member's buffer instead of getting a new one.
    const bool full = outputBufferFull(s);
    if (reset) {
      // Reuses the native state set up for the first member. In the runner below this happens with
      // gzip data alone, so the raw dictionary needs no second installation.
      inflateReset(s);
    } else {
      inflateInit(s, format, params.decompressWindowBits);
      // Raw deflate data has no header to ask for a dictionary: it is installed up front.
      if (format == Format::Raw && params.decompressDictionary) installRawInflateDictionary(s, *params.decompressDictionary);
    }
    if (chunk.null()) {
      // inflate is called at once even without input, so it needs some room to write to.
      // Decompressing an empty input therefore ends as truncated instead of giving an empty
      // result.
      if (full) newOutputBuffer(s, decompressEmptyFirstBufferSize);
      return decompressDrain(s, params);
    }
    setInput(s, chunk);
    // Without space the fill step allocates the first buffer in the caller's size; with space
    // left, inflate can start directly.
    if (full) return decompressFill(s, params, clampBufferSize(params.decompressBufferSize));
    return decompressDrain(s, params);
  });
}

// ---- decompression runner ------------------------------------------------------------------------

namespace {

using DSIO = DecompressStream<InIO>;

// What the steps of one run share. The record is const but the State behind its pointer changes
// with each step.
struct RunContext {
  Format format;
  DecompressParams params;
  // Decides how an unexpected engine result is raised: as an I/O error or as a plain error.
  bool inIO;
  std::shared_ptr<State> state;
};
using Ctx = std::shared_ptr<const RunContext>;

// What a member check leads to: the engine's stream to go on converting, or the answer.
struct Next {
  std::optional<DSZ> engine;
  std::optional<DSIO> answer;
};

DSIO convertDecompress(DSZ s, const Ctx& cx, bool endFlag);

DSIO endWith(const Ctx& cx, ByteString rest) {
  finalise(*cx->state);
  return DSIO{DSIO::DecompressStreamEnd{std::move(rest)}};
}
DSIO resolve(Next n, const Ctx& cx) {
  // The flag is false because a member was just started from input that is not empty, so the end
  // of the input has not been seen.
  if (n.engine) return convertDecompress(std::move(*n.engine), cx, false);
  return std::move(*n.answer);
}
// The two bytes that open every gzip member, as one shared chunk.
const ByteString& memberMagic() {
  static const ByteString magic = ByteString::pack({0x1F, 0x8B});
  return magic;
}
// Resets the shared State instead of making a new one, so it must not have been finalised before.
DSZ startMember(const Ctx& cx, const ByteString& first) {
  return decompressStream(cx->format, cx->params, true, first).run(*cx->state);
}

// A chunk of two bytes or more after a member: the next member when it opens with the magic.
Next memberStart(const Ctx& cx, const ByteString& v) {
  // Reads two bytes unchecked, so callers make sure of the length. Other bytes are no error: the
  // stream ends and returns them as unconsumed.
  if (v.data()[0] == 0x1F && v.data()[1] == 0x8B) return Next{startMember(cx, v), std::nullopt};
  return Next{std::nullopt, endWith(cx, v)};
}

// A held byte b and the non-empty chunk x after it: the magic split across two chunks.
Next checkHeaderSplit(const Ctx& cx, Word8 b, const ByteString& x) {
  // The chunk has to hold at least one byte. Example: a chunk ending in 1F followed by one
  // starting with 8B still opens a member.
  if (b == 0x1F && x.data()[0] == 0x8B) {
    // The chunk was just the second magic byte, so the magic is all the input there is so far.
    if (x.length() == 1) return Next{startMember(cx, memberMagic()), std::nullopt};
    DSZ r = startMember(cx, memberMagic());
    // Two header bytes produce no data, but with a first buffer of 0 bytes the engine offers
    // that empty buffer as a chunk: pass over it (it holds nothing) to the request for input.
    while (r.outputAvailable() && r.decompressOutput().null()) r = r.decompressNext().run(*cx->state);
    // With the magic consumed, the engine takes the rest of the chunk without its first byte,
    // which was already part of the magic.
    if (auto* a = r.as<DSZ::DecompressInputRequired>())
      return Next{a->decompressSupplyInput(x.drop(1)).run(*cx->state), std::nullopt};
    if (cx->inIO)
      platform::ioError(platform::userError(ascii("Pattern match failure in 'do' block at Codec/Compression/Zlib/Internal:880:13-51")));
    platform::error("checkHeaderSplit: unexpected result of runStreamST");
  }
  // The held byte goes back in front, so the unconsumed input is complete and in order.
  return Next{std::nullopt, endWith(cx, x.cons(b))};
}

DSIO inputThen(std::function<Next(const ByteString&)> k, const Ctx& cx) {
  // The handler runs when the returned action does, not when the chunk is supplied, which keeps
  // changes to the State in step order.
  return DSIO{DSIO::DecompressInputRequired{[k, cx](const ByteString& x) {
    return InIO::make<DSIO>([k, cx, x] { return resolve(k(x), cx); });
  }}};
}

// After a finished gzip member with the unconsumed input u.
Next nextMember(const Ctx& cx, const ByteString& u) {
  // Two bytes are enough to decide at once. With one or none, more input has to be requested
  // first.
  if (u.length() >= 2) return memberStart(cx, u);
  if (u.length() == 1) {
    return Next{std::nullopt, inputThen(
                                  [cx, u](const ByteString& x) {
                                    // The input ended with a single byte behind the member, so
                                    // that byte is returned as unconsumed.
                                    if (x.null()) return Next{std::nullopt, endWith(cx, u)};
                                    return checkHeaderSplit(cx, u.data()[0], x);
                                  },
                                  cx)};
  }
  return Next{std::nullopt, inputThen(
                                [cx](const ByteString& x) {
                                  if (x.null()) return Next{std::nullopt, endWith(cx, ByteString())};
                                  // A lone 1F may be the first half of the magic, so it is held
                                  // until the next chunk decides.
                                  if (x.length() == 1 && x.data()[0] == 0x1F) {
                                    return Next{std::nullopt, inputThen(
                                                                  [cx, x](const ByteString& y) {
                                                                    if (y.null()) return Next{std::nullopt, endWith(cx, x)};
                                                                    return checkHeaderSplit(cx, 0x1F, y);
                                                                  },
                                                                  cx)};
                                  }
                                  // Another single byte cannot open a member, so the stream ends
                                  // without asking for more.
                                  if (x.length() == 1) return Next{std::nullopt, endWith(cx, x)};
                                  return memberStart(cx, x);
                                },
                                cx)};
}

// The engine's stream as one in input/output. Members that end within the input at hand
// are followed by a loop, so any number of them uses a bounded stack.
DSIO convertDecompress(DSZ s, const Ctx& cx, bool endFlag) {
  for (;;) {
    if (auto* a = s.as<DSZ::DecompressInputRequired>()) {
      // Copied out because a points into s, which is gone by the time the returned closure runs.
      auto supply = a->decompressSupplyInput;
      return DSIO{DSIO::DecompressInputRequired{[supply, cx](const ByteString& x) {
        // An empty chunk sets the end flag for this step, so a member that finishes now is not
        // followed by a request for another.
        return InIO::make<DSIO>([supply, cx, x] { return convertDecompress(supply(x).run(*cx->state), cx, x.null()); });
      }}};
    }
    if (auto* a = s.as<DSZ::DecompressOutputAvailable>()) {
      auto next = a->decompressNext;
      // The flag travels along with pending output; otherwise the runner would ask for more input
      // after the end had been signalled.
      return DSIO{DSIO::DecompressOutputAvailable{a->decompressOutput, InIO::make<DSIO>([next, cx, endFlag] {
                                                    return convertDecompress(next.run(*cx->state), cx, endFlag);
                                                  })}};
    }
    if (auto* a = s.as<DSZ::DecompressStreamError>()) {
      // An error ends the run for good, even between members, so the state is finalised here.
      finalise(*cx->state);
      return DSIO{DSIO::DecompressStreamError{a->decompressStreamError}};
    }
    // The one case left is the end of a stream.
    const ByteString u = s.decompressUnconsumedInput();
    if (cx->format == Format::GZip && cx->params.decompressAllMembers && !endFlag) {
      Next n = nextMember(cx, u);
      // No engine stream means the answer is complete: either a request for input or the final
      // end.
      if (!n.engine) return std::move(*n.answer);
      s = std::move(*n.engine);
      endFlag = false;
      continue;
    }
    return endWith(cx, u);
  }
}

}  // namespace

namespace detail {
DecompressStream<InIO> decompressRunner(Format format, const DecompressParams& params, bool inIO) {
  return DSIO{DSIO::DecompressInputRequired{[format, params, inIO](const ByteString& chunk) {
    return InIO::make<DSIO>([format, params, inIO, chunk] {
      auto cx = std::make_shared<const RunContext>(RunContext{format, params, inIO, std::make_shared<State>(mkState())});
      // An empty first chunk already counts as the end of the input.
      return convertDecompress(decompressStream(format, params, false, chunk).run(*cx->state), cx, chunk.null());
    });
  }}};
}
}  // namespace detail

DecompressStream<InIO> decompressIO(Format format, const DecompressParams& params) {
  return detail::decompressRunner(format, params, true);
}

// ---- folds ---------------------------------------------------------------------------------------

namespace detail {
namespace {
// Cuts chunks lazily: pending is the part of the current chunk not yet handed out. With limit 4, a
// chunk of 10 bytes becomes pieces of 4, 4 and 2. The limit has to be at least 1, as with 0 the
// pending part would not shrink.
platform::List<ByteString> limitedFrom(Int limit, ByteString pending, platform::List<ByteString> rest) {
  return platform::List<ByteString>::delay([limit, pending, rest]() {
    ByteString cur = pending;
    platform::List<ByteString> more = rest;
    // The current chunk is used up, so the next one is taken; the list ends when there is none.
    if (cur.null()) {
      if (more.null()) return platform::List<ByteString>();
      cur = more.head();
      more = more.tail();
    }
    if (cur.length() <= limit) return platform::List<ByteString>::cons(cur, limitedFrom(limit, ByteString(), more));
    return platform::List<ByteString>::cons(cur.take(limit), limitedFrom(limit, cur.drop(limit), more));
  });
}
}  // namespace
platform::List<ByteString> toLimitedChunksWith(Int limit, const LazyByteString& input) {
  return limitedFrom(limit, ByteString(), input.toChunks());
}
}  // namespace detail

platform::List<ByteString> toLimitedChunks(const LazyByteString& input) {
  // Keeps each piece within maxChunkLength, so a large lazy chunk reaches the engine in parts.
  return detail::toLimitedChunksWith(maxChunkLength, input);
}

namespace {
LazyByteString chunkCons(const ByteString& c, platform::Lazy<LazyByteString> rest) {
  // The tail is delayed, so a chunk can be read before the engine has produced the one after it.
  return LazyByteString::chunk(c, LazyByteString::delay([rest] { return rest.force(); }));
}
}  // namespace

// The computation of the result holds the fold's position record rather than the input, so
// the input is released as it is consumed (the stream is made at once: it does nothing
// before its first input).
LazyByteString compress(Format format, const CompressParams& params, const LazyByteString& input) {
  using CS = CompressStream<InLazyST<detail::OwnScope>>;
  auto at = std::make_shared<detail::FoldPosition<CS>>(
      detail::FoldPosition<CS>{CS::Step::ready(compressST<detail::OwnScope>(format, params)), toLimitedChunks(input)});
  return LazyByteString::delay(
      [at] { return detail::foldCompressAt<LazyByteString, detail::OwnScope>(chunkCons, LazyByteString(), at); });
}

LazyByteString decompress(Format format, const DecompressParams& params, const LazyByteString& input) {
  using DS = DecompressStream<InLazyST<detail::OwnScope>>;
  auto at = std::make_shared<detail::FoldPosition<DS>>(detail::FoldPosition<DS>{
      DS::Step::ready(decompressST<detail::OwnScope>(format, params)), toLimitedChunks(input)});
  // An error is thrown when the reader forces the part where it occurs, so chunks decoded before
  // it have already been delivered. Unconsumed input at a normal end is replaced by an empty tail.
  return LazyByteString::delay([at] {
    return detail::foldDecompressAt<LazyByteString, detail::OwnScope>(
        chunkCons, [](const LazyByteString&) { return LazyByteString(); },
        [](const DecompressError& e) -> LazyByteString { throw e; }, at);
  });
}

}  // namespace squeezo

// ---- printing ------------------------------------------------------------------------------------

void platform::Show<squeezo::CompressParams>::showsPrec(int d, const squeezo::CompressParams& p, String& out) {
  // The field list is written out by hand, so a new parameter shows up in the text only when it is
  // added here too.
  showRecord(d, out, "CompressParams", field("compressLevel", p.compressLevel),
             field("compressMethod", p.compressMethod), field("compressWindowBits", p.compressWindowBits),
             field("compressMemoryLevel", p.compressMemoryLevel), field("compressStrategy", p.compressStrategy),
             field("compressBufferSize", p.compressBufferSize), field("compressDictionary", p.compressDictionary));
}
void platform::Show<squeezo::DecompressParams>::showsPrec(int d, const squeezo::DecompressParams& p, String& out) {
  showRecord(d, out, "DecompressParams", field("decompressWindowBits", p.decompressWindowBits),
             field("decompressBufferSize", p.decompressBufferSize),
             field("decompressDictionary", p.decompressDictionary),
             field("decompressAllMembers", p.decompressAllMembers));
}
