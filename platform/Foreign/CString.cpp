/*
 * Converts between bytes in a named character set and strings of code points, with undecodable
 * bytes carried as escape code points. The name is classified on each call: UTF-8 and ASCII take
 * direct routines, and other names go through an iconv descriptor cached per thread, falling back
 * to ASCII when none can be opened. Cached descriptors keep shift state from earlier calls, so
 * each iconv conversion resets its descriptor before feeding input. The locale functions at the
 * end look up the current name and delegate to the codeset functions.
 */
#include <platform/Foreign/CString.hpp>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace platform {

namespace {

enum class Codeset { Utf8, Ascii, Other };

// Classifies a character-set name, ignoring case, '-' and '_'.
Codeset classify(std::string_view name) {
  std::string key;
  for (char ch : name) {
    if (ch == '-' || ch == '_') continue;
    // Upper-cased by hand so the result does not depend on the current locale: "utf-8" and "UTF_8"
    // both become "UTF8".
    key.push_back(ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch);
  }
  if (key == "UTF8") return Codeset::Utf8;
  if (key == "ANSIX3.41968" || key == "ASCII" || key == "USASCII" || key == "646") return Codeset::Ascii;
  return Codeset::Other;
}

// ---- UTF-8 and ASCII ----

String decodeUtf8Escaping(std::string_view in) {
  String out;
  // An ill-formed piece is escaped byte by byte, so a piece of length 2 leaves two escape code
  // points.
  detail::decodeUtf8Into(in, out, [](const unsigned char* p, unsigned length, String& o) {
    for (unsigned k = 0; k < length; ++k) o.push_back(detail::escapeByte(p[k]));
    return true;
  });
  return out;
}

String decodeAsciiEscaping(std::string_view in) {
  String out;
  out.reserve(in.size());
  for (char ch : in) {
    auto b = static_cast<unsigned char>(ch);
    out.push_back(b < 0x80 ? Char{b} : detail::escapeByte(b));
  }
  return out;
}

std::optional<std::string> fail(std::size_t index, std::size_t* unencodableIndex) {
  if (unencodableIndex) *unencodableIndex = index;
  return std::nullopt;
}

// With utf8 false, U+00E9 fails while the escape U+DCE9 still writes byte 0xE9 (0xDCE9 - 0xDC00).
// On failure the partial output is discarded.
std::optional<std::string> encodeDirect(std::u32string_view s, bool utf8, std::size_t* unencodableIndex) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    Char c = s[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (detail::isByteEscape(c)) {
      out.push_back(static_cast<char>(c - 0xDC00));
    } else if (utf8 && detail::isScalarValue(c)) {
      detail::appendUtf8(out, c);
    } else {
      return fail(i, unencodableIndex);
    }
  }
  return out;
}

// ---- iconv ----

// iconv_open's failure value, (iconv_t)-1.
inline iconv_t noConverter() noexcept { return reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }
// Naming the byte order keeps a byte order mark out of the stream and fixes four bytes per
// character, lowest first, as appendUnits and encodeIconv assume on any host.
constexpr const char* kUnits = "UTF-32LE";

// The converters of one thread for the character set it used last. A converter holds
// shift state, so converters are never shared between threads.
struct Converters {
  std::string codeset;
  iconv_t decoder = noConverter();
  iconv_t encoder = noConverter();
  // Set on the first attempt even if it fails, so an unknown name is not looked up again until
  // another character set is selected.
  bool decoderTried = false, encoderTried = false;

  Converters() = default;
  // A copy would hold the same descriptors and close them a second time.
  Converters(const Converters&) = delete;
  Converters& operator=(const Converters&) = delete;
  ~Converters() { close(); }

  void close() {
    if (decoder != noConverter()) iconv_close(decoder);
    if (encoder != noConverter()) iconv_close(encoder);
    decoder = encoder = noConverter();
    decoderTried = encoderTried = false;
  }
  // Switching names closes both descriptors and clears the tried flags, so the next getDecoder or
  // getEncoder opens one for the new name.
  void select(const std::string& name) {
    if (name == codeset) return;
    close();
    codeset = name;
  }
  iconv_t getDecoder() {
    if (!decoderTried) {
      decoderTried = true;
      decoder = iconv_open(kUnits, codeset.c_str());
    }
    return decoder;
  }
  iconv_t getEncoder() {
    if (!encoderTried) {
      encoderTried = true;
      encoder = iconv_open(codeset.c_str(), kUnits);
    }
    return encoder;
  }
};

// The reference is to the calling thread's single object; a later call with a different name
// closes the descriptors obtained through it.
Converters& converters(const std::string& codeset) {
  thread_local Converters c;
  c.select(codeset);
  return c;
}

void appendUnits(String& out, const char* from, const char* to) {
  for (; from + 4 <= to; from += 4) {
    // Going through unsigned char stops a byte such as 0xE9 from sign-extending; E9 00 00 00 gives
    // U+00E9.
    auto u = [&](int k) { return static_cast<Char>(static_cast<unsigned char>(from[k])); };
    out.push_back(u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24));
  }
}

// Decodes `in` onto out. An invalid or truncated sequence has its first byte escaped and
// the decoding goes on after it, or with stopAtInvalid ends the decoding; the result is the
// offset where it ended (in.size() when it did not end early).
std::size_t decodeIconvInto(iconv_t cd, std::string_view in, String& out, bool stopAtInvalid) {
  // Clears shift state left by the previous use of this cached descriptor.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // iconv does not write through its input pointer; its interface predates const.
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  char buf[4096];
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    std::size_t r = iconv(cd, &src, &left, &dst, &room);
    // Saved at once, because appending to the string may allocate and change errno.
    int err = errno;
    appendUnits(out, buf, dst);
    if (r != static_cast<std::size_t>(-1)) break;
    // The output buffer was merely full; src and left already point past what was converted, so
    // the loop resumes there.
    if (err == E2BIG) continue;
    if (stopAtInvalid) break;
    // iconv leaves src at the start of the bad sequence. Only that one byte is escaped; the bytes
    // after it are tried again as a fresh sequence.
    out.push_back(detail::escapeByte(static_cast<unsigned char>(*src)));
    ++src;
    --left;
  }
  // A call without input makes the converter write out any characters it still holds back.
  char* dst = buf;
  std::size_t room = sizeof buf;
  iconv(cd, nullptr, nullptr, &dst, &room);
  appendUnits(out, buf, dst);
  return in.size() - left;
}

String decodeIconv(iconv_t cd, std::string_view in) {
  String out;
  out.reserve(in.size());
  decodeIconvInto(cd, in, out, false);
  return out;
}

// The characters before the first invalid or truncated sequence, and its offset.
std::pair<String, std::size_t> decodeIconvPrefix(iconv_t cd, std::string_view in) {
  String out;
  std::size_t end = decodeIconvInto(cd, in, out, true);
  return {std::move(out), end};
}

// Runs the encoder over `units` (UTF-32LE) into out, or with no units writes what returns
// it to its initial shift state; false on an unencodable character, with `consumed` the
// number of characters converted before it.
bool runEncoder(iconv_t cd, std::string& units, std::string& out, std::size_t& consumed) {
  char* src = units.empty() ? nullptr : units.data();
  std::size_t left = units.size();
  char buf[4096];
  while (true) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    // The null input form is the flush, which is why encodeIconv must not pass an empty run when
    // it means to convert characters.
    std::size_t r = src ? iconv(cd, &src, &left, &dst, &room) : iconv(cd, nullptr, nullptr, &dst, &room);
    int err = errno;
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (r != static_cast<std::size_t>(-1)) return true;
    if (err != E2BIG) {
      // Four bytes per character: with 12 bytes of units and 8 left, one character was converted.
      // Left untouched on success.
      consumed = (units.size() - left) / 4;
      return false;
    }
  }
}

// Alternates between runs of scalar values, converted by iconv, and runs of byte escapes, copied
// raw. Here i is the start of the current run and j its end.
std::optional<std::string> encodeIconv(iconv_t cd, std::u32string_view s, std::size_t* unencodableIndex) {
  std::string out;
  out.reserve(s.size());
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string units;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = i;
    units.clear();
    for (; j < s.size() && detail::isScalarValue(s[j]); ++j) {
      Char c = s[j];
      for (int k = 0; k < 4; ++k) units.push_back(static_cast<char>((c >> (8 * k)) & 0xFF));
    }
    std::size_t consumed = 0;
    // The count is relative to the run: a run starting at 5 with 1 character consumed reports
    // index 6.
    if (!units.empty() && !runEncoder(cd, units, out, consumed)) return fail(i + consumed, unencodableIndex);
    if (j == s.size()) break;
    if (!detail::isByteEscape(s[j])) return fail(j, unencodableIndex);
    // Back to the initial shift state before raw bytes.
    std::string none;
    // Without this, a stateful encoding would leave the raw bytes to be read in whatever shift
    // state the last character needed.
    runEncoder(cd, none, out, consumed);
    for (; j < s.size() && detail::isByteEscape(s[j]); ++j) out.push_back(static_cast<char>(s[j] - 0xDC00));
    i = j;
  }
  std::string none;
  std::size_t consumed = 0;
  // Ends the text in the initial shift state, so that bytes appended after it are read correctly.
  runEncoder(cd, none, out, consumed);
  return out;
}

}  // namespace

namespace detail {

String decodeWithCodeset(const std::string& codeset, std::string_view bytes) {
  switch (classify(codeset)) {
    case Codeset::Utf8: return decodeUtf8Escaping(bytes);
    case Codeset::Ascii: return decodeAsciiEscaping(bytes);
    case Codeset::Other: break;
  }
  iconv_t cd = converters(codeset).getDecoder();
  if (cd == noConverter()) return decodeAsciiEscaping(bytes);
  return decodeIconv(cd, bytes);
}

std::pair<String, std::size_t> decodeWithCodesetPrefix(const std::string& codeset, std::string_view bytes) {
  Codeset kind = classify(codeset);
  iconv_t cd = noConverter();
  if (kind == Codeset::Other) {
    cd = converters(codeset).getDecoder();
    // An unopenable character set joins the ASCII case here, so the iconv call at the end always
    // has a valid descriptor.
    if (cd == noConverter()) kind = Codeset::Ascii;
  }
  switch (kind) {
    case Codeset::Utf8: {
      // The well-formed prefix first, so that the characters take room for it alone.
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
      std::size_t end = 0;
      // Each round skips a run of ASCII, then checks one longer sequence. For 61 C3 A9 FF, end
      // goes 1, 3 and stops at FF, giving two characters and offset 3.
      while (end < bytes.size()) {
        end += detail::asciiPrefix(p + end, bytes.size() - end);
        if (end == bytes.size()) break;
        detail::Utf8Step st = detail::utf8Step(p + end, bytes.size() - end);
        if (!st.ok) break;
        end += st.length;
      }
      String out;
      detail::decodeUtf8Into(bytes.substr(0, end), out, [](const unsigned char*, unsigned, String&) { return false; });
      return {std::move(out), end};
    }
    case Codeset::Ascii: {
      std::size_t end = 0;
      while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80) ++end;
      return {String(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end)), end};
    }
    case Codeset::Other: break;
  }
  return decodeIconvPrefix(cd, bytes);
}

std::optional<std::string> encodeWithCodeset(const std::string& codeset, std::u32string_view s,
                                             std::size_t* unencodableIndex) {
  switch (classify(codeset)) {
    case Codeset::Utf8: return encodeDirect(s, true, unencodableIndex);
    case Codeset::Ascii: return encodeDirect(s, false, unencodableIndex);
    case Codeset::Other: break;
  }
  iconv_t cd = converters(codeset).getEncoder();
  if (cd == noConverter()) return encodeDirect(s, false, unencodableIndex);
  return encodeIconv(cd, s, unencodableIndex);
}

}  // namespace detail

std::string localeEncodingName() {
  // A null argument queries the thread's locale without changing it. LC_GLOBAL_LOCALE is not a
  // valid argument for nl_langinfo_l, hence the two calls.
  locale_t current = uselocale(static_cast<locale_t>(nullptr));
  const char* name = current == LC_GLOBAL_LOCALE ? nl_langinfo(CODESET) : nl_langinfo_l(CODESET, current);
  // Copied because later locale calls may overwrite the C library's string.
  return name ? std::string(name) : std::string();
}

String decodeLocale(std::string_view bytes) { return detail::decodeWithCodeset(localeEncodingName(), bytes); }

std::optional<std::string> encodeLocale(std::u32string_view s, std::size_t* unencodableIndex) {
  return detail::encodeWithCodeset(localeEncodingName(), s, unencodableIndex);
}

String peekCString(const char* s) { return s ? decodeLocale(std::string_view(s)) : String(); }

}  // namespace platform
