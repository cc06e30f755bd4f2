// The library's compiled part: the class and its implementations are templates in the
// header; this file checks once that the header stands alone and that the constant
// implementations are complete.
#include <spreadly/Data/Distributive.hpp>
#include <spreadly/Data/Distributive/Generic.hpp>

namespace spreadly {
static_assert(DistributiveInstance<platform::IdentityTag>);
static_assert(DistributiveInstance<platform::ProxyTag>);
static_assert(DistributiveInstance<platform::ComplexTag>);
static_assert(DistributiveInstance<platform::FunctionTag<int>>);
static_assert(!DistributiveInstance<platform::VectorTag>);
}  // namespace spreadly

namespace spreadly {
static_assert(DistributiveInstance<platform::Par1Tag>);
static_assert(DistributiveInstance<platform::TimesTag<platform::Par1Tag, platform::U1Tag>>);
}  // namespace spreadly
