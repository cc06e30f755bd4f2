#pragma once
// The identifier type with its operations and instances.
#include <snowmark/Data/UUID/Types/Internal.hpp>
