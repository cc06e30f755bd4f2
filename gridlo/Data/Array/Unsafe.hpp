#pragma once
// The conversions that share storage: unchecked freezing, thawing and casting.
#include <gridlo/Data/Array/Base.hpp>
#include <gridlo/Data/Array/ST.hpp>
#include <gridlo/Data/Array/IO/Internals.hpp>
#include <gridlo/Data/Array/Storable/Internals.hpp>
