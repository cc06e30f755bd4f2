#pragma once
// The generic default implementations of equality, ordering, printing and reading, plain and
// lifted, and the defaults wrapper.
#include <liftshim/Data/Functor/Classes/Generic/Internal.hpp>
