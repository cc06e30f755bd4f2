#pragma once
// Runs a function on a thread of its own with a 1 GiB stack: the peer of a deep computation
// recurses one plain frame per level, so it needs a stack that holds the whole depth.
#include <pthread.h>

#include <cstddef>
#include <stdexcept>

namespace strata_bench {

template <class F>
void onBigStack(F f) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, std::size_t(1) << 30);
  pthread_t t;
  auto trampoline = [](void* p) -> void* {
    (*static_cast<F*>(p))();
    return nullptr;
  };
  if (pthread_create(&t, &attr, trampoline, &f) != 0) throw std::runtime_error("pthread_create");
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace strata_bench
