#pragma once
// Immutable unboxed arrays.
#include <gridlo/Data/Array/Base.hpp>
