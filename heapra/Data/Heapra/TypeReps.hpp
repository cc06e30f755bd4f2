#pragma once
// Run-time type representations of the queues and of `Down`: each type constructor, named
// after the module that defines the type, applied to the representations of its arguments.
//   heapra::MinQueue                 "MinQueue"  of "Data.Heapra.Internals"
//   heapra::binomialqueue::MinQueue  "MinQueue"  of "BinomialQueue.Internals"
//   heapra::Down                     "Down"      of "Data.Heapra.Internals.Down"
//   heapra::max::MaxQueue            "MaxQueue"  of "Data.Heapra.Max"
//   heapra::binomialqueue::max::MaxQueue "MaxQueue" of "BinomialQueue.Max"
//   heapra::prio::MinHeapra          "MinHeapra" of "Data.Heapra.Prio.Internals"
//   heapra::prio::max::MaxHeapra     "MaxHeapra" of "Data.Heapra.Prio.Max.Internals"
// The constructors are made once, on first use.
#include <string_view>

#include <platform/Data/Typeable.hpp>

namespace heapra {
template <class T>
struct MinQueue;
template <class T>
struct Down;
namespace max {
template <class T>
struct MaxQueue;
}  // namespace max
namespace binomialqueue {
template <class T>
struct MinQueue;
namespace max {
template <class T>
struct MaxQueue;
}  // namespace max
}  // namespace binomialqueue
namespace prio {
template <class K, class V>
struct MinHeapra;
namespace max {
template <class K, class V>
struct MaxHeapra;
}  // namespace max
}  // namespace prio

inline constexpr std::string_view packageName = "heapra";

namespace detail {
// The constructor `name` of `module`, taking as many type arguments as Args, applied to them.
template <class... Args>
platform::TypeRep typeRepOf(std::string_view module, std::string_view name) {
  platform::TypeRep r = platform::detail::cachedTyConRep(packageName, module, name, sizeof...(Args));
  ((r = platform::mkTrApp(r, platform::typeRep<Args>())), ...);
  return r;
}
}  // namespace detail
}  // namespace heapra

namespace platform {

template <HasTypeRep T>
struct Typeable<heapra::MinQueue<T>> {
  static TypeRep typeRep() { return heapra::detail::typeRepOf<T>("Data.Heapra.Internals", "MinQueue"); }
};
template <HasTypeRep T>
struct Typeable<heapra::binomialqueue::MinQueue<T>> {
  static TypeRep typeRep() { return heapra::detail::typeRepOf<T>("BinomialQueue.Internals", "MinQueue"); }
};
template <HasTypeRep T>
struct Typeable<heapra::Down<T>> {
  static TypeRep typeRep() { return heapra::detail::typeRepOf<T>("Data.Heapra.Internals.Down", "Down"); }
};
template <HasTypeRep T>
struct Typeable<heapra::max::MaxQueue<T>> {
  static TypeRep typeRep() { return heapra::detail::typeRepOf<T>("Data.Heapra.Max", "MaxQueue"); }
};
template <HasTypeRep T>
struct Typeable<heapra::binomialqueue::max::MaxQueue<T>> {
  static TypeRep typeRep() { return heapra::detail::typeRepOf<T>("BinomialQueue.Max", "MaxQueue"); }
};
template <HasTypeRep K, HasTypeRep V>
struct Typeable<heapra::prio::MinHeapra<K, V>> {
  static TypeRep typeRep() { return heapra::detail::typeRepOf<K, V>("Data.Heapra.Prio.Internals", "MinHeapra"); }
};
template <HasTypeRep K, HasTypeRep V>
struct Typeable<heapra::prio::max::MaxHeapra<K, V>> {
  static TypeRep typeRep() { return heapra::detail::typeRepOf<K, V>("Data.Heapra.Prio.Max.Internals", "MaxHeapra"); }
};

}  // namespace platform
