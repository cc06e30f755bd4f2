#pragma once
// Running builders into bytes: a lazy byte string with chosen buffer sizes, one strict byte
// string, strict pieces handed to an action as buffers fill, and one `Write` into a strict
// byte string.
#include <functional>

#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Builder.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <quillbuf/Quill/ByteString/Builder/Internal/Write.hpp>

namespace quillbuf {

using platform::ByteString;
using platform::LazyByteString;

// The smallest buffer `toLazyByteStringWith` uses, and the default buffer of
// `toByteStringIO` (32 KiB less the block header).
inline constexpr Int minimalBufferSize = 8;
inline constexpr Int defaultBufferSize = 32 * 1024 - 16;

// The builder's bytes followed by k, produced chunk by chunk as the result is walked.
// Buffers have bufferSize bytes (the first firstSize), both raised to at least 8; a chunk
// that uses less than half of its buffer is copied out, otherwise it shares the buffer.
// After an inserted chunk the buffer is reused when its bytes were copied out or none were
// written. The second size is not used.
LazyByteString toLazyByteStringWith(Int bufferSize, Int unused, Int firstSize, const Builder& b,
                                    const LazyByteString& k = LazyByteString());

// All the builder's bytes in one strict byte string of exact length.
ByteString toByteString(const Builder& b);

// Runs the builder into buffers of bufferSize bytes (more when a write needs more) and
// calls io with each piece of output in order: every filled buffer (also an empty one at
// the end or before a larger buffer) and every inserted byte string that is not empty. A
// buffer handed to io is never written again, so io may keep the pieces. A negative size
// stops with the platform's allocation error, "mallocForeignPtrBytes: negative size".
void toByteStringIOWith(Int bufferSize, const std::function<void(const ByteString&)>& io, const Builder& b);
// The same with buffers of `defaultBufferSize` bytes.
void toByteStringIO(const std::function<void(const ByteString&)>& io, const Builder& b);

// The bytes the write's poke writes, in a block of its bound (not shrunk). A negative bound
// stops with the platform's allocation error, "mallocForeignPtrBytes: negative size".
ByteString writeToByteString(const Write& w);

}  // namespace quillbuf
