#pragma once
// The same names as the module without the Repl suffix.
#include <coreshim/Data/Functor/Const/Compat.hpp>
