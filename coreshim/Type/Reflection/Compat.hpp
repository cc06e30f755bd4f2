#pragma once
// Type-equality deciders over type representations. `sameTypeRep` is the platform's own
// (both fingerprint words equal).
#include <functional>

#include <platform/Data/Either.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/Data/Unit.hpp>

namespace coreshim {

using platform::sameTypeRep;

// Proofs that two represented types are one: heterogeneous (kinds may differ) and homogeneous.
struct HRefl {
  friend constexpr bool operator==(HRefl, HRefl) noexcept { return true; }
};
struct Refl {
  friend constexpr bool operator==(Refl, Refl) noexcept { return true; }
};
// A refutation: a function from a proof that cannot exist to the empty type.
template <class Proof>
using Refutation = std::function<platform::Void(const Proof&)>;

// Right HRefl when the fingerprints agree; otherwise Left a refutation that, if ever applied,
// stops with "decTypeRep: Impossible equality proof <a> :~: <b>".
platform::Either<Refutation<HRefl>, HRefl> decTypeRep(const platform::TypeRep& a, const platform::TypeRep& b);

}  // namespace coreshim
