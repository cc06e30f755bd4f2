// The exported end functions, called on records the caller made with zlib itself (zlib's
// header comes after the library's, whose operations share names with zlib's macros).
#include <gtest/gtest.h>

#include <squeezo/Codec/Compression/Zlib/Stream.hpp>
#include <zlib.h>

TEST(ExportedFinalisers, EndARecordOfTheCallersOwn) {
  z_stream d{};
  ASSERT_EQ(deflateInit(&d, Z_DEFAULT_COMPRESSION), Z_OK);
  EXPECT_EQ(_qx_zlib_deflateEnd(&d), Z_OK);
  z_stream i{};
  ASSERT_EQ(inflateInit(&i), Z_OK);
  EXPECT_EQ(_qx_zlib_inflateEnd(&i), Z_OK);
  // a record that was never initialised is refused by zlib, not crashed on
  z_stream none{};
  EXPECT_EQ(_qx_zlib_inflateEnd(&none), Z_STREAM_ERROR);
}
