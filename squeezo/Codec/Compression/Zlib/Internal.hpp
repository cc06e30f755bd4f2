#pragma once
// Compression and decompression runs: parameter records, the two engines, their runners and
// the folds over lazy byte strings.
//
// A stream is a value: it asks for the next input chunk (an empty chunk ends the input),
// offers one output chunk with the step that continues, or ends (a decompression stream
// may also end with a `DecompressError`). `CompressStream<M>` and `DecompressStream<M>`
// are parameterised by the computation their steps run in:
//   - `InStream`: the stream computation of the engines (`Stream<A>`, run on a `State`);
//   - `InIO`: input/output (a step is a nullary callable that does its work when called;
//     running a used step again works on the changed state);
//   - `InLazyST<S>`: the lazy state thread (`platform::LazySTStep`): a step's native work
//     runs when its result is first demanded, at most once, and is shared by copies.
// Each stream owns one native zlib record, made when the first chunk is supplied and ended
// exactly once after a successful initialisation: at the end of the stream, when it fails,
// or when the last step referring to an abandoned stream goes. Output chunks are slices of
// separate output buffers and stay valid after that; input chunks are read in place.
//
// The lazy folds and `compress`/`decompress` produce their output chunk by chunk as it is
// walked: nothing is read, compressed or decompressed ahead of demand, and the output is
// never gathered in one piece. A decompression error is raised (as `DecompressError`) when
// the walk reaches it, after every chunk decoded before it.
#include <compare>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <platform/Control/Exception.hpp>
#include <platform/Control/Monad/Loop.hpp>
#include <platform/Control/Monad/ST/LazyStep.hpp>
#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/List.hpp>
#include <platform/Data/Maybe.hpp>
#include <platform/System/StackGuard.hpp>
#include <squeezo/Codec/Compression/Zlib/Stream.hpp>

namespace squeezo {

using platform::LazyByteString;

// ---- parameter records -------------------------------------------------------------------------

struct CompressParams {
  CompressionLevel compressLevel;
  [[no_unique_address]] Method compressMethod;
  WindowBits compressWindowBits;
  MemoryLevel compressMemoryLevel;
  CompressionStrategy compressStrategy;
  Int compressBufferSize;
  platform::Maybe<ByteString> compressDictionary;

  friend bool operator==(const CompressParams&, const CompressParams&) = default;
  friend std::strong_ordering operator<=>(const CompressParams&, const CompressParams&) = default;
};

struct DecompressParams {
  WindowBits decompressWindowBits;
  Int decompressBufferSize;
  platform::Maybe<ByteString> decompressDictionary;
  bool decompressAllMembers;

  friend bool operator==(const DecompressParams&, const DecompressParams&) = default;
  friend std::strong_ordering operator<=>(const DecompressParams&, const DecompressParams&) = default;
};

// Level 6, deflate, window bits 15, memory level 8, the default strategy, a first buffer of
// 16368 bytes, no dictionary.
const CompressParams& defaultCompressParams();
// Window bits 15, a first buffer of 32752 bytes, no dictionary, every gzip member.
const DecompressParams& defaultDecompressParams();

// ---- decompression errors ----------------------------------------------------------------------

class DecompressError final : public platform::ExceptionBase<DecompressError> {
 public:
  enum class Kind : std::uint8_t { TruncatedInput, DictionaryRequired, DictionaryMismatch, DataFormatError };
  explicit DecompressError(Kind k, String description = {}) : kind(k), description(std::move(description)) {}

  Kind kind;
  String description;  // with DataFormatError: the native library's text

  // The message, at every precedence.
  void showsPrec(int precedence, String& out) const override;

  friend bool operator==(const DecompressError& a, const DecompressError& b) {
    return a.kind == b.kind && (a.kind != Kind::DataFormatError || a.description == b.description);
  }
  friend std::strong_ordering operator<=>(const DecompressError& a, const DecompressError& b) {
    if (a.kind != b.kind) return a.kind <=> b.kind;
    if (a.kind != Kind::DataFormatError) return std::strong_ordering::equal;
    return a.description <=> b.description;
  }
};
DecompressError TruncatedInput();
DecompressError DictionaryRequired();
DecompressError DictionaryMismatch();
DecompressError DataFormatError(String description);

// ---- computations the streams run in -----------------------------------------------------------

struct InStream {
  template <class A>
  using Step = Stream<A>;
};
struct InIO {
  template <class A>
  using Step = std::function<A()>;
  template <class A, class F>
  static Step<A> make(F f) {
    return Step<A>(std::move(f));
  }
  template <class A>
  static A run(const Step<A>& step) {
    return step();
  }
};
template <class S>
struct InLazyST {
  template <class A>
  using Step = platform::LazySTStep<S, A>;
  template <class A, class F>
  static Step<A> make(F f) {
    return Step<A>::delay(std::move(f));
  }
  template <class A>
  static const A& run(const Step<A>& step) {
    return step.force();
  }
};

// ---- streams -----------------------------------------------------------------------------------

template <class M>
struct CompressStream {
  using Step = typename M::template Step<CompressStream>;
  using Supply = std::function<Step(const ByteString&)>;
  struct CompressInputRequired {
    Supply compressSupplyInput;
  };
  struct CompressOutputAvailable {
    ByteString compressOutput;
    Step compressNext;
  };
  struct CompressStreamEnd {};
  std::variant<CompressInputRequired, CompressOutputAvailable, CompressStreamEnd> alt;

  template <class Alt>
  const Alt* as() const noexcept {
    return std::get_if<Alt>(&alt);
  }
  bool inputRequired() const noexcept { return alt.index() == 0; }
  bool outputAvailable() const noexcept { return alt.index() == 1; }
  bool streamEnd() const noexcept { return alt.index() == 2; }

  // Field selectors; on another alternative they stop with the missing-field error.
  const Supply& compressSupplyInput() const {
    if (auto* a = as<CompressInputRequired>()) return a->compressSupplyInput;
    platform::recSelError("compressSupplyInput");
  }
  const ByteString& compressOutput() const {
    if (auto* a = as<CompressOutputAvailable>()) return a->compressOutput;
    platform::recSelError("compressOutput");
  }
  const Step& compressNext() const {
    if (auto* a = as<CompressOutputAvailable>()) return a->compressNext;
    platform::recSelError("compressNext");
  }
};

template <class M>
struct DecompressStream {
  using Step = typename M::template Step<DecompressStream>;
  using Supply = std::function<Step(const ByteString&)>;
  struct DecompressInputRequired {
    Supply decompressSupplyInput;
  };
  struct DecompressOutputAvailable {
    ByteString decompressOutput;
    Step decompressNext;
  };
  struct DecompressStreamEnd {
    ByteString decompressUnconsumedInput;
  };
  struct DecompressStreamError {
    DecompressError decompressStreamError;
  };
  std::variant<DecompressInputRequired, DecompressOutputAvailable, DecompressStreamEnd, DecompressStreamError> alt;

  template <class Alt>
  const Alt* as() const noexcept {
    return std::get_if<Alt>(&alt);
  }
  bool inputRequired() const noexcept { return alt.index() == 0; }
  bool outputAvailable() const noexcept { return alt.index() == 1; }
  bool streamEnd() const noexcept { return alt.index() == 2; }
  bool streamError() const noexcept { return alt.index() == 3; }

  const Supply& decompressSupplyInput() const {
    if (auto* a = as<DecompressInputRequired>()) return a->decompressSupplyInput;
    platform::recSelError("decompressSupplyInput");
  }
  const ByteString& decompressOutput() const {
    if (auto* a = as<DecompressOutputAvailable>()) return a->decompressOutput;
    platform::recSelError("decompressOutput");
  }
  const Step& decompressNext() const {
    if (auto* a = as<DecompressOutputAvailable>()) return a->decompressNext;
    platform::recSelError("decompressNext");
  }
  const ByteString& decompressUnconsumedInput() const {
    if (auto* a = as<DecompressStreamEnd>()) return a->decompressUnconsumedInput;
    platform::recSelError("decompressUnconsumedInput");
  }
  const DecompressError& decompressStreamError() const {
    if (auto* a = as<DecompressStreamError>()) return a->decompressStreamError;
    platform::recSelError("decompressStreamError");
  }
};

// ---- engines and runners -----------------------------------------------------------------------

// The engines over the stream computation, started with the first input chunk.
Stream<CompressStream<InStream>> compressStream(Format format, const CompressParams& params, const ByteString& chunk);
// reset: false for a new stream, true for a following gzip member on an initialised record.
Stream<DecompressStream<InStream>> decompressStream(Format format, const DecompressParams& params, bool reset,
                                                    const ByteString& chunk);

CompressStream<InIO> compressIO(Format format, const CompressParams& params);
DecompressStream<InIO> decompressIO(Format format, const DecompressParams& params);

namespace detail {
// The runner behind both computation types; `inIO` picks the failure form of a broken
// gzip magic split (a user I/O error in input/output, a stopped computation otherwise).
DecompressStream<InIO> decompressRunner(Format format, const DecompressParams& params, bool inIO);

// The same stream with each step run in M instead of input/output.
template <class M>
CompressStream<M> hoistCompress(const CompressStream<InIO>& s) {
  using CS = CompressStream<M>;
  using In = CompressStream<InIO>;
  if (auto* a = s.template as<typename In::CompressInputRequired>()) {
    auto supply = a->compressSupplyInput;
    return CS{typename CS::CompressInputRequired{[supply](const ByteString& x) {
      return M::template make<CS>([supply, x] { return hoistCompress<M>(supply(x)()); });
    }}};
  }
  if (auto* a = s.template as<typename In::CompressOutputAvailable>()) {
    auto next = a->compressNext;
    return CS{typename CS::CompressOutputAvailable{a->compressOutput,
                                                   M::template make<CS>([next] { return hoistCompress<M>(next()); })}};
  }
  return CS{typename CS::CompressStreamEnd{}};
}
template <class M>
DecompressStream<M> hoistDecompress(const DecompressStream<InIO>& s) {
  using DS = DecompressStream<M>;
  using In = DecompressStream<InIO>;
  if (auto* a = s.template as<typename In::DecompressInputRequired>()) {
    auto supply = a->decompressSupplyInput;
    return DS{typename DS::DecompressInputRequired{[supply](const ByteString& x) {
      return M::template make<DS>([supply, x] { return hoistDecompress<M>(supply(x)()); });
    }}};
  }
  if (auto* a = s.template as<typename In::DecompressOutputAvailable>()) {
    auto next = a->decompressNext;
    return DS{typename DS::DecompressOutputAvailable{
        a->decompressOutput, M::template make<DS>([next] { return hoistDecompress<M>(next()); })}};
  }
  if (auto* a = s.template as<typename In::DecompressStreamEnd>())
    return DS{typename DS::DecompressStreamEnd{a->decompressUnconsumedInput}};
  return DS{typename DS::DecompressStreamError{s.decompressStreamError()}};
}

// The mark of the state threads the library's own lazy folds run in.
struct OwnScope {};
}  // namespace detail

// The runners in the lazy state thread S.
template <class S>
CompressStream<InLazyST<S>> compressST(Format format, const CompressParams& params) {
  return detail::hoistCompress<InLazyST<S>>(compressIO(format, params));
}
template <class S>
DecompressStream<InLazyST<S>> decompressST(Format format, const DecompressParams& params) {
  return detail::hoistDecompress<InLazyST<S>>(detail::decompressRunner(format, params, false));
}

// ---- folds -------------------------------------------------------------------------------------

// The chunk limit of one native call, and the input cut to it (chunks longer than that are
// split into pieces sharing their bytes; on demand).
inline constexpr Int maxChunkLength = 0xFFFFFFFF;
platform::List<ByteString> toLimitedChunks(const LazyByteString& input);
namespace detail {
platform::List<ByteString> toLimitedChunksWith(Int limit, const LazyByteString& input);
}

// Drives a stream in its own computation type with the caller's actions: `input(k)` is
// given the continuation from a chunk to the rest; `output(chunk, rest)` the chunk and a
// nullary callable for the rest; `end` is the result at the end.
//
// How the steps nest depends on the result. When it is a computation whose binds wait for
// the run (`platform::defersBind`: IO, ST, the transformers over them), `k(x)` and `rest()`
// return at once a computation that, when it runs, runs the stream's next step and goes on
// with the fold: the run loop holds what remains, so any number of chunks takes constant
// stack. Any other result is computed when `k(x)` or `rest()` is called, inside the
// caller's input or output function, so each chunk nests one level of calls; each level
// goes through the platform's stack guard, which lets the fold go as deep as the thread's
// stack bound allows and ends a deeper one with StackOverflow.
namespace detail {
template <class R>
constexpr bool foldDefersResult() {
  if constexpr (requires { typename platform::TagOf<R>::type; })
    return platform::defersBind<platform::tagOf<R>>;
  else
    return false;
}
// The rest of a fold, go() computing it: deferred into the result's run, or computed now
// with room on the stack.
template <class R, class Go>
R continueFold(Go go) {
  if constexpr (foldDefersResult<R>()) {
    using Tag = platform::tagOf<R>;
    return platform::Monad<Tag>::bind(platform::Applicative<Tag>::pure(platform::Unit{}),
                                      [go = std::move(go)](platform::Unit) -> R { return go(); });
  } else {
    std::optional<R> r;
    platform::withStackRoom([&] { r.emplace(go()); });
    return std::move(*r);
  }
}
}  // namespace detail

template <class M, class Input, class Output, class End>
auto foldCompressStream(Input input, Output output, End end, const CompressStream<M>& s)
    -> std::invoke_result_t<End&> {
  using R = std::invoke_result_t<End&>;
  if (auto* a = s.template as<typename CompressStream<M>::CompressInputRequired>()) {
    auto supply = a->compressSupplyInput;
    return input(std::function<R(const ByteString&)>([=](const ByteString& x) -> R {
      return detail::continueFold<R>([=] { return foldCompressStream<M>(input, output, end, M::run(supply(x))); });
    }));
  }
  if (auto* a = s.template as<typename CompressStream<M>::CompressOutputAvailable>()) {
    auto next = a->compressNext;
    return output(a->compressOutput, std::function<R()>([=]() -> R {
                    return detail::continueFold<R>([=] { return foldCompressStream<M>(input, output, end, M::run(next)); });
                  }));
  }
  return end();
}
template <class M, class Input, class Output, class End, class Err>
auto foldDecompressStream(Input input, Output output, End end, Err err, const DecompressStream<M>& s)
    -> std::invoke_result_t<End&, const ByteString&> {
  using R = std::invoke_result_t<End&, const ByteString&>;
  using DS = DecompressStream<M>;
  if (auto* a = s.template as<typename DS::DecompressInputRequired>()) {
    auto supply = a->decompressSupplyInput;
    return input(std::function<R(const ByteString&)>([=](const ByteString& x) -> R {
      return detail::continueFold<R>(
          [=] { return foldDecompressStream<M>(input, output, end, err, M::run(supply(x))); });
    }));
  }
  if (auto* a = s.template as<typename DS::DecompressOutputAvailable>()) {
    auto next = a->decompressNext;
    return output(a->decompressOutput, std::function<R()>([=]() -> R {
                    return detail::continueFold<R>([=] { return foldDecompressStream<M>(input, output, end, err, M::run(next)); });
                  }));
  }
  if (auto* a = s.template as<typename DS::DecompressStreamEnd>()) return end(a->decompressUnconsumedInput);
  return err(s.decompressStreamError());
}

namespace detail {
// Where a lazy fold stands: the step whose stream comes next and the input not yet
// supplied. The fold moves both forward together after every step that has run, so the
// input it has consumed is released as it goes (a record that kept the position it started
// from would keep every chunk read since then, all the input when none produces output);
// a fold run again after an interruption goes on from the last step that ran.
template <class Stream>
struct FoldPosition {
  typename Stream::Step step;
  platform::List<ByteString> input;
};

// Supplies the next chunk of the input (empty once the input is used up) through a step's
// supply function, runs the step it gives, and moves the position past both.
template <class Stream, class Supply>
void supplyNextInput(FoldPosition<Stream>& at, const Supply& supply) {
  ByteString x;
  platform::List<ByteString> rest = at.input;
  if (!rest.null()) {
    x = rest.head();
    rest = rest.tail();
  }
  typename Stream::Step next = supply(x);
  next.force();
  at.step = std::move(next);
  at.input = std::move(rest);
}

template <class R, class S, class Chunk>
R foldCompressFrom(std::shared_ptr<const Chunk> chunk, std::shared_ptr<const R> end,
                   std::shared_ptr<FoldPosition<CompressStream<InLazyST<S>>>> at) {
  using CS = CompressStream<InLazyST<S>>;
  for (;;) {
    const CS& s = at->step.force();
    if (auto* a = s.template as<typename CS::CompressInputRequired>()) {
      supplyNextInput(*at, a->compressSupplyInput);
      continue;
    }
    if (auto* a = s.template as<typename CS::CompressOutputAvailable>()) {
      typename CS::Step next = a->compressNext;
      if (a->compressOutput.null()) {
        next.force();
        at->step = std::move(next);
        continue;
      }
      ByteString out = a->compressOutput;
      auto after = std::make_shared<FoldPosition<CS>>(FoldPosition<CS>{std::move(next), at->input});
      auto rest = platform::Lazy<R>::delay([chunk, end, after] { return foldCompressFrom<R, S, Chunk>(chunk, end, after); });
      return (*chunk)(out, std::move(rest));
    }
    return *end;
  }
}
template <class R, class S, class Chunk, class End, class Err>
R foldDecompressFrom(std::shared_ptr<const Chunk> chunk, std::shared_ptr<const End> end,
                     std::shared_ptr<const Err> err,
                     std::shared_ptr<FoldPosition<DecompressStream<InLazyST<S>>>> at) {
  using DS = DecompressStream<InLazyST<S>>;
  for (;;) {
    const DS& s = at->step.force();
    if (auto* a = s.template as<typename DS::DecompressInputRequired>()) {
      supplyNextInput(*at, a->decompressSupplyInput);
      continue;
    }
    if (auto* a = s.template as<typename DS::DecompressOutputAvailable>()) {
      typename DS::Step next = a->decompressNext;
      if (a->decompressOutput.null()) {
        next.force();
        at->step = std::move(next);
        continue;
      }
      ByteString out = a->decompressOutput;
      auto after = std::make_shared<FoldPosition<DS>>(FoldPosition<DS>{std::move(next), at->input});
      auto rest = platform::Lazy<R>::delay(
          [chunk, end, err, after] { return foldDecompressFrom<R, S, Chunk, End, Err>(chunk, end, err, after); });
      return (*chunk)(out, std::move(rest));
    }
    if (auto* a = s.template as<typename DS::DecompressStreamEnd>())
      return (*end)(LazyByteString::chunk(a->decompressUnconsumedInput, LazyByteString::fromChunks(at->input)));
    return (*err)(s.decompressStreamError());
  }
}

// The library's own folds: the stream and the input go into the position record at once,
// so the computation that runs the fold holds the record, not the start of the input.
template <class R, class S, class Chunk>
R foldCompressAt(Chunk chunk, R end, std::shared_ptr<FoldPosition<CompressStream<InLazyST<S>>>> at) {
  return foldCompressFrom<R, S, Chunk>(std::make_shared<const Chunk>(std::move(chunk)),
                                       std::make_shared<const R>(std::move(end)), std::move(at));
}
template <class R, class S, class Chunk, class End, class Err>
R foldDecompressAt(Chunk chunk, End end, Err err, std::shared_ptr<FoldPosition<DecompressStream<InLazyST<S>>>> at) {
  return foldDecompressFrom<R, S, Chunk, End, Err>(std::make_shared<const Chunk>(std::move(chunk)),
                                                   std::make_shared<const End>(std::move(end)),
                                                   std::make_shared<const Err>(std::move(err)), std::move(at));
}
}  // namespace detail

// Runs a lazy-state-thread stream over a lazy byte string (cut by toLimitedChunks): each
// request for input gets the next chunk, and an empty chunk once the input is used up;
// `chunk(out, rest)` gets each non-empty output chunk and the rest of the result, computed
// when forced; `end` is the result at the end (input not yet supplied is dropped).
template <class R, class S, class Chunk>
R foldCompressStreamWithInput(Chunk chunk, R end, CompressStream<InLazyST<S>> stream, const LazyByteString& input) {
  using CS = CompressStream<InLazyST<S>>;
  return detail::foldCompressAt<R, S, Chunk>(
      std::move(chunk), std::move(end),
      std::make_shared<detail::FoldPosition<CS>>(
          detail::FoldPosition<CS>{CS::Step::ready(std::move(stream)), toLimitedChunks(input)}));
}
// The same for decompression: `end(rest)` gets the unconsumed input followed by the input
// not yet supplied; `err(e)` gets a decompression error.
template <class R, class S, class Chunk, class End, class Err>
R foldDecompressStreamWithInput(Chunk chunk, End end, Err err, DecompressStream<InLazyST<S>> stream,
                                const LazyByteString& input) {
  using DS = DecompressStream<InLazyST<S>>;
  return detail::foldDecompressAt<R, S, Chunk, End, Err>(
      std::move(chunk), std::move(end), std::move(err),
      std::make_shared<detail::FoldPosition<DS>>(
          detail::FoldPosition<DS>{DS::Step::ready(std::move(stream)), toLimitedChunks(input)}));
}

// The data compressed (decompressed) on demand, chunk by chunk as the result is walked.
LazyByteString compress(Format format, const CompressParams& params, const LazyByteString& input);
LazyByteString decompress(Format format, const DecompressParams& params, const LazyByteString& input);

}  // namespace squeezo

// ---- instances ---------------------------------------------------------------------------------

template <>
struct platform::Show<squeezo::CompressParams> : platform::ShowDefaults<squeezo::CompressParams> {
  static void showsPrec(int d, const squeezo::CompressParams& p, String& out);
};
template <>
struct platform::Show<squeezo::DecompressParams> : platform::ShowDefaults<squeezo::DecompressParams> {
  static void showsPrec(int d, const squeezo::DecompressParams& p, String& out);
};
template <>
struct platform::Declare<squeezo::CompressParams> {
  static constexpr auto value = decl::dataType<squeezo::CompressParams>(
      "CompressParams", "Codec.Compression.Zlib.Internal", "squeezo",
      decl::product<squeezo::CompressParams>(
          "CompressParams", decl::field<&squeezo::CompressParams::compressLevel>("compressLevel", Strictness::Strict),
          decl::field<&squeezo::CompressParams::compressMethod>("compressMethod", Strictness::Strict),
          decl::field<&squeezo::CompressParams::compressWindowBits>("compressWindowBits", Strictness::Strict),
          decl::field<&squeezo::CompressParams::compressMemoryLevel>("compressMemoryLevel", Strictness::Strict),
          decl::field<&squeezo::CompressParams::compressStrategy>("compressStrategy", Strictness::Strict),
          decl::field<&squeezo::CompressParams::compressBufferSize>("compressBufferSize", Strictness::Strict),
          decl::field<&squeezo::CompressParams::compressDictionary>("compressDictionary")));
};
template <>
struct platform::Declare<squeezo::DecompressParams> {
  static constexpr auto value = decl::dataType<squeezo::DecompressParams>(
      "DecompressParams", "Codec.Compression.Zlib.Internal", "squeezo",
      decl::product<squeezo::DecompressParams>(
          "DecompressParams",
          decl::field<&squeezo::DecompressParams::decompressWindowBits>("decompressWindowBits", Strictness::Strict),
          decl::field<&squeezo::DecompressParams::decompressBufferSize>("decompressBufferSize", Strictness::Strict),
          decl::field<&squeezo::DecompressParams::decompressDictionary>("decompressDictionary"),
          decl::field<&squeezo::DecompressParams::decompressAllMembers>("decompressAllMembers")));
};
template <>
struct platform::Declare<squeezo::DecompressError> {
  using T = squeezo::DecompressError;
  using K = squeezo::DecompressError::Kind;
  static constexpr auto value = decl::dataType<T>(
      "DecompressError", "Codec.Compression.Zlib.Internal", "squeezo",
      decl::constructor<T>(
          "TruncatedInput", [] { return squeezo::TruncatedInput(); },
          [](const T& e) { return e.kind == K::TruncatedInput; }),
      decl::constructor<T>(
          "DictionaryRequired", [] { return squeezo::DictionaryRequired(); },
          [](const T& e) { return e.kind == K::DictionaryRequired; }),
      decl::constructor<T>(
          "DictionaryMismatch", [] { return squeezo::DictionaryMismatch(); },
          [](const T& e) { return e.kind == K::DictionaryMismatch; }),
      decl::constructor<T>(
          "DataFormatError", [](String d) { return squeezo::DataFormatError(std::move(d)); },
          [](const T& e) { return e.kind == K::DataFormatError; }, decl::field<&T::description>()));
};
