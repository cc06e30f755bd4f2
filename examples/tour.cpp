// A tour of the suite: each library shows one thing it computes.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <foldera/System/Directory.hpp>
#include <horolo/Data/Time/Calendar.hpp>
#include <horolo/Data/Time/Clock.hpp>
#include <horolo/Data/Time/Format.hpp>
#include <horolo/Data/Time/LocalTime.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/String.hpp>
#include <serix/Data/Binary.hpp>
#include <trievo/Data/HashMap/Strict.hpp>
#include <trievo/Data/HashSet.hpp>
#include <bothy/Data/These.hpp>
#include <decima/Data/Scientific.hpp>
#include <digestive/Data/Hash.hpp>
#include <digitize/Data/Integer/Conversion.hpp>
#include <escapist/System/Console/ANSI/Codes.hpp>
#include <forkrand/System/Random/SplitMix.hpp>
#include <levena/Text/Levena/Bits.hpp>
#include <regroup/Data/Bifunctor/Assoc.hpp>
#include <snowmark/Data/UUID/Types.hpp>
#include <squeezo/Codec/Compression/GZip.hpp>
#include <succnum/Data/Peano.hpp>
#include <whisperdig/Data/Digest/Murmur32.hpp>
#include <capsdb/System/Console/Terminfo.hpp>
#include <cellref/Data/Cellref.hpp>
#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Trans/Store.hpp>
#include <coreshim/Data/List/Compat.hpp>
#include <faultline/Control/Monad/Catch.hpp>
#include <gridlo/Data/Array/Unboxed.hpp>
#include <heapra/Data/Heapra/Min.hpp>
#include <horoshim/Data/Time/Format/Compat.hpp>
#include <labelo/Data/Tagged.hpp>
#include <liftshim/Control/Monad/Trans/Instances.hpp>
#include <ordix/WithIndex.hpp>
#include <platform/Data/IORef.hpp>
#include <quillbuf/Quill/ByteString/Builder/HTTP.hpp>
#include <quillbuf/Quill/ByteString/Builder/Html/Utf8.hpp>
#include <recursa/Data/Fix.hpp>
#include <reflix/Language/Hostlang/Metra/Datatype.hpp>
#include <routel/System/Routel/Posix.hpp>
#include <routel/System/Routel/Windows.hpp>
#include <runecode/Data/ByteString/UTF8.hpp>
#include <spreadly/Data/Distributive.hpp>
#include <strayinst/Data/Strays/Instances.hpp>
#include <tasklet/Control/Concurrent/Async.hpp>
#include <zipwise/Data/Align.hpp>

// One step of a countdown as a layer of recursa's fixed points: the rest, or nothing at zero.
template <class R>
struct StepF {
  // Held lazily so that a layer can exist before the rest has been computed; forcing it yields the
  // next R.
  std::optional<platform::Lazy<R>> next;
};
// Stands for StepF without its argument, since a template cannot itself be passed as a type; apply
// puts the argument back. TagOf goes the other way, from StepF<R> to the tag and R.
struct StepTag {
  template <class R>
  using apply = StepF<R>;
};
namespace platform {
template <class R>
struct TagOf<StepF<R>> {
  using type = StepTag;
  using elem = R;
};
template <>
struct Functor<StepTag> : FunctorBase<StepTag, Functor<StepTag>> {
  template <class Fn, class R>
  static auto fmap(Fn&& f, const StepF<R>& l) {
    using S = ResultOf<Fn&, const R&>;
    // The end of the countdown has no R to map, but the layer must still change its type from
    // StepF<R> to StepF<S>.
    if (!l.next) return StepF<S>{};
    // f and the old lazy value are copied into the closure because it may run after fmap has
    // returned; f is applied only when the new value is forced.
    return StepF<S>{Lazy<S>::delay([f = std::decay_t<Fn>(f), r = *l.next] { return f(r.force()); })};
  }
};
}  // namespace platform

// A type constructor that is its argument: a composition of two of them wraps a plain number.
struct Same {
  template <class A>
  using apply = A;
};

// The endless list n, n + 1, … built on demand.
static platform::List<platform::Int> countFrom(platform::Int n) {
  // Only the first cell is built here. The tail waits in a closure holding its own copy of n;
  // calling countFrom(n + 1) directly would recurse without end.
  return platform::List<platform::Int>::cons(n, platform::Lazy<platform::List<platform::Int>>::delay([n] { return countFrom(n + 1); }));
}

// Runs the sections in order, with a block around those that need names or using-directives, so
// that two sections can both have an a or a read. Text handed to printf by c_str() often comes
// from a temporary string, which lives until the end of that printf statement; keeping such a
// pointer for a later statement would leave it dangling.
int main() {
  using namespace platform;
  // Flooring rounds -3.5 down to -4, and the remainder 1 satisfies -4 * 2 + 1 = -7. The built-in /
  // and % round toward zero and would give -3 and -1.
  std::printf("platform: flooring division -7 `div` 2 = %lld, -7 `mod` 2 = %lld\n",
              static_cast<long long>(divInt(-7, 2)), static_cast<long long>(modInt(-7, 2)));
  std::printf("platform: UTF-8 round trip of \"%s\" has %zu characters\n", "Zürich ☃",
              fromUtf8("Zürich ☃").size());

  {
    using namespace horolo;
    using platform::read;
    using platform::showUtf8;
    // 29 February 2024 is a Thursday, day 60369 of the count and day 4 of ISO week 9. Being a leap
    // day, it makes the year arithmetic below depend on the rule chosen.
    Day leap = fromGregorian(Integer(2024), 2, 29);
    std::printf("horolo: %s is day %s of the Modified Julian Day count, a %s, ISO week date %s\n",
                showUtf8(leap).c_str(), leap.toModifiedJulianDay.toDecimal().c_str(), showUtf8(dayOfWeek(leap)).c_str(),
                toUtf8(showWeekDate(leap)).c_str());
    std::printf("horolo: the week from Monday holds %s; the text %s reads as the month %s (clipped)\n",
                showUtf8(weekAllDays(Monday, leap).toVector()).c_str(), "2024-13",
                showUtf8(read<Month>(U"2024-13")).c_str());
    // 2025 has no 29 February: clipping stops at 28 February, rolling over goes on to 1 March.
    std::printf("horolo: a year after it is %s (clipped) or %s (rolled over)\n",
                toUtf8(showGregorian(addGregorianYearsClip(Integer(1), leap))).c_str(),
                toUtf8(showGregorian(addGregorianYearsRollOver(Integer(1), leap))).c_str());
    // Both Easters of 2025 fall on 20 April. The Julian calendar is 13 days behind in 2024, so 1
    // March is 17 February there.
    std::printf("horolo: Easter 2025 is %s (western) and %s (orthodox); 1 March 2024 is %s in the Julian calendar\n",
                toUtf8(showGregorian(gregorianEaster(Integer(2025)))).c_str(),
                toUtf8(showGregorian(orthodoxEaster(Integer(2025)))).c_str(),
                toUtf8(showJulian(fromGregorian(Integer(2024), 3, 1))).c_str());
    // Clipped, 31 January plus a month is 29 February, leaving one day to 1 March. Rolled over, it
    // is 2 March, already past the target, so the two rules split the same 30 days differently.
    // The quarter has 31 + 29 + 31 = 91 days.
    std::printf("horolo: from 31 January to 1 March 2024 is %s (clipping) or %s (rolling over); %s has %lld days\n",
                toUtf8(showCalendarDiffDays(diffGregorianDurationClip(fromGregorian(Integer(2024), 3, 1),
                                                                      fromGregorian(Integer(2024), 1, 31))))
                    .c_str(),
                toUtf8(showCalendarDiffDays(diffGregorianDurationRollOver(fromGregorian(Integer(2024), 3, 1),
                                                                          fromGregorian(Integer(2024), 1, 31))))
                    .c_str(),
                toUtf8(showQuarter(dayQuarter(leap))).c_str(), static_cast<long long>(periodLength(dayQuarter(leap))));
  }
  {
    using namespace horolo;
    UTCTime now = getCurrentTime();
    ZonedTime here = utcToLocalZonedTime(now);
    std::printf("horolo: it is now %s, that is %s in the local zone (%s, offset %s)\n",
                toUtf8(showUTCTime(now)).c_str(), toUtf8(showZonedTime(here)).c_str(),
                toUtf8(showTimeZone(here.zonedTimeZone)).c_str(),
                toUtf8(timeZoneOffsetStringPrimePrime(true, Pad(5, U'0'), here.zonedTimeZone)).c_str());
  }
  {
    // Word counts of a sentence: a persistent map, updated without touching the old version.
    using platform::showUtf8;
    using Counts = trievo::HashMap<platform::String, std::int64_t>;
    const std::vector<platform::String> words{U"the", U"cat", U"saw", U"the", U"dog", U"and", U"the", U"cat"};
    Counts counts;
    // insertWith returns a new map and combines a repeated key's 1 with its old count, so the 8
    // words end as 5 entries: the 3, cat 2, and the others 1.
    for (const auto& w : words) counts = trievo::Strict::insertWith([](std::int64_t n, std::int64_t o) { return n + o; }, w, std::int64_t{1}, counts);
    Counts without = trievo::delete_(platform::String(U"the"), counts);
    std::printf("trievo: %lld distinct words, \"the\" %lld times; without it: %s\n",
                static_cast<long long>(trievo::size(counts)), static_cast<long long>(trievo::at(counts, platform::String(U"the"))),
                showUtf8(without).c_str());
    auto seen = trievo::hashset::keysSet(counts);
    auto read = platform::read<Counts>(platform::show(counts));
    std::printf("trievo: the set of words %s; printing and reading back gives an equal map: %s\n", showUtf8(seen).c_str(),
                read == counts ? "yes" : "no");
  }
  {
    using namespace horolo;
    const TimeLocale& l = defaultTimeLocale();
    ZonedTime here = utcToLocalZonedTime(getCurrentTime());
    // true lets the blanks around the text pass. The offset +0100 is taken off, so half past
    // midnight on 1 March is 23:30 on 29 February in UTC.
    std::optional<UTCTime> read = parseTimeM<UTCTime>(true, l, U"%e %b %Y %H:%M %z", U" 1 Mar 2024 00:30 +0100 ");
    std::printf("horolo: written with patterns, now is \"%s\" or \"%s\"; \"1 Mar 2024 00:30 +0100\" reads as %s\n",
                toUtf8(formatTime(l, U"%A, %-d %B %Y, %-I:%M %p %Z", here)).c_str(),
                toUtf8(formatTime(l, U"%G-W%V-%u %T%3Q %Ez", here)).c_str(),
                read ? toUtf8(formatTime(l, U"%F %R %Z", *read)).c_str() : "nothing");
  }
  {
    // A scratch directory: a file, a copy in a subdirectory, the listing and the file's times.
    namespace dir = foldera::directory;
    using platform::toUtf8;
    // mkdtemp needs a writable template ending in XXXXXX and replaces those letters in place, so
    // scratch holds the real name afterwards. On failure it returns null and the section prints
    // nothing.
    std::string scratch = toUtf8(dir::getTemporaryDirectory()) + "/strata-tour.XXXXXX";
    if (::mkdtemp(scratch.data()) != nullptr) {
      const platform::String root = platform::fromUtf8(scratch);
      // The temporary stream is destroyed at the end of this statement, which flushes and closes
      // the file before it is copied and measured. The text has 10 + 18 = 28 bytes.
      std::ofstream(scratch + "/notes.txt") << "Buy milk.\nWater the plants.\n";
      dir::createDirectory(root + U"/archive");
      dir::copyFileWithMetadata(root + U"/notes.txt", root + U"/archive/notes-old.txt");
      std::vector<platform::String> names = dir::listDirectory(root);
      // A directory listing has no promised order; sorting keeps the output the same from run to
      // run.
      std::sort(names.begin(), names.end());
      std::printf("foldera: a new directory holds %s; notes.txt has %s bytes, was modified at %s, and its copy keeps that time: %s\n",
                  platform::showUtf8(names).c_str(), dir::getFileSize(root + U"/notes.txt").toDecimal().c_str(),
                  toUtf8(horolo::showUTCTime(dir::getModificationTime(root + U"/notes.txt"))).c_str(),
                  dir::getModificationTime(root + U"/archive/notes-old.txt") == dir::getModificationTime(root + U"/notes.txt")
                      ? "yes"
                      : "no");
      dir::removeDirectoryRecursive(root);
    }
  }
  {
    // A value written to a file chunk by chunk and read back through the incremental decoder.
    const std::map<platform::String, std::vector<std::int64_t>> primes{{U"below 10", {2, 3, 5, 7}}, {U"twins", {11, 13, 17, 19}}};
    const std::string path = (std::filesystem::temp_directory_path() / "strata_tour_serix.bin").string();
    serix::encodeFile(path, primes);
    const auto size = std::filesystem::file_size(path);
    auto back = serix::decodeFileOrFail<std::map<platform::String, std::vector<std::int64_t>>>(path);
    // By now the size and the decoded value are both in memory, so the file can go whether
    // decoding succeeded or not.
    std::filesystem::remove(path);
    std::printf("serix: a map of %zu lists written to a file of %llu bytes reads back %s\n", primes.size(),
                static_cast<unsigned long long>(size),
                back.isRight() ? (back.rightValue() == primes ? "equal" : "different") : toUtf8(back.leftValue().second).c_str());
  }
  {
    // Compression of a repetitive text and back.
    std::string text;
    // 200 copies of a 45-character sentence make 9000 bytes, and the repetition is what gzip can
    // shorten.
    for (int i = 0; i < 200; ++i) text += "the quick brown fox jumps over the lazy dog. ";
    const platform::LazyByteString plain = platform::LazyByteString::fromStrict(platform::ByteString::pack(text));
    const platform::LazyByteString packed = squeezo::gzip::compress(plain);
    std::printf("squeezo: %lld bytes of text gzip to %lld bytes and decompress back %s\n",
                static_cast<long long>(plain.length()), static_cast<long long>(packed.length()),
                squeezo::gzip::decompress(packed) == plain ? "unchanged" : "changed");
  }
  std::printf("levena: turning \"kitten\" into \"sitting\" takes %lld edits\n",
              static_cast<long long>(levena::Bits::levenshteinDistance(U"kitten", U"sitting")));
  {
    const platform::String words = U"hello, world";
    std::printf("whisperdig: the 32-bit MurmurHash2 of \"hello, world\" is %08x\n",
                whisperdig::asWord32(whisperdig::hash32(words)));
    std::printf("digestive: its 64-bit hash is %016llx\n",
                static_cast<unsigned long long>(digestive::asWord64(digestive::hash(words))));
  }
  {
    auto [w1, g1] = forkrand::splitmix::nextWord64(forkrand::splitmix::mkSMGen(42));
    // Drawing yields a number and the next generator. The second draw must start from g1; starting
    // again from seed 42 would repeat w1.
    auto [w2, g2] = forkrand::splitmix::nextWord64(g1);
    (void)g2;
    std::printf("forkrand: the generator seeded with 42 draws %llu, then %llu\n", static_cast<unsigned long long>(w1),
                static_cast<unsigned long long>(w2));
  }
  {
    const auto id = snowmark::fromString(U"123e4567-e89b-12d3-a456-426614174000");
    // The version is the top four bits of the third group: 0x12d3 >> 12 is 1. An unreadable text
    // shows as version -1.
    std::printf("snowmark: the identifier %s has version %d; the nil identifier is %s\n",
                id ? platform::toUtf8(snowmark::toString(*id)).c_str() : "(unreadable)", id ? snowmark::unpack(*id).time_hi_and_version >> 12 : -1,
                platform::toUtf8(snowmark::toString(snowmark::nil)).c_str());
  }
  {
    const decima::Scientific a = platform::read<decima::Scientific>(U"1.25e3");
    const decima::Scientific b = platform::read<decima::Scientific>(U"0.75");
    // Decimal arithmetic keeps each digit: the sum is 1250.75 and the product 937.5, with no
    // binary rounding.
    std::printf("decima: 1.25e3 + 0.75 = %s exactly, and 1.25e3 * 0.75 = %s\n", platform::showUtf8(a + b).c_str(),
                platform::showUtf8(a * b).c_str());
  }
  std::printf("digitize: the 40-digit string 1234567890123456789012345678901234567890 is the integer %s\n",
              digitize::stringToInteger(U"1234567890123456789012345678901234567890").toDecimal().c_str());
  {
    const succnum::Peano three = succnum::fromInteger(platform::Integer(3));
    const succnum::Peano four = succnum::fromInteger(platform::Integer(4));
    // The comparison can end because one side is finite: 7 runs out of successors while infinity
    // does not.
    std::printf("succnum: 3 + 4 built from successors is %s; infinity is greater than it: %s\n",
                succnum::toInteger(three + four).toDecimal().c_str(),
                succnum::compare(succnum::infinity(), three + four) == platform::Ordering::GT ? "yes" : "no");
  }
  {
    const std::pair<std::pair<int, int>, int> nested{{1, 2}, 3};
    const auto moved = regroup::assoc(nested);
    std::printf("regroup: ((1, 2), 3) reassociates to (%d, (%d, %d))\n", moved.first, moved.second.first,
                moved.second.second);
  }
  {
    using T = bothy::These<int, std::string>;
    const std::vector<T> xs{bothy::This(1), bothy::That(std::string("b")), T(3, std::string("c"))};
    // A value with both sides goes to boths alone, not to heres or theres as well, so each count
    // is 1.
    auto [heres, theres, boths] = bothy::partitionThese(xs);
    std::printf("bothy: this 1, that b and these (3, c) split into %zu left, %zu right and %zu both\n", heres.size(),
                theres.size(), boths.size());
  }
  {
    const std::string red = platform::toUtf8(escapist::setSGRCode(
        {escapist::sgr::SetColor{escapist::ConsoleLayer::Foreground, escapist::ColorIntensity::Vivid, escapist::Color::Red}}));
    std::string shown;
    // The escape byte is spelled out so that the terminal shows the sequence, ESC[91m, instead of
    // obeying it.
    for (char c : red) shown += c == '\x1b' ? std::string("ESC") : std::string(1, c);
    std::printf("escapist: vivid red text starts with %s\n", shown.c_str());
  }
  {
    // A letter histogram of "abracadabra" accumulated into an unboxed array over 0..4.
    const std::string word = "abracadabra";
    std::vector<std::pair<platform::Int, platform::Int>> hits;
    // The filter keeps the index c - 'a' inside 0..4, as the array bounds require; the two r are
    // left out and 9 hits remain.
    for (char c : word)
      if (c >= 'a' && c <= 'e') hits.emplace_back(c - 'a', 1);
    // Hits with the same index are added up from 0: a 5, b 2, c 1, d 1, and e keeps its 0.
    const auto counts = gridlo::accumArray<gridlo::UArray<platform::Int, platform::Int>>(
        [](platform::Int a, platform::Int b) { return a + b; }, platform::Int{0}, {0, 4}, hits);
    std::printf("gridlo: the letters a to e of \"abracadabra\" counted into an array: %s\n",
                platform::showUtf8(counts).c_str());
  }
  {
    // A general bracket releases its resource whichever way the body ends, and tells how.
    const platform::CallStack cs = platform::callSite(U"main", "tour", "examples");
    std::string released;
    auto io = faultline::generalBracket(
        cs, [] { return 3; },
        [&](int handle, const faultline::ExitCase<int>& ec) {
          // The release step returns an action to be run later, so handle and ec are copied into
          // it, while released is shared by reference to be read after the run.
          return [&, handle, ec] { released = "handle " + std::to_string(handle) + " released after " + platform::showUtf8(ec); };
        },
        [](int) { return []() -> int { platform::error("disk full"); }; });
    // The error passes through the bracket, which releases handle 3 first, and then reaches this
    // handler, which gives -1. first would be the body's result had it returned.
    auto guarded = faultline::catch_<platform::ErrorCall>(cs, [&] { return io.run().first; },
                                                          [](const platform::ErrorCall&) { return [] { return -1; }; });
    // Nothing has run until here, so released is still empty before this line and must be printed
    // after it.
    const int result = guarded.run();
    std::printf("faultline: a body failing with \"disk full\" gives %d to the handler; %s\n", result, released.c_str());
  }
  {
    const platform::String file = U"/home/ann/reports/2024.tar.gz";
    // splitExtensions cuts at the first dot of the last name: base ends in 2024 and exts is
    // .tar.gz, not just .gz.
    const auto [base, exts] = routel::Posix::splitExtensions(file);
    std::printf("routel: %s has the directory %s, the base %s and the extensions %s; under Windows rules C:\\a\\..\\b//c normalises to %s\n",
                platform::toUtf8(file).c_str(), platform::toUtf8(routel::Posix::takeDirectory(file)).c_str(),
                platform::toUtf8(base).c_str(), platform::toUtf8(exts).c_str(),
                platform::toUtf8(routel::Windows::normalise(platform::String(U"C:\\a\\..\\b//c"))).c_str());
  }
  {
    // "café" then a stray byte and "!": the stray byte decodes as one replacement character.
    const platform::ByteString bytes = platform::ByteString::pack(std::string("caf\xc3\xa9 \xff!"));
    // The 8 bytes decode to 7 characters: é uses two bytes, and 0xff becomes U+FFFD, the one this
    // fold counts. A U+FFFD truly in the text would count as well.
    const platform::Int replaced =
        runecode::strict::foldl([](platform::Int n, platform::Char c) { return n + (c == U'\uFFFD' ? 1 : 0); }, platform::Int{0}, bytes);
    std::printf("runecode: %zu bytes of UTF-8 hold %lld characters, %lld of them a replacement; the first 4 are \"%s\"\n",
                bytes.size(), static_cast<long long>(runecode::strict::length(bytes)), static_cast<long long>(replaced),
                runecode::strict::take(4, bytes).toStdString().c_str());
  }
  {
    // Squares computed on four threads, results in input order.
    const std::vector<platform::Int> xs{1, 2, 3, 4, 5, 6, 7, 8};
    const auto squares = tasklet::mapConcurrently([](platform::Int x) { return [x] { return x * x; }; }, xs);
    // Either action may finish first, so this line of output can differ from run to run.
    const auto winner = tasklet::race([] { return std::string("first"); }, [] { return 2; });
    std::printf("tasklet: squares of 1..8 computed concurrently: %s; a race is won by %s\n", platform::showUtf8(squares).c_str(),
                winner.isLeft() ? "the left action" : "the right action");
  }
  {
    struct Metres;
    // Metres is declared but not defined: it only marks the type and, being incomplete, cannot be
    // stored, so height needs just the room of a double.
    const labelo::Tagged<Metres, double> height{1.85};
    std::printf("labelo: a height tagged with its unit prints as %s and is as big as its value: %s\n",
                platform::showUtf8(height).c_str(), sizeof(height) == sizeof(double) ? "yes" : "no");
  }
  {
    // A countdown unfolded from 10 into a fixed point, then folded back into its length.
    auto down = [](int n) { return n == 0 ? StepF<int>{} : StepF<int>{platform::Lazy<int>::ready(n - 1)}; };
    // ana calls down on 10, 9, … until 0 gives an empty layer, so 10 layers have a rest.
    const auto chain = recursa::ana<StepTag>(down, 10);
    // When cata calls this, next already holds the folded count of the rest: 0 at the end, then 1,
    // and so on up to 10.
    const int steps = recursa::cata([](const StepF<int>& l) { return l.next ? l.next->force() + 1 : 0; }, chain);
    std::printf("recursa: a countdown unfolded from 10 folds back to %d steps\n", steps);
  }
  {
    platform::IORef<int> visits(41);
    cellref::update(visits, [](int v) { return v + 1; }).run();
    std::printf("cellref: a counter updated through the common interface reads %d\n", cellref::get(visits).run());
  }
  {
    // The terminal description of "xterm" from the terminfo database, where there is one.
    try {
      // setupTerm throws where the description is not found, which the catch below turns into a
      // message. A capability that the entry lacks comes back empty and prints as -1.
      const capsdb::Terminal t = capsdb::setupTerm(U"xterm");
      const auto cols = capsdb::getCapability(t, capsdb::termColumns());
      const auto colors = capsdb::getCapability(t, capsdb::termColors());
      std::printf("capsdb: the xterm description gives %lld columns and %lld colours\n", cols ? static_cast<long long>(*cols) : -1LL,
                  colors ? static_cast<long long>(*colors) : -1LL);
    } catch (const capsdb::SetupTermError&) {
      std::printf("capsdb: no terminal description of xterm is installed here\n");
    }
  }
  {
    const platform::String markup = U"<b>Tom & Jerry</b>";
    const platform::LazyByteString escaped = platform::toLazyByteString(quillbuf::fromHtmlEscapedString(markup));
    // Chunked framing puts a size line before the data and a line break after it. The terminator,
    // an empty chunk, must be appended to mark the end of the body. The escaped text alone has 34
    // bytes.
    const platform::LazyByteString framed = platform::toLazyByteString(
        quillbuf::chunkedTransferEncoding(quillbuf::fromHtmlEscapedString(markup)).append(quillbuf::chunkedTransferTerminator()));
    std::printf("quillbuf: %s escapes to %s; sent with chunked framing it takes %lld bytes\n", platform::toUtf8(markup).c_str(),
                escaped.toStrict().toStdString().c_str(), static_cast<long long>(framed.length()));
  }
  {
    const std::vector<char> letters{'x', 'y', 'z'};
    const auto tagged = ordix::imap([](platform::Int i, char c) { return std::to_string(i) + c; }, letters);
    std::printf("ordix: x, y, z mapped with their positions give %s %s %s\n", tagged[0].c_str(), tagged[1].c_str(), tagged[2].c_str());
  }
  {
    // A list of functions distributed into one function that gives a list.
    using Fn = std::function<platform::Int(platform::Int)>;
    // Integer arithmetic, so the multiplication must come first: 100 * 9 / 5 + 32 is 212, whereas
    // 9 / 5 alone would be 1. The second function gives 373.
    const std::vector<Fn> conversions{[](platform::Int c) { return c * 9 / 5 + 32; }, [](platform::Int c) { return c + 273; }};
    const auto both = spreadly::distribute(conversions);
    std::printf("spreadly: Fahrenheit and Kelvin distributed over one reading: 100 C gives %s\n",
                platform::showUtf8(both(100)).c_str());
  }
  {
    // A store over a row of temperatures: extend computes the moving average of each position.
    const std::vector<platform::Int> temps{12, 15, 21, 18, 9};
    // Clamping repeats the end values, so a neighbour outside the row is still defined: at
    // position 0 the average would be (12 + 12 + 15) / 3 = 13.
    auto at = [temps](platform::Int i) { return temps[static_cast<std::size_t>(std::clamp<platform::Int>(i, 0, 4))]; };
    const auto row = contexo::store(at, platform::Int{2});
    // extend runs this function with the store focused on a position; at 2 it takes (15 + 21 + 18)
    // / 3 = 18.
    const auto smooth = contexo::extend(
        [](const auto& w) { return (contexo::peeks([](platform::Int i) { return i - 1; }, w) + contexo::extract(w) +
                                    contexo::peeks([](platform::Int i) { return i + 1; }, w)) / 3; },
        row);
    std::printf("contexo: at position 2 of 12 15 21 18 9 the value is %lld and its moving average %lld\n",
                static_cast<long long>(contexo::extract(row)), static_cast<long long>(contexo::extract(smooth)));
  }
  {
    namespace P = platform;
    const P::Type a = P::VarT{P::mkNameS(U"a")};
    const P::Type maybeA = P::AppT{P::ConT{P::mkNameS(U"Maybe")}, a};
    // Applications nest to the left, so Maybe a b is (Maybe a) applied to b. Constructors are not
    // variables, which leaves a and b free; replacing a by Int leaves b.
    const P::Type t = P::AppT{maybeA, P::VarT{P::mkNameS(U"b")}};
    const reflix::Substitution s{{P::mkNameS(U"a"), P::ConT{P::mkNameS(U"Int")}}};
    std::string free;
    for (const auto& v : reflix::freeVariables(t)) free += (free.empty() ? "" : ", ") + P::toUtf8(P::showName(v));
    const auto after = reflix::freeVariables(reflix::applySubstitution(s, t));
    std::printf("reflix: Maybe a b has the free variables %s; with a := Int it keeps %zu (%s)\n", free.c_str(), after.size(),
                after.empty() ? "" : P::toUtf8(P::showName(after[0])).c_str());
  }
  {
    const auto q = heapra::fromList(std::vector<int>{42, 7, 19, 3, 25});
    const auto [smallest, rest] = heapra::deleteFindMin(q);
    std::printf("heapra: a queue of 42 7 19 3 25 gives %d first, then %d\n", smallest, heapra::findMin(rest));
  }
  {
    // Unlike a zip, align keeps the longer list's tail: 1 and 2 pair with a and b, and 3 stands
    // alone.
    const auto aligned = zipwise::align(std::vector<int>{1, 2, 3}, std::vector<platform::Char>{U'a', U'b'});
    std::printf("zipwise: [1,2,3] aligned with \"ab\" gives %s\n", platform::showUtf8(aligned).c_str());
  }
  {
    const auto day = horoshim::parseTime<horolo::Day>(horolo::defaultTimeLocale(), U"%d/%m/%Y", U" 29/02/2024 ");
    const auto bad = horoshim::parseTime<horolo::Day>(horolo::defaultTimeLocale(), U"%d/%m/%Y", U"30/02/2024");
    std::printf("horoshim: the older parseTime reads \" 29/02/2024 \" as %s and \"30/02/2024\" as %s\n",
                day ? platform::showUtf8(*day).c_str() : "nothing", bad ? platform::showUtf8(*bad).c_str() : "nothing");
  }
  {
    // Lifted comparison: two lists compared with an element comparison of our own (by absolute value).
    auto byMagnitude = [](const int& x, const int& y) { return platform::Ord<int>::compare(std::abs(x), std::abs(y)); };
    const std::vector<int> a{-3, 1}, b{2, 5};
    // The first unequal pair decides: 3 against 2 is greater, so 1 against 5 does not matter. By
    // plain value -3 would come before 2.
    const platform::Ordering o = platform::liftCompare(byMagnitude, a, b);
    std::printf("liftshim: [-3, 1] against [2, 5] by magnitude is %s\n", platform::showUtf8(o).c_str());
  }
  {
    using Reading = platform::Compose<Same, Same, platform::Int>;
    const Reading sum = Reading{40} + Reading{2};
    std::printf("strayinst: arithmetic through a functor composition: 40 + 2 = %lld; the successor of 9 is %lld\n",
                static_cast<long long>(sum.getCompose),
                static_cast<long long>(platform::Enum<Reading>::succ(Reading{9}).getCompose));
  }
  {
    const auto naturals = countFrom(0);
    // Forces the list only as far as its eleventh cell, which holds 10; a function that walked the
    // whole list would not return.
    const auto tenth = coreshim::atMaybe(naturals, 10);
    const auto pastEnd = coreshim::atMaybe(platform::List<platform::Int>::fromVector({1, 2}), 3);
    std::printf("coreshim: safe indexing finds %lld at index 10 of the endless list 0, 1, …, and %s at index 3 of [1, 2]\n",
                tenth ? static_cast<long long>(*tenth) : -1LL, pastEnd ? "something" : "nothing");
  }
  return 0;
}
