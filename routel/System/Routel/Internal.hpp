/*
 * Works on the text of a path alone: it keeps no state and never asks the file system, so ".." is
 * an ordinary name and is not resolved. Small functions first find positions, namely the length of
 * the drive prefix and the index where a file name or extension begins, and the operations then
 * cut or join strings there. driveLen is the base of most of this, so a change to it reaches
 * splitting, joining, normalising and validity alike. Equality compares normal forms, and
 * makeRelative builds on that equality. Helpers that return a View point into their argument,
 * which has to outlive the result.
 */
#pragma once
// The file path rules, written once over a unit type and a rule set.
//
// `PathRules<Windows, U>` holds every path operation for one rule set (POSIX when Windows
// is false) over strings of units U:
//   char32_t  character strings (`String`)
//   char      the bytes of a `PosixString`
//   char16_t  the 16-bit units of a `WindowsString`
// Arguments are views, results fresh strings of the same unit type; the front ends
// (routel/System/Routel/Posix.hpp, Windows.hpp and the OsPath modules) convert their own
// string types in and out. Units are compared by their codes alone, so bytes of a UTF-8
// sequence and surrogate units never match an ASCII separator.
//
// Case mapping (Windows rule sets only): characters go through the simple Unicode case
// mappings; 16-bit units are read as code points through the same mappings, surrogate units
// staying as they are. The POSIX rule sets never change case.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Data/Char.hpp>

namespace routel::detail {

template <class U>
constexpr std::uint32_t unitCode(U u) noexcept {
  if constexpr (std::is_same_v<U, char>) {
    // Plain char may be signed; without this step the byte 0xE9 would widen to 0xFFFFFFE9 and
    // could pass for a control or fail a range test.
    return static_cast<unsigned char>(u);
  } else {
    return static_cast<std::uint32_t>(u);
  }
}

template <class U>
U lowerUnit(U u) noexcept {
  if constexpr (std::is_same_v<U, char32_t>) {
    return platform::toLower(u);
  } else if constexpr (std::is_same_v<U, char16_t>) {
    if (u >= 0xD800 && u <= 0xDFFF) return u;
    return static_cast<char16_t>(platform::toLower(static_cast<char32_t>(u)) & 0xFFFFu);
  } else {
    return u;
  }
}

template <class U>
U upperUnit(U u) noexcept {
  if constexpr (std::is_same_v<U, char32_t>) {
    return platform::toUpper(u);
  } else if constexpr (std::is_same_v<U, char16_t>) {
    if (u >= 0xD800 && u <= 0xDFFF) return u;
    return static_cast<char16_t>(platform::toUpper(static_cast<char32_t>(u)) & 0xFFFFu);
  } else {
    return u;
  }
}

template <bool Windows, class U>
struct PathRules {
  using Str = std::basic_string<U>;
  using View = std::basic_string_view<U>;
  using Split = std::pair<Str, Str>;
  using Index = std::size_t;

  static constexpr U unit(char c) noexcept { return static_cast<U>(c); }
  static constexpr bool is(U u, char c) noexcept { return unitCode(u) == static_cast<unsigned char>(c); }

  // ---- separators ----------------------------------------------------------------------
  static constexpr U pathSeparator = Windows ? U('\\') : U('/');
  static constexpr U searchPathSeparator = Windows ? U(';') : U(':');
  static constexpr U extSeparator = U('.');

  // Under the POSIX rules a backslash is an ordinary name character.
  static constexpr bool isPathSeparator(U u) noexcept { return is(u, '/') || (Windows && is(u, '\\')); }
  static constexpr bool isSearchPathSeparator(U u) noexcept { return is(u, Windows ? ';' : ':'); }
  static constexpr bool isExtSeparator(U u) noexcept { return is(u, '.'); }
  static constexpr bool isLetter(U u) noexcept {
    std::uint32_t c = unitCode(u);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  static Str pathSeparators() {
    if constexpr (Windows) {
      return Str{U('\\'), U('/')};
    } else {
      return Str{U('/')};
    }
  }

  static Str cat(View a, View b) {
    Str r;
    r.reserve(a.size() + b.size());
    r.append(a);
    r.append(b);
    return r;
  }
  static Str cat(View a, U u, View b) {
    Str r;
    r.reserve(a.size() + 1 + b.size());
    r.append(a);
    r.push_back(u);
    r.append(b);
    return r;
  }
  static bool endsWithSep(View p) noexcept { return !p.empty() && isPathSeparator(p.back()); }
  // Gives the first index at or after from that holds no separator, so from itself when there is
  // none to skip.
  static Index sepRun(View p, Index from) noexcept {
    while (from < p.size() && isPathSeparator(p[from])) ++from;
    return from;
  }
  // Also true for an empty view; callers that need at least one separator have to know that p is
  // not empty.
  static bool allSeps(View p) noexcept { return sepRun(p, 0) == p.size(); }

  // ---- search paths --------------------------------------------------------------------
  static std::vector<Str> splitSearchPath(View s) {
    std::vector<Str> out;
    Index start = 0;
    for (;;) {
      Index end = start;
      while (end < s.size() && !isSearchPathSeparator(s[end])) ++end;
      View e = s.substr(start, end - start);
      // An empty entry means the current directory under the POSIX rules, so "a::b" gives "a",
      // ".", "b", and is skipped under the Windows rules. Quotes are removed only after the cut at
      // the separator, so a semicolon inside quotes still splits.
      if (e.empty()) {
        if constexpr (!Windows) out.push_back(Str{U('.')});
      } else if (Windows && e.size() >= 2 && is(e.front(), '"') && is(e.back(), '"')) {
        out.emplace_back(e.substr(1, e.size() - 2));
      } else {
        out.emplace_back(e);
      }
      // The test comes after the entry is stored, so a trailing separator yields one more empty
      // entry: "a:" gives "a" and "." under the POSIX rules. It also keeps start within s for the
      // next substr.
      if (end == s.size()) break;
      start = end + 1;
    }
    return out;
  }

  // ---- drives (lengths of the drive prefix) --------------------------------------------
  static std::optional<Index> driveLetterLen(View p) noexcept {
    // The separators after the colon belong to the drive: "C:\x" gives 3, "C:x" gives 2. A result
    // of exactly 2 is how isRelativeDrive knows a drive without a root.
    if (p.size() < 2 || !isLetter(p[0]) || !is(p[1], ':')) return std::nullopt;
    return sepRun(p, 2);
  }
  static Index shareNameEnd(View p, Index from) noexcept {
    while (from < p.size() && !isPathSeparator(p[from])) ++from;
    return sepRun(p, from);
  }
  static std::optional<Index> driveShareLen(View p) noexcept {
    // The share name and the separators after it count as the drive: "\\srv\dir" gives 6.
    if (p.size() < 2 || !isPathSeparator(p[0]) || !isPathSeparator(p[1])) return std::nullopt;
    return shareNameEnd(p, 2);
  }
  static std::optional<Index> driveUNCLen(View p) noexcept {
    if (p.size() < 4 || !isPathSeparator(p[0]) || !isPathSeparator(p[1]) || !is(p[2], '?') ||
        !isPathSeparator(p[3]))
      return std::nullopt;
    View xs = p.substr(4);
    // Index 8 is the first unit after the UNC marker and its separator, so "\\?\UNC\srv\x" gives
    // 12. The other form holds a letter drive after the four-unit prefix: "\\?\C:\x" gives 4 + 3 =
    // 7.
    if (xs.size() >= 4 && is(upperUnit(xs[0]), 'U') && is(upperUnit(xs[1]), 'N') && is(upperUnit(xs[2]), 'C') &&
        isPathSeparator(xs[3]))
      return shareNameEnd(p, 8);
    if (auto n = driveLetterLen(xs)) return 4 + *n;
    return std::nullopt;
  }
  static Index driveLen(View p) noexcept {
    if constexpr (Windows) {
      if (auto n = driveLetterLen(p)) return *n;
      // Has to be tried before the share form, which accepts the same two leading separators and
      // would end the drive of "\\?\C:\x" after 4 units instead of 7.
      if (auto n = driveUNCLen(p)) return *n;
      if (auto n = driveShareLen(p)) return *n;
      return 0;
    } else {
      // The whole run of leading slashes is the drive, so "//usr" has a drive of length 2 and a
      // path without a leading slash has none.
      return sepRun(p, 0);
    }
  }
  static Split cut(View p, Index k) { return {Str(p.substr(0, k)), Str(p.substr(k))}; }
  static std::optional<Split> cutMaybe(View p, std::optional<Index> k) {
    if (!k) return std::nullopt;
    return cut(p, *k);
  }

  static Split splitDrive(View p) { return cut(p, driveLen(p)); }
  static Str takeDrive(View p) { return Str(p.substr(0, driveLen(p))); }
  static Str dropDrive(View p) { return Str(p.substr(driveLen(p))); }
  static bool hasDrive(View p) noexcept { return driveLen(p) != 0; }
  static bool isDrive(View p) noexcept { return !p.empty() && driveLen(p) == p.size(); }
  static bool isRelativeDrive(View p) noexcept {
    auto n = driveLetterLen(p);
    return n && *n == 2;
  }
  static bool isLetterColon(View a) noexcept { return a.size() == 2 && isLetter(a[0]) && is(a[1], ':'); }
  static Str joinDrive(View a, View b) {
    if (a.empty()) return Str(b);
    if (b.empty()) return Str(a);
    if (isPathSeparator(a.back())) return cat(a, b);
    // A separator here would change the meaning: "C:" and "x" join to "C:x", relative to that
    // drive, while "C:\x" starts at its root.
    if (Windows && isLetterColon(a)) return cat(a, b);
    return cat(a, pathSeparator, b);
  }
  static std::optional<Split> readDriveLetter(View p) { return cutMaybe(p, driveLetterLen(p)); }
  static std::optional<Split> readDriveUNC(View p) { return cutMaybe(p, driveUNCLen(p)); }
  static std::optional<Split> readDriveShare(View p) { return cutMaybe(p, driveShareLen(p)); }
  static Split readDriveShareName(View n) { return cut(n, shareNameEnd(n, 0)); }
  static Split addSlash(View a, View xs) {
    // Moves the leading separators of xs to the end of a; with none there, both parts come back
    // unchanged.
    Index k = sepRun(xs, 0);
    return {cat(a, xs.substr(0, k)), Str(xs.substr(k))};
  }

  // ---- file names ----------------------------------------------------------------------
  static Index afterLastSep(View p) noexcept {
    Index k = p.size();
    while (k > 0 && !isPathSeparator(p[k - 1])) --k;
    return k;
  }
  // Where splitFileName_ cuts p.
  static Index fileNameCut(View p) noexcept {
    Index k = afterLastSep(p);
    if constexpr (!Windows) {
      return k;
    } else {
      View front = p.substr(0, k);
      if (front.empty()) {
        auto n = driveLetterLen(p);
        // Without a separator only a letter drive can come before the name, so "C:x" is cut at 2
        // and "x" at 0.
        return n ? *n : 0;
      }
      if (front.size() == 1 || !isPathSeparator(front[0])) return k;
      // The front is just two separators, so what follows is a share name and belongs to the
      // drive: "\\srv" has an empty file name.
      if (front.size() == 2) return p.size();
      if (auto n = driveUNCLen(front); n && *n == front.size()) {
        // Complete only when it ends in separators preceded by ':' (a letter drive).
        Index j = front.size();
        while (j > 0 && isPathSeparator(front[j - 1])) --j;
        bool complete = j < front.size() && j > 0 && is(front[j - 1], ':');
        // In "\\?\UNC\srv" the front ends in "C" before its separator, so the whole path counts as
        // drive. In "\\?\C:\x" it ends in a colon, and the cut stays at 7, before "x".
        if (!complete) return p.size();
      }
      if (isPathSeparator(front[1]) && front.size() == 4 && is(front[2], '?') && isPathSeparator(front[3])) {
        // The front is only the four-unit prefix, so a letter drive may still follow it: "\\?\C:x"
        // is cut at 4 + 2 = 6.
        if (auto n = driveLetterLen(p.substr(k))) return k + *n;
      }
      return k;
    }
  }
  static Split splitFileName_(View p) { return cut(p, fileNameCut(p)); }
  static Str dotSlash() { return Str{U('.'), U('/')}; }
  static Split splitFileName(View p) {
    Index k = fileNameCut(p);
    // The directory part is never empty here: "a" gives "./" and "a". splitFileName_ leaves it
    // empty instead, and then its two parts always concatenate back to p.
    if (k == 0) return {dotSlash(), Str(p)};
    return cut(p, k);
  }
  static Str takeFileName(View p) { return Str(p.substr(fileNameCut(p))); }
  static Str dropFileName(View p) {
    Index k = fileNameCut(p);
    return k == 0 ? dotSlash() : Str(p.substr(0, k));
  }
  // Goes through combine, so a name that is itself rooted replaces the whole path: "a/b" with "/c"
  // gives "/c". replaceDirectory uses joinDrive, which always keeps both parts.
  static Str replaceFileName(View p, View n) { return combine(p.substr(0, fileNameCut(p)), n); }
  static Str replaceDirectory(View p, View d) { return joinDrive(d, p.substr(fileNameCut(p))); }
  static Str takeDirectory(View p) {
    Index k = fileNameCut(p);
    // "a" has no directory part and gives "."; "a/b" gives "a", and "/a" gives "/" because a drive
    // keeps its separator.
    if (k == 0) return Str{U('.')};
    return dropTrailingPathSeparator(p.substr(0, k));
  }

  static bool hasTrailingPathSeparator(View p) noexcept { return endsWithSep(p); }
  static Str addTrailingPathSeparator(View p) {
    if (endsWithSep(p)) return Str(p);
    return cat(p, pathSeparator, View());
  }
  static View dropTrailingView(View p) noexcept {
    // A path that is all drive stays whole: "/" and "C:\" would otherwise lose their root.
    if (!endsWithSep(p) || isDrive(p)) return p;
    Index k = p.size();
    while (k > 0 && isPathSeparator(p[k - 1])) --k;
    // Reached only by a lone separator under the Windows rules, where it is no drive; it is kept
    // rather than turned into an empty path.
    if (k == 0) return p.substr(p.size() - 1);
    return p.substr(0, k);
  }
  static Str dropTrailingPathSeparator(View p) { return Str(dropTrailingView(p)); }

  // ---- joining and splitting -----------------------------------------------------------
  static Str combine(View a, View b) {
    // A rooted second path wins and the first is dropped: "a" with "/b" gives "/b". Under the
    // Windows rules the next test does the same for "C:b", which begins with no separator.
    if (!b.empty() && isPathSeparator(b[0])) return Str(b);
    if (hasDrive(b)) return Str(b);
    return joinDrive(a, b);
  }
  // The right fold of combine over ps, from the empty path. The sum so far is kept reversed,
  // so that putting an element in front of it costs only that element: a path of n
  // components joins in time linear in its length. Whether the sum so far stands on its own
  // (combine then returns it unchanged) depends only on its first two units: it begins with
  // a separator, or (the one drive form that does not) with a letter and a colon.
  template <class Seq>
  static Str joinPath(const Seq& ps) {
    Str rev;
    for (auto it = ps.rbegin(); it != ps.rend(); ++it) {
      View x(*it);
      if (!rev.empty()) {
        // The sum is reversed, so its last unit is the first one of the path. For "a", "/b", "c"
        // the sum reads "c", then "c/b/"; that begins with a separator, so "a" is skipped and the
        // result is "/b/c".
        const U head[2] = {rev.back(), rev.size() >= 2 ? rev[rev.size() - 2] : U(0)};
        if (isPathSeparator(head[0]) || hasDrive(View(head, rev.size() >= 2 ? 2 : 1))) continue;
        // An empty element must not add a separator in front of the sum, which would turn a
        // relative path into a rooted one.
        if (x.empty()) continue;
        if (!isPathSeparator(x.back()) && !(Windows && isLetterColon(x))) rev.push_back(pathSeparator);
      }
      rev.append(x.rbegin(), x.rend());
    }
    std::reverse(rev.begin(), rev.end());
    return rev;
  }
  // The pieces of splitPath as (start, end) positions.
  static std::vector<std::pair<Index, Index>> pathPieces(View p) {
    std::vector<std::pair<Index, Index>> out;
    forEachPathPiece(p, [&out](Index a, Index b) { out.emplace_back(a, b); });
    return out;
  }
  // Calls visit(start, end) for each piece of splitPath, in order, without storing them.
  template <class Visit>
  static void forEachPathPiece(View p, Visit&& visit) {
    // The pieces follow each other without gaps and keep their trailing separators, so together
    // they spell p again: "/a//b" gives (0,1), (1,4), (4,5). An empty p has none.
    Index d = driveLen(p);
    if (d != 0) visit(Index{0}, d);
    Index i = d;
    while (i < p.size()) {
      Index j = i;
      while (j < p.size() && !isPathSeparator(p[j])) ++j;
      // This also moves j on when the piece starts at a separator, as in "\a" under the Windows
      // rules, so each turn consumes at least one unit and the loop ends.
      j = sepRun(p, j);
      visit(i, j);
      i = j;
    }
  }
  static std::vector<Str> splitPath(View p) {
    std::vector<Str> out;
    for (auto [a, b] : pathPieces(p)) out.emplace_back(p.substr(a, b - a));
    return out;
  }
  static std::vector<Str> splitDirectories(View p) {
    std::vector<Str> out;
    // A drive piece keeps its separator while the others lose theirs: "/a/b/" gives "/", "a", "b".
    for (auto [a, b] : pathPieces(p)) out.emplace_back(dropTrailingView(p.substr(a, b - a)));
    return out;
  }

  // ---- extensions ----------------------------------------------------------------------
  // Where splitExtension cuts p (p.size() when there is no extension).
  static Index extensionCut(View p) noexcept {
    Index i = p.size();
    while (i > 0 && !isExtSeparator(p[i - 1])) --i;
    if (i == 0) return p.size();
    // The last dot lies inside the drive, as in "\\srv.com", and so starts no extension.
    if (Windows && driveLen(p.substr(0, i)) == i) return p.size();
    for (Index j = i; j < p.size(); ++j)
      if (isPathSeparator(p[j])) return p.size();
    // No separator follows the last dot here, so it lies in the last component; i is one past it,
    // and the cut leaves the dot with the extension. "a.tar.gz" is cut at 5, ".profile" at 0, and
    // "a." gives the extension ".".
    return i - 1;
  }
  static Index extensionsCut(View p) noexcept {
    // The search starts at the file name, so dots in directories do not count: "d.x/a.tar.gz" is
    // cut at 5 and gives ".tar.gz".
    Index k = fileNameCut(p);
    while (k < p.size() && !isExtSeparator(p[k])) ++k;
    return k;
  }
  static Split splitExtension(View p) { return cut(p, extensionCut(p)); }
  static Str takeExtension(View p) { return Str(p.substr(extensionCut(p))); }
  static Str dropExtension(View p) { return Str(p.substr(0, extensionCut(p))); }
  static Split splitExtensions(View p) { return cut(p, extensionsCut(p)); }
  static Str takeExtensions(View p) { return Str(p.substr(extensionsCut(p))); }
  static Str dropExtensions(View p) { return Str(p.substr(0, extensionsCut(p))); }
  static Str dotted(View e) {
    if (!e.empty() && isExtSeparator(e[0])) return Str(e);
    return cat(View(), extSeparator, e);
  }
  static Str addExtension(View p, View e) {
    if (e.empty()) return Str(p);
    Index d = driveLen(p);
    // The drive is set apart so that joinDrive can add a separator the drive lacks: "\\srv" with
    // "x" gives "\\srv\.x", where plain appending would change the share name.
    return joinDrive(p.substr(0, d), cat(p.substr(d), dotted(e)));
  }
  static Str replaceExtension(View p, View e) { return addExtension(p.substr(0, extensionCut(p)), e); }
  static Str replaceExtensions(View p, View e) { return addExtension(p.substr(0, extensionsCut(p)), e); }
  static bool hasExtension(View p) noexcept {
    for (Index i = fileNameCut(p); i < p.size(); ++i)
      if (isExtSeparator(p[i])) return true;
    return false;
  }
  static bool isExtensionOf(View e, View p) {
    // The added dot makes the match start at an extension boundary: "gz" and "tar.gz" fit
    // "a.tar.gz", but "ar.gz" does not.
    Str e1 = dotted(e);
    View exts = p.substr(extensionsCut(p));
    return exts.size() >= e1.size() && exts.substr(exts.size() - e1.size()) == View(e1);
  }
  static std::optional<Str> stripExtension(View e, View p) {
    // An empty extension strips nothing and still succeeds; an empty optional means only that p
    // does not end in e.
    if (e.empty()) return Str(p);
    Str e1 = dotted(e);
    if (p.size() >= e1.size() && p.substr(p.size() - e1.size()) == View(e1)) return Str(p.substr(0, p.size() - e1.size()));
    return std::nullopt;
  }
  static Str takeBaseName(View p) {
    View f = p.substr(fileNameCut(p));
    // Only the last extension goes: "d/b.tar.gz" gives "b.tar". replaceBaseName likewise keeps
    // just that last one.
    return Str(f.substr(0, extensionCut(f)));
  }
  static Str replaceBaseName(View p, View n) {
    Index k = fileNameCut(p);
    View b = p.substr(k);
    return joinDrive(p.substr(0, k), addExtension(n, b.substr(extensionCut(b))));
  }

  // ---- normalisation, equality, relative paths -----------------------------------------
  static Str driveNormalForm(View d) {
    if (d.empty()) return Str();
    if constexpr (!Windows) {
      return Str{U('/')};
    } else {
      if (isLetter(d[0]) && d.size() >= 2 && is(d[1], ':')) {
        Str r{upperUnit(d[0]), U(':')};
        if (d.size() > 2) r.push_back(U('\\'));
        return r;
      }
      Str r(d);
      for (U& u : r)
        if (isPathSeparator(u)) u = U('\\');
      return r;
    }
  }
  static Str normalise(View p) {
    // For "/a/./b//" under the POSIX rules, the drive is "/", the pieces are "a", ".", "b", those
    // kept join to "a/b", and the trailing separator is put back once: "/a/b/".
    Index dl = driveLen(p);
    View d = p.substr(0, dl);
    View r = p.substr(dl);
    Str d1 = driveNormalForm(d);
    std::vector<View> pieces;
    auto spans = pathPieces(r);
    pieces.reserve(spans.size());
    for (auto [a, b] : spans) pieces.push_back(dropTrailingView(r.substr(a, b - a)));
    static constexpr U sepUnit[1] = {pathSeparator};
    // Only the Windows rules leave a leading separator outside the drive, as in "/a"; this turns
    // it into a backslash, since joinPath copies separators as they are.
    if (!pieces.empty() && allSeps(pieces.front())) pieces.front() = View(sepUnit, 1);
    std::vector<View> kept;
    kept.reserve(pieces.size());
    for (View v : pieces)
      if (!(v.size() == 1 && isExtSeparator(v[0]))) kept.push_back(v);
    Str j = joinPath(kept);
    Str inter = (d1.empty() && j.empty()) ? Str{U('.')} : joinDrive(d1, j);
    // A final "." after a separator also names a directory, so "a/." becomes "a/" although its "."
    // piece was dropped.
    bool namesDir = endsWithSep(r) || (!r.empty() && isExtSeparator(r.back()) && endsWithSep(r.substr(0, r.size() - 1)));
    // Nothing is added behind a relative drive: "C:.\" is reduced to "C:", and a separator there
    // would make it the root of the drive.
    if (namesDir && !endsWithSep(inter) && !isRelativeDrive(d)) inter.push_back(pathSeparator);
    return inter;
  }
  static Str comparable(View p) {
    Str n = normalise(p);
    if constexpr (Windows)
      for (U& u : n) u = lowerUnit(u);
    // Trailing separators are dropped after normalising, so "a/" equals "a", although normalise
    // itself keeps them apart.
    return Str(dropTrailingView(n));
  }
  static bool equalRoutel(View a, View b) {
    if (a == b) return true;
    return comparable(a) == comparable(b);
  }
  // True only under the Windows rules, for a path such as "\x"; under the POSIX rules a leading
  // slash is already a drive.
  static bool singleRooted(View x) noexcept { return !x.empty() && isPathSeparator(x[0]) && !hasDrive(x); }
  static Str takeAbs(View x) {
    if (singleRooted(x)) return Str{pathSeparator};
    Str d = takeDrive(x);
    // Letter case and separator style must not matter when two roots are compared, so "C:/" and
    // "c:\" both give "c:\".
    for (U& u : d) u = isPathSeparator(u) ? pathSeparator : lowerUnit(u);
    return d;
  }
  static View dropAbs(View x) noexcept {
    if (singleRooted(x)) return x.substr(1);
    return x.substr(driveLen(x));
  }
  static std::pair<View, View> component(View z) noexcept {
    // Returns the first name and what follows it, both without leading separators: "a//b" gives
    // "a" and "b", and an empty view gives two empty ones.
    Index i = sepRun(z, 0);
    Index j = i;
    while (j < z.size() && !isPathSeparator(z[j])) ++j;
    return {z.substr(i, j - i), z.substr(sepRun(z, j))};
  }
  static Str makeRelative(View root, View p) {
    if (equalRoutel(root, p)) return Str{U('.')};
    // Each turn takes one component off both paths: "/a/b" and "/a/b/c" leave "c". Different roots
    // or a differing component return p unchanged, so no ".." is ever produced. When p runs out
    // first, its empty component differs from an ordinary name and p is returned too.
    if (takeAbs(root) != takeAbs(p)) return Str(p);
    View x = dropAbs(root);
    View y = dropAbs(p);
    for (;;) {
      if (x.empty()) return Str(y.substr(sepRun(y, 0)));
      auto [x1, x2] = component(x);
      auto [y1, y2] = component(y);
      if (!equalRoutel(x1, y1)) return Str(p);
      x = x2;
      y = y2;
    }
  }
  static bool isRelative(View p) noexcept {
    Index dl = driveLen(p);
    // Under the Windows rules "C:x" is relative, and so is "\x", which has no drive.
    return dl == 0 || isRelativeDrive(p.substr(0, dl));
  }
  static bool isAbsolute(View p) noexcept { return !isRelative(p); }

  // ---- validity ------------------------------------------------------------------------
  static constexpr bool isBadCharacter(U u) noexcept {
    std::uint32_t c = unitCode(u);
    return c < 32 || c == '"' || c == '*' || c == ':' || c == '<' || c == '>' || c == '?' || c == '|';
  }
  static constexpr std::string_view badElements[23] = {
      "CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
      "COM8", "COM9", "LPT1", "LPT2", "LPT3",   "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
  // Whether a name with its extensions already dropped names a reserved device: trailing
  // spaces removed, then each unit upper-cased.
  static bool reservedKey(View a) noexcept {
    Index n = a.size();
    while (n > 0 && is(a[n - 1], ' ')) --n;
    // The bounds are the lengths of the shortest and longest names in the table, CON and CLOCK$;
    // adding a name outside them needs a change here.
    if (n < 3 || n > 6) return false;
    for (std::string_view name : badElements) {
      if (name.size() != n) continue;
      bool same = true;
      for (Index i = 0; i < n && same; ++i) same = unitCode(upperUnit(a[i])) == static_cast<unsigned char>(name[i]);
      if (same) return true;
    }
    return false;
  }
  static bool isReservedComponent(View c) noexcept {
    // The trailing separator has to go first, because extensionsCut looks only behind the last
    // one. All extensions are ignored, so "nul.tar.gz" is reserved as well.
    View t = dropTrailingView(c);
    return reservedKey(t.substr(0, extensionsCut(t)));
  }
  static bool hasNul(View p) noexcept {
    for (U u : p)
      if (unitCode(u) == 0) return true;
    return false;
  }
  static bool isValid(View p) noexcept {
    if (p.empty() || hasNul(p)) return false;
    if constexpr (Windows) {
      Index dl = driveLen(p);
      View d = p.substr(0, dl);
      View r = p.substr(dl);
      // Only the part after the drive is tested, since a drive may hold a colon or a question
      // mark.
      for (U u : r)
        if (isBadCharacter(u)) return false;
      for (auto [a, b] : pathPieces(r))
        if (isReservedComponent(r.substr(a, b - a))) return false;
      // Refuses a share drive without a name, such as "\\"; the next test refuses a UNC drive that
      // lacks its closing separator, such as "\\?\UNC\srv". makeValid repairs these same two
      // cases.
      if (driveShareLen(d) && allSeps(d)) return false;
      if (driveUNCLen(d) && !endsWithSep(d)) return false;
    }
    return true;
  }
  static Str makeValid(View p) {
    if (p.empty()) return Str{U('_')};
    if constexpr (!Windows) {
      Str r(p);
      for (U& u : r)
        if (unitCode(u) == 0) u = U('_');
      return r;
    } else {
      Index dl = driveLen(p);
      View d = p.substr(0, dl);
      View r = p.substr(dl);
      if (driveShareLen(d) && allSeps(d)) {
        Str out(d.substr(0, 2));
        for (char c : std::string_view("drive")) out.push_back(U(c));
        return out;
      }
      // The added separator completes the drive, so the nested call does not come back here:
      // "\\?\D:f" goes on as "\\?\D:\f".
      if (driveUNCLen(d) && !endsWithSep(d)) return makeValid(cat(d, U('\\'), r));
      // A NUL inside the drive is repaired like one elsewhere; nothing else there changes.
      Str d1(d);
      for (U& u : d1)
        if (unitCode(u) == 0) u = U('_');
      Str r1(r);
      for (U& u : r1)
        if (isBadCharacter(u)) u = U('_');
      std::vector<Str> parts;
      View rv(r1);
      for (auto [a, b] : pathPieces(rv)) {
        View c = rv.substr(a, b - a);
        Index s = 0;
        while (s < c.size() && !isPathSeparator(c[s])) ++s;
        View name = c.substr(0, s);
        // Bad characters are replaced by now, so the name is checked in its repaired form.
        // "nul.txt\" is taken apart as "nul", ".txt" and the separator, and becomes "nul_.txt\".
        Index x = extensionsCut(name);
        if (reservedKey(name.substr(0, x))) {
          Str fixed = cat(name.substr(0, x), U('_'), View());
          parts.push_back(cat(addExtension(fixed, name.substr(x)), c.substr(s)));
        } else {
          parts.emplace_back(c);
        }
      }
      // The pieces still carry their own separators, so joining them does not double any.
      return joinDrive(d1, joinPath(parts));
    }
  }
};

// Compiled once in the library for the four rule sets.
extern template struct PathRules<false, char32_t>;
extern template struct PathRules<true, char32_t>;
extern template struct PathRules<false, char>;
extern template struct PathRules<true, char16_t>;

}  // namespace routel::detail
