#pragma once
// The mutable array class and its checked operations.
#include <gridlo/Data/Array/Base.hpp>
