#pragma once
// The same names as the module without the Repl suffix.
#include <coreshim/Text/Read/Compat.hpp>
