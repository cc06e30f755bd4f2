#pragma once
// Storable arrays over foreign memory, checked operations.
#include <gridlo/Data/Array/Storable/Internals.hpp>
