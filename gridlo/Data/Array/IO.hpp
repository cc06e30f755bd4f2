#pragma once
// Input/output arrays (boxed `IOArray`, unboxed `IOUArray`) and byte transfer between a
// file handle and the first elements of an array of bytes.
//
// `hGetArray(h, arr, count)` reads at most count bytes into offsets 0 .. count-1 (offset 0
// is the element at the lower bound) and returns how many it read (fewer only at the end
// of input); `hPutArray(h, arr, count)` writes offsets 0 .. count-1. A count of 0 returns
// at once without using the handle. A count below 0, above the element count or above the
// storage's byte length raises IOError (kind InvalidArgument, location "hGetArray" or
// "hPutArray", description "illegal buffer size " and the count, a negative count in
// parentheses, the handle attached). Both go through a block of exactly count bytes, so a
// failed read leaves the array unchanged and the bytes written are those held at the call.
#include <cstdint>

#include <gridlo/Data/Array/IO/Internals.hpp>
#include <platform/System/IO/Handle.hpp>

namespace gridlo {

Int hGetArray(const platform::Handle& h, const IOUArray<Int, std::uint8_t>& arr, Int count);
void hPutArray(const platform::Handle& h, const IOUArray<Int, std::uint8_t>& arr, Int count);

}  // namespace gridlo
