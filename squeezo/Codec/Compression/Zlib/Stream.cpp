/*
 * Drives zlib over buffers supplied by the caller. A fresh state goes through one init call, which
 * also attaches zlib's end call; then input and output areas are pushed, a coding call moves
 * zlib's pointers, and the produced bytes are popped. The native record holds the cursors and
 * remaining counts, while `State` holds the buffers and the span of output not yet taken, so the
 * two must move together. Coding calls return a `Status`; a failed native init or reset releases
 * the record and raises.
 */
#include <squeezo/Codec/Compression/Zlib/Stream.hpp>

#include <zlib.h>
// zlib defines these names as macros; the stream operations of the same names are ours.
#undef deflateInit
#undef inflateInit

#include <cstring>
#include <limits>

#include <platform/System/IO/Error.hpp>
#include <squeezo/cbits/stream.h>

namespace squeezo {

namespace {

constexpr std::size_t recordSize = 112;
// Holds where pointers and `unsigned long` take 8 bytes; elsewhere the build stops, since mkState
// would reserve the wrong size.
static_assert(sizeof(z_stream) == recordSize);

z_stream* rec(const State& s) noexcept { return reinterpret_cast<z_stream*>(s.record.get()); }

String ascii(std::string_view text) { return String(text.begin(), text.end()); }

// zlib's text, one character per byte.
String fromCString(const char* p) {
  String out;
  for (; *p != '\0'; ++p) out.push_back(static_cast<unsigned char>(*p));
  return out;
}

}  // namespace

// ---- parameter types ------------------------------------------------------------------------

CompressionLevel compressionLevel(Int n) {
  if (n < 0 || n > 9) platform::error("CompressionLevel must be in the range 0..9");
  return CompressionLevel(n);
}
WindowBits windowBits(Int n) {
  if (n < 9 || n > 15) platform::error("WindowBits must be in the range 9..15");
  return WindowBits(n);
}
MemoryLevel memoryLevel(Int n) {
  if (n < 1 || n > 9) platform::error("MemoryLevel must be in the range 1..9");
  return MemoryLevel(n);
}

std::uint32_t int2cuint(Int n) {
  if (n < 0 || n > static_cast<Int>(std::numeric_limits<std::uint32_t>::max())) {
    String message = ascii("int2cuint: cannot cast ");
    platform::showSignedInt(0, n, message);
    platform::error(std::move(message));
  }
  return static_cast<std::uint32_t>(n);
}

// Feeding the parts in order, each result passed on as the next running value, gives the value of
// the joined bytes. The start matters: the single byte 97 gives 0x00610061 from 0 and 0x00620062
// from 1.
DictionaryHash dictionaryHash(DictionaryHash running, const ByteString& bytes) {
  const std::uint32_t n = int2cuint(bytes.length());
  // The C checksum restarts at 1 for a null buffer: an empty part leaves the running value.
  if (n == 0) return running;
  return DictHash(squeezo_adler32(static_cast<unsigned long>(running.hash), bytes.data(), n));
}

// ---- state ----------------------------------------------------------------------------------

Buffer Buffer::allocate(std::size_t n) {
  platform::detail::BlockRef block(platform::detail::ByteBlock::allocate(n));
  Word8* start = block.get()->bytes();
  return Buffer{std::move(block), start};
}

State mkState() {
  auto record = platform::mallocForeignPtrBytes<StreamState>(static_cast<Int>(recordSize));
  auto* z = reinterpret_cast<z_stream*>(record.get());
  // zlib reads the input and allocator fields during initialisation, and null allocators select
  // its own. A null `msg` tells statusMessage that zlib left no text.
  z->next_in = nullptr;
  z->avail_in = 0;
  z->next_out = nullptr;
  z->avail_out = 0;
  z->msg = nullptr;
  z->zalloc = nullptr;
  z->zfree = nullptr;
  z->opaque = nullptr;
  return State{std::move(record), Buffer{}, Buffer{}, 0, 0};
}

// zlib receives only a raw address, so the state keeps the buffer as well, holding its block while
// zlib reads from it.
void pushInputBuffer(State& s, const Buffer& b, Int offset, Int length) {
  z_stream* z = rec(s);
  z->avail_in = static_cast<uInt>(static_cast<std::uint64_t>(length));
  z->next_in = b.start == nullptr ? nullptr : b.start + offset;
  s.inputBuffer = b;
}
bool inputBufferEmpty(const State& s) { return rec(s)->avail_in == 0; }
// The offset comes from how far zlib moved `next_in`: after a push at offset 10 of 50 bytes, of
// which 20 were read, the result is offset 30 and count 30.
std::tuple<Buffer, Int, Int> popRemainingInputBuffer(State& s) {
  z_stream* z = rec(s);
  const Int offset = z->next_in == nullptr || s.inputBuffer.start == nullptr ? 0 : z->next_in - s.inputBuffer.start;
  const Int count = cuint2int(z->avail_in);
  z->avail_in = 0;
  return {s.inputBuffer, offset, count};
}
void pushOutputBuffer(State& s, const Buffer& b, Int offset, Int length) {
  z_stream* z = rec(s);
  z->avail_out = static_cast<uInt>(static_cast<std::uint64_t>(length));
  z->next_out = b.start == nullptr ? nullptr : b.start + offset;
  s.outputBuffer = b;
  s.outputOffset = offset;
  s.outputLength = 0;
}
// With offset 0 and length 60 this returns (buffer, 0, 60) and leaves offset 60, length 0. zlib's
// `next_out` already stands there, so later output follows the part handed out without overlapping
// it.
std::tuple<Buffer, Int, Int> popOutputBuffer(State& s) {
  std::tuple<Buffer, Int, Int> taken{s.outputBuffer, s.outputOffset, s.outputLength};
  s.outputOffset += s.outputLength;
  s.outputLength = 0;
  return taken;
}
Int outputBufferBytesAvailable(const State& s) { return s.outputLength; }
Int outputBufferSpaceRemaining(const State& s) { return cuint2int(rec(s)->avail_out); }
bool outputBufferFull(const State& s) { return rec(s)->avail_out == 0; }

void finalise(State& s) { platform::finalizeForeignPtr(s.record); }

void failStream(State& s, const String& message) {
  finalise(s);
  String description = ascii("Codec.Compression.Zlib: ");
  description += message;
  platform::ioError(platform::userError(std::move(description)));
}
void failStream(State& s, std::string_view asciiMessage) { failStream(s, ascii(asciiMessage)); }

// ---- statuses -------------------------------------------------------------------------------

String fixedStatusMessage(int code) {
  switch (code) {
    case Z_NEED_DICT: return ascii("custom dictionary needed");
    case Z_ERRNO: return ascii("file error");
    case Z_STREAM_ERROR: return ascii("stream error");
    case Z_DATA_ERROR: return ascii("data error");
    case Z_MEM_ERROR: return ascii("insufficient memory");
    case Z_BUF_ERROR: return ascii("buffer error");
    case Z_VERSION_ERROR: return ascii("incompatible zlib version");
    default: {
      String m = ascii("unexpected zlib status: ");
      platform::showSignedInt(0, code, m);
      return m;
    }
  }
}

namespace {
// The message for an error code: zlib's text when it left one, else the fixed text.
String statusMessage(const State& s, int code) {
  // zlib's codes run from -6 to 2; others skip `msg`, so their text shows the number itself.
  if (code >= Z_VERSION_ERROR && code <= Z_NEED_DICT) {
    const char* msg = rec(s)->msg;
    if (msg != nullptr) return fromCString(msg);
  }
  return fixedStatusMessage(code);
}
}  // namespace

Status toStatus(const State& s, int code) {
  using K = ErrorCode::Kind;
  Status st;
  switch (code) {
    case Z_OK: st.kind = Status::Kind::Ok; return st;
    case Z_STREAM_END: st.kind = Status::Kind::StreamEnd; return st;
    // With this code `adler` holds the check value of the wanted dictionary, not a checksum of the
    // data.
    case Z_NEED_DICT: st.code = {K::NeedDict, DictHash(rec(s)->adler)}; break;
    case Z_ERRNO: st.code.kind = K::FileError; break;
    case Z_STREAM_ERROR: st.code.kind = K::StreamError; break;
    case Z_DATA_ERROR: st.code.kind = K::DataError; break;
    case Z_MEM_ERROR: st.code.kind = K::MemoryError; break;
    case Z_BUF_ERROR: st.code.kind = K::BufferError; break;
    case Z_VERSION_ERROR: st.code.kind = K::VersionError; break;
    default: st.code.kind = K::Unexpected; break;
  }
  st.kind = Status::Kind::Error;
  st.message = statusMessage(s, code);
  return st;
}

// Z_NEED_DICT and Z_BUF_ERROR end the stream here too, so a caller able to recover from them goes
// through toStatus. The text is built before failStream releases the record it is read from.
void failIfError(State& s, int code) {
  if (code == Z_OK || code == Z_STREAM_END) return;
  failStream(s, statusMessage(s, code));
}

bool formatSupportedByVersion(std::string_view version, Format format) noexcept {
  // The trailing dot matters: 1.1.4 matches, 1.10 does not.
  const bool oldSeries = version.size() >= 4 && version.substr(0, 4) == "1.1.";
  return !(oldSeries && (format == Format::GZip || format == Format::GZipOrZlib));
}
void checkFormatSupported(State& s, Format format) {
  if (!formatSupportedByVersion(squeezo_zlib_version(), format))
    failStream(s,
               "version 1.1.x of the zlib C library does not support the 'gzip' format via the in-memory api, only "
               "the 'raw' and  'zlib' formats.");
}

// ---- native calls ---------------------------------------------------------------------------

int fromWindowBits(Format format, WindowBits bits) {
  // Catches values from the unchecked constructor. For 15 bits the results are 31 for GZip, 15 for
  // Zlib, -15 for Raw and 47 for GZipOrZlib.
  if (bits.bits < 9 || bits.bits > 15) platform::error("WindowBits must be in the range 9..15");
  const int n = static_cast<int>(bits.bits);
  switch (format) {
    case Format::GZip: return n + 16;
    case Format::Zlib: return n;
    case Format::Raw: return -n;
    case Format::GZipOrZlib: return n + 32;
  }
  return n;
}

void deflateInit(State& s, Format format, CompressionLevel level, Method, WindowBits bits, MemoryLevel memLevel,
                 CompressionStrategy strategy) {
  checkFormatSupported(s, format);
  // Checked before the cast to `int`, which could turn 4294967302 into an acceptable-looking 6.
  if (level.level < 0 || level.level > 9) platform::error("CompressLevel must be in the range 0..9");
  const int encodedBits = fromWindowBits(format, bits);
  if (memLevel.level < 1 || memLevel.level > 9) platform::error("MemoryLevel must be in the range 1..9");
  // The strategy is cast directly, so the order of `CompressionStrategy` must match zlib's values
  // 0 to 4.
  const int code = squeezo_deflate_init2(rec(s), static_cast<int>(level.level), Z_DEFLATED, encodedBits,
                                         static_cast<int>(memLevel.level), static_cast<int>(strategy));
  failIfError(s, code);
  z_stream* z = rec(s);
  // Attached only after a successful init, so the end call never meets a stream that failed to
  // start. The lambda captures the plain pointer, so the finaliser holds no reference to its own
  // record.
  platform::addForeignPtrFinalizer(s.record, [z] { _qx_zlib_deflateEnd(z); });
}

void inflateInit(State& s, Format format, WindowBits bits) {
  checkFormatSupported(s, format);
  const int encodedBits = fromWindowBits(format, bits);
  failIfError(s, squeezo_inflate_init2(rec(s), encodedBits));
  z_stream* z = rec(s);
  platform::addForeignPtrFinalizer(s.record, [z] { _qx_zlib_inflateEnd(z); });
}

namespace {
// A switch, not a cast, because the numbering differs: SyncFlush is 1 here, while Z_SYNC_FLUSH is
// 2.
int flushValue(Flush f) noexcept {
  switch (f) {
    case Flush::NoFlush: return Z_NO_FLUSH;
    case Flush::SyncFlush: return Z_SYNC_FLUSH;
    case Flush::FullFlush: return Z_FULL_FLUSH;
    case Flush::Finish: return Z_FINISH;
    case Flush::Block: return Z_BLOCK;
  }
  return Z_NO_FLUSH;
}
// Output is measured by the drop in `avail_out`: 100 before and 40 after adds 60 to the length.
// This comes before the status is built, so bytes written ahead of an error can still be popped.
template <class Call>
Status runCoding(State& s, Flush flush, Call call) {
  z_stream* z = rec(s);
  const std::uint32_t before = z->avail_out;
  const int code = call(z, flushValue(flush));
  const std::uint32_t after = z->avail_out;
  s.outputLength += cuint2int(before) - cuint2int(after);
  return toStatus(s, code);
}
}  // namespace

Status deflate(State& s, Flush flush) { return runCoding(s, flush, squeezo_deflate); }
Status inflate(State& s, Flush flush) { return runCoding(s, flush, squeezo_inflate); }

namespace {
// The dictionary's first byte; an empty dictionary still gets an address, since zlib
// refuses a null one even with length 0.
const unsigned char* dictionaryBytes(const ByteString& dict) noexcept {
  static const unsigned char none = 0;
  return dict.null() ? &none : dict.data();
}
}  // namespace

// For the zlib format, call this after deflateInit and before the first deflate call.
Status deflateSetDictionary(State& s, const ByteString& dict) {
  const std::uint32_t n = int2cuint(dict.length());
  return toStatus(s, squeezo_deflate_set_dictionary(rec(s), dictionaryBytes(dict), n));
}
// For the zlib format this follows an inflate call that reported NeedDict; bytes with a different
// check value give DataError.
Status inflateSetDictionary(State& s, const ByteString& dict) {
  const std::uint32_t n = int2cuint(dict.length());
  return toStatus(s, squeezo_inflate_set_dictionary(rec(s), dictionaryBytes(dict), n));
}
// Readies the record for another stream of the same format, reusing zlib's allocations. Unread
// input and the output position stay, so decoding can go on within the same buffers.
void inflateReset(State& s) { failIfError(s, squeezo_inflate_reset(rec(s))); }

}  // namespace squeezo
