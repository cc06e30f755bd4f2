#pragma once
// One vocabulary to read, write and update anything that holds a value: `IORef`, `TVar`,
// raw pointers and foreign pointers to storable elements, plain actions and transactions,
// and variables made of a getter and a setter (`Cellref`) or of a setter alone
// (`SettableCellref`).
//
// Three classes name the capabilities; each is a trait over the variable type:
//   HasGetter<V>   `get`                        (value_type: the value read)
//   HasSetter<V>   `$=`   spelled `assign`       (set_type: the value written)
//   HasUpdate<V>   `$~`   spelled `update`, `$~!` spelled `updateStrict`
// and `$=!` is `assignStrict`. Every operation takes the computation type first, as a tag
// `M` with `MonadIO<M>` (default: `IOTag`), and returns an action of that type that does
// the work when run: `get<M>(v)`, `assign<M>(v, x)`, `update<M>(v, f)`, …
//
// Deferred values: C++ evaluates eagerly, so a value is deferred only when its type says so
// (a variable holding `Lazy<T>`). For such variables `update` stores the update function's
// result as a deferred computation, and `updateStrict` and `assignStrict` force it to its
// outermost constructor before the action completes; for other value types the function
// runs at once and the strict and lazy forms behave alike (a failure of the function then
// leaves the variable as it was).
//
// Atomicity: `update` and `updateStrict` on an `IORef` are one atomic modification, every
// operation on a `TVar` one transaction, and `get` of an `STM` computation one transaction.
// `get` and `assign` on an `IORef` are a plain read and a plain write; updates through a
// `Cellref`, a pointer, a foreign pointer and the defaults read and then write in two steps,
// so a write by another thread in between is overwritten. Nothing here takes a lock of its
// own.
#include <functional>
#include <type_traits>
#include <utility>

#include <platform/Control/Concurrent/STM.hpp>
#include <platform/Control/Monad/IO.hpp>
#include <platform/Data/IORef.hpp>
#include <platform/Data/Functor/Contravariant.hpp>
#include <platform/Data/Lazy.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Foreign/ForeignPtr.hpp>
#include <platform/Foreign/Storable.hpp>

namespace cellref {

using platform::IO;
using platform::IOTag;
using platform::Unit;

// A variable made of a getter (an action yielding the current value) and a setter (storing
// a value). Both are kept unchanged; nothing runs when the record is built.
template <class A>
struct Cellref {
  std::function<A()> getter;
  std::function<void(A)> setter;
};

// A setter alone.
template <class A>
struct SettableCellref {
  std::function<void(A)> setter;
};

template <class G, class S>
auto makeCellref(G getter, S setter) {
  using A = std::decay_t<std::invoke_result_t<G&>>;
  return Cellref<A>{std::move(getter), std::move(setter)};
}
// A gettable variable is the action itself.
template <class G>
G makeGettableCellref(G action) {
  return action;
}
template <class A, class S>
SettableCellref<A> makeSettableCellref(S setter) {
  return SettableCellref<A>{std::move(setter)};
}

// The capability traits, specialised per variable type.
template <class V>
struct HasGetter {};
// (A variable is captured by copy in the actions made from it.)
template <class V>
struct HasSetter {};
template <class V>
struct HasUpdate {};

template <class V>
concept Gettable = requires(const V& v) { HasGetter<V>::get(v); };
template <class V>
concept Settable = requires { typename HasSetter<V>::set_type; };

namespace detail {
template <class T>
struct IsLazy : std::false_type {};
template <class T>
struct IsLazy<platform::Lazy<T>> : std::true_type {};

// f applied to x: deferred when the value type is a Lazy, else at once.
template <class A, class Fn>
A deferApply(const Fn& f, const A& x) {
  if constexpr (IsLazy<A>::value) {
    using T = typename std::decay_t<decltype(std::declval<A>().force())>;
    return A::delay([f, x]() -> T { return f(x).force(); });
  } else {
    return f(x);
  }
}
// Evaluates a value to its outermost constructor (a Lazy is forced; other values already are).
template <class A>
void forceOuter(const A& x) {
  if constexpr (IsLazy<A>::value) (void)x.force();
}

template <class M, class F>
auto lift(F f) {
  using A = std::invoke_result_t<F&>;
  if constexpr (std::is_void_v<A>) {
    return platform::liftIO<M>(IO<Unit>([f = std::move(f)]() mutable {
      f();
      return Unit{};
    }));
  } else {
    return platform::liftIO<M>(IO<A>(std::move(f)));
  }
}
}  // namespace detail

// The defaults of HasUpdate, for a variable with a getter and a setter of one value type:
// get, then set, in two steps.
template <class V>
struct HasUpdateDefaults {
  template <class Fn>
  static void update(const V& v, const Fn& f) {
    auto x = HasGetter<V>::get(v);
    HasSetter<V>::set(v, detail::deferApply(f, x));
  }
  template <class Fn>
  static void updateStrict(const V& v, const Fn& f) {
    auto x = HasGetter<V>::get(v);
    auto y = f(x);
    detail::forceOuter(y);
    HasSetter<V>::set(v, std::move(y));
  }
};

// ---- The operations ----

template <class M = IOTag, class V>
auto get(const V& v) {
  return detail::lift<M>([v] { return HasGetter<V>::get(v); });
}
// `$=`.
template <class M = IOTag, class V, class A>
auto assign(const V& v, A x) {
  return detail::lift<M>([v, x = typename HasSetter<V>::set_type(std::move(x))] { HasSetter<V>::set(v, x); });
}
// `$=!`: the value forced to its outermost constructor first, then `$=`.
template <class M = IOTag, class V, class A>
auto assignStrict(const V& v, A x) {
  return detail::lift<M>([v, x = typename HasSetter<V>::set_type(std::move(x))] {
    detail::forceOuter(x);
    HasSetter<V>::set(v, x);
  });
}
// `$~`.
template <class M = IOTag, class V, class Fn>
auto update(const V& v, Fn f) {
  return detail::lift<M>([v, f = std::move(f)] { HasUpdate<V>::update(v, f); });
}
// `$~!`.
template <class M = IOTag, class V, class Fn>
auto updateStrict(const V& v, Fn f) {
  return detail::lift<M>([v, f = std::move(f)] { HasUpdate<V>::updateStrict(v, f); });
}

// A new Cellref over an old one: reading applies `r` to what the old getter yields, writing
// applies `w` to the value and hands the result to the old setter.
template <class W, class R, class A>
auto mapCellref(W w, R r, const Cellref<A>& c) {
  using B = std::decay_t<std::invoke_result_t<R&, const A&>>;
  return Cellref<B>{[g = c.getter, r = std::move(r)] { return r(g()); },
                    [s = c.setter, w = std::move(w)](B b) { s(w(std::move(b))); }};
}

// ---- Instances ----

template <class A>
struct HasGetter<Cellref<A>> {
  using value_type = A;
  static A get(const Cellref<A>& c) { return c.getter(); }
};
template <class A>
struct HasSetter<Cellref<A>> {
  using set_type = A;
  static void set(const Cellref<A>& c, A x) { c.setter(std::move(x)); }
};
template <class A>
struct HasUpdate<Cellref<A>> : HasUpdateDefaults<Cellref<A>> {};

template <class A>
struct HasSetter<SettableCellref<A>> {
  using set_type = A;
  static void set(const SettableCellref<A>& c, A x) { c.setter(std::move(x)); }
};

template <class A>
struct HasGetter<platform::IORef<A>> {
  using value_type = A;
  static A get(const platform::IORef<A>& r) { return r.read(); }
};
template <class A>
struct HasSetter<platform::IORef<A>> {
  using set_type = A;
  static void set(const platform::IORef<A>& r, A x) { r.write(std::move(x)); }
};
template <class A>
struct HasUpdate<platform::IORef<A>> {
  // One atomic modification: the new contents come from the contents seen at the swap.
  template <class Fn>
  static void update(const platform::IORef<A>& r, const Fn& f) {
    r.atomicModify([&f](const A& old) { return std::pair<A, Unit>(detail::deferApply(f, old), Unit{}); });
  }
  // The same modification, then the new contents are forced after the swap: a failing
  // deferred value stays in the reference and is raised here too.
  template <class Fn>
  static void updateStrict(const platform::IORef<A>& r, const Fn& f) {
    A stored = r.atomicModify([&f](const A& old) {
      A next = detail::deferApply(f, old);
      return std::pair<A, A>(next, next);
    });
    detail::forceOuter(stored);
  }
};

template <class A>
struct HasGetter<platform::TVar<A>> {
  using value_type = A;
  static A get(const platform::TVar<A>& v) {
    return platform::atomically([&](platform::Transaction& tx) { return tx.read(v); });
  }
};
template <class A>
struct HasSetter<platform::TVar<A>> {
  using set_type = A;
  static void set(const platform::TVar<A>& v, A x) {
    platform::atomically([&](platform::Transaction& tx) { tx.write(v, x); });
  }
};
template <class A>
struct HasUpdate<platform::TVar<A>> {
  template <class Fn>
  static void update(const platform::TVar<A>& v, const Fn& f) {
    platform::atomically([&](platform::Transaction& tx) { tx.write(v, detail::deferApply(f, tx.read(v))); });
  }
  // The result forced inside the transaction: a failure abandons it and the variable keeps
  // its old value.
  template <class Fn>
  static void updateStrict(const platform::TVar<A>& v, const Fn& f) {
    platform::atomically([&](platform::Transaction& tx) {
      A next = f(tx.read(v));
      detail::forceOuter(next);
      tx.write(v, std::move(next));
    });
  }
};

// Actions and transactions are gettable: get runs them (a transaction on its own). An action
// is any copyable nullary callable that yields a value (a variable is copied into the
// actions made from it, so the move-only `IO` is read through `get` of a callable).
template <class G>
  requires std::copy_constructible<G> && std::invocable<const G&> &&
           (!std::is_void_v<std::invoke_result_t<const G&>>) && (!std::is_pointer_v<G>)
struct HasGetter<G> {
  using value_type = std::decay_t<std::invoke_result_t<const G&>>;
  static value_type get(const G& g) { return g(); }
};
template <class A>
struct HasGetter<platform::STM<A>> {
  using value_type = A;
  static A get(const platform::STM<A>& m) { return platform::atomically(m); }
};

// Raw pointers and foreign pointers to storable elements: peek and poke.
template <class T>
  requires platform::StorableType<T>
struct HasGetter<T*> {
  using value_type = T;
  static T get(T* p) { return platform::Storable<T>::peek(p); }
};
template <class T>
  requires platform::StorableType<T>
struct HasSetter<T*> {
  using set_type = T;
  static void set(T* p, T x) { platform::Storable<T>::poke(p, x); }
};
template <class T>
  requires platform::StorableType<T>
struct HasUpdate<T*> : HasUpdateDefaults<T*> {};

template <class T>
  requires platform::StorableType<T>
struct HasGetter<platform::ForeignPtr<T>> {
  using value_type = T;
  static T get(const platform::ForeignPtr<T>& fp) {
    return platform::withForeignPtr(fp, [](T* p) { return platform::Storable<T>::peek(p); });
  }
};
template <class T>
  requires platform::StorableType<T>
struct HasSetter<platform::ForeignPtr<T>> {
  using set_type = T;
  static void set(const platform::ForeignPtr<T>& fp, T x) {
    platform::withForeignPtr(fp, [&x](T* p) { platform::Storable<T>::poke(p, x); });
  }
};
template <class T>
  requires platform::StorableType<T>
struct HasUpdate<platform::ForeignPtr<T>> {
  // Peek and poke inside one keep-alive span.
  template <class Fn>
  static void update(const platform::ForeignPtr<T>& fp, const Fn& f) {
    platform::withForeignPtr(fp, [&f](T* p) { HasUpdate<T*>::update(p, f); });
  }
  template <class Fn>
  static void updateStrict(const platform::ForeignPtr<T>& fp, const Fn& f) {
    platform::withForeignPtr(fp, [&f](T* p) { HasUpdate<T*>::updateStrict(p, f); });
  }
};

}  // namespace cellref

namespace platform {

// contramap f over a settable variable: the setter applies f first.
template <class B>
struct Contravariant<cellref::SettableCellref<B>> {
  template <class A, class Fn>
  static cellref::SettableCellref<A> contramap(Fn f, const cellref::SettableCellref<B>& s) {
    return {[f = std::move(f), set = s.setter](A a) { set(f(std::move(a))); }};
  }
};

}  // namespace platform
