#pragma once
// The mutable array class, its operations, freezing and thawing.
#include <gridlo/Data/Array/Base.hpp>
