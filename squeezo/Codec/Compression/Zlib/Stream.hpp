#pragma once
// Compression stream parameters, the native stream state and the calls into zlib.
//
// Parameter types: `Format`, `Method`, `CompressionStrategy` (enumerations with derived
// enumeration, bounds and printing), `CompressionLevel`, `WindowBits`, `MemoryLevel`
// (wrappers of one machine integer; the constructor takes any integer, the checked
// constructors `compressionLevel`, `windowBits`, `memoryLevel` stop with a fixed message
// outside their range), and `DictionaryHash` (an Adler-32 value, constructor `DictHash`,
// printed and read back).
//
// The stream state: `State` holds the native record (a 112-byte zlib stream record owned by
// a `ForeignPtr` whose finaliser list receives zlib's end call once the stream is
// initialised), the input buffer, the output buffer, the output offset and the output
// length. `Stream<R>` is the stream computation: a function of the state that changes the
// four buffer fields in place and returns R (the record never changes). Its failure
// operation (`failStream`) runs the record's finalisers and raises the user I/O error
// "Codec.Compression.Zlib: " followed by the message; the finaliser list is taken out
// once, so zlib's end call runs at most once whatever releases the record first.
//
// The native calls (`deflateInit`, `inflateInit`, `deflate`, `inflate`, the set-dictionary
// calls and `inflateReset`) pass through small C shims; zlib's return codes become a
// `Status`. zlib's own header is used only by the library's sources.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <variant>

#include <platform/Control/Exception.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/ByteString.hpp>
#include <platform/Data/Declare.hpp>
#include <platform/Data/Enum.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/String.hpp>
#include <platform/Foreign/ForeignPtr.hpp>
#include <platform/Text/Read.hpp>
#include <platform/Text/Show.hpp>

namespace squeezo {

using platform::ByteString;
using platform::Int;
using platform::String;
using platform::Word8;

// ---- parameter types ----------------------------------------------------------------------

// The container around the deflate data.
enum class Format : std::uint8_t { GZip, Zlib, Raw, GZipOrZlib };
using enum Format;
// The compression method: deflate is the only one.
enum class Method : std::uint8_t { Deflated };
using enum Method;
enum class CompressionStrategy : std::uint8_t { DefaultStrategy, Filtered, HuffmanOnly, RLE, Fixed };
using enum CompressionStrategy;

// Compression level, 0..9 when used (checked at initialisation).
struct CompressionLevel {
  Int level = 0;
  constexpr explicit CompressionLevel(Int n) noexcept : level(n) {}
  friend constexpr bool operator==(CompressionLevel, CompressionLevel) = default;
  friend constexpr auto operator<=>(CompressionLevel, CompressionLevel) = default;
};
// Base-two logarithm of the window size, 9..15 when used.
struct WindowBits {
  Int bits = 0;
  constexpr explicit WindowBits(Int n) noexcept : bits(n) {}
  friend constexpr bool operator==(WindowBits, WindowBits) = default;
  friend constexpr auto operator<=>(WindowBits, WindowBits) = default;
};
// Memory level of the compressor, 1..9 when used.
struct MemoryLevel {
  Int level = 0;
  constexpr explicit MemoryLevel(Int n) noexcept : level(n) {}
  friend constexpr bool operator==(MemoryLevel, MemoryLevel) = default;
  friend constexpr auto operator<=>(MemoryLevel, MemoryLevel) = default;
};
// An Adler-32 check value of a preset dictionary (zlib's unsigned long).
struct DictionaryHash {
  std::uint64_t hash = 0;
  friend constexpr bool operator==(DictionaryHash, DictionaryHash) = default;
  friend constexpr auto operator<=>(DictionaryHash, DictionaryHash) = default;
};
constexpr DictionaryHash DictHash(std::uint64_t h) noexcept { return DictionaryHash{h}; }

inline constexpr Format gzipFormat = Format::GZip;
inline constexpr Format zlibFormat = Format::Zlib;
inline constexpr Format rawFormat = Format::Raw;
inline constexpr Format gzipOrZlibFormat = Format::GZipOrZlib;
inline constexpr Method deflateMethod = Method::Deflated;
inline constexpr CompressionLevel noCompression{0};
inline constexpr CompressionLevel bestSpeed{1};
inline constexpr CompressionLevel defaultCompression{6};
inline constexpr CompressionLevel bestCompression{9};
inline constexpr WindowBits defaultWindowBits{15};
inline constexpr MemoryLevel minMemoryLevel{1};
inline constexpr MemoryLevel defaultMemoryLevel{8};
inline constexpr MemoryLevel maxMemoryLevel{9};
inline constexpr CompressionStrategy defaultStrategy = CompressionStrategy::DefaultStrategy;
inline constexpr CompressionStrategy filteredStrategy = CompressionStrategy::Filtered;
inline constexpr CompressionStrategy huffmanOnlyStrategy = CompressionStrategy::HuffmanOnly;
inline constexpr CompressionStrategy rleStrategy = CompressionStrategy::RLE;
inline constexpr CompressionStrategy fixedStrategy = CompressionStrategy::Fixed;
inline constexpr DictionaryHash zeroDictionaryHash{0};

// Checked constructors: the value itself when in range, otherwise they stop with
// "CompressionLevel must be in the range 0..9", "WindowBits must be in the range 9..15",
// "MemoryLevel must be in the range 1..9".
CompressionLevel compressionLevel(Int n);
WindowBits windowBits(Int n);
MemoryLevel memoryLevel(Int n);

// Adler-32 of the bytes, continuing from the running value (zeroDictionaryHash starts at
// 0; the check value of RFC 1950 starts at 1). A string longer than 0xFFFFFFFF bytes stops
// with "int2cuint: cannot cast " and its length.
DictionaryHash dictionaryHash(DictionaryHash running, const ByteString& bytes);

// ---- the native stream state --------------------------------------------------------------

// zlib's stream record; it has no values of its own here, only an address.
struct StreamState;

// A pinned byte area and its start address (null for the empty buffer), shared like the
// byte strings cut from it.
struct Buffer {
  platform::detail::BlockRef block;
  Word8* start = nullptr;
  // A fresh buffer of n bytes (n may be 0).
  static Buffer allocate(std::size_t n);
};

struct State {
  platform::ForeignPtr<StreamState> record;
  Buffer inputBuffer;
  Buffer outputBuffer;
  Int outputOffset = 0;
  Int outputLength = 0;
};

// The stream computation: runs on the state's fields, changing the four buffer fields in
// place. `unZ` is the function itself.
template <class R>
class Stream {
 public:
  using value_type = R;
  using Fn = std::function<R(State&)>;
  Stream() = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Stream> && std::is_invocable_r_v<R, std::decay_t<F>&, State&>)
  Stream(F&& f) : fn_(std::forward<F>(f)) {}  // NOLINT: a function is a computation
  R run(State& s) const { return fn_(s); }
  const Fn& unZ() const noexcept { return fn_; }

 private:
  Fn fn_;
};

template <class R>
Stream<std::decay_t<R>> returnZ(R&& v) {
  return Stream<std::decay_t<R>>([v = std::decay_t<R>(std::forward<R>(v))](State&) { return v; });
}
template <class A, class K>
auto thenZ(Stream<A> m, K k) {
  using SB = std::invoke_result_t<K&, A>;
  return SB([m = std::move(m), k = std::move(k)](State& s) { return k(m.run(s)).run(s); });
}
template <class A, class B>
Stream<B> thenZ_(Stream<A> m, Stream<B> n) {
  return Stream<B>([m = std::move(m), n = std::move(n)](State& s) {
    m.run(s);
    return n.run(s);
  });
}
template <class F>
auto unsafeLiftIO(F f) {
  using R = std::invoke_result_t<F&>;
  return Stream<R>([f = std::move(f)](State&) { return f(); });
}
// Runs m on a copy of the state; the result and the state m left.
template <class R>
std::pair<R, State> runStream(const Stream<R>& m, State s) {
  R r = m.run(s);
  return {std::move(r), std::move(s)};
}

// The stream computation as a computation type of the platform's classes: map, pure,
// lift-two, bind; failing is the failure operation below.
struct StreamTag {
  template <class A>
  using apply = Stream<A>;
};

// A new native record with cleared pointers, counts and allocator fields, and no
// finalisers; no input or output buffer, offset and length 0.
State mkState();

// Buffer operations on the state (the steps of the stream computation, run directly).
// The caller pushes input only when the previous input is used up and output only after
// popping; the lengths fit 32 bits.
void pushInputBuffer(State& s, const Buffer& b, Int offset, Int length);
bool inputBufferEmpty(const State& s);
// (input buffer, offset of the next unread byte, count left); the count becomes 0.
std::tuple<Buffer, Int, Int> popRemainingInputBuffer(State& s);
void pushOutputBuffer(State& s, const Buffer& b, Int offset, Int length);
// (output buffer, offset, length) of the bytes produced and not yet taken out; the
// offset moves past them.
std::tuple<Buffer, Int, Int> popOutputBuffer(State& s);
Int outputBufferBytesAvailable(const State& s);
Int outputBufferSpaceRemaining(const State& s);
bool outputBufferFull(const State& s);

// Runs the record's finalisers now (zlib's end call, once); later calls do nothing.
void finalise(State& s);

// The failure operation: finalises the record, then raises the user I/O error
// "Codec.Compression.Zlib: " followed by the message.
[[noreturn]] void failStream(State& s, const String& message);
[[noreturn]] void failStream(State& s, std::string_view asciiMessage);

// ---- results of native calls --------------------------------------------------------------

struct ErrorCode {
  enum class Kind : std::uint8_t {
    NeedDict, FileError, StreamError, DataError, MemoryError, BufferError, VersionError, Unexpected
  };
  Kind kind = Kind::Unexpected;
  DictionaryHash needDict{};  // with NeedDict: the check value of the dictionary asked for
};
struct Status {
  enum class Kind : std::uint8_t { Ok, StreamEnd, Error };
  Kind kind = Kind::Ok;
  ErrorCode code{};
  String message;  // with Error
  bool ok() const noexcept { return kind == Kind::Ok; }
  bool streamEnd() const noexcept { return kind == Kind::StreamEnd; }
  bool isError(ErrorCode::Kind k) const noexcept { return kind == Kind::Error && code.kind == k; }
};

// Codes 0 and 1 do nothing; any other code fails the stream with its message.
void failIfError(State& s, int code);
// The status of a return code, reading the record's message and check value as needed.
Status toStatus(const State& s, int code);
// The message of a return code when zlib left none ("data error", "unexpected zlib
// status: 7", ...).
String fixedStatusMessage(int code);

// Fails the stream for the gzip formats with a zlib library of the 1.1 series.
void checkFormatSupported(State& s, Format format);
// Whether a library of this version takes the format through its in-memory interface.
bool formatSupportedByVersion(std::string_view version, Format format) noexcept;
constexpr bool formatSupportsDictionary(Format f) noexcept { return f == Format::Zlib || f == Format::Raw; }
constexpr Int cuint2int(std::uint32_t n) noexcept { return static_cast<Int>(n); }
// The length as a C unsigned int, or stop with "int2cuint: cannot cast " and the number.
std::uint32_t int2cuint(Int n);

// ---- native calls -------------------------------------------------------------------------

enum class Flush : std::uint8_t { NoFlush, SyncFlush, FullFlush, Finish, Block };

// The window bits as zlib expects them for the format (GZip +16, Raw negated, GZipOrZlib
// +32); stops with "WindowBits must be in the range 9..15" outside 9..15.
int fromWindowBits(Format format, WindowBits bits);

// (The names are parenthesised so that zlib's macros of the same names, where zlib.h is
// included too, leave the declarations alone; such code calls them as `(deflateInit)(...)`.)
void(deflateInit)(State& s, Format format, CompressionLevel level, Method method, WindowBits bits,
                  MemoryLevel memLevel, CompressionStrategy strategy);
void(inflateInit)(State& s, Format format, WindowBits bits);
// One call; the output length grows by the bytes written, on every path.
Status deflate(State& s, Flush flush);
Status inflate(State& s, Flush flush);
Status deflateSetDictionary(State& s, const ByteString& dict);
Status inflateSetDictionary(State& s, const ByteString& dict);
void inflateReset(State& s);

}  // namespace squeezo

// ---- instances ------------------------------------------------------------------------------

template <>
struct platform::Declare<squeezo::Format> {
  static constexpr auto value = decl::enumeration<squeezo::Format>("Format", "Codec.Compression.Zlib.Stream", "squeezo",
                                                                   "GZip", "Zlib", "Raw", "GZipOrZlib");
};
template <>
struct platform::Declare<squeezo::Method> {
  static constexpr auto value =
      decl::enumeration<squeezo::Method>("Method", "Codec.Compression.Zlib.Stream", "squeezo", "Deflated");
};
template <>
struct platform::Declare<squeezo::CompressionStrategy> {
  static constexpr auto value = decl::enumeration<squeezo::CompressionStrategy>(
      "CompressionStrategy", "Codec.Compression.Zlib.Stream", "squeezo", "DefaultStrategy", "Filtered", "HuffmanOnly",
      "RLE", "Fixed");
};
template <>
struct platform::Declare<squeezo::CompressionLevel> {
  static constexpr auto value = decl::newtype<squeezo::CompressionLevel>(
      "CompressionLevel", "Codec.Compression.Zlib.Stream", "squeezo",
      decl::product<squeezo::CompressionLevel>("CompressionLevel", decl::field<&squeezo::CompressionLevel::level>()));
};
template <>
struct platform::Declare<squeezo::WindowBits> {
  static constexpr auto value = decl::newtype<squeezo::WindowBits>(
      "WindowBits", "Codec.Compression.Zlib.Stream", "squeezo",
      decl::product<squeezo::WindowBits>("WindowBits", decl::field<&squeezo::WindowBits::bits>()));
};
template <>
struct platform::Declare<squeezo::MemoryLevel> {
  static constexpr auto value = decl::newtype<squeezo::MemoryLevel>(
      "MemoryLevel", "Codec.Compression.Zlib.Stream", "squeezo",
      decl::product<squeezo::MemoryLevel>("MemoryLevel", decl::field<&squeezo::MemoryLevel::level>()));
};

template <>
struct platform::Enum<squeezo::Format> : platform::DerivedEnum<squeezo::Format> {};
template <>
struct platform::Bounded<squeezo::Format> : platform::DerivedBounded<squeezo::Format> {};
template <>
struct platform::Show<squeezo::Format> : platform::DerivedShow<squeezo::Format> {};
template <>
struct platform::Enum<squeezo::Method> : platform::DerivedEnum<squeezo::Method> {};
template <>
struct platform::Bounded<squeezo::Method> : platform::DerivedBounded<squeezo::Method> {};
template <>
struct platform::Show<squeezo::Method> : platform::DerivedShow<squeezo::Method> {};
template <>
struct platform::Enum<squeezo::CompressionStrategy> : platform::DerivedEnum<squeezo::CompressionStrategy> {};
template <>
struct platform::Bounded<squeezo::CompressionStrategy> : platform::DerivedBounded<squeezo::CompressionStrategy> {};
template <>
struct platform::Show<squeezo::CompressionStrategy> : platform::DerivedShow<squeezo::CompressionStrategy> {};

// "CompressionLevel 6", "WindowBits (-1)": the number at precedence 11, the whole in
// parentheses at precedence 11 and above.
template <>
struct platform::Show<squeezo::CompressionLevel> : platform::ShowDefaults<squeezo::CompressionLevel> {
  static void showsPrec(int d, const squeezo::CompressionLevel& x, String& out) {
    showConstructor(d, out, "CompressionLevel", x.level);
  }
};
template <>
struct platform::Show<squeezo::WindowBits> : platform::ShowDefaults<squeezo::WindowBits> {
  static void showsPrec(int d, const squeezo::WindowBits& x, String& out) {
    showConstructor(d, out, "WindowBits", x.bits);
  }
};
template <>
struct platform::Show<squeezo::MemoryLevel> : platform::ShowDefaults<squeezo::MemoryLevel> {
  static void showsPrec(int d, const squeezo::MemoryLevel& x, String& out) {
    showConstructor(d, out, "MemoryLevel", x.level);
  }
};
template <>
struct platform::Show<squeezo::DictionaryHash> : platform::ShowDefaults<squeezo::DictionaryHash> {
  static void showsPrec(int d, const squeezo::DictionaryHash& x, String& out) {
    showConstructor(d, out, "DictHash", x.hash);
  }
};
template <>
struct platform::Read<squeezo::DictionaryHash> : platform::ReadDefaults<squeezo::DictionaryHash> {
  static ReadPrec<squeezo::DictionaryHash> readPrec() {
    return readprec::constructor("DictHash", [](const std::uint64_t& h) { return squeezo::DictHash(h); },
                                 Read<std::uint64_t>::readPrec());
  }
};

template <class A>
struct platform::TagOf<squeezo::Stream<A>> {
  using type = squeezo::StreamTag;
  using elem = A;
};
template <>
struct platform::Functor<squeezo::StreamTag> : platform::FunctorBase<squeezo::StreamTag, platform::Functor<squeezo::StreamTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, squeezo::Stream<A> m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, A>>;
    return squeezo::Stream<B>(
        [f = std::decay_t<Fn>(std::forward<Fn>(f)), m = std::move(m)](squeezo::State& s) { return f(m.run(s)); });
  }
};
template <>
struct platform::Applicative<squeezo::StreamTag>
    : platform::ApplicativeBase<squeezo::StreamTag, platform::Applicative<squeezo::StreamTag>> {
  template <class A>
  static auto pure(A&& a) {
    return squeezo::returnZ(std::forward<A>(a));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, squeezo::Stream<A> a, squeezo::Stream<B> b) {
    using C = std::decay_t<std::invoke_result_t<Fn&, A, B>>;
    return squeezo::Stream<C>([f = std::decay_t<Fn>(std::forward<Fn>(f)), a = std::move(a), b = std::move(b)](
                                  squeezo::State& s) {
      A x = a.run(s);
      B y = b.run(s);
      return f(std::move(x), std::move(y));
    });
  }
};
template <>
struct platform::Monad<squeezo::StreamTag> : platform::MonadBase<squeezo::StreamTag, platform::Monad<squeezo::StreamTag>> {
  template <class A, class K>
  static auto bind(squeezo::Stream<A> m, K&& k) {
    return squeezo::thenZ(std::move(m), std::decay_t<K>(std::forward<K>(k)));
  }
};
template <>
struct platform::MonadFail<squeezo::StreamTag> {
  static constexpr bool isInstance = true;
  template <class A>
  static squeezo::Stream<A> fail(platform::String message) {
    return squeezo::Stream<A>([message](squeezo::State& s) -> A { squeezo::failStream(s, message); });
  }
};

// The C functions that end a native record, attached to it as its finaliser: each calls
// zlib's `deflateEnd` or `inflateEnd` on the record and returns zlib's result. They are
// exported for callers that hold a record of their own; the record is zlib's `z_stream`.
extern "C" {
struct z_stream_s;
int _qx_zlib_deflateEnd(z_stream_s* strm);
int _qx_zlib_inflateEnd(z_stream_s* strm);
}
