#pragma once
// The generic derivation of `Binary`: a type with a generic representation
// (platform/Data/Generic.hpp, derived from the one type declaration) gets its encoding from
// the shape of its constructors and fields:
//
//   template <> struct serix::Binary<Shape> : serix::BinaryGeneric<Shape> {};
//
// Bytes of a value of a type with n constructors:
//   - n = 0: nothing; writing never looks at the value, reading consumes nothing and the
//     value it hands on raises the platform's undefined-value `ErrorCall`
//     ("Prelude.undefined") when it is built, that is from the decoding call;
//   - n = 1: the fields of the constructor in declaration order, each in its own type's
//     encoding, with no code;
//   - n >= 2: the constructor's 0-based position in declaration order as an unsigned
//     big-endian code of `sumCodeWidth(n)` bytes (1 byte while n - 1 <= 0xFF, 2 while
//     n - 1 <= 0xFFFF, 4 while n - 1 <= 0xFFFFFFFF, else 8), then its fields as for n = 1.
// A code of n or more fails "Unknown encoding for constructor" after the code has been
// consumed; a field's reader fails in its own words.
//
// The writers and readers of the representation pieces are the classes `GBinaryPut<F>`
// (`gput`), `GBinaryGet<F>` (`gget`), `GSumPut<F>` (`putSum`) and `GSumGet<F>` (`getSum`);
// `SumSize<F>::sumSize()` is the number of constructors of a group. A group of size s
// hands its left side codes from floor(s/2) on down and its right side the rest, so with
// the balanced split of the representation each code is the constructor's position and
// a constructor is found in a number of steps logarithmic in n. Code and size arithmetic
// is on 64-bit unsigned integers, never reduced to the code's width.
#include <cstdint>
#include <optional>
#include <type_traits>

#include <platform/Data/Generic.hpp>
#include <platform/System/StackGuard.hpp>
#include <serix/Data/Binary/Class.hpp>

namespace serix {

// A value of A labelled with the type S it belongs to.
template <class S, class A>
struct Tagged {
  A unTagged;
};

// The width in bytes of the constructor code of a type with n constructors (0 when n is 0
// or 1: such types write no code).
constexpr int sumCodeWidth(std::uint64_t n) noexcept {
  if (n <= 1) return 0;
  const std::uint64_t m = n - 1;
  return m <= 0xFF ? 1 : m <= 0xFFFF ? 2 : m <= 0xFFFFFFFFULL ? 4 : 8;
}
// The code in `width` bytes (1, 2, 4 or 8), most significant first.
Put putSumCode(int width, std::uint64_t code);
// A code of `width` bytes, refused with "Unknown encoding for constructor" unless it is
// below n.
Get<std::uint64_t> getSumCode(int width, std::uint64_t n);

template <class F>
struct SumSize {
  static constexpr Tagged<F, std::uint64_t> sumSize() noexcept { return {platform::SumSize<F>::value}; }
};

template <class F>
struct GBinaryPut;
template <class F>
struct GBinaryGet;
template <class F>
struct GSumPut;
template <class F>
struct GSumGet;

template <>
struct GBinaryPut<platform::V1> {
  static Put gput(const platform::V1&) { return Put(); }
};
template <>
struct GBinaryPut<platform::U1> {
  static Put gput(const platform::U1&) { return Put(); }
};
template <class C>
struct GBinaryPut<platform::K1<C>> {
  static Put gput(const platform::K1<C>& k) { return Binary<C>::put(k.unK1); }
};
template <class M, class F>
struct GBinaryPut<platform::M1<M, F>> {
  static Put gput(const platform::M1<M, F>& m) { return GBinaryPut<F>::gput(m.unM1); }
};
template <class L, class R>
struct GBinaryPut<platform::Times<L, R>> {
  static Put gput(const platform::Times<L, R>& p) {
    return serix::mappend(GBinaryPut<L>::gput(p.left), GBinaryPut<R>::gput(p.right));
  }
};
// A sum at the top of a datatype: the descent starts with code 0 and the whole size.
template <class L, class R>
struct GBinaryPut<platform::Plus<L, R>> {
  static constexpr std::uint64_t size = SumSize<platform::Plus<L, R>>::sumSize().unTagged;
  static constexpr int width = sumCodeWidth(size);
  static Put gput(const platform::Plus<L, R>& s) { return GSumPut<platform::Plus<L, R>>::template putSum<width>(0, size, s); }
};

template <class L, class R>
struct GSumPut<platform::Plus<L, R>> {
  template <int Width>
  static Put putSum(std::uint64_t code, std::uint64_t size, const platform::Plus<L, R>& s) {
    const std::uint64_t half = size / 2;
    if (s.isL1()) return GSumPut<L>::template putSum<Width>(code, half, s.l1());
    return GSumPut<R>::template putSum<Width>(code + half, size - half, s.r1());
  }
};
// A constructor: its code, then its fields.
template <class C>
struct GSumPut {
  template <int Width>
  static Put putSum(std::uint64_t code, std::uint64_t, const C& c) {
    return serix::mappend(putSumCode(Width, code), GBinaryPut<C>::gput(c));
  }
};

template <>
struct GBinaryGet<platform::V1> {
  static Get<platform::V1> gget() { return detail::ret(platform::V1{}); }
};
template <>
struct GBinaryGet<platform::U1> {
  static Get<platform::U1> gget() { return detail::ret(platform::U1{}); }
};
template <class C>
struct GBinaryGet<platform::K1<C>> {
  static Get<platform::K1<C>> gget() {
    return serix::fmap([](const C& x) { return platform::K1<C>{x}; }, Binary<C>::get());
  }
};
template <class M, class F>
struct GBinaryGet<platform::M1<M, F>> {
  static Get<platform::M1<M, F>> gget() {
    return serix::fmap([](const F& x) { return platform::M1<M, F>{x}; }, GBinaryGet<F>::gget());
  }
};
template <class L, class R>
struct GBinaryGet<platform::Times<L, R>> {
  static Get<platform::Times<L, R>> gget() {
    return serix::liftA2([](const L& l, const R& r) { return platform::Times<L, R>{l, r}; }, GBinaryGet<L>::gget(),
                         GBinaryGet<R>::gget());
  }
};
template <class L, class R>
struct GBinaryGet<platform::Plus<L, R>> {
  using S = platform::Plus<L, R>;
  static constexpr std::uint64_t size = SumSize<S>::sumSize().unTagged;
  static constexpr int width = sumCodeWidth(size);
  static Get<S> gget() {
    return serix::bind(getSumCode(width, size), [](std::uint64_t code) { return GSumGet<S>::template getSum<S>(code, code, size); });
  }
};

namespace detail {
[[noreturn]] void constructorMismatch();
}  // namespace detail

// `getSum<Top>(topCode, code, size)` finds the constructor for code in a group of size
// and reads it as the sum Top; `wrap(code, size, c)` places a constructor's value read for
// code into the group. Both descend by the same halving, so the decoder of a sum holds
// one reader per constructor type, not one per group.
template <class L, class R>
struct GSumGet<platform::Plus<L, R>> {
  using S = platform::Plus<L, R>;
  template <class Top>
  static Get<Top> getSum(std::uint64_t topCode, std::uint64_t code, std::uint64_t size) {
    const std::uint64_t half = size / 2;
    if (code < half) return GSumGet<L>::template getSum<Top>(topCode, code, half);
    return GSumGet<R>::template getSum<Top>(topCode, code - half, size - half);
  }
  template <class C>
  static S wrap(std::uint64_t code, std::uint64_t size, const C& c) {
    const std::uint64_t half = size / 2;
    if (code < half) return platform::L1<L, R>(GSumGet<L>::wrap(code, half, c));
    return platform::R1<L, R>(GSumGet<R>::wrap(code - half, size - half, c));
  }
};
template <class C>
struct GSumGet {
  template <class Top>
  static Get<Top> getSum(std::uint64_t topCode, std::uint64_t, std::uint64_t) {
    return serix::fmap([topCode](const C& c) { return GSumGet<Top>::wrap(topCode, SumSize<Top>::sumSize().unTagged, c); },
                       GBinaryGet<C>::gget());
  }
  template <class D>
  static C wrap(std::uint64_t, std::uint64_t, const D& d) {
    if constexpr (std::is_same_v<C, D>) return d;
    else detail::constructorMismatch();
  }
};

namespace detail {
// Builds the value of a type without constructors: raises the undefined-value error.
[[noreturn]] void undefinedValue();
// The nesting of generic puts being built on this thread, and the nesting at which a put
// is left to be built when its bytes are needed.
inline thread_local int genericPutDepth = 0;
inline constexpr int maxGenericPutDepth = 64;
}  // namespace detail

// The generic defaults of `put` and `get` over `platform::Generic<T>`; `putList` is the
// default list form.
template <class T>
struct BinaryGeneric : BinaryDefaults<T> {
  using Rep = typename platform::Generic<T>::Rep;
  static constexpr bool noConstructors = std::is_same_v<std::remove_cvref_t<decltype(Rep::unM1)>, platform::V1>;

  static Put put(const T& x) {
    if constexpr (noConstructors) {
      (void)x;
      return Put();
    } else {
      // A recursive type's writer is built by a walk down its value, one generic put per
      // level. Up to a fixed nesting the levels are built at once; a deeper one becomes a
      // writer whose builder is made when its bytes are first needed, by the builder's
      // runner, which runs it in a loop: building, running and freeing the writer of a
      // value of any depth take a bounded stack.
      if constexpr (std::is_copy_constructible_v<T>) {
        if (detail::genericPutDepth >= detail::maxGenericPutDepth)
          return putBuilder(platform::Builder::delay([x] { return execPut(BinaryGeneric::put(x)); }));
        detail::NestingLevel level(detail::genericPutDepth);
        return GBinaryPut<Rep>::gput(platform::Generic<T>::from(x));
      } else {
        // A value that cannot be kept for later is walked with room on the stack: as deep
        // as the thread's stack bound allows, beyond it `platform::StackOverflow`.
        std::optional<Put> p;
        platform::withStackRoom([&] { p.emplace(GBinaryPut<Rep>::gput(platform::Generic<T>::from(x))); });
        return std::move(*p);
      }
    }
  }
  static Get<T> get() {
    if constexpr (noConstructors) {
      return Get<T>::make([](ByteString, const Cont<T>&) -> Internal::Decoder { detail::undefinedValue(); });
    } else {
      return serix::fmap([](const Rep& r) { return platform::Generic<T>::to(r); }, GBinaryGet<Rep>::gget());
    }
  }
};

namespace detail {
// Whether a representation's form takes no bytes: one constructor (no code) whose fields all
// take none. A sum reads its code, and a type without constructors stops when read.
template <class F>
struct GNoBytes : std::false_type {};
template <>
struct GNoBytes<platform::U1> : std::true_type {};
template <class C>
struct GNoBytes<platform::K1<C>> : BinaryNoBytes<C> {};
template <class M, class F>
struct GNoBytes<platform::M1<M, F>> : GNoBytes<F> {};
template <class L, class R>
struct GNoBytes<platform::Times<L, R>> : std::bool_constant<GNoBytes<L>::value && GNoBytes<R>::value> {};
}  // namespace detail

// A derived type of one constructor whose fields take no bytes takes none itself, so its
// lists are bounded as lists of units are (they would never meet the end of the input).
template <class T>
  requires requires { sizeof(Binary<T>); } && std::is_base_of_v<BinaryGeneric<T>, Binary<T>>
struct BinaryNoBytes<T> : detail::GNoBytes<typename BinaryGeneric<T>::Rep> {};

}  // namespace serix
