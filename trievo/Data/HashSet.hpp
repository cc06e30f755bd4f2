#pragma once
// Persistent hash sets (`trievo::HashSet`, operations in `trievo::hashset`), re-exported.
#include <trievo/Data/HashSet/Internal.hpp>
