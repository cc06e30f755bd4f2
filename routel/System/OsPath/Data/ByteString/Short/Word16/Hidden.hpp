#pragma once
// A short byte string of 16-bit units with the interface of a list of units: construction,
// both ends, indexing, transformation, folds, searches, slicing and splitting.
//
// Names live in `routel::ShortWord16` (they are the list names). Shared rules:
//  - An operation on a string first checks its byte count and stops on an odd one with the
//    odd-length failure, before it looks at an index or calls a predicate (exceptions:
//    `indexMaybe` answers nothing for a negative index at once; `splitAt` with a count <= 0
//    and `takeWhileEnd` check later, as their comments say; `breakSubstring` and
//    `isInfixOf` check only through the split they make on a match).
//  - `head`, `last`, `tail`, `init`, `foldr1Prime` stop on an empty string with
//    "System.OsPath.Data.ByteString.Short.<name>: empty ShortByteString"; `foldl1`,
//    `foldl1Prime` and `foldr1` with the list folds' "…: empty structure"; `index` outside
//    the string with the index failure. These take their caller's location as a defaulted
//    last argument and report the chain of calls.
//  - Counts at or below 0 select no units; counts at or above the unit count select all.
//    Results equal to an input are that input (no copy).
//  - Lists produced on demand (`elemIndices`, `findIndices`, `splitWith`, `split`) are the
//    platform's `List`; the others are vectors.
//  - `foldr` hands f the rest of the fold as a callable that computes it when called, so f
//    may stop early; a fold that always calls it nests one call per unit, and that nesting
//    passes through the platform's stack guard (as the platform's lazy right folds do), so
//    it may be as deep as the thread's stack bound allows (`foldrPrime` is a loop).
#include <optional>
#include <source_location>
#include <tuple>
#include <utility>
#include <vector>

#include <platform/Data/Foldable.hpp>
#include <platform/Data/List.hpp>
#include <platform/Text/FixedTexts.hpp>
#include <routel/System/OsPath/Data/ByteString/Short/Internal/Hidden.hpp>

namespace routel::ShortWord16 {

using Here = std::source_location;

namespace detail {
inline std::size_t units(const ShortByteString& s) noexcept { return s.size() / 2; }
// A copy of units [from, to) (the input itself when that is all of it).
ShortByteString slice(const ShortByteString& s, std::size_t from, std::size_t to);
[[noreturn]] void emptyListFold(std::string_view text);
}  // namespace detail

// ---- construction ---------------------------------------------------------------------------
ShortByteString singleton(Word16 w);
inline ShortByteString pack(std::span<const Word16> units) { return packWord16(units); }
inline ShortByteString pack(std::initializer_list<Word16> units) { return packWord16(units); }
std::vector<Word16> unpack(const ShortByteString& s);
// c copies of w; c <= 0 gives the empty string; a size beyond memory raises std::bad_alloc.
ShortByteString replicate(Int c, Word16 w);

template <class F, class S>
ShortByteString unfoldr(F&& f, S seed) {
  std::vector<Word16> got;
  while (true) {
    std::optional<std::pair<Word16, S>> step = f(seed);
    if (!step) break;
    got.push_back(step->first);
    seed = std::move(step->second);
  }
  return packWord16(got);
}
// At most c units; the buffer grows as units arrive instead of being allocated at c.
template <class F, class S>
std::pair<ShortByteString, std::optional<S>> unfoldrN(Int c, F&& f, S seed) {
  if (c <= 0) return {ShortByteString(), std::optional<S>(std::move(seed))};
  std::vector<Word16> got;
  while (true) {
    std::optional<std::pair<Word16, S>> step = f(seed);
    if (!step) return {packWord16(got), std::nullopt};
    got.push_back(step->first);
    if (static_cast<Int>(got.size()) == c) return {packWord16(got), std::optional<S>(std::move(step->second))};
    seed = std::move(step->second);
  }
}

// ---- ends -------------------------------------------------------------------------------------
ShortByteString cons(Word16 w, const ShortByteString& s);
ShortByteString snoc(const ShortByteString& s, Word16 w);
std::optional<std::pair<Word16, ShortByteString>> uncons(const ShortByteString& s);
std::optional<std::tuple<Word16, Word16, ShortByteString>> uncons2(const ShortByteString& s);
std::optional<std::pair<ShortByteString, Word16>> unsnoc(const ShortByteString& s);
Word16 head(const ShortByteString& s, Here where = Here::current());
Word16 last(const ShortByteString& s, Here where = Here::current());
ShortByteString tail(const ShortByteString& s, Here where = Here::current());
ShortByteString init(const ShortByteString& s, Here where = Here::current());
Int numWord16(const ShortByteString& s);
Word16 index(const ShortByteString& s, Int i, Here where = Here::current());
std::optional<Word16> indexMaybe(const ShortByteString& s, Int i);

// ---- transformation ---------------------------------------------------------------------------
template <class F>
ShortByteString map(F&& f, const ShortByteString& s) {
  checkEven(s);
  std::size_t n = detail::units(s);
  return create(static_cast<Int>(s.size()), [&](const MBA& m) {
    for (std::size_t k = 0; k < n; ++k) writeWord16Array(m, static_cast<Int>(2 * k), f(unitAt(s, k)));
  });
}
ShortByteString reverse(const ShortByteString& s);

// ---- folds ------------------------------------------------------------------------------------
template <class F, class B>
B foldl(F&& f, B z, const ShortByteString& s) {
  checkEven(s);
  for (std::size_t k = 0, n = detail::units(s); k < n; ++k) z = f(std::move(z), unitAt(s, k));
  return z;
}
template <class F, class B>
B foldlPrime(F&& f, B z, const ShortByteString& s) {
  return foldl(std::forward<F>(f), std::move(z), s);
}
template <class F>
Word16 foldl1(F&& f, const ShortByteString& s) {
  checkEven(s);
  std::size_t n = detail::units(s);
  if (n == 0) detail::emptyListFold(platform::texts::foldl1Empty);
  Word16 acc = unitAt(s, 0);
  for (std::size_t k = 1; k < n; ++k) acc = f(acc, unitAt(s, k));
  return acc;
}
template <class F>
Word16 foldl1Prime(F&& f, const ShortByteString& s, Here where = Here::current()) {
  checkEven(s);
  if (s.null()) {
    platform::error(String(U"foldl1': empty structure"), operationCall("foldl1'", where));
  }
  return foldl1(std::forward<F>(f), s);
}

namespace detail {
// A position of the lazy right fold: unit k of s.
struct FoldrPos {
  const ShortByteString* s;
  std::size_t k;
  bool atEnd() const noexcept { return k >= units(*s); }
  FoldrPos next() const noexcept { return {s, k + 1}; }
  template <class Fn, class Rest>
  auto step(Fn& f, Rest&& rest) const {
    return f(unitAt(*s, k), std::forward<Rest>(rest));
  }
};
}  // namespace detail
// f(unit, rest) where rest() is the fold of the units after it.
template <class F, class B>
B foldr(F&& f, B z, const ShortByteString& s) {
  checkEven(s);
  return platform::detail::foldrLazyFrom(detail::FoldrPos{&s, 0}, f, z);
}
// f(unit, accumulated), from the last unit backwards.
template <class F, class B>
B foldrPrime(F&& f, B z, const ShortByteString& s) {
  checkEven(s);
  for (std::size_t k = detail::units(s); k > 0; --k) z = f(unitAt(s, k - 1), std::move(z));
  return z;
}
template <class F>
Word16 foldr1(F&& f, const ShortByteString& s) {
  checkEven(s);
  std::size_t n = detail::units(s);
  if (n == 0) detail::emptyListFold(platform::texts::foldr1Empty);
  Word16 acc = unitAt(s, n - 1);
  for (std::size_t k = n - 1; k > 0; --k) acc = f(unitAt(s, k - 1), acc);
  return acc;
}
template <class F>
Word16 foldr1Prime(F&& f, const ShortByteString& s, Here where = Here::current()) {
  checkEven(s);
  if (s.null()) errorEmptySBS("foldr1'", operationCall("foldr1'", where));
  return foldr1(std::forward<F>(f), s);
}

// ---- searches ---------------------------------------------------------------------------------
template <class P>
bool all(P&& p, const ShortByteString& s) {
  checkEven(s);
  for (std::size_t k = 0, n = detail::units(s); k < n; ++k)
    if (!p(unitAt(s, k))) return false;
  return true;
}
template <class P>
bool any(P&& p, const ShortByteString& s) {
  checkEven(s);
  for (std::size_t k = 0, n = detail::units(s); k < n; ++k)
    if (p(unitAt(s, k))) return true;
  return false;
}
bool elem(Word16 w, const ShortByteString& s);
std::optional<Int> elemIndex(Word16 w, const ShortByteString& s);
template <class P>
std::optional<Int> findIndex(P&& p, const ShortByteString& s) {
  Int i = findIndexOrLength(p, s);
  if (i == static_cast<Int>(detail::units(s))) return std::nullopt;
  return i;
}
template <class P>
std::optional<Word16> find(P&& p, const ShortByteString& s) {
  std::optional<Int> i = findIndex(std::forward<P>(p), s);
  if (!i) return std::nullopt;
  return unitAt(s, static_cast<std::size_t>(*i));
}
// The indices of the units satisfying p, produced as the list is read.
template <class P>
platform::List<Int> findIndices(P&& p, const ShortByteString& s) {
  checkEven(s);
  return platform::List<Int>::unfoldr(
      [p = std::decay_t<P>(std::forward<P>(p)), s](std::size_t k) -> std::optional<std::pair<Int, std::size_t>> {
        for (std::size_t n = detail::units(s); k < n; ++k)
          if (p(unitAt(s, k))) return std::pair{static_cast<Int>(k), k + 1};
        return std::nullopt;
      },
      std::size_t{0});
}
platform::List<Int> elemIndices(Word16 w, const ShortByteString& s);
Int count(Word16 w, const ShortByteString& s);
template <class P>
ShortByteString filter(P&& p, const ShortByteString& s) {
  checkEven(s);
  if (s.null()) return s;
  std::size_t n = detail::units(s);
  return createAndTrimPrime(static_cast<Int>(s.size()), [&](const MBA& m) {
    Int at = 0;
    for (std::size_t k = 0; k < n; ++k) {
      Word16 u = unitAt(s, k);
      if (p(u)) {
        writeWord16Array(m, at, u);
        at += 2;
      }
    }
    return at;
  });
}
template <class P>
std::pair<ShortByteString, ShortByteString> partition(P&& p, const ShortByteString& s) {
  checkEven(s);
  if (s.null()) return {s, s};
  std::size_t n = detail::units(s);
  return createAndTrimPrimePrime(static_cast<Int>(s.size()), [&](const MBA& yes, const MBA& no) {
    Int a = 0, b = 0;
    for (std::size_t k = 0; k < n; ++k) {
      Word16 u = unitAt(s, k);
      if (p(u)) {
        writeWord16Array(yes, a, u);
        a += 2;
      } else {
        writeWord16Array(no, b, u);
        b += 2;
      }
    }
    return std::pair{a, b};
  });
}

// ---- slicing ------------------------------------------------------------------------------
ShortByteString take(Int c, const ShortByteString& s);
ShortByteString takeEnd(Int c, const ShortByteString& s);
ShortByteString drop(Int c, const ShortByteString& s);
ShortByteString dropEnd(Int c, const ShortByteString& s);
// With c <= 0 the answer is (empty, s) without a check: an odd s fails when its back part is
// read as units.
std::pair<ShortByteString, ShortByteString> splitAt(Int c, const ShortByteString& s);

template <class P>
ShortByteString takeWhile(P&& p, const ShortByteString& s) {
  return take(findIndexOrLength([&](Word16 u) { return !p(u); }, s), s);
}
template <class P>
ShortByteString dropWhile(P&& p, const ShortByteString& s) {
  return drop(findIndexOrLength([&](Word16 u) { return !p(u); }, s), s);
}
// Scans first and checks the byte count when it cuts.
template <class P>
ShortByteString takeWhileEnd(P&& p, const ShortByteString& s) {
  return drop(findFromEndUntil([&](Word16 u) { return !p(u); }, s), s);
}
template <class P>
ShortByteString dropWhileEnd(P&& p, const ShortByteString& s) {
  checkEven(s);
  return take(findFromEndUntil([&](Word16 u) { return !p(u); }, s), s);
}
template <class P>
std::pair<ShortByteString, ShortByteString> break_(P&& p, const ShortByteString& s) {
  Int i = findIndexOrLength(p, s);
  if (i == static_cast<Int>(detail::units(s))) return {s, ShortByteString()};
  return splitAt(i, s);
}
template <class P>
std::pair<ShortByteString, ShortByteString> span(P&& p, const ShortByteString& s) {
  return break_([&](Word16 u) { return !p(u); }, s);
}
template <class P>
std::pair<ShortByteString, ShortByteString> breakEnd(P&& p, const ShortByteString& s) {
  checkEven(s);
  return splitAt(findFromEndUntil(p, s), s);
}
template <class P>
std::pair<ShortByteString, ShortByteString> spanEnd(P&& p, const ShortByteString& s) {
  checkEven(s);
  return splitAt(findFromEndUntil([&](Word16 u) { return !p(u); }, s), s);
}

// ---- splitting --------------------------------------------------------------------------------
// The pieces between the units satisfying p, each made when the list is read that far.
template <class P>
platform::List<ShortByteString> splitWith(P&& p, const ShortByteString& s) {
  checkEven(s);
  if (s.null()) return platform::List<ShortByteString>::nil();
  // The seed is the start of the next piece, or nothing after the last piece.
  using Seed = std::optional<std::size_t>;
  return platform::List<ShortByteString>::unfoldr(
      [p = std::decay_t<P>(std::forward<P>(p)), s](Seed from) -> std::optional<std::pair<ShortByteString, Seed>> {
        if (!from) return std::nullopt;
        std::size_t n = detail::units(s), k = *from;
        while (k < n && !p(unitAt(s, k))) ++k;
        ShortByteString piece = detail::slice(s, *from, k);
        if (k == n) return std::pair{std::move(piece), Seed()};
        return std::pair{std::move(piece), Seed(k + 1)};
      },
      Seed(0));
}
platform::List<ShortByteString> split(Word16 w, const ShortByteString& s);

// ---- sub-strings ------------------------------------------------------------------------------
// The first unit position where the pattern's bytes occur: (before, from there on).
std::pair<ShortByteString, ShortByteString> breakSubstring(const ShortByteString& pattern, const ShortByteString& s);
bool isInfixOf(const ShortByteString& pattern, const ShortByteString& s);

}  // namespace routel::ShortWord16
