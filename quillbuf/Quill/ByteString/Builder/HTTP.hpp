#pragma once
// HTTP/1.1 chunked transfer coding of a builder's output, framed inside the output
// buffers without copying the data: room for the chunk header (the data length in upper-
// case hexadecimal, zero-padded to the width of the free space's length, then CR LF) is
// reserved at the front of each free range, the inner builder writes behind it, and the
// header is filled in afterwards; 12 bytes stay free behind the data for its CR LF and the
// header of an inserted byte string. A range with fewer than 23 free bytes is not used (the
// framing asks for 23); an inner request for m bytes becomes one for m + 22. An inner
// builder that writes nothing yields no bytes at all. Inserted byte strings become chunks
// of their own, uncopied (one longer than 2^32 - 1 bytes is sent as several chunks); an
// empty one ends the current chunk and passes on as a flush.
#include <platform/Data/ByteString/Builder.hpp>
#include <quillbuf/Quill/ByteString/Builder/Internal/Write.hpp>

namespace quillbuf {

Builder chunkedTransferEncoding(const Builder& inner);
// The terminating zero-length chunk "0\r\n\r\n"; callers append it after the last framed
// builder.
Builder chunkedTransferTerminator();

}  // namespace quillbuf
