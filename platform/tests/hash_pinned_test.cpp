// Hash values of character strings and byte sequences pinned as numbers: any change in how
// the hashing walks its input (word at a time, chunk borders, padding) must leave every one
// of them as it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <platform/Data/ByteString/Short.hpp>
#include <platform/Data/Hashable.hpp>

using namespace platform;

namespace {

struct Pinned {
  std::size_t length;
  Int salt;
  std::uint64_t chars;  // a std::vector<char> of these bytes (chars mixed one by one, then the length)
  std::uint64_t bytes;  // the same bytes as a byte sequence, std::string included (words, padding, count)
  std::uint64_t wide;   // a std::u32string of the bytes times 0x101
};

// Byte j of the input of length n: (31n + 7j + 0x41) mod 256, so that high bytes (negative
// chars) occur.
std::string input(std::size_t n) {
  std::string s;
  for (std::size_t j = 0; j < n; ++j) s.push_back(static_cast<char>((n * 31 + j * 7 + 0x41) & 0xff));
  return s;
}

const Pinned pinned[] = {
    {0, defaultSalt, 0xefd01f60ba992926ULL, 0xefd01f60ba992926ULL, 0xefd01f60ba992926ULL},
    {0, 12345, 0x17d2abfbf90baef9ULL, 0x17d2abfbf90baef9ULL, 0x17d2abfbf90baef9ULL},
    {1, defaultSalt, 0xcb3d243bd6e5d59eULL, 0xcb3d243bd6e5d59eULL, 0x18987df3b2468787ULL},
    {1, 12345, 0xe908cdfa02bd4b40ULL, 0xe908cdfa02bd4b40ULL, 0x2efd14498dc3265bULL},
    {2, defaultSalt, 0xce88d089820842d0ULL, 0x63f660602a838abaULL, 0x9958292b108a3bd1ULL},
    {2, 12345, 0x01c52945f602dcc8ULL, 0x75f57776ae51175fULL, 0x0dd5a6acdc890495ULL},
    {3, defaultSalt, 0xe67f39f36128d7f0ULL, 0x2d0f4ee7b83c278fULL, 0xa0ae0cf87ce7b25dULL},
    {3, 12345, 0xa1671c7b0e04073bULL, 0x61e1b5ee188a113aULL, 0x1a8ccfb8e75b4b9eULL},
    {5, defaultSalt, 0x5a7afcd41a00d32bULL, 0x5279815f3ecf7787ULL, 0xf073e16183fa452fULL},
    {5, 12345, 0xf9029f8688293f97ULL, 0xdea59aa34c87a601ULL, 0x4f1af7c272b65571ULL},
    {7, defaultSalt, 0x37336fe68faaca3dULL, 0xb24cbecde716a8e5ULL, 0x3b5ed5782f47c7b9ULL},
    {7, 12345, 0x0de7d0ff0ce44a5cULL, 0xa5b6fef56b4656c7ULL, 0xe28f6afd89c584fcULL},
    {8, defaultSalt, 0x44514d1b41a39486ULL, 0xa0d5fa48151ce581ULL, 0x8d9a014651d1b0a2ULL},
    {8, 12345, 0xa75aee28290e0468ULL, 0x4e6a3bd57c08bf9eULL, 0xe2f27deb47a55734ULL},
    {9, defaultSalt, 0x559238a2b4eff1f3ULL, 0x3abb229b787ee5ecULL, 0x062581bcfa220e9aULL},
    {9, 12345, 0x3627e8a16cdccc1aULL, 0xfba82fabb12eb863ULL, 0x50837ea50233a3e0ULL},
    {15, defaultSalt, 0x09942152d1fec7c5ULL, 0x16f81aa24e721e46ULL, 0xd86ebc5ca5619a9bULL},
    {15, 12345, 0x871c1deba998b9cbULL, 0xf62119434fbed220ULL, 0xcd26494245f965f7ULL},
    {16, defaultSalt, 0xbb414ce6f3452f78ULL, 0x5dcb6fc4728624d2ULL, 0x4ca85fcc1f5e0506ULL},
    {16, 12345, 0x797bae83e8b959baULL, 0x0359d4359cc1373dULL, 0x4b8d58d1de86403aULL},
    {17, defaultSalt, 0xaa5480c4ac874e8eULL, 0x5cc52b65379c362eULL, 0x2d44716998b1d42aULL},
    {17, 12345, 0xdcb56635b3dc0bc4ULL, 0xe5078d9f00c72105ULL, 0x8e114fe73907118fULL},
    {23, defaultSalt, 0xe54c579a1758aaf7ULL, 0x3c6bcecab6fc5683ULL, 0xb852fc8d5ce5ce5bULL},
    {23, 12345, 0xb83c8e939452370dULL, 0x5c8964e9674e670dULL, 0x8b4fc707b772a2a9ULL},
    {24, defaultSalt, 0x7d75d51d16f86fe9ULL, 0xf5f4194a99534c9cULL, 0x1e1fd0ea61bd9206ULL},
    {24, 12345, 0x24a3d087dea9ccc5ULL, 0xf67084184d2bca04ULL, 0x5d35b5ba7148bc25ULL},
    {25, defaultSalt, 0x6b2c479fb879a0e4ULL, 0xbaa7f4647e37555cULL, 0xa5e2cc89572d3987ULL},
    {25, 12345, 0xcffcd3bd687e9a19ULL, 0x0d502dd331cfc3c7ULL, 0x38661cd29f4a1530ULL},
    {31, defaultSalt, 0x61396e4ad04a14f7ULL, 0x4ba5b19c44580c99ULL, 0x45220d5496242590ULL},
    {31, 12345, 0xda6a299acddd0a3dULL, 0x5d48f3c5a525bf6cULL, 0xd024536860f6cb6eULL},
    {32, defaultSalt, 0x8fd95ceaae8daed9ULL, 0x40953bd6080c08c5ULL, 0x4c965704b93ba5b4ULL},
    {32, 12345, 0x53d3095439d065a2ULL, 0xf072f870ab297625ULL, 0x4dcff546a73fdacdULL},
    {33, defaultSalt, 0x5cdc859c5c45ba83ULL, 0x4aecfda4a326d4acULL, 0xec6bceba0600f6e5ULL},
    {33, 12345, 0x9a5a19932bdcf4ebULL, 0x288228b35e783b42ULL, 0x988cb5c9d96d7934ULL},
    {40, defaultSalt, 0x592f7a085b385e14ULL, 0x35d77671cca97bdeULL, 0x83a37e1d5c3944b6ULL},
    {40, 12345, 0x05f038e236b62627ULL, 0xea13fbe8cfb4bcb0ULL, 0x138b0c8479b8fb45ULL},
    {64, defaultSalt, 0xa0ad830232921500ULL, 0x29f90665a426ee37ULL, 0xf70e64e82f19c053ULL},
    {64, 12345, 0xc4f9c60280707045ULL, 0x6e47d0a2191b91beULL, 0x33576a60298793eeULL},
    {100, defaultSalt, 0x1e6e4e47dfd3cc45ULL, 0x11472c7c73ecae22ULL, 0x37a32670fffb11daULL},
    {100, 12345, 0xb62c2b0958fd53a3ULL, 0x396dcdd34141e89bULL, 0x9b240b809cee96b2ULL},
};

// A lazy string of the bytes cut into chunks of the given lengths (the rest in a last chunk).
LazyByteString cut(std::string_view s, std::size_t chunk) {
  std::vector<ByteString> chunks;
  for (std::size_t at = 0; at < s.size(); at += chunk) chunks.push_back(ByteString::pack(s.substr(at, chunk)));
  return LazyByteString::fromChunks(std::span<const ByteString>(chunks));
}

TEST(HashPinned, CharacterStringsKeepTheirValues) {
  for (const Pinned& p : pinned) {
    const std::string s = input(p.length);
    EXPECT_EQ(static_cast<std::uint64_t>(hashWithSalt(p.salt, std::vector<char>(s.begin(), s.end()))), p.chars)
        << "length " << p.length;
    // A std::string is a byte sequence: it hashes as the byte strings do, word at a time.
    EXPECT_EQ(static_cast<std::uint64_t>(hashWithSalt(p.salt, s)), p.bytes) << "length " << p.length;
    std::u32string u;
    for (char c : s) u.push_back(static_cast<char32_t>(static_cast<unsigned char>(c)) * 0x101u);
    EXPECT_EQ(static_cast<std::uint64_t>(hashWithSalt(p.salt, u)), p.wide) << "length " << p.length;
  }
}

TEST(HashPinned, ByteSequencesKeepTheirValuesWhateverTheirKindOrChunks) {
  for (const Pinned& p : pinned) {
    const std::string s = input(p.length);
    const ByteString b = ByteString::pack(s);
    EXPECT_EQ(static_cast<std::uint64_t>(hashWithSalt(p.salt, b)), p.bytes) << "length " << p.length;
    EXPECT_EQ(static_cast<std::uint64_t>(hashWithSalt(p.salt, toShort(b))), p.bytes) << "length " << p.length;
    for (std::size_t chunk : {1, 3, 8, 13})
      EXPECT_EQ(static_cast<std::uint64_t>(hashWithSalt(p.salt, cut(s, chunk))), p.bytes) << "length " << p.length << " chunk " << chunk;
    // A slice that starts off a word boundary hashes like its bytes.
    if (p.length > 0) {
      const ByteString padded = ByteString::pack("x" + s);
      EXPECT_EQ(static_cast<std::uint64_t>(hashWithSalt(p.salt, padded.drop(1))), p.bytes) << "length " << p.length;
    }
  }
}

}  // namespace
