// The library's compiled part: the classes and instances are templates in the headers; this
// file checks once that each header stands alone and that the constant instances are
// complete.
#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Hoist/Class.hpp>
#include <contexo/Control/Comonad/Trans/Class.hpp>
#include <contexo/Control/Comonad/Trans/Env.hpp>
#include <contexo/Control/Comonad/Trans/Store.hpp>
#include <contexo/Control/Comonad/Trans/Traced.hpp>
#include <contexo/Control/Comonad/Env/Class.hpp>
#include <contexo/Control/Comonad/Store/Class.hpp>
#include <contexo/Control/Comonad/Traced/Class.hpp>
#include <contexo/Data/Functor/Composition.hpp>

namespace contexo {
static_assert(ComonadInstance<platform::IdentityTag>);
static_assert(ComonadInstance<platform::NonEmptyTag>);
static_assert(ComonadApplyInstance<platform::IdentityTag>);
static_assert(ComonadInstance<EnvTTag<int, platform::IdentityTag>>);
static_assert(ComonadInstance<StoreTTag<int, platform::IdentityTag>>);
static_assert(!ComonadInstance<platform::VectorTag>);
}  // namespace contexo
