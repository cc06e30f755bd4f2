#pragma once
// Boxed immutable arrays and the immutable operations.
#include <gridlo/Data/Array/Base.hpp>
