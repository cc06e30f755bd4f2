#pragma once
// Index-aware folds of non-empty containers: `Foldable1WithIndex` and its operations
// `ifoldMap1`, `ifoldMap1Prime`, `ifoldrMap1`, `ifoldlMap1Prime`, `ifoldlMap1`,
// `ifoldrMap1Prime` (see ordix/WithIndex.hpp).
#include <ordix/WithIndex.hpp>
