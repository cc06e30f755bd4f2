#pragma once
// The same names as the module without the Repl suffix.
#include <coreshim/Control/Monad/IO/Class/Compat.hpp>
