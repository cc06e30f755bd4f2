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
#include <platform/Control/Monad/Program.hpp>
#include <platform/Control/Monad/RunLoop.hpp>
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

// The context the running quotation computation of this thread runs over (set by `run` for
// the length of the run, the one before it given back after; the process-wide one outside
// any run).
QContext& currentQContext() noexcept;
class QContextScope {
 public:
  explicit QContextScope(QContext& c) noexcept;
  ~QContextScope();
  QContextScope(const QContextScope&) = delete;
  QContextScope& operator=(const QContextScope&) = delete;

 private:
  QContext* saved_;
};

// A node that runs a program shared by the copies of a Q (the program lives as long as any
// node refers to it, and nodes are immutable, so one program serves every run).
template <class A>
class SharedProgramNode final : public runloop::Node {
 public:
  explicit SharedProgramNode(std::shared_ptr<const Program<A>> p) noexcept : p_(std::move(p)) {}
  const runloop::Node* eval(runloop::Machine&) const override { return p_->root(); }

 private:
  std::shared_ptr<const Program<A>> p_;
};

// Runs a body; a QFail leaving it hands over to the handler, which runs in the body's place.
template <class A>
class RecoverNode final : public runloop::Node {
 public:
  RecoverNode(Program<A> handler, Program<A> body) noexcept : handler_(std::move(handler)), body_(std::move(body)) {}
  const runloop::Node* eval(runloop::Machine& m) const override {
    m.pushScope(this);
    return body_.root();
  }
  const runloop::Node* unwind(runloop::Machine&, void*, const std::exception_ptr& e) const override {
    try {
      std::rethrow_exception(e);
    } catch (const QFail&) {
      return handler_.root();
    } catch (...) {
    }
    return nullptr;
  }

 private:
  Program<A> handler_;
  Program<A> body_;
};
}  // namespace detail

// A Q is a shared program of the run loop (RunLoop.hpp): binds, maps and combinations build
// nodes and the run walks them with one loop, so a chain of any length and association runs
// in constant thread stack, and an unrun chain is freed by a loop. The context of the run is
// the thread's current one for the run's length.
template <class A>
class Q {
 public:
  using value_type = A;

  // A computation from a function of the context.
  template <class F>
    requires(!detail::IsQ<std::decay_t<F>>::value && !std::is_same_v<std::decay_t<F>, Program<A>> &&
             std::is_invocable_r_v<A, F&, QContext&>)
  explicit Q(F f)
      : p_(share(Program<A>::delay([f = std::move(f)]() mutable -> A { return f(detail::currentQContext()); }))) {}
  // A computation from a program of the run loop (run with the context current).
  explicit Q(Program<A> p) : p_(share(std::move(p))) {}

  // The computation that yields a without doing anything.
  static Q pure(A a) { return Q(Program<A>::pure(std::move(a))); }

  // Runs the computation.
  A run(QContext& context) const {
    detail::QContextScope scope(context);
    return p_->run();
  }

  // Runs this, then k of its result (k returns a Q).
  template <class K>
  auto bind(K k) const {
    using QB = std::decay_t<std::invoke_result_t<K&, A>>;
    static_assert(detail::IsQ<QB>::value, "bind: the continuation must return a Q");
    using B = typename QB::value_type;
    return Q<B>(runloop::bind(ref(), [k = std::move(k)](A a) mutable { return k(std::move(a)).program(); }));
  }

  // Runs this and maps its result through f.
  template <class F>
  auto fmap(F f) const {
    using B = std::decay_t<std::invoke_result_t<F&, A>>;
    return Q<B>(runloop::map(ref(), [f = std::move(f)](A a) mutable -> B { return f(std::move(a)); }));
  }

  // Runs this, then next; the result is next's.
  template <class B>
  Q<B> then(Q<B> next) const {
    return Q<B>(runloop::then(ref(), std::move(next).program()));
  }

  // The program of this computation: the shared one (alive as long as this Q), or, taken
  // from an rvalue, a program of its own (a node referring to the shared one, or the shared
  // one itself when this was its only owner).
  const Program<A>& program() const& noexcept { return *p_; }
  Program<A> program() && {
    if (p_.use_count() == 1) return std::move(const_cast<Program<A>&>(*p_));
    return Program<A>(new detail::SharedProgramNode<A>(std::move(p_)));
  }

 private:
  Program<A> ref() const { return Program<A>(new detail::SharedProgramNode<A>(p_)); }
  static std::shared_ptr<const Program<A>> share(Program<A> p) {
    return std::make_shared<const Program<A>>(std::move(p));
  }
  std::shared_ptr<const Program<A>> p_;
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
  return Q<A>(Program<A>(new detail::RecoverNode<A>(std::move(handler).program(), std::move(body).program())));
}

// The two operations under their class names: the same computations.
inline Q<Name> qNewName(String text) { return newName(std::move(text)); }
template <class A>
Q<A> qRecover(Q<A> handler, Q<A> body) {
  return recover(std::move(handler), std::move(body));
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
inline constexpr bool defersBind<QTag> = true;
template <>
struct MonadLoop<QTag> : detail::RunLoopOf<Q> {};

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
    return Q<C>(runloop::lift2(
        [f = std::decay_t<Fn>(std::forward<Fn>(f))](A x, B y) mutable -> C { return f(std::move(x), std::move(y)); },
        Q<A>(a).program(), Q<B>(b).program()));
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

// Runs the computations in order and collects their results.
template <class A>
Q<std::vector<A>> sequenceQ(std::vector<Q<A>> qs) {
  const std::size_t n = qs.size();
  return loopGatherM<QTag>(
      n, [qs = std::move(qs)](std::size_t i) -> const Q<A>& { return qs[i]; }, [](std::vector<A>&& v) { return std::move(v); });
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

}  // namespace platform
