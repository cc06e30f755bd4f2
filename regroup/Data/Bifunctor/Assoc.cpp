// The library's compiled part: the implementations are templates in the headers; this file
// checks once that both headers stand alone and that the implementations are complete.
#include <regroup/Data/Bifunctor/Assoc.hpp>
#include <regroup/Data/Bifunctor/Swap.hpp>

namespace regroup {
static_assert(AssocInstance<platform::Pair2Tag>);
static_assert(AssocInstance<platform::Either2Tag>);
static_assert(AssocInstance<platform::Const2Tag>);
static_assert(!AssocInstance<TupleTag<int>>);
}  // namespace regroup
