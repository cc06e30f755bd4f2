/*
 * Short builders for test inputs: one-sided These values and lists made from a vector, each
 * argument being moved on into the factory.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <zipwise/Data/Zipwise.hpp>

namespace zipwise::test {

using bothy::These;
using platform::List;

template <class A, class B>
These<A, B> this_(A a) {
  return These<A, B>::mkThis(std::move(a));
}
// A appears in no parameter, so callers must name it; B is deduced.
template <class A, class B>
These<A, B> that_(B b) {
  return These<A, B>::mkThat(std::move(b));
}
template <class A>
List<A> list(std::vector<A> xs) {
  return List<A>::fromVector(std::move(xs));
}
// A list whose first cell fails when it is computed.
template <class A>
List<A> failingList() {
  return List<A>::delay([]() -> List<A> { platform::error("failing list"); });
}

}  // namespace zipwise::test
