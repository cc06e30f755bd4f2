#pragma once
// The same names as the module without the Repl suffix.
#include <coreshim/Numeric/Natural/Compat.hpp>
