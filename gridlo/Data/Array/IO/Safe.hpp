#pragma once
// Input/output arrays, boxed and unboxed, with the handle transfers.
#include <gridlo/Data/Array/IO.hpp>
