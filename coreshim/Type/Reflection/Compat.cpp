/*
 * Decides whether two type representations are the same, returning either a proof token or a
 * function that raises an error naming both types if it is called.
 */
#include <coreshim/Type/Reflection/Compat.hpp>

#include <platform/Control/Exception.hpp>

namespace coreshim {

platform::Either<Refutation<HRefl>, HRefl> decTypeRep(const platform::TypeRep& a, const platform::TypeRep& b) {
  using R = platform::Either<Refutation<HRefl>, HRefl>;
  if (sameTypeRep(a, b)) return R::right(HRefl{});
  // Both representations are captured by value, because the returned function can outlive the
  // reference parameters.
  Refutation<HRefl> refute = [a, b](const HRefl&) -> platform::Void {
    platform::error(U"decTypeRep: Impossible equality proof " + platform::showTypeRep(a) + U" :~: " +
                    platform::showTypeRep(b));
  };
  return R::left(std::move(refute));
}

}  // namespace coreshim
