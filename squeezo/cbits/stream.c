/* The C side of the compression streams: thin shims around zlib's calls (each passes its
 * arguments on and returns zlib's result) and the two end functions that the stream
 * records carry as finalisers. The version text and the record size are the two values
 * zlib's initialisation checks for compatibility. */
#include <squeezo/cbits/stream.h>

_Static_assert(sizeof(z_stream) == 112, "zlib's stream record is 112 bytes on this platform");

int _qx_zlib_deflateEnd(z_stream* strm) { return deflateEnd(strm); }
int _qx_zlib_inflateEnd(z_stream* strm) { return inflateEnd(strm); }

int squeezo_deflate_init2(z_stream* strm, int level, int method, int windowBits, int memLevel, int strategy) {
  return deflateInit2_(strm, level, method, windowBits, memLevel, strategy, "1.2.7", 112);
}
int squeezo_inflate_init2(z_stream* strm, int windowBits) { return inflateInit2_(strm, windowBits, "1.2.7", 112); }
int squeezo_deflate(z_stream* strm, int flush) { return deflate(strm, flush); }
int squeezo_inflate(z_stream* strm, int flush) { return inflate(strm, flush); }
int squeezo_deflate_set_dictionary(z_stream* strm, const unsigned char* dict, unsigned int length) {
  return deflateSetDictionary(strm, dict, length);
}
int squeezo_inflate_set_dictionary(z_stream* strm, const unsigned char* dict, unsigned int length) {
  return inflateSetDictionary(strm, dict, length);
}
int squeezo_inflate_reset(z_stream* strm) { return inflateReset(strm); }
unsigned long squeezo_adler32(unsigned long start, const unsigned char* bytes, unsigned int length) {
  return adler32(start, bytes, length);
}
const char* squeezo_zlib_version(void) { return zlibVersion(); }
