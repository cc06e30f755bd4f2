/*
 * Converts between bytes and characters in steps over buffers: UTF-8 and UTF-16LE by direct
 * arithmetic, other code sets through the locale conversions. A step consumes what it can and
 * reports why it stopped. Where input is left that cannot be converted, the driving loop calls the
 * codec's recover, which fails, skips, substitutes or escapes one element according to the failure
 * mode, and then steps again. The direct coders keep nothing between steps, while the code set
 * coders hold converted output not yet delivered, which getState and setState save and restore.
 * encodeAllInto and decodeAll run this loop over a whole text.
 */
#include <platform/System/IO/Encoding.hpp>

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>

#include <platform/Foreign/CString.hpp>
#include <platform/System/IO/Error.hpp>

namespace platform {

namespace {

String asciiString(std::string_view s) { return String(s.begin(), s.end()); }

[[noreturn]] void codingError(const char* location, std::string_view description) {
  IOError e = mkIOError(IOErrorType::InvalidArgument, asciiString(location), nullptr, std::nullopt);
  e.ioe_description = asciiString(description);
  throwIO(e);
}

std::string hexByte(unsigned b) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string s = "0x";
  s.push_back(digits[(b >> 4) & 0xF]);
  s.push_back(digits[b & 0xF]);
  return s;
}

// Gives at least four digits: a leading zero is dropped only in the top two of the six positions.
// So 0x41 becomes U+0041 and 0x1F600 becomes U+1F600.
std::string codePointText(Char c) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string s;
  for (int shift = 20; shift >= 0; shift -= 4) {
    unsigned d = (c >> shift) & 0xF;
    if (d != 0 || !s.empty() || shift < 16) s.push_back(digits[d]);
  }
  return "U+" + s;
}

}  // namespace

// ---- recovery ---------------------------------------------------------------------------------

std::pair<ByteBuffer, CharBuffer> recoverDecode(CodingFailureMode mode, ByteBuffer input, CharBuffer output) {
  // Deals with exactly one byte, the one at bufL, so the input must not be empty and bufL must
  // already stand on the byte that failed.
  Word8 b = input.bufRaw[input.bufL];
  switch (mode) {
    case CodingFailureMode::ErrorOnCodingFailure:
      // codingError does not return, so control cannot run on into the next case.
      codingError("recoverDecode", "cannot decode byte " + hexByte(b));
    case CodingFailureMode::IgnoreCodingFailure:
      ++input.bufL;
      return {settleInput(input), output};
    case CodingFailureMode::TransliterateCodingFailure:
      // With no room for the replacement both buffers go back unmoved. The caller sees that
      // nothing changed and has to provide space before it calls again.
      if (output.isFull()) return {input, output};
      output.bufRaw[output.bufR++] = 0xFFFD;
      ++input.bufL;
      return {settleInput(input), output};
    case CodingFailureMode::RoundtripFailure:
      // Bytes below 0x80 decode in every ASCII-based code set; an escape for one could not
      // be told apart from a character on the way back.
      if (b < 0x80) codingError("recoverDecode", "cannot decode byte " + hexByte(b));
      if (output.isFull()) return {input, output};
      output.bufRaw[output.bufR++] = detail::escapeByte(b);
      ++input.bufL;
      return {settleInput(input), output};
  }
  __builtin_unreachable();
}

std::pair<CharBuffer, ByteBuffer> recoverEncode(CodingFailureMode mode, CharBuffer input, ByteBuffer output) {
  Char c = input.bufRaw[input.bufL];
  switch (mode) {
    case CodingFailureMode::ErrorOnCodingFailure:
      codingError("recoverEncode", "cannot encode character " + codePointText(c));
    case CodingFailureMode::IgnoreCodingFailure:
      ++input.bufL;
      return {settleInput(input), output};
    case CodingFailureMode::TransliterateCodingFailure:
      if (output.isFull()) return {input, output};
      output.bufRaw[output.bufR++] = '?';
      ++input.bufL;
      return {settleInput(input), output};
    case CodingFailureMode::RoundtripFailure:
      if (!detail::isByteEscape(c)) codingError("recoverEncode", "cannot encode character " + codePointText(c));
      if (output.isFull()) return {input, output};
      // The escape holds its byte as an offset from 0xDC00: 0xDCE9 goes out as the byte 0xE9.
      output.bufRaw[output.bufR++] = static_cast<Word8>(c - 0xDC00);
      ++input.bufL;
      return {settleInput(input), output};
  }
  __builtin_unreachable();
}

namespace {
// Wraps a plain step function as a codec. The buffer positions are all that such a coder needs
// between calls, so the saved state is an empty value and restoring it does nothing.
template <class From, class To>
BufferCodec<From, To> stateless(std::function<CodingStep<From, To>(Buffer<From>, Buffer<To>)> step,
                                std::function<std::pair<Buffer<From>, Buffer<To>>(Buffer<From>, Buffer<To>)> rec) {
  BufferCodec<From, To> c;
  c.encode = std::move(step);
  c.recover = std::move(rec);
  c.close = [] {};
  c.getState = [] { return CodecState(); };
  c.setState = [](const CodecState&) {};
  return c;
}
}  // namespace

TextDecoder statelessDecoder(CodingFailureMode mode,
                             std::function<CodingStep<Word8, Char>(ByteBuffer, CharBuffer)> step) {
  return stateless<Word8, Char>(std::move(step),
                                [mode](ByteBuffer i, CharBuffer o) { return recoverDecode(mode, i, o); });
}
TextEncoder statelessEncoder(CodingFailureMode mode,
                             std::function<CodingStep<Char, Word8>(CharBuffer, ByteBuffer)> step) {
  return stateless<Char, Word8>(std::move(step),
                                [mode](CharBuffer i, ByteBuffer o) { return recoverEncode(mode, i, o); });
}

// ---- UTF-8 ------------------------------------------------------------------------------------

CodingStep<Word8, Char> utf8Decode(ByteBuffer in, CharBuffer out) {
  const Word8* p = in.bufRaw;
  Char* q = out.bufRaw;
  Int ir = in.bufL, iw = in.bufR, ow = out.bufR, os = out.bufSize;
  CodingProgress why = InputUnderflow;
  while (ir < iw) {
    if (ow >= os) {
      why = OutputUnderflow;
      break;
    }
    // ASCII runs are widened in bulk.
    std::size_t room = static_cast<std::size_t>(std::min(iw - ir, os - ow));
    // The length handed over is the smaller of the input left and the output room, so the copy
    // below needs no bounds checks of its own.
    std::size_t run = detail::asciiPrefix(p + ir, room);
    for (std::size_t k = 0; k < run; ++k) q[ow + static_cast<Int>(k)] = p[ir + static_cast<Int>(k)];
    ir += static_cast<Int>(run);
    ow += static_cast<Int>(run);
    // The run may have used up either side. Going round again lets the checks at the top choose
    // between InputUnderflow and OutputUnderflow.
    if (ir >= iw || ow >= os) continue;
    detail::Utf8Step st = detail::utf8Step(p + ir, static_cast<std::size_t>(iw - ir));
    // Only a lead byte from 0xC2 to 0xF4 can start a multi-byte sequence, so other failing bytes
    // are invalid even at the very end of the input. An E2 82 at the end stays unconsumed, since a
    // following AC would complete it.
    if (!st.ok) {
      // A valid start cut off by the end of the input waits for more input.
      why = (ir + static_cast<Int>(st.length) >= iw && p[ir] >= 0xC2 && p[ir] <= 0xF4) ? InputUnderflow
                                                                                      : InvalidSequence;
      break;
    }
    q[ow++] = st.c;
    ir += st.length;
  }
  in.bufL = ir;
  out.bufR = ow;
  return {why, settleInput(in), out};
}

CodingStep<Char, Word8> utf8Encode(CharBuffer in, ByteBuffer out) {
  const Char* p = in.bufRaw;
  Word8* q = out.bufRaw;
  Int ir = in.bufL, iw = in.bufR, ow = out.bufR, os = out.bufSize;
  CodingProgress why = InputUnderflow;
  while (ir < iw) {
    Char c = p[ir];
    if (c < 0x80) {
      if (ow >= os) {
        why = OutputUnderflow;
        break;
      }
      // The character at ir is ASCII and there is room for it, so at least one is copied here and
      // the outer loop advances.
      Int n = std::min(iw - ir, os - ow);
      Int k = 0;
      while (k < n && p[ir + k] < 0x80) {
        q[ow + k] = static_cast<Word8>(p[ir + k]);
        ++k;
      }
      ir += k;
      ow += k;
      continue;
    }
    // Nothing is written for such a code point. In the round-trip mode recoverEncode turns a byte
    // escape that stops here back into its byte.
    if (!detail::isScalarValue(c)) {
      why = InvalidSequence;
      break;
    }
    Int need = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    // The whole sequence has to fit before its first byte is written, so the output never ends in
    // part of a character and the next call can start again at the same one.
    if (os - ow < need) {
      why = OutputUnderflow;
      break;
    }
    if (need == 2) {
      q[ow] = static_cast<Word8>(0xC0 | (c >> 6));
      q[ow + 1] = static_cast<Word8>(0x80 | (c & 0x3F));
    } else if (need == 3) {
      // The 16 bits are split 4, 6 and 6. U+20AC gives 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C,
      // which is E2 82 AC.
      q[ow] = static_cast<Word8>(0xE0 | (c >> 12));
      q[ow + 1] = static_cast<Word8>(0x80 | ((c >> 6) & 0x3F));
      q[ow + 2] = static_cast<Word8>(0x80 | (c & 0x3F));
    } else {
      q[ow] = static_cast<Word8>(0xF0 | (c >> 18));
      q[ow + 1] = static_cast<Word8>(0x80 | ((c >> 12) & 0x3F));
      q[ow + 2] = static_cast<Word8>(0x80 | ((c >> 6) & 0x3F));
      q[ow + 3] = static_cast<Word8>(0x80 | (c & 0x3F));
    }
    ow += need;
    ++ir;
  }
  in.bufL = ir;
  out.bufR = ow;
  return {why, settleInput(in), out};
}

// ---- UTF-16LE ---------------------------------------------------------------------------------

CodingStep<Word8, Char> utf16leDecode(ByteBuffer in, CharBuffer out) {
  const Word8* p = in.bufRaw;
  Int ir = in.bufL, iw = in.bufR, ow = out.bufR, os = out.bufSize;
  // This is also the answer when half a unit or half a pair remains. Those bytes stay in the
  // input, so a caller at the end of its data has to look for leftovers and not only at the
  // progress value.
  CodingProgress why = InputUnderflow;
  while (true) {
    if (ir >= iw) break;
    if (ow >= os) {
      why = OutputUnderflow;
      break;
    }
    if (iw - ir < 2) break;  // an odd trailing byte waits for more input
    // The low byte comes first: AC 20 reads as 0x20AC.
    Char u1 = static_cast<Char>(p[ir] | (p[ir + 1] << 8));
    if (u1 < 0xD800 || u1 > 0xDFFF) {
      out.bufRaw[ow++] = u1;
      ir += 2;
      continue;
    }
    // What is left here is a low surrogate with no high one before it, which cannot start a pair.
    if (u1 > 0xDBFF) {
      why = InvalidSequence;
      break;
    }
    if (iw - ir < 4) break;  // a high surrogate at the end waits for its partner
    Char u2 = static_cast<Char>(p[ir + 2] | (p[ir + 3] << 8));
    if (u2 < 0xDC00 || u2 > 0xDFFF) {
      why = InvalidSequence;
      break;
    }
    // Each half carries ten bits of the code point less 0x10000. The bytes 3D D8 00 DE give 0xD83D
    // and 0xDE00, and 0xF400 + 0x200 + 0x10000 is U+1F600.
    out.bufRaw[ow++] = ((u1 - 0xD800) << 10) + (u2 - 0xDC00) + 0x10000;
    ir += 4;
  }
  in.bufL = ir;
  out.bufR = ow;
  return {why, settleInput(in), out};
}

CodingStep<Char, Word8> utf16leEncode(CharBuffer in, ByteBuffer out) {
  Int ir = in.bufL, iw = in.bufR, ow = out.bufR, os = out.bufSize;
  Word8* q = out.bufRaw;
  CodingProgress why = InputUnderflow;
  while (ir < iw) {
    Char c = in.bufRaw[ir];
    if (!detail::isScalarValue(c)) {
      why = InvalidSequence;
      break;
    }
    if (c < 0x10000) {
      if (os - ow < 2) {
        why = OutputUnderflow;
        break;
      }
      q[ow] = static_cast<Word8>(c);
      q[ow + 1] = static_cast<Word8>(c >> 8);
      ow += 2;
    } else {
      if (os - ow < 4) {
        why = OutputUnderflow;
        break;
      }
      Char n = c - 0x10000;
      // This undoes the sum in utf16leDecode. For U+1F600, n is 0xF600, so hi is 0xD800 + 0x3D and
      // lo is 0xDC00 + 0x200.
      Char hi = 0xD800 + (n >> 10), lo = 0xDC00 + (n & 0x3FF);
      q[ow] = static_cast<Word8>(hi);
      q[ow + 1] = static_cast<Word8>(hi >> 8);
      q[ow + 2] = static_cast<Word8>(lo);
      q[ow + 3] = static_cast<Word8>(lo >> 8);
      ow += 4;
    }
    ++ir;
  }
  in.bufL = ir;
  out.bufR = ow;
  return {why, settleInput(in), out};
}

namespace {
String modeName(String base, CodingFailureMode mode) {
  switch (mode) {
    case CodingFailureMode::ErrorOnCodingFailure: return base;
    case CodingFailureMode::IgnoreCodingFailure: return base + U"//IGNORE";
    case CodingFailureMode::TransliterateCodingFailure: return base + U"//TRANSLIT";
    case CodingFailureMode::RoundtripFailure: return base + U"//ROUNDTRIP";
  }
  return base;
}
}  // namespace

TextEncoding mkUTF8(CodingFailureMode mode) {
  return TextEncoding{modeName(U"UTF-8", mode), [mode] { return statelessDecoder(mode, utf8Decode); },
                      [mode] { return statelessEncoder(mode, utf8Encode); }};
}
TextEncoding mkUTF16LE(CodingFailureMode mode) {
  return TextEncoding{modeName(U"UTF-16LE", mode), [mode] { return statelessDecoder(mode, utf16leDecode); },
                      [mode] { return statelessEncoder(mode, utf16leEncode); }};
}
const TextEncoding& utf8() {
  static const TextEncoding e = mkUTF8(ErrorOnCodingFailure);
  return e;
}
const TextEncoding& utf16le() {
  static const TextEncoding e = mkUTF16LE(ErrorOnCodingFailure);
  return e;
}

// ---- code sets through the locale conversions -----------------------------------------------

namespace {

// The conversions work on whole runs, so the coders keep what they converted and not yet
// delivered. The input run stays unconsumed until its output has been delivered, so a coder
// stopped by a full output is simply called again with the same input.
template <class Out>
struct Pending {
  std::basic_string<Out> data;  // converted, not yet delivered
  std::size_t delivered = 0;
  // This is an index like bufL, not a count. It holds only while the same input comes back with
  // its positions unchanged.
  Int inputEnd = 0;   // where the converted run ends in the input
  bool active = false;
  bool invalidAfter = false;  // the element at inputEnd cannot be converted
};

// Limits the characters taken by one conversion, which bounds both the output held in Pending and
// the text encoded a second time after a failure.
constexpr std::size_t encodeChunk = 4096;

// Delivers pending output; true when all of it is delivered.
template <class Out>
bool drain(Pending<Out>& st, Buffer<Out>& out) {
  // The delivered count lasts across calls. Ten pending elements and four free places a call go
  // out as 4, 4 and 2, and only the third call returns true.
  std::size_t left = st.data.size() - st.delivered;
  std::size_t room = static_cast<std::size_t>(out.bufSize - out.bufR);
  std::size_t k = std::min(left, room);
  std::memcpy(out.bufRaw + out.bufR, st.data.data() + st.delivered, k * sizeof(Out));
  out.bufR += static_cast<Int>(k);
  st.delivered += k;
  return st.delivered == st.data.size();
}

template <class In, class Out, class Convert>
CodingStep<In, Out> pendingStep(Pending<Out>& st, Buffer<In> in, Buffer<Out> out, Convert&& convert) {
  while (true) {
    // While a run is active it must not be converted again, because part of its output may already
    // be with the caller.
    if (!st.active) {
      if (in.bufL >= in.bufR) return {InputUnderflow, settleInput(in), out};
      convert(in, st);  // fills data, inputEnd, invalidAfter
      st.delivered = 0;
      st.active = true;
    }
    // The input goes back untouched, with bufL still at the start of the run, so that inputEnd
    // stays right for the next call.
    if (!drain(st, out)) return {OutputUnderflow, in, out};
    in.bufL = st.inputEnd;
    st.active = false;
    // The good part before the failure has been delivered by now and bufL stands on the failing
    // element, which is where recover looks for it.
    if (st.invalidAfter) return {InvalidSequence, settleInput(in), out};
  }
}

template <class From, class To>
BufferCodec<From, To> pendingCodec(
    CodingFailureMode mode, std::function<void(const Buffer<From>&, Pending<To>&)> convert,
    std::function<std::pair<Buffer<From>, Buffer<To>>(CodingFailureMode, Buffer<From>, Buffer<To>)> rec) {
  // The closures share one Pending through this pointer, even when the codec is copied. getState
  // takes a copy of the value, so later steps do not alter a saved state.
  auto st = std::make_shared<Pending<To>>();
  BufferCodec<From, To> c;
  c.encode = [st, convert](Buffer<From> in, Buffer<To> out) { return pendingStep(*st, in, out, convert); };
  c.recover = [mode, rec](Buffer<From> in, Buffer<To> out) { return rec(mode, in, out); };
  c.close = [st] { *st = Pending<To>(); };
  c.getState = [st] { return CodecState(*st); };
  c.setState = [st](const CodecState& s) {
    // A state of another type yields a null pointer here and leaves the current one as it is.
    if (const auto* p = std::any_cast<Pending<To>>(&s)) *st = *p;
  };
  return c;
}

}  // namespace

TextEncoding mkCodesetEncoding(const std::string& codeset, CodingFailureMode mode) {
  auto decode = [codeset, mode] {
    return pendingCodec<Word8, Char>(
        mode,
        [codeset, mode](const ByteBuffer& in, Pending<Char>& st) {
          std::string_view bytes(reinterpret_cast<const char*>(in.bufRaw + in.bufL),
                                 static_cast<std::size_t>(in.bufR - in.bufL));
          st.invalidAfter = false;
          st.inputEnd = in.bufR;
          String chars;
          // In this mode the whole input counts as converted and invalidAfter stays false, so
          // decoding does not stop at InvalidSequence.
          if (mode == RoundtripFailure) {
            // Undecodable bytes become escapes.
            chars = detail::decodeWithCodeset(codeset, bytes);
          } else {
            // Outside the round-trip mode an undecodable byte is a failure: convert only the
            // bytes before it, which is work linear in their count (a step per failure that
            // decoded all the rest made a run of failures quadratic).
            auto [clean, end] = detail::decodeWithCodesetPrefix(codeset, bytes);
            chars = std::move(clean);
            // The prefix length counts from bufL: with bufL at 3 and five good bytes, inputEnd
            // becomes 8 and the byte at 8 is the one reported.
            if (end < bytes.size()) {
              st.inputEnd = in.bufL + static_cast<Int>(end);
              st.invalidAfter = true;
            }
          }
          st.data = std::move(chars);
        },
        [](CodingFailureMode m, ByteBuffer i, CharBuffer o) { return recoverDecode(m, i, o); });
  };
  auto encode = [codeset, mode] {
    return pendingCodec<Char, Word8>(
        mode,
        [codeset, mode](const CharBuffer& in, Pending<Word8>& st) {
          std::size_t n = std::min(static_cast<std::size_t>(in.bufR - in.bufL), encodeChunk);
          std::u32string_view chars(in.bufRaw + in.bufL, n);
          if (mode != RoundtripFailure) {
            // Escapes are characters like any other surrogate outside the round-trip mode.
            auto bad = std::find_if(chars.begin(), chars.end(), [](Char c) { return detail::isByteEscape(c); });
            // The run is cut at the first escape, and the shorter length marks the failure further
            // down.
            chars = chars.substr(0, static_cast<std::size_t>(bad - chars.begin()));
          }
          std::size_t badIndex = chars.size();
          std::optional<std::string> bytes = detail::encodeWithCodeset(codeset, chars, &badIndex);
          // A failed conversion yields no bytes at all, so the part before badIndex is encoded
          // again by itself. With ten characters and badIndex 4, four are encoded and inputEnd is
          // bufL + 4.
          if (!bytes) {
            chars = chars.substr(0, badIndex);
            bytes = detail::encodeWithCodeset(codeset, chars, nullptr);
            if (!bytes) bytes.emplace();
          }
          st.data.assign(bytes->begin(), bytes->end());
          st.inputEnd = in.bufL + static_cast<Int>(chars.size());
          // A run shorter than n means that the character after it failed. An empty run therefore
          // reports a failure at once, and pendingStep cannot loop without advancing.
          st.invalidAfter = chars.size() < n;
        },
        [](CodingFailureMode m, CharBuffer i, ByteBuffer o) { return recoverEncode(m, i, o); });
  };
  String name(codeset.begin(), codeset.end());
  return TextEncoding{modeName(std::move(name), mode), decode, encode};
}

std::string fileSystemCodeset() {
  // The locale the environment names, looked up without touching the program's locale. The
  // answer for one set of variables is kept per thread, so a call costs three lookups.
  const char* vars[] = {std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")};
  std::string key;
  for (const char* v : vars) {
    key += v ? v : "";
    // The NUL keeps neighbouring values apart, so "a" followed by "b" is a different key from "ab"
    // followed by nothing. Unset and empty variables give the same key.
    key.push_back('\0');
  }
  thread_local std::string cachedKey;
  thread_local std::string cachedCodeset;
  thread_local bool cached = false;
  if (cached && key == cachedKey) return cachedCodeset;
  std::string codeset;
  if (locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
    const char* cs = nl_langinfo_l(CODESET, loc);
    // The text belongs to the locale object, so it has to be copied before freelocale.
    codeset = cs ? cs : "";
    freelocale(loc);
  } else {
    // newlocale fails when the environment names a locale that the system does not have. The
    // fallback answer is cached like any other.
    codeset = localeEncodingName();
  }
  cachedKey = std::move(key);
  cachedCodeset = codeset;
  cached = true;
  return codeset;
}

// File names may hold bytes that the code set cannot decode, so these are kept as escapes instead
// of raising an error. The code set is asked for on each call, so a changed environment shows in
// the next encoding made.
TextEncoding getFileSystemEncoding() { return mkCodesetEncoding(fileSystemCodeset(), RoundtripFailure); }

// ---- driving loops ---------------------------------------------------------------------------

std::optional<ByteBuffer> fillOutputBuffer(TextEncoder& enc, CharBuffer input, ByteBuffer output) {
  // An empty result means that the output was too small, and the caller has to start over with a
  // larger one, because the positions reached are not handed back.
  while (true) {
    CodingStep<Char, Word8> st = enc.encode(input, output);
    input = st.input;
    output = st.output;
    // This comes before the test for a full output, so a text that fills the region exactly counts
    // as done.
    if (input.isEmpty()) return output;
    if (st.progress == OutputUnderflow) return std::nullopt;
    auto [in2, out2] = enc.recover(input, output);
    // When recover moved nothing, another round would repeat this one forever. A full output
    // explains it and asks for more room; otherwise it is an error.
    if (in2.bufL == input.bufL && in2.bufR == input.bufR && out2.bufR == output.bufR) {
      if (output.isFull()) return std::nullopt;
      codingError("encodeAll", "the encoder makes no progress");
    }
    input = in2;
    output = out2;
  }
}

void encodeAllInto(TextEncoder& enc, std::u32string_view s, void (*sink)(void*, const Word8*, std::size_t),
                   void* context) {
  const std::size_t n = s.size();
  std::size_t limit = 0, size = 0;
  // The limit is 16 * (n + 1) + 64 bytes. For three characters that is 128, and the region grows
  // 4, 8, 16, 32, 64, 128 before the attempt is given up.
  if (__builtin_mul_overflow(n + 1, std::size_t{16}, &limit) || __builtin_add_overflow(limit, 64, &limit) ||
      limit > static_cast<std::size_t>(INT64_MAX))
    throw std::bad_alloc();
  size = n + 1;
  CodecState start = enc.getState();
  constexpr std::size_t stackRegion = 512;
  Word8 small[stackRegion];
  for (bool first = true;; first = false) {
    // A pass that ran out of room may leave undelivered output in the encoder, which would
    // otherwise come out at the head of the next pass.
    if (!first) enc.setState(start);
    std::unique_ptr<Word8[]> heap;
    Word8* region = small;
    if (size > stackRegion) {
      heap.reset(new Word8[size]);
      region = heap.get();
    }
    CharBuffer in{const_cast<Char*>(s.data()), static_cast<Int>(n), 0, static_cast<Int>(n)};
    ByteBuffer out{region, static_cast<Int>(size), 0, 0};
    if (std::optional<ByteBuffer> r = fillOutputBuffer(enc, in, out)) {
      // The region is on the stack or owned by this round of the loop, so the sink must use or
      // copy the bytes before it returns.
      sink(context, region + r->bufL, static_cast<std::size_t>(r->bufR - r->bufL));
      return;
    }
    if (size >= limit) {
      IOError e = mkIOError(IOErrorType::ResourceExhausted, U"encodeAll", nullptr, std::nullopt);
      e.ioe_description = U"the encoded text does not fit in 16 bytes a character";
      throwIO(e);
    }
    // Capping the doubled size gives the limit itself one attempt before the error above. The
    // doubling cannot overflow, since size is below a limit that fits in 63 bits.
    size = std::min(size * 2, limit);
  }
}

EncodedBytes encodeAll(TextEncoder& enc, std::u32string_view s) {
  EncodedBytes e;
  encodeAllWith(enc, s, [&](const Word8* p, std::size_t n) {
    // At least one byte is allocated, so begin is not null even for an empty result.
    e.storage.reset(new Word8[std::max<std::size_t>(n, 1)]);
    std::memcpy(e.storage.get(), p, n);
    e.begin = e.storage.get();
    e.size = n;
  });
  return e;
}

String decodeAll(TextDecoder& dec, const Word8* bytes, std::size_t len) {
  const std::size_t cap = std::max<std::size_t>(len, 1);
  String res;
  std::size_t written = 0;
  ByteBuffer in{const_cast<Word8*>(bytes), static_cast<Int>(len), 0, static_cast<Int>(len)};
  while (true) {
    // Growing the string may move its storage, so the output buffer is built anew from res.data()
    // in each round. The slack is cut off at the end.
    res.resize(written + cap);
    CharBuffer out{res.data() + written, static_cast<Int>(cap), 0, 0};
    CodingStep<Word8, Char> st = dec.encode(in, out);
    written += static_cast<std::size_t>(st.output.bufR);
    if (st.input.isEmpty()) break;
    if (st.progress == OutputUnderflow) {
      if (st.output.bufR == 0 && st.input.bufL == in.bufL) codingError("decodeAll", "the decoder makes no progress");
      in = st.input;
      continue;
    }
    // Input left over after InputUnderflow is a sequence cut off by the end of the data. No more
    // bytes will come, so it goes to recover just as an invalid one does.
    auto [in2, out2] = dec.recover(st.input, st.output);
    // recover continues in the buffer the step has already filled, so only the difference is new.
    written += static_cast<std::size_t>(out2.bufR - st.output.bufR);
    bool stalled = in2.bufL == st.input.bufL && in2.bufR == st.input.bufR && out2.bufR == st.output.bufR;
    // A full output is no stall, because the next round brings fresh room. Nor is it one if the
    // step itself consumed input.
    if (stalled && !st.output.isFull() && st.input.bufL == in.bufL)
      codingError("decodeAll", "the decoder makes no progress");
    in = in2;
    if (in.isEmpty()) break;
  }
  res.resize(written);
  return res;
}

}  // namespace platform
