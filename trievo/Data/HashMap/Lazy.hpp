#pragma once
// The lazy interface of hash maps: the operations and representation of
// trievo/Data/HashMap/Internal.hpp, re-exported.
#include <trievo/Data/HashMap/Internal.hpp>
