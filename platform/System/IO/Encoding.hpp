#pragma once
// Text encodings over buffers.
//
// A `TextEncoding` has a name and makes fresh coders: a decoder (bytes to code points) and
// an encoder (code points to bytes). A coder (`BufferCodec`) has five operations, in order:
//   encode(input, output)   the coding step: converts as much as it can and reports why it
//                           stopped (`InputUnderflow`, `OutputUnderflow`, `InvalidSequence`)
//   recover(input, output)  what the failure mode does with the element the step refused
//   close()                 releases what the coder holds
//   getState()              a snapshot of the coder's state (empty for stateless coders)
//   setState(s)             returns the coder to a snapshot
// Every coding step returns its input with the left index at the first element not
// consumed (both indices 0 once everything is consumed) and its output with the right index
// one past the last element written.
//
// The failure mode is chosen when an encoding is made; it decides only what `recover` does:
//   ErrorOnCodingFailure        raises the coding error, an IOError of kind InvalidArgument
//                               (location "recoverDecode" or "recoverEncode")
//   IgnoreCodingFailure         skips the element
//   TransliterateCodingFailure  writes U+FFFD (decoding) or '?' (encoding) in its place
//   RoundtripFailure            a byte b >= 0x80 becomes the escape U+DC00 + b and the escapes
//                               U+DC80..U+DCFF encode back to their bytes
//
// Encodings here: UTF-8 and UTF-16LE (strict in the error mode: UTF-8 accepts exactly the
// well-formed sequences; UTF-16LE pairs surrogates, refuses unpaired ones and an odd
// trailing byte, writes no byte-order mark), and the file-system encoding, which follows the
// code set of the environment's locale (LC_ALL, LC_CTYPE, LANG) without calling setlocale
// and escapes undecodable bytes, so every byte string round-trips.
//
// The driving loops `encodeAll` and `decodeAll` run a coder over a whole string.
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <platform/Data/Int.hpp>
#include <platform/Data/String.hpp>

namespace platform {

using Word8 = std::uint8_t;

enum class CodingProgress : std::uint8_t { InputUnderflow, OutputUnderflow, InvalidSequence };
inline constexpr CodingProgress InputUnderflow = CodingProgress::InputUnderflow;
inline constexpr CodingProgress OutputUnderflow = CodingProgress::OutputUnderflow;
inline constexpr CodingProgress InvalidSequence = CodingProgress::InvalidSequence;

enum class CodingFailureMode : std::uint8_t {
  ErrorOnCodingFailure,
  IgnoreCodingFailure,
  TransliterateCodingFailure,
  RoundtripFailure
};
inline constexpr CodingFailureMode ErrorOnCodingFailure = CodingFailureMode::ErrorOnCodingFailure;
inline constexpr CodingFailureMode IgnoreCodingFailure = CodingFailureMode::IgnoreCodingFailure;
inline constexpr CodingFailureMode TransliterateCodingFailure = CodingFailureMode::TransliterateCodingFailure;
inline constexpr CodingFailureMode RoundtripFailure = CodingFailureMode::RoundtripFailure;

// A window on storage the buffer does not own: capacity `bufSize` elements, content
// [bufL, bufR).
template <class E>
struct Buffer {
  E* bufRaw = nullptr;
  Int bufSize = 0;
  Int bufL = 0;
  Int bufR = 0;

  bool isEmpty() const noexcept { return bufL == bufR; }
  bool isFull() const noexcept { return bufR >= bufSize; }
  Int elems() const noexcept { return bufR - bufL; }
  Int freeSpace() const noexcept { return bufSize - bufR; }
};
using CharBuffer = Buffer<Char>;
using ByteBuffer = Buffer<Word8>;

// The input after a step: both indices 0 once everything is consumed.
template <class E>
constexpr Buffer<E> settleInput(Buffer<E> b) noexcept {
  if (b.bufL == b.bufR) b.bufL = b.bufR = 0;
  return b;
}

template <class From, class To>
struct CodingStep {
  CodingProgress progress;
  Buffer<From> input;
  Buffer<To> output;
};

using CodecState = std::any;

template <class From, class To>
struct BufferCodec {
  std::function<CodingStep<From, To>(Buffer<From>, Buffer<To>)> encode;
  std::function<std::pair<Buffer<From>, Buffer<To>>(Buffer<From>, Buffer<To>)> recover;
  std::function<void()> close;
  std::function<CodecState()> getState;
  std::function<void(const CodecState&)> setState;
};
using TextDecoder = BufferCodec<Word8, Char>;
using TextEncoder = BufferCodec<Char, Word8>;

struct TextEncoding {
  String textEncodingName;
  std::function<TextDecoder()> mkTextDecoder;
  std::function<TextEncoder()> mkTextEncoder;
};

// ---- recovery -------------------------------------------------------------------------------
// The recovery of a failure mode for the element at the input's left index. With no room in
// the output for what the mode writes, the buffers come back unchanged.
std::pair<ByteBuffer, CharBuffer> recoverDecode(CodingFailureMode mode, ByteBuffer input, CharBuffer output);
std::pair<CharBuffer, ByteBuffer> recoverEncode(CodingFailureMode mode, CharBuffer input, ByteBuffer output);

// A coder without state: close does nothing, getState gives the empty value, setState
// ignores its argument; recovery is that of the mode.
TextDecoder statelessDecoder(CodingFailureMode mode,
                             std::function<CodingStep<Word8, Char>(ByteBuffer, CharBuffer)> step);
TextEncoder statelessEncoder(CodingFailureMode mode,
                             std::function<CodingStep<Char, Word8>(CharBuffer, ByteBuffer)> step);

// ---- the encodings -------------------------------------------------------------------------
CodingStep<Word8, Char> utf8Decode(ByteBuffer input, CharBuffer output);
CodingStep<Char, Word8> utf8Encode(CharBuffer input, ByteBuffer output);
CodingStep<Word8, Char> utf16leDecode(ByteBuffer input, CharBuffer output);
CodingStep<Char, Word8> utf16leEncode(CharBuffer input, ByteBuffer output);

// "UTF-8" and "UTF-16LE" with a failure mode (the names carry a suffix for the modes other
// than the error mode: "//IGNORE", "//TRANSLIT", "//ROUNDTRIP").
TextEncoding mkUTF8(CodingFailureMode mode);
TextEncoding mkUTF16LE(CodingFailureMode mode);
// The strict encodings (error mode), built once.
const TextEncoding& utf8();
const TextEncoding& utf16le();

// The encoding of a named code set through the locale conversions (UTF-8 and ASCII directly,
// other code sets through iconv; escapes as in the round-trip mode, which is the only mode
// under which escapes are produced: in the error mode an undecodable byte is an error).
TextEncoding mkCodesetEncoding(const std::string& codeset, CodingFailureMode mode);
// The code set of the environment's locale, read on every call.
std::string fileSystemCodeset();
// The process's file-system encoding: the environment's code set in the round-trip mode.
TextEncoding getFileSystemEncoding();

// ---- driving loops ---------------------------------------------------------------------------
// Fills output from input with the encoder, calling the recovery whenever the step stops with
// input left for another reason than a full output. Answers the filled output once the
// input is consumed, or nothing when the output did not fit.
std::optional<ByteBuffer> fillOutputBuffer(TextEncoder& enc, CharBuffer input, ByteBuffer output);

// Encoded bytes in a region of their own: [begin, begin + size).
struct EncodedBytes {
  std::unique_ptr<Word8[]> storage;
  const Word8* begin = nullptr;
  std::size_t size = 0;
};
// Encodes the whole string: a first region of n + 1 bytes for n characters, doubled until the
// output fits, each attempt from the first character with the encoder's state as it was at
// the start. Gives up with an IOError of kind ResourceExhausted ("encodeAll") once a region
// would exceed 16 bytes a character plus 64.
EncodedBytes encodeAll(TextEncoder& enc, std::u32string_view s);
// The same, handing the encoded bytes to sink(pointer, count) while its region is alive (no
// copy; short strings are encoded on the stack); gives sink's result.
void encodeAllInto(TextEncoder& enc, std::u32string_view s, void (*sink)(void*, const Word8*, std::size_t),
                   void* context);
template <class F>
decltype(auto) encodeAllWith(TextEncoder& enc, std::u32string_view s, F&& sink) {
  using R = std::invoke_result_t<F&, const Word8*, std::size_t>;
  if constexpr (std::is_void_v<R>) {
    encodeAllInto(enc, s, [](void* c, const Word8* p, std::size_t n) { (*static_cast<F*>(c))(p, n); }, &sink);
  } else {
    std::optional<R> result;
    auto store = [&](const Word8* p, std::size_t n) { result.emplace(sink(p, n)); };
    encodeAllInto(enc, s, [](void* c, const Word8* p, std::size_t n) { (*static_cast<decltype(store)*>(c))(p, n); },
                  &store);
    return R(std::move(*result));
  }
}
// Decodes the whole byte string, with one output region of max(len, 1) code points refilled
// as often as needed. A coder that makes no progress stops with an IOError of kind
// InvalidArgument ("decodeAll").
String decodeAll(TextDecoder& dec, const Word8* bytes, std::size_t len);

}  // namespace platform
