#pragma once
// The value-strict interface of hash maps (`trievo::Strict`), re-exported.
#include <trievo/Data/HashMap/Internal/Strict.hpp>
