#pragma once
// The reader-writer-state class `MonadRWS`: no operations of its own, only its four
// superclasses, in this order: the output's monoid, `MonadReader`, `MonadWriter` and
// `MonadState` of the same computation type (Class.hpp). A computation type is an instance
// when it has all three classes; the reader-writer-state transformer and every transformer
// that passes the three classes through are instances this way.
//
//   MonadRWS<M>::isInstance   whether M is an instance
//   MonadRWSInstance<M>       the same as a concept
#include <platform/Control/Monad/Trans/Class.hpp>

namespace platform {

template <class M>
struct MonadRWS {
  static constexpr bool isInstance = requires {
    requires MonadReader<M>::isInstance;
    requires MonadWriter<M>::isInstance;
    requires MonadState<M>::isInstance;
  };
};

template <class M>
concept MonadRWSInstance = MonadRWS<M>::isInstance;

}  // namespace platform
