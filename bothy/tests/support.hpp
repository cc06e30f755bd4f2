#pragma once
// Helpers shared by the test programs: the message of a failing call, a printed form.
#include <string>

#include <platform/Control/Exception.hpp>
#include <platform/Data/String.hpp>
#include <platform/Text/Show.hpp>

namespace bothy_test {

template <class F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return platform::toUtf8(e.displayException());
  }
  return "<no error>";
}
template <class T>
std::string shown(const T& x, int d = 0) {
  platform::String out;
  platform::Show<T>::showsPrec(d, x, out);
  return platform::toUtf8(out);
}

}  // namespace bothy_test
