#pragma once
// Storable arrays over foreign memory.
#include <gridlo/Data/Array/Storable/Internals.hpp>
