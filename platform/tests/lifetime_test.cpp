// Temporaries: readers whose results view their input refuse a temporary string at compile
// time, and accessors of a temporary hand out values, not references into it.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/Fixed.hpp>
#include <platform/Data/Ratio.hpp>
#include <platform/Data/Seq.hpp>
#include <platform/Data/Text/Lazy.hpp>
#include <platform/Text/Read.hpp>

using namespace platform;

namespace {

template <class S>
concept ReadsAccepts = requires(S&& s) { platform::reads<Int>(std::forward<S>(s)); };
template <class S>
concept ReadsPrecAccepts = requires(S&& s) { platform::readsPrec<Int>(11, std::forward<S>(s)); };
template <class S>
concept ReadPrecToSAccepts = requires(S&& s) { readprec::readPrecToS(Read<Int>::readPrec(), 0, std::forward<S>(s)); };
template <class S>
concept ReadPToSAccepts = requires(S&& s) { readp::readPToS(readp::string(U"a"), std::forward<S>(s)); };

static_assert(!ReadsAccepts<String> && !ReadsAccepts<const String>);
static_assert(!ReadsPrecAccepts<String> && !ReadPrecToSAccepts<String> && !ReadPToSAccepts<String>);
// What outlives the call is still accepted: variables, views and literals.
static_assert(ReadsAccepts<String&> && ReadsAccepts<const String&> && ReadsAccepts<std::u32string_view>);
static_assert(ReadsAccepts<const char32_t (&)[3]> && ReadsPrecAccepts<String&> && ReadPrecToSAccepts<const String&>);
static_assert(ReadPToSAccepts<std::u32string_view>);

template <class T>
constexpr bool byValue = !std::is_reference_v<T>;
static_assert(byValue<decltype(std::declval<LazyByteString>().toChunks())>);
static_assert(std::is_reference_v<decltype(std::declval<LazyByteString&>().toChunks())>);
static_assert(byValue<decltype(std::declval<Either<String, Int>>().leftValue())>);
static_assert(byValue<decltype(std::declval<Either<String, Int>>().rightValue())>);
static_assert(byValue<decltype(std::declval<Rational>().numerator())>);
static_assert(byValue<decltype(std::declval<Ratio<Int>>().denominator())>);
static_assert(byValue<decltype(std::declval<Fixed<2>>().units())>);
static_assert(byValue<decltype(std::declval<Seq<Int>>().toVector())>);
static_assert(byValue<decltype(std::declval<LazyText>().chunks())>);

LazyByteString threeChunks() {
  std::vector<ByteString> cs{ByteString::pack("ab"), ByteString::pack("cd"), ByteString::pack("e")};
  return LazyByteString::fromChunks(std::span<const ByteString>(cs));
}
Either<String, Int> leftText() { return Either<String, Int>::left(String(100, U'x')); }

}  // namespace

// Each of these loops walks a member of a temporary; the sanitizer build catches a reference
// into the dropped value.
TEST(Temporaries, RangeForOverAMemberOfATemporaryIsSafe) {
  std::string seen;
  for (const ByteString& c : threeChunks().toChunks()) seen += std::string(c.data(), c.data() + c.size());
  EXPECT_EQ(seen, "abcde");
  std::size_t n = 0;
  for (Char c : leftText().leftValue()) n += c == U'x';
  EXPECT_EQ(n, 100u);
  Int sum = 0;
  for (Int x : Seq<Int>::fromList({1, 2, 3}).toVector()) sum += x;
  EXPECT_EQ(sum, 6);
  const Integer& num = Rational(Integer(6), Integer(4)).numerator();
  EXPECT_EQ(num, Integer(3));
}
