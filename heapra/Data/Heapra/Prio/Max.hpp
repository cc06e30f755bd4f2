#pragma once
// The key/value maximum queue in one include: `MaxHeapra<K, V>` with its operations and
// instances (heapra::prio::max). Defines nothing of its own.
#include <heapra/Data/Heapra/Prio/Max/Internals.hpp>
