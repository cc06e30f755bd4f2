#pragma once
// Strict and lazy byte strings into builders: copied into the buffers, or inserted as
// chunks of their own without copying. The thresholded forms insert a string (each chunk,
// for lazy strings) strictly longer than the threshold and copy the others.
#include <platform/Data/ByteString.hpp>
#include <platform/Data/ByteString/Builder.hpp>
#include <platform/Data/ByteString/Lazy.hpp>
#include <quillbuf/Quill/ByteString/Builder/Internal/Write.hpp>

namespace quillbuf {

// The default dividing line between copying and inserting.
inline constexpr Int defaultCopyThreshold = 8160;

// Bound = the length; the poke copies the bytes.
Write writeByteString(const platform::ByteString& bs);

Builder fromByteString(const platform::ByteString& bs);
Builder fromByteStringWith(Int threshold, const platform::ByteString& bs);
// Always copied (across buffers when it does not fit) / always inserted (an empty string
// too: a runner emits nothing for it, but the current chunk ends there).
Builder copyByteString(const platform::ByteString& bs);
Builder insertByteString(const platform::ByteString& bs);

Builder fromLazyByteString(const platform::LazyByteString& lbs);
Builder fromLazyByteStringWith(Int threshold, const platform::LazyByteString& lbs);
Builder copyLazyByteString(const platform::LazyByteString& lbs);
Builder insertLazyByteString(const platform::LazyByteString& lbs);

}  // namespace quillbuf
