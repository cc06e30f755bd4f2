#pragma once
// The traced comonad in one include: the comonad classes and combinators, the traced
// capability (`ComonadTraced`, `traces`) and the traced transformer (`TracedT`, `Traced`,
// `traced`, `runTraced`, `listen`, `listens`, `censor`). Defines nothing of its own.
#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Hoist/Class.hpp>
#include <contexo/Control/Comonad/Trans/Class.hpp>
#include <contexo/Control/Comonad/Trans/Traced.hpp>
#include <contexo/Control/Comonad/Traced/Class.hpp>
