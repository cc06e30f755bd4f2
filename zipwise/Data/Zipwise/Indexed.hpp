#pragma once
// The indexed alignment classes `ZipwiseWithIndex`, `ZipWithIndex`, `RepeatWithIndex` and
// `ialignWith`, `izipWith`, `irepeat`.
#include <zipwise/Data/Zipwise/Internal.hpp>
