#pragma once
// Mapping with the index: `FunctorWithIndex` and `imap` (see ordix/WithIndex.hpp).
#include <ordix/WithIndex.hpp>
