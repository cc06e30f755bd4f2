#pragma once
// The store comonad in one include: the comonad classes and combinators, the store
// capability (`ComonadStore`, `lowerPos`, `lowerPeek`) and the store transformer (`StoreT`,
// `Store`, `store`, `runStore`, `runStoreT`). Defines nothing of its own.
#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Hoist/Class.hpp>
#include <contexo/Control/Comonad/Store/Class.hpp>
#include <contexo/Control/Comonad/Trans/Class.hpp>
#include <contexo/Control/Comonad/Trans/Store.hpp>
