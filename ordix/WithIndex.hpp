#pragma once
// The index-aware classes (FunctorWithIndex, FoldableWithIndex, TraversableWithIndex,
// Foldable1WithIndex), their defaults and helper types, and every instance of the library:
// lists and sequences, maps, trees and arrays, the simple containers, the functor
// combinators and transformer wrappers, and the generic representation types. The class
// layout other libraries rely on is described in WithIndex/Classes.hpp.
#include <ordix/CoerceCompat.hpp>
#include <ordix/WithIndex/Classes.hpp>
#include <ordix/WithIndex/Combinators.hpp>
#include <ordix/WithIndex/Containers.hpp>
#include <ordix/WithIndex/Generic.hpp>
#include <ordix/WithIndex/Lists.hpp>
#include <ordix/WithIndex/Simple.hpp>
