#pragma once
// The quotation computation `Q`: the computations that build syntax at "compile time"
// (when a code generator runs), with fresh names and failure.
//
// A `Q<A>` is a value: a computation that, run over a `QContext`, yields an A or fails.
// Running it twice runs it twice (each run makes its own fresh names). Copying is O(1).
//
//   Q<Exp> q = newName(U"x").bind([](Name x) { return Q<Exp>::pure(VarE{x}); });
//   Exp e = runQ(q);
//
// Failure: `fail<A>(message)` stops the computation with `QFail` carrying the message;
// `recover(handler, body)` runs body and, when it fails with `QFail`, runs handler instead.
// Any other exception (an ErrorCall from a partial function, say) is not a quotation
// failure and passes through `recover` unchanged.
//
// The context holds the fresh-name counter. `runQ(q)` runs over the process-wide context,
// so fresh names of different runs never clash; `runQ(q, context)` over a given one.
//
// `QTag` makes Q a computation type of the functional core (Functor, Applicative, Monad,
// MonadFail), delegating to the members; `liftA2` runs its first computation first.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <platform/Control/Exception.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Language/Reflect/Name.hpp>

namespace platform {

class Declarations;

// What a quotation computation runs over: the fresh-name counter and, optionally, a table
// of declarations that the look-ups of Reify.hpp consult.
class QContext {
 public:
  QContext() = default;
  explicit QContext(std::shared_ptr<const Declarations> declarations) : declarations_(std::move(declarations)) {}
  // The declaration table, or null when the context has none.
  const Declarations* declarations() const noexcept { return declarations_.get(); }
  QContext(const QContext&) = delete;
  QContext& operator=(const QContext&) = delete;

  // A number not handed out before by this context (1, 2, 3, ...).
  std::uint64_t freshUnique() noexcept { return counter_.fetch_add(1, std::memory_order_relaxed) + 1; }

 private:
  std::atomic<std::uint64_t> counter_{0};
  std::shared_ptr<const Declarations> declarations_;
};

// The process-wide context that `runQ` uses when it is given none.
QContext& defaultQContext();

// The failure of a quotation computation, with its message.
class QFail final : public ExceptionBase<QFail> {
 public:
  explicit QFail(String message) : message_(std::move(message)) {}
  const String& message() const noexcept { return message_; }
  // The printed and the display form are the message itself.
  void showsPrec(int precedence, String& out) const override;
  friend bool operator==(const QFail& a, const QFail& b) { return a.message_ == b.message_; }

 private:
  String message_;
};

template <class A>
class Q;

namespace detail {
template <class T>
struct IsQ : std::false_type {};
template <class A>
struct IsQ<Q<A>> : std::true_type {};
}  // namespace detail

template <class A>
class Q {
 public:
  using value_type = A;

  // A computation from a function of the context.
  template <class F>
    requires(!detail::IsQ<std::decay_t<F>>::value && std::is_invocable_r_v<A, F&, QContext&>)
  explicit Q(F f) : run_(std::make_shared<const std::function<A(QContext&)>>(std::move(f))) {}

  // The computation that yields a without doing anything.
  static Q pure(A a) {
    return Q([a = std::move(a)](QContext&) { return a; });
  }

  // Runs the computation.
  A run(QContext& context) const { return (*run_)(context); }

  // Runs this, then k of its result (k returns a Q).
  template <class K>
  auto bind(K k) const {
    using QB = std::decay_t<std::invoke_result_t<K&, A>>;
    static_assert(detail::IsQ<QB>::value, "bind: the continuation must return a Q");
    using B = typename QB::value_type;
    return Q<B>([self = *this, k = std::move(k)](QContext& c) mutable -> B {
      A a = self.run(c);
      return k(std::move(a)).run(c);
    });
  }

  // Runs this and maps its result through f.
  template <class F>
  auto fmap(F f) const {
    using B = std::decay_t<std::invoke_result_t<F&, A>>;
    return Q<B>([self = *this, f = std::move(f)](QContext& c) mutable -> B { return f(self.run(c)); });
  }

  // Runs this, then next; the result is next's.
  template <class B>
  Q<B> then(Q<B> next) const {
    return Q<B>([self = *this, next = std::move(next)](QContext& c) -> B {
      self.run(c);
      return next.run(c);
    });
  }

 private:
  std::shared_ptr<const std::function<A(QContext&)>> run_;
};

// Stops the computation with QFail and the message.
template <class A = Unit>
Q<A> fail(String message) {
  return Q<A>([message = std::move(message)](QContext&) -> A { throw QFail(message); });
}

// A fresh name with the given text: a NameU whose number no other name of the context has.
Q<Name> newName(String text);
Q<Name> newName(std::string_view utf8);

// Runs body; when it fails with QFail, runs handler instead.
template <class A>
Q<A> recover(Q<A> handler, Q<A> body) {
  return Q<A>([handler = std::move(handler), body = std::move(body)](QContext& c) -> A {
    try {
      return body.run(c);
    } catch (const QFail&) {
    }
    return handler.run(c);
  });
}

// The two operations under their class names: the same computations.
inline Q<Name> qNewName(String text) { return newName(std::move(text)); }
template <class A>
Q<A> qRecover(Q<A> handler, Q<A> body) {
  return recover(std::move(handler), std::move(body));
}

// Runs the computations in order and collects their results.
template <class A>
Q<std::vector<A>> sequenceQ(std::vector<Q<A>> qs) {
  return Q<std::vector<A>>([qs = std::move(qs)](QContext& c) {
    std::vector<A> out;
    out.reserve(qs.size());
    for (const auto& q : qs) out.push_back(q.run(c));
    return out;
  });
}

// Runs a computation over a context, or over the process-wide one.
template <class A>
A runQ(const Q<A>& q, QContext& context) {
  return q.run(context);
}
template <class A>
A runQ(const Q<A>& q) {
  return q.run(defaultQContext());
}

// ---- Q in the functional core ----
struct QTag {
  template <class A>
  using apply = Q<A>;
};
template <class A>
struct TagOf<Q<A>> {
  using type = QTag;
  using elem = A;
};

template <>
struct Functor<QTag> : FunctorBase<QTag, Functor<QTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Q<A>& q) {
    return q.fmap(std::decay_t<Fn>(std::forward<Fn>(f)));
  }
};
template <>
struct Applicative<QTag> : ApplicativeBase<QTag, Applicative<QTag>> {
  template <class A>
  static Q<std::decay_t<A>> pure(A&& a) {
    return Q<std::decay_t<A>>::pure(std::forward<A>(a));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const Q<A>& a, const Q<B>& b) {
    using C = std::decay_t<std::invoke_result_t<std::decay_t<Fn>&, A, B>>;
    return Q<C>([f = std::decay_t<Fn>(std::forward<Fn>(f)), a, b](QContext& c) mutable -> C {
      A x = a.run(c);
      B y = b.run(c);
      return f(std::move(x), std::move(y));
    });
  }
};
template <>
struct Monad<QTag> : MonadBase<QTag, Monad<QTag>> {
  template <class A, class K>
  static auto bind(const Q<A>& m, K&& k) {
    return m.bind(std::decay_t<K>(std::forward<K>(k)));
  }
  template <class A, class B>
  static Q<B> then(const Q<A>& m, const Q<B>& n) {
    return m.then(n);
  }
};
template <>
struct MonadFail<QTag> {
  static constexpr bool isInstance = true;
  template <class A>
  static Q<A> fail(const String& message) {
    return platform::fail<A>(message);
  }
};

}  // namespace platform
