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

int main() {
  using namespace platform;
  std::printf("platform: flooring division -7 `div` 2 = %lld, -7 `mod` 2 = %lld\n",
              static_cast<long long>(divInt(-7, 2)), static_cast<long long>(modInt(-7, 2)));
  std::printf("platform: UTF-8 round trip of \"%s\" has %zu characters\n", "Zürich ☃",
              fromUtf8("Zürich ☃").size());

  {
    using namespace horolo;
    using platform::read;
    using platform::showUtf8;
    Day leap = fromGregorian(Integer(2024), 2, 29);
    std::printf("horolo: %s is day %s of the Modified Julian Day count, a %s, ISO week date %s\n",
                showUtf8(leap).c_str(), leap.toModifiedJulianDay.toDecimal().c_str(), showUtf8(dayOfWeek(leap)).c_str(),
                toUtf8(showWeekDate(leap)).c_str());
    std::printf("horolo: the week from Monday holds %s; the text %s reads as the month %s (clipped)\n",
                showUtf8(weekAllDays(Monday, leap).toVector()).c_str(), "2024-13",
                showUtf8(read<Month>(U"2024-13")).c_str());
    std::printf("horolo: a year after it is %s (clipped) or %s (rolled over)\n",
                toUtf8(showGregorian(addGregorianYearsClip(Integer(1), leap))).c_str(),
                toUtf8(showGregorian(addGregorianYearsRollOver(Integer(1), leap))).c_str());
    std::printf("horolo: Easter 2025 is %s (western) and %s (orthodox); 1 March 2024 is %s in the Julian calendar\n",
                toUtf8(showGregorian(gregorianEaster(Integer(2025)))).c_str(),
                toUtf8(showGregorian(orthodoxEaster(Integer(2025)))).c_str(),
                toUtf8(showJulian(fromGregorian(Integer(2024), 3, 1))).c_str());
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
    std::string scratch = toUtf8(dir::getTemporaryDirectory()) + "/strata-tour.XXXXXX";
    if (::mkdtemp(scratch.data()) != nullptr) {
      const platform::String root = platform::fromUtf8(scratch);
      std::ofstream(scratch + "/notes.txt") << "Buy milk.\nWater the plants.\n";
      dir::createDirectory(root + U"/archive");
      dir::copyFileWithMetadata(root + U"/notes.txt", root + U"/archive/notes-old.txt");
      std::vector<platform::String> names = dir::listDirectory(root);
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
    std::filesystem::remove(path);
    std::printf("serix: a map of %zu lists written to a file of %llu bytes reads back %s\n", primes.size(),
                static_cast<unsigned long long>(size),
                back.isRight() ? (back.rightValue() == primes ? "equal" : "different") : toUtf8(back.leftValue().second).c_str());
  }
  {
    // Compression of a repetitive text and back.
    std::string text;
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
    auto [w2, g2] = forkrand::splitmix::nextWord64(g1);
    (void)g2;
    std::printf("forkrand: the generator seeded with 42 draws %llu, then %llu\n", static_cast<unsigned long long>(w1),
                static_cast<unsigned long long>(w2));
  }
  {
    const auto id = snowmark::fromString(U"123e4567-e89b-12d3-a456-426614174000");
    std::printf("snowmark: the identifier %s has version %d; the nil identifier is %s\n",
                id ? platform::toUtf8(snowmark::toString(*id)).c_str() : "(unreadable)", id ? snowmark::unpack(*id).time_hi_and_version >> 12 : -1,
                platform::toUtf8(snowmark::toString(snowmark::nil)).c_str());
  }
  {
    const decima::Scientific a = platform::read<decima::Scientific>(U"1.25e3");
    const decima::Scientific b = platform::read<decima::Scientific>(U"0.75");
    std::printf("decima: 1.25e3 + 0.75 = %s exactly, and 1.25e3 * 0.75 = %s\n", platform::showUtf8(a + b).c_str(),
                platform::showUtf8(a * b).c_str());
  }
  std::printf("digitize: the 40-digit string 1234567890123456789012345678901234567890 is the integer %s\n",
              digitize::stringToInteger(U"1234567890123456789012345678901234567890").toDecimal().c_str());
  {
    const succnum::Peano three = succnum::fromInteger(platform::Integer(3));
    const succnum::Peano four = succnum::fromInteger(platform::Integer(4));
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
    auto [heres, theres, boths] = bothy::partitionThese(xs);
    std::printf("bothy: this 1, that b and these (3, c) split into %zu left, %zu right and %zu both\n", heres.size(),
                theres.size(), boths.size());
  }
  {
    const std::string red = platform::toUtf8(escapist::setSGRCode(
        {escapist::sgr::SetColor{escapist::ConsoleLayer::Foreground, escapist::ColorIntensity::Vivid, escapist::Color::Red}}));
    std::string shown;
    for (char c : red) shown += c == '\x1b' ? std::string("ESC") : std::string(1, c);
    std::printf("escapist: vivid red text starts with %s\n", shown.c_str());
  }
  return 0;
}
