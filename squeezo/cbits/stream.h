/* The C functions of the compression streams: zlib's calls through thin shims, and the two
 * end functions that stream records carry as finalisers. */
#ifndef SQUEEZO_CBITS_STREAM_H
#define SQUEEZO_CBITS_STREAM_H
#include <zlib.h>

#ifdef __cplusplus
extern "C" {
#endif

int _qx_zlib_deflateEnd(z_stream* strm);
int _qx_zlib_inflateEnd(z_stream* strm);
int squeezo_deflate_init2(z_stream* strm, int level, int method, int windowBits, int memLevel, int strategy);
int squeezo_inflate_init2(z_stream* strm, int windowBits);
int squeezo_deflate(z_stream* strm, int flush);
int squeezo_inflate(z_stream* strm, int flush);
int squeezo_deflate_set_dictionary(z_stream* strm, const unsigned char* dict, unsigned int length);
int squeezo_inflate_set_dictionary(z_stream* strm, const unsigned char* dict, unsigned int length);
int squeezo_inflate_reset(z_stream* strm);
unsigned long squeezo_adler32(unsigned long start, const unsigned char* bytes, unsigned int length);
const char* squeezo_zlib_version(void);

#ifdef __cplusplus
}
#endif
#endif
