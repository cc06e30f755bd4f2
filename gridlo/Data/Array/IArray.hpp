#pragma once
// The immutable array class and its operations, for every immutable array type.
#include <gridlo/Data/Array/Base.hpp>
