#pragma once
// State-thread arrays, boxed and unboxed, with the runners.
#include <gridlo/Data/Array/ST.hpp>
