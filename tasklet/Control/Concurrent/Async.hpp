#pragma once
// The public face of the task library: everything of Async/Internal.hpp, which holds the
// whole library and its representation.
#include <tasklet/Control/Concurrent/Async/Internal.hpp>
