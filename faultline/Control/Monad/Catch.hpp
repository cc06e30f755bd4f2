#pragma once
// Throwing, catching and masking for any computation type.
//
// Three classes, each a trait specialised per computation-type tag (the tag encoding of
// platform/Data/Kind.hpp), their operations in this order:
//   MonadThrow<M>:  throwM<A>(cs, e)                       a computation of M that throws e
//   MonadCatch<M>:  catch_<E>(cs, body, handler)           handler runs for exceptions of type E
//   MonadMask<M>:   mask(cs, f), uninterruptibleMask(cs, f), generalBracket(cs, acquire, release, use)
// The superclass of each (Monad, then MonadThrow, then MonadCatch) is reached through its own
// trait. Every operation takes the call-site record (`platform::CallStack`) first. The
// instances of the base types ignore it; the transformer instances push their own entry
// ("throwM", "catch", "mask", "uninterruptibleMask", "generalBracket") and hand it on; the
// operations built on the classes pass their caller's record on frozen.
//
// An exception type E is any class of the platform's exception hierarchy (or `SomeException`
// itself): `platform::toException` wraps a value and `platform::fromException<E>` selects.
//
// `mask(cs, f)` calls f with the restore operation, a callable that takes any computation of
// M and gives a computation of the same type run in the masking state of the call. Each
// MonadMask instance names the type of that operation as its member `Restore`.
//
// `generalBracket(cs, acquire, release, use)`: `acquire` gives the resource r, `use(r)` the
// protected body, `release(r, exitCase)` the clean-up, told by an `ExitCase<B>` how the body
// ended; the result is the pair (body's result, release's result).
//
// The input/output world (tag `platform::IOTag`) works on direct C++ exceptions under the
// platform's masking: an action is any nullary callable or an `IO<A>` (a callable returning
// void counts as one returning `Unit`), and the instance's operations give `IO<A>` values
// that do their work each time they are run. Handlers, release steps and `use` return
// actions in the same sense.
//
// Instances:
//   IO                                  throw, catch, mask
//   STM (tag STMTag)                    throw, catch
//   ST, lazy ST                         throw
//   quotations Q (tag QTag)             throw (Q's failure with the exception's show text)
//   Either<SomeException, ·>            throw, catch, mask (no masking; restore is the identity)
//   optional values, vectors (lists)    throw (the exception is dropped: nothing / empty list)
//   IdentityT, ReaderT, StateT, WriterT, RWST (lazy and strict), MaybeT, ExceptT:
//                                       throw, catch, mask over an inner type that has them
//   ContT                               throw
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include <platform/Control/Concurrent/Mask.hpp>
#include <platform/Control/Concurrent/STM.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/IO.hpp>
#include <platform/Control/Monad/IOScopes.hpp>
#include <platform/Control/Monad/ST.hpp>
#include <platform/Control/Monad/Trans/Class.hpp>
#include <platform/Control/Monad/Trans/Cont.hpp>
#include <platform/Control/Monad/Trans/Except.hpp>
#include <platform/Control/Monad/Trans/Identity.hpp>
#include <platform/Control/Monad/Trans/Maybe.hpp>
#include <platform/Control/Monad/Trans/RWS.hpp>
#include <platform/Control/Monad/Trans/Reader.hpp>
#include <platform/Control/Monad/Trans/State.hpp>
#include <platform/Control/Monad/Trans/Writer.hpp>
#include <platform/Data/Either.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/Language/Reflect/Q.hpp>
#include <platform/System/CallStack.hpp>
#include <platform/System/IO/Error.hpp>
#include <platform/Text/Show.hpp>

namespace faultline {

using platform::CallStack;
using platform::Either;
using platform::IO;
using platform::IOError;
using platform::SomeException;
using platform::String;
using platform::Unit;

// The constructors of transactions and quotation computations are the platform's tags.
using platform::QTag;
using platform::STMTag;

// ---- Call-site records ----------------------------------------------------------------
namespace detail {
// The record with an entry of this library pushed on top (a frozen record is unchanged).
CallStack pushEntry(const CallStack& cs, std::string_view name,
                    std::source_location where = std::source_location::current());
// The record in frozen form (a frozen record stays as it is).
CallStack frozen(const CallStack& cs);
}  // namespace detail

// ---- Deducing the computation type ----------------------------------------------------
namespace detail {
template <class T>
struct IsIO : std::false_type {};
template <class A>
struct IsIO<IO<A>> : std::true_type {};
template <class T>
struct IsSTM : std::false_type {};
template <class A>
struct IsSTM<platform::STM<A>> : std::true_type {};

// The result of calling an action, with void read as Unit.
template <class F, class... X>
using UnitResult = std::conditional_t<std::is_void_v<std::invoke_result_t<F&, X...>>, Unit,
                                      std::remove_cvref_t<std::invoke_result_t<F&, X...>>>;
template <class F, class... X>
UnitResult<F, X...> invokeUnit(F& f, X&&... x) {
  if constexpr (std::is_void_v<std::invoke_result_t<F&, X...>>) {
    f(std::forward<X>(x)...);
    return Unit{};
  } else {
    return f(std::forward<X>(x)...);
  }
}

template <class T>
auto tagSelect() {
  if constexpr (platform::HasTag<T>) return std::type_identity<platform::tagOf<T>>{};
  else if constexpr (IsSTM<T>::value) return std::type_identity<STMTag>{};
  else if constexpr (platform::detail::IsQ<T>::value) return std::type_identity<QTag>{};
  else if constexpr (std::is_invocable_v<T&>) return std::type_identity<platform::IOTag>{};
  else static_assert(platform::detail::alwaysFalse<T>, "not a computation of a known type");
}
template <class T>
struct ElemSelect;
template <class A>
struct ElemSelect<platform::STM<A>> {
  using type = A;
};
template <class A>
struct ElemSelect<platform::Q<A>> {
  using type = A;
};
template <class T>
auto elemSelect() {
  if constexpr (platform::HasTag<T>) return std::type_identity<platform::elemOf<T>>{};
  else if constexpr (IsSTM<T>::value || platform::detail::IsQ<T>::value) return std::type_identity<typename ElemSelect<T>::type>{};
  else return std::type_identity<UnitResult<T>>{};
}
}  // namespace detail

// The tag of a computation value: its own tag, `STMTag` for transactions, `QTag` for
// quotations, and `IOTag` for any other nullary callable (an input/output action).
template <class T>
using TagFor = typename decltype(detail::tagSelect<std::remove_cvref_t<T>>())::type;
// The result type of a computation value.
template <class T>
using ElemFor = typename decltype(detail::elemSelect<std::remove_cvref_t<T>>())::type;

namespace detail {
// An action as an IO value (an IO value is passed through; one of no result gives Unit).
template <class T>
auto toIO(T&& act) {
  using D = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<D, IO<void>>) {
    return IO<Unit>(platform::runloop::map(D(std::forward<T>(act)).program(), [] { return Unit{}; }));
  } else if constexpr (IsIO<D>::value) {
    return D(std::forward<T>(act));
  } else {
    return IO<UnitResult<D>>([a = D(std::forward<T>(act))]() mutable { return invokeUnit(a); });
  }
}
// An action as the program of an A: its result converted to A where it is of another type.
// An empty IO value gives a program that throws std::bad_function_call when it runs, as
// running the value would.
template <class A, class T>
platform::Program<A> programAs(T&& act) {
  auto p = toIO(std::forward<T>(act)).program();
  if (!p) return platform::Program<A>::delay([]() -> A { throw std::bad_function_call(); });
  if constexpr (std::is_same_v<typename decltype(p)::value_type, A>) {
    return p;
  } else {
    return platform::runloop::map(std::move(p), [](auto&& x) -> A { return std::forward<decltype(x)>(x); });
  }
}
// A computation of M as the type M's own instances take: actions become IO values.
template <class M, class T>
auto toM(T&& x) {
  if constexpr (std::is_same_v<M, platform::IOTag>) return toIO(std::forward<T>(x));
  else return std::remove_cvref_t<T>(std::forward<T>(x));
}
// A copyable producer of fresh copies of a computation (move-only computations such as IO
// are shared, and each copy reruns the one computation, in place in the run that reaches it).
template <class M, class T>
auto producer(T&& x) {
  return platform::detail::reusable(toM<M>(std::forward<T>(x)));
}
}  // namespace detail

// ---- The exit case of a general bracket ------------------------------------------------
// How the body of a general bracket ended: `ExitCaseSuccess` with its result (kind 1),
// `ExitCaseException` with the exception (kind 2), or `ExitCaseAbort`, the computation
// type's own abort without a result (kind 3).
template <class B>
class ExitCase {
 public:
  enum class Kind : std::uint8_t { Success = 1, Exception = 2, Abort = 3 };
  using value_type = B;

  static ExitCase success(B b) { return ExitCase(std::in_place_index<0>, std::move(b)); }
  static ExitCase exception(SomeException e) { return ExitCase(std::in_place_index<1>, std::move(e)); }
  static ExitCase abort() { return ExitCase(std::in_place_index<2>); }

  Kind kind() const noexcept { return static_cast<Kind>(v_.index() + 1); }
  bool isSuccess() const noexcept { return v_.index() == 0; }
  bool isException() const noexcept { return v_.index() == 1; }
  bool isAbort() const noexcept { return v_.index() == 2; }
  // The body's result (only for a success). Of a temporary exit case, moved out.
  const B& successValue() const& { return std::get<0>(v_); }
  B successValue() && { return std::get<0>(std::move(v_)); }
  // The exception (only for an exception). Of a temporary exit case, moved out.
  const SomeException& exceptionValue() const& { return std::get<1>(v_); }
  SomeException exceptionValue() && { return std::get<1>(std::move(v_)); }

 private:
  template <std::size_t I, class... X>
  explicit ExitCase(std::in_place_index_t<I> i, X&&... x) : v_(i, std::forward<X>(x)...) {}
  std::variant<B, SomeException, std::monostate> v_;
};

template <class B>
ExitCase<std::decay_t<B>> ExitCaseSuccess(B&& b) {
  return ExitCase<std::decay_t<B>>::success(std::forward<B>(b));
}
template <class B>
ExitCase<B> ExitCaseException(SomeException e) {
  return ExitCase<B>::exception(std::move(e));
}
template <class B>
ExitCase<B> ExitCaseAbort() {
  return ExitCase<B>::abort();
}

// Printing. `showsPrecWith(element, d, x, out)` appends the printed form of x at precedence
// d, printing a success's value with `element(precedence, value, out)`:
// "ExitCaseSuccess 5", "ExitCaseException " and the exception at precedence 11,
// "ExitCaseAbort" (never parenthesised); the first two in parentheses from precedence 11.
// `platform::Show<ExitCase<B>>` prints with B's own Show (so `platform::show`, `showsPrec`
// and `showList` work on exit cases).
namespace detail {
void showExitCaseHead(int precedence, bool success, String& out);
void showExitCaseTail(int precedence, String& out);
void showExitCaseAbort(String& out);
}  // namespace detail

template <class ShowB, class B>
void showsPrecWith(ShowB&& element, int precedence, const ExitCase<B>& x, String& out) {
  if (x.isAbort()) {
    detail::showExitCaseAbort(out);
    return;
  }
  detail::showExitCaseHead(precedence, x.isSuccess(), out);
  if (x.isSuccess()) element(11, x.successValue(), out);
  else x.exceptionValue().showsPrec(11, out);
  detail::showExitCaseTail(precedence, out);
}

// ---- The classes --------------------------------------------------------------------------
template <class M>
struct MonadThrow {};
template <class M>
struct MonadCatch {};
template <class M>
struct MonadMask {};

template <class M>
concept MonadThrowInstance = MonadThrow<M>::isInstance;
template <class M>
concept MonadCatchInstance = MonadCatch<M>::isInstance;
template <class M>
concept MonadMaskInstance = MonadMask<M>::isInstance;

template <class M, class A, class E>
auto throwM(const CallStack& cs, const E& e) {
  return MonadThrow<M>::template throwM<A>(cs, e);
}
template <class E, class Body, class H>
auto catch_(const CallStack& cs, Body&& body, H&& handler) {
  return MonadCatch<TagFor<Body>>::template catch_<E>(cs, std::forward<Body>(body), std::forward<H>(handler));
}
template <class M, class F>
auto mask(const CallStack& cs, F&& f) {
  return MonadMask<M>::mask(cs, std::forward<F>(f));
}
template <class M, class F>
auto uninterruptibleMask(const CallStack& cs, F&& f) {
  return MonadMask<M>::uninterruptibleMask(cs, std::forward<F>(f));
}
template <class Acq, class Rel, class Use>
auto generalBracket(const CallStack& cs, Acq&& acquire, Rel&& release, Use&& use) {
  return MonadMask<TagFor<Acq>>::generalBracket(cs, std::forward<Acq>(acquire), std::forward<Rel>(release),
                                                std::forward<Use>(use));
}

// ---- Handlers ---------------------------------------------------------------------------
namespace detail {
template <class T>
struct FirstArg;
template <class C, class R, class X>
struct FirstArg<R (C::*)(X) const> {
  using type = std::remove_cvref_t<X>;
};
template <class C, class R, class X>
struct FirstArg<R (C::*)(X)> {
  using type = std::remove_cvref_t<X>;
};
template <class F>
using HandlerArg = typename FirstArg<decltype(&std::remove_cvref_t<F>::operator())>::type;
template <class F, class E>
using HandlerResult = std::remove_cvref_t<std::invoke_result_t<F&, const E&>>;
}  // namespace detail

// A handler for one exception type, hidden from its user: a function from that type to a
// computation of M with result A. Built from a function whose parameter names the type
// (`Handler([](const IOError& e) { … })`) or with the type given
// (`Handler<M, A>(std::in_place_type<E>, f)`).
template <class M, class A>
class Handler {
 public:
  using Computation = platform::Apply<M, A>;

  template <class E, class F>
  Handler(std::in_place_type_t<E>, F f)
      : run_([f = std::move(f)](const SomeException& s) -> std::optional<Computation> {
          std::optional<E> x = platform::fromException<E>(s);
          if (!x) return std::nullopt;
          return detail::toM<M>(f(std::as_const(*x)));
        }) {}
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Handler>)
  explicit Handler(F f) : Handler(std::in_place_type<detail::HandlerArg<F>>, std::move(f)) {}

  // A handler from its selection function: the computation for an exception it accepts,
  // nothing for the others.
  template <class F>
  static Handler fromSelector(F f) {
    Handler h;
    h.run_ = std::move(f);
    return h;
  }

  // The handler's computation for s when s converts to its type.
  std::optional<Computation> tryHandle(const SomeException& s) const { return run_(s); }

 private:
  Handler() = default;
  platform::SharedFunction<std::optional<Computation>(const SomeException&)> run_;
};
template <class F>
Handler(F) -> Handler<TagFor<detail::HandlerResult<F, detail::HandlerArg<F>>>,
                      ElemFor<detail::HandlerResult<F, detail::HandlerArg<F>>>>;

template <class M>
struct HandlerTag {
  template <class A>
  using apply = Handler<M, A>;
};

}  // namespace faultline

template <platform::Showable B>
struct platform::Show<faultline::ExitCase<B>> : platform::ShowDefaults<faultline::ExitCase<B>> {
  static void showsPrec(int precedence, const faultline::ExitCase<B>& x, String& out) {
    faultline::showsPrecWith([](int d, const B& b, String& o) { Show<B>::showsPrec(d, b, o); }, precedence, x, out);
  }
};

template <class M, class A>
struct platform::TagOf<faultline::Handler<M, A>> {
  using type = faultline::HandlerTag<M>;
  using elem = A;
};

// The functor of handlers: `fmap(g, h)` runs h's computation and returns g of its result;
// `y <$ h` runs it and returns y.
template <class M>
struct platform::Functor<faultline::HandlerTag<M>>
    : platform::FunctorBase<faultline::HandlerTag<M>, platform::Functor<faultline::HandlerTag<M>>> {
  template <class G, class A>
  static auto fmap(G g, const faultline::Handler<M, A>& h) {
    using B = platform::ResultOf<G&, A>;
    return faultline::Handler<M, B>::fromSelector(
        [g, h](const SomeException& s) -> std::optional<platform::Apply<M, B>> {
          std::optional<platform::Apply<M, A>> r = h.tryHandle(s);
          if (!r) return std::nullopt;
          return Monad<M>::bind(std::move(*r), [g](A a) { return Monad<M>::return_(g(std::move(a))); });
        });
  }
  template <class B, class A>
  static auto replace(const B& y, const faultline::Handler<M, A>& h) {
    return fmap([y](const A&) { return y; }, h);
  }
};

namespace faultline {

// ---- Instances of the base computation types ---------------------------------------------

// The restore operation of an instance that does not mask: it gives back what it is given.
struct IdentityRestore {
  template <class T>
  std::remove_cvref_t<T> operator()(T&& t) const {
    return std::forward<T>(t);
  }
};

// The restore operation of the input/output world: the action run in the masking state that
// held at the call of mask.
class IORestore {
 public:
  explicit IORestore(platform::Restore r) noexcept : restore_(r) {}
  template <class Act>
  auto operator()(Act&& act) const {
    using A = detail::UnitResult<std::remove_cvref_t<Act>>;
    return IO<A>(platform::runloop::inMaskingState(restore_.state(), detail::programAs<A>(std::forward<Act>(act))));
  }
  platform::MaskingState state() const noexcept { return restore_.state(); }

 private:
  platform::Restore restore_;
};

template <>
struct MonadThrow<platform::IOTag> {
  static constexpr bool isInstance = true;
  // Raises toException(e) as a synchronous exception when run; building it raises nothing.
  template <class A, class E>
  static IO<A> throwM(const CallStack&, const E& e) {
    return IO<A>([s = platform::toException(e)]() -> A { platform::throwException(s); });
  }
};

// The instances of the input/output world are nodes of the run loop (IOScopes.hpp): a catch
// is a scope frame of a handler, a mask one of a masking state, a general bracket a node whose
// frames hold its resource; the body and every step run in the run of the caller, so handlers
// and masks nested to any depth, and loops of any length whose steps use them, take constant
// thread stack.
template <>
struct MonadCatch<platform::IOTag> {
  static constexpr bool isInstance = true;
  // Runs the body; an exception that fromException<E> accepts runs the handler's action with
  // the converted value, any other propagates unchanged.
  template <class E, class Body, class H>
  static auto catch_(const CallStack&, Body body, H handler) {
    using A = detail::UnitResult<Body>;
    return IO<A>(platform::runloop::catching<E>(
        detail::programAs<A>(std::move(body)),
        [handler = std::move(handler)](const E& e) mutable { return detail::programAs<A>(handler(e)); }));
  }
};

namespace detail {
// The general bracket of the input/output world. Its evaluation masks (as mask does) and runs
// acquire; then the use step runs under restore, inside a scope that, when an exception leaves
// it, runs the release with ExitCaseException and raises the same exception again; after a
// result b the release runs with ExitCaseSuccess b, outside that scope. The resource and the
// exit case live in the run's own state, held by its frames until the release has run, so the
// use and release actions may refer to them.
template <class A, class B, class C, class Rel, class Use>
class BracketNode final : public platform::runloop::Node {
  using Machine = platform::runloop::Machine;
  using Node = platform::runloop::Node;
  enum class Stage : std::uint8_t { Acquiring, Using, Releasing };
  struct Run {
    explicit Run(platform::MaskingState s) noexcept : caller(s) {}
    platform::MaskingState caller;
    Stage stage = Stage::Acquiring;
    std::optional<A> resource;
    std::optional<B> result;
    std::optional<ExitCase<B>> exit;
  };

 public:
  BracketNode(platform::Program<A> acquire, Rel release, Use use)
      : acquire_(std::move(acquire)), release_(std::move(release)), use_(std::move(use)) {}

  const Node* eval(Machine& m) const override {
    const platform::MaskingState caller = platform::getMaskingState();
    platform::runloop::enterMaskingState(m, platform::runloop::maskedStateFrom(caller, false));
    std::unique_ptr<Run> run(new Run(caller));
    m.push(this, run.get());
    run.release();
    return acquire_.root();
  }
  const Node* resume(Machine& m, void* data) const override {
    std::unique_ptr<Run> run(static_cast<Run*>(data));
    Run& r = *run;
    switch (r.stage) {
      case Stage::Acquiring: {
        r.resource.emplace(m.slot.take<A>());
        r.stage = Stage::Using;
        m.push(this, run.get());
        run.release();
        m.pushScope(this, &r);
        platform::runloop::enterMaskingState(m, r.caller);
        Node* body = programAs<B>(use_(std::as_const(*r.resource))).release();
        return m.adopt(body);
      }
      case Stage::Using: {
        r.result.emplace(m.slot.take<B>());
        r.exit.emplace(ExitCase<B>::success(*r.result));
        r.stage = Stage::Releasing;
        m.push(this, run.get());
        run.release();
        Node* cleanup = programAs<C>(release_(std::as_const(*r.resource), std::as_const(*r.exit))).release();
        return m.adopt(cleanup);
      }
      case Stage::Releasing: {
        C c = m.slot.take<C>();
        std::pair<B, C> out(std::move(*r.result), std::move(c));
        m.slot.put<std::pair<B, C>>(std::move(out));
        return nullptr;
      }
    }
    return nullptr;
  }
  void dropData(void* data) const noexcept override { delete static_cast<Run*>(data); }
  // The scope of the use step (its run is owned by the frame below it).
  const Node* unwind(Machine& m, void* data, const std::exception_ptr& e) const override {
    Run& r = *static_cast<Run*>(data);
    r.exit.emplace(ExitCase<B>::exception(SomeException::fromExceptionPtr(e)));
    platform::Program<C> cleanup = programAs<C>(release_(std::as_const(*r.resource), std::as_const(*r.exit)));
    return m.adopt(platform::runloop::then(std::move(cleanup), platform::runloop::rethrowing<B>(e)).release());
  }

 private:
  platform::Program<A> acquire_;
  mutable Rel release_;
  mutable Use use_;
};
}  // namespace detail

template <>
struct MonadMask<platform::IOTag> {
  static constexpr bool isInstance = true;
  using Restore = IORestore;

  // f runs masked interruptibly (or in the current state when already masked); restore runs
  // its action in the state of the call.
  template <class F>
  static auto mask(const CallStack&, F f) {
    return masked<false>(std::move(f));
  }
  template <class F>
  static auto uninterruptibleMask(const CallStack&, F f) {
    return masked<true>(std::move(f));
  }

  // Acquires masked, runs the use step through restore under a catch of every exception,
  // and releases masked: after an exception with ExitCaseException (the release's result is
  // dropped and the same exception raised again; an exception from the release replaces it),
  // after a result b with ExitCaseSuccess b, outside that catch.
  template <class Acq, class Rel, class Use>
  static auto generalBracket(const CallStack&, Acq acquire, Rel release, Use use) {
    using A = detail::UnitResult<Acq>;
    using UseAct = std::remove_cvref_t<std::invoke_result_t<Use&, const A&>>;
    using B = detail::UnitResult<UseAct>;
    using RelAct = std::remove_cvref_t<std::invoke_result_t<Rel&, const A&, const ExitCase<B>&>>;
    using C = detail::UnitResult<RelAct>;
    using Node = detail::BracketNode<A, B, C, Rel, Use>;
    return IO<std::pair<B, C>>(
        platform::Program<std::pair<B, C>>(new Node(detail::programAs<A>(std::move(acquire)), std::move(release), std::move(use))));
  }

 private:
  template <bool Uninterruptible, class F>
  static auto masked(F f) {
    using Body = std::invoke_result_t<F&, IORestore>;
    using A = detail::UnitResult<Body>;
    return IO<A>(platform::runloop::masked<A, Uninterruptible>(
        [f = std::move(f)](platform::Restore r) mutable { return detail::programAs<A>(f(IORestore(r))); }));
  }
};

template <>
struct MonadThrow<STMTag> {
  static constexpr bool isInstance = true;
  // Raises toException(e) inside the transaction.
  template <class A, class E>
  static platform::STM<A> throwM(const CallStack&, const E& e) {
    return platform::throwSTM<A>(platform::toException(e));
  }
};
template <>
struct MonadCatch<STMTag> {
  static constexpr bool isInstance = true;
  // The transactional catch: the body's writes are rolled back before the handler runs.
  template <class E, class A, class H>
  static platform::STM<A> catch_(const CallStack&, const platform::STM<A>& body, H handler) {
    return platform::catchSTM<E>(body, [handler = std::move(handler)](const E& e) -> platform::STM<A> { return handler(e); });
  }
};

template <class S>
struct MonadThrow<platform::STTag<S>> {
  static constexpr bool isInstance = true;
  template <class A, class E>
  static platform::ST<S, A> throwM(const CallStack&, const E& e) {
    return platform::ST<S, A>([s = platform::toException(e)]() -> A { platform::throwException(s); });
  }
};
template <class S>
struct MonadThrow<platform::LazySTTag<S>> {
  static constexpr bool isInstance = true;
  template <class A, class E>
  static platform::LazyST<S, A> throwM(const CallStack&, const E& e) {
    return platform::LazyST<S, A>([s = platform::toException(e)]() -> A { platform::throwException(s); });
  }
};

// Either over SomeException: an exception is the Left value.
template <>
struct MonadThrow<platform::EitherTag<SomeException>> {
  static constexpr bool isInstance = true;
  template <class A, class E>
  static Either<SomeException, A> throwM(const CallStack&, const E& e) {
    return Either<SomeException, A>::left(platform::toException(e));
  }
};
template <>
struct MonadCatch<platform::EitherTag<SomeException>> {
  static constexpr bool isInstance = true;
  // A Right, or a Left whose exception is not an E, is given back unchanged.
  template <class E, class A, class H>
  static Either<SomeException, A> catch_(const CallStack&, const Either<SomeException, A>& body, H&& handler) {
    if (body.isRight()) return body;
    std::optional<E> x = platform::fromException<E>(body.leftValue());
    if (!x) return body;
    return handler(std::as_const(*x));
  }
};
template <>
struct MonadMask<platform::EitherTag<SomeException>> {
  static constexpr bool isInstance = true;
  using Restore = IdentityRestore;
  template <class F>
  static auto mask(const CallStack&, F&& f) {
    return f(IdentityRestore{});
  }
  template <class F>
  static auto uninterruptibleMask(const CallStack&, F&& f) {
    return f(IdentityRestore{});
  }
  // A Left from the release wins over the use step's Left and over the success pair.
  template <class A, class Rel, class Use>
  static auto generalBracket(const CallStack&, const Either<SomeException, A>& acquire, Rel&& release, Use&& use) {
    using B = typename std::remove_cvref_t<std::invoke_result_t<Use&, const A&>>::right_type;
    using C = typename std::remove_cvref_t<std::invoke_result_t<Rel&, const A&, const ExitCase<B>&>>::right_type;
    using Out = Either<SomeException, std::pair<B, C>>;
    if (acquire.isLeft()) return Out::left(acquire.leftValue());
    const A& resource = acquire.rightValue();
    const Either<SomeException, B> b = use(resource);
    if (b.isLeft()) {
      const Either<SomeException, C> c = release(resource, ExitCase<B>::exception(b.leftValue()));
      return Out::left(c.isLeft() ? c.leftValue() : b.leftValue());
    }
    const Either<SomeException, C> c = release(resource, ExitCase<B>::success(b.rightValue()));
    if (c.isLeft()) return Out::left(c.leftValue());
    return Out::right(std::pair<B, C>(b.rightValue(), c.rightValue()));
  }
};

// Quotations: the failure of Q with the exception's printed form (its show text).
template <>
struct MonadThrow<QTag> {
  static constexpr bool isInstance = true;
  template <class A, class E>
  static platform::Q<A> throwM(const CallStack&, const E& e) {
    return platform::fail<A>(platform::toException(e).show());
  }
};

// Optional values and lists: the exception is dropped.
template <>
struct MonadThrow<platform::MaybeTag> {
  static constexpr bool isInstance = true;
  template <class A, class E>
  static std::optional<A> throwM(const CallStack&, const E&) {
    return std::nullopt;
  }
};
template <>
struct MonadThrow<platform::VectorTag> {
  static constexpr bool isInstance = true;
  template <class A, class E>
  static std::vector<A> throwM(const CallStack&, const E&) {
    return {};
  }
};

}  // namespace faultline

namespace faultline {

// ---- Instances of the computation transformers -------------------------------------------
// Throwing and catching are done by the inner computation type; a transformer only carries
// its environment, state and output around the inner call. Every transformer computation is
// run with its inputs through its call operator (none; the environment; the state; the
// environment and the state), which lets one definition serve them all:
//   - throwM e: the inner throwM of e, whatever the inputs;
//   - catch_ body h: the inner catch around the body run with the inputs of the call, the
//     handler's computation run with those same inputs (so a state transformer's handler
//     starts from the entry state, and a writer's handler output replaces the body's);
//   - mask f: the inner mask, f given the inner restore lifted to the transformer, the body
//     run with the inputs of the call.
namespace detail {
// The inner result type of a transformer computation of result A.
template <class TA>
struct InnerResult;
template <class M, class A>
struct InnerResult<platform::IdentityT<M, A>> {
  using type = A;
};
template <class R, class M, class A>
struct InnerResult<platform::ReaderT<R, M, A>> {
  using type = A;
};
template <class S, class M, class A, bool St>
struct InnerResult<platform::detail::StateTImpl<S, M, A, St>> {
  using type = std::pair<A, S>;
};
template <class W, class M, class A, bool St>
struct InnerResult<platform::detail::WriterTImpl<W, M, A, St>> {
  using type = std::pair<A, W>;
};
template <class R, class W, class S, class M, class A, bool St>
struct InnerResult<platform::detail::RWSTImpl<R, W, S, M, A, St>> {
  using type = std::tuple<A, S, W>;
};
template <class M, class A>
struct InnerResult<platform::MaybeT<M, A>> {
  using type = std::optional<A>;
};
template <class X, class M, class A>
struct InnerResult<platform::ExceptT<X, M, A>> {
  using type = Either<X, A>;
};

// The inner restore operation u lifted to a transformer: q(t), run with some inputs, is u
// applied to t run with those inputs.
template <class U>
struct LiftedRestore {
  U inner;
  template <class TA>
  TA operator()(const TA& t) const {
    return TA{[u = inner, t](const auto&... in) { return u(t(in...)); }};
  }
};

template <class M, bool Uninterruptible, class F, class... In>
auto innerMask(const CallStack& cs, const F& f, const In&... in) {
  auto body = [f, in...](auto u) { return f(LiftedRestore<decltype(u)>{u})(in...); };
  if constexpr (Uninterruptible) return MonadMask<M>::uninterruptibleMask(cs, std::move(body));
  else return MonadMask<M>::mask(cs, std::move(body));
}

template <class T>
struct TransformerThrow {
  static constexpr bool isInstance = true;
  using M = typename T::inner;
  template <class A, class E>
  static platform::Apply<T, A> throwM(const CallStack& cs, const E& e) {
    using X = typename InnerResult<platform::Apply<T, A>>::type;
    return {[cs = pushEntry(cs, "throwM"), e](const auto&...) { return MonadThrow<M>::template throwM<X>(cs, e); }};
  }
};

template <class T>
struct TransformerCatch {
  static constexpr bool isInstance = true;
  using M = typename T::inner;
  template <class E, class TA, class H>
  static TA catch_(const CallStack& cs, const TA& body, H handler) {
    return TA{[cs = pushEntry(cs, "catch"), body, handler](const auto&... in) {
      return MonadCatch<M>::template catch_<E>(cs, body(in...), [handler, in...](const E& e) { return handler(e)(in...); });
    }};
  }
};

template <class T>
struct TransformerMask {
  static constexpr bool isInstance = true;
  using M = typename T::inner;
  using Restore = LiftedRestore<typename MonadMask<M>::Restore>;
  template <class F>
  static auto mask(const CallStack& cs, F f) {
    using TA = std::remove_cvref_t<std::invoke_result_t<F&, const Restore&>>;
    return TA{[cs = pushEntry(cs, "mask"), f = std::move(f)](const auto&... in) { return innerMask<M, false>(cs, f, in...); }};
  }
  template <class F>
  static auto uninterruptibleMask(const CallStack& cs, F f) {
    using TA = std::remove_cvref_t<std::invoke_result_t<F&, const Restore&>>;
    return TA{[cs = pushEntry(cs, "uninterruptibleMask"), f = std::move(f)](const auto&... in) {
      return innerMask<M, true>(cs, f, in...);
    }};
  }
};

// The exit case of a use step that did not succeed, at another result type.
template <class B, class X>
ExitCase<B> failedExit(const ExitCase<X>& ec) {
  return ec.isException() ? ExitCase<B>::exception(ec.exceptionValue()) : ExitCase<B>::abort();
}
template <class Use, class A>
using UseResult = platform::elemOf<std::invoke_result_t<Use&, const A&>>;
template <class Rel, class A, class B>
using ReleaseResult = platform::elemOf<std::invoke_result_t<Rel&, const A&, const ExitCase<B>&>>;

// The general bracket of a transformer without state, output or abort of its own: the
// resource, the exit case and the result pair pass through unchanged, every step run with
// the inputs of the call.
template <class T>
struct PassThroughBracket {
  using M = typename T::inner;
  template <class A, class Rel, class Use>
  static auto generalBracket(const CallStack& cs, const platform::Apply<T, A>& acquire, Rel release, Use use) {
    using B = UseResult<Use, A>;
    using C = ReleaseResult<Rel, A, B>;
    using Out = platform::Apply<T, std::pair<B, C>>;
    return Out{[cs = pushEntry(cs, "generalBracket"), acquire, release, use](const auto&... in) {
      return MonadMask<M>::generalBracket(
          cs, acquire(in...),
          [release, in...](const A& r, const ExitCase<B>& ec) { return release(r, ec)(in...); },
          [use, in...](const A& r) { return use(r)(in...); });
    }};
  }
};
}  // namespace detail

// IdentityT and ReaderT.
template <class M>
  requires MonadThrowInstance<M>
struct MonadThrow<platform::IdentityTTag<M>> : detail::TransformerThrow<platform::IdentityTTag<M>> {};
template <class M>
  requires MonadCatchInstance<M>
struct MonadCatch<platform::IdentityTTag<M>> : detail::TransformerCatch<platform::IdentityTTag<M>> {};
template <class M>
  requires MonadMaskInstance<M>
struct MonadMask<platform::IdentityTTag<M>> : detail::TransformerMask<platform::IdentityTTag<M>>,
                                              detail::PassThroughBracket<platform::IdentityTTag<M>> {
  using detail::TransformerMask<platform::IdentityTTag<M>>::isInstance;
};

template <class R, class M>
  requires MonadThrowInstance<M>
struct MonadThrow<platform::ReaderTTag<R, M>> : detail::TransformerThrow<platform::ReaderTTag<R, M>> {};
template <class R, class M>
  requires MonadCatchInstance<M>
struct MonadCatch<platform::ReaderTTag<R, M>> : detail::TransformerCatch<platform::ReaderTTag<R, M>> {};
template <class R, class M>
  requires MonadMaskInstance<M>
struct MonadMask<platform::ReaderTTag<R, M>> : detail::TransformerMask<platform::ReaderTTag<R, M>>,
                                               detail::PassThroughBracket<platform::ReaderTTag<R, M>> {
  using detail::TransformerMask<platform::ReaderTTag<R, M>>::isInstance;
};

// StateT, lazy and strict: the release step runs from the state the use step left after a
// success, and from the state after acquire otherwise (the use step's changes are lost).
template <class S, class M, bool St>
  requires MonadThrowInstance<M>
struct MonadThrow<platform::StateTTag<S, M, St>> : detail::TransformerThrow<platform::StateTTag<S, M, St>> {};
template <class S, class M, bool St>
  requires MonadCatchInstance<M>
struct MonadCatch<platform::StateTTag<S, M, St>> : detail::TransformerCatch<platform::StateTTag<S, M, St>> {};
template <class S, class M, bool St>
  requires MonadMaskInstance<M>
struct MonadMask<platform::StateTTag<S, M, St>> : detail::TransformerMask<platform::StateTTag<S, M, St>> {
  template <class A, class Rel, class Use>
  static auto generalBracket(const CallStack& cs, const platform::detail::StateTImpl<S, M, A, St>& acquire, Rel release,
                             Use use) {
    using B = detail::UseResult<Use, A>;
    using C = detail::ReleaseResult<Rel, A, B>;
    using PA = std::pair<A, S>;
    using PB = std::pair<B, S>;
    using PC = std::pair<C, S>;
    return platform::detail::StateTImpl<S, M, std::pair<B, C>, St>{
        [cs = detail::pushEntry(cs, "generalBracket"), acquire, release, use](S s0) {
          auto inner = MonadMask<M>::generalBracket(
              cs, acquire.runStateT(std::move(s0)),
              [release](const PA& r, const ExitCase<PB>& ec) {
                if (ec.isSuccess())
                  return release(r.first, ExitCase<B>::success(ec.successValue().first)).runStateT(ec.successValue().second);
                return release(r.first, detail::failedExit<B>(ec)).runStateT(r.second);
              },
              [use](const PA& r) { return use(r.first).runStateT(r.second); });
          return platform::Functor<M>::fmap(
              [](std::pair<PB, PC> p) {
                return std::pair<std::pair<B, C>, S>(std::pair<B, C>(std::move(p.first.first), std::move(p.second.first)),
                                                     std::move(p.second.second));
              },
              std::move(inner));
        }};
  }
};

// WriterT, lazy and strict: outputs combine in the order acquire, use, release; after an
// exception or an abort the use step's output is dropped.
template <class W, class M, bool St>
  requires MonadThrowInstance<M>
struct MonadThrow<platform::WriterTTag<W, M, St>> : detail::TransformerThrow<platform::WriterTTag<W, M, St>> {};
template <class W, class M, bool St>
  requires MonadCatchInstance<M>
struct MonadCatch<platform::WriterTTag<W, M, St>> : detail::TransformerCatch<platform::WriterTTag<W, M, St>> {};
template <class W, class M, bool St>
  requires MonadMaskInstance<M>
struct MonadMask<platform::WriterTTag<W, M, St>> : detail::TransformerMask<platform::WriterTTag<W, M, St>> {
  template <class A, class Rel, class Use>
  static auto generalBracket(const CallStack& cs, const platform::detail::WriterTImpl<W, M, A, St>& acquire, Rel release,
                             Use use) {
    using B = detail::UseResult<Use, A>;
    using C = detail::ReleaseResult<Rel, A, B>;
    using PA = std::pair<A, W>;
    using PB = std::pair<B, W>;
    using PC = std::pair<C, W>;
    return platform::detail::WriterTImpl<W, M, std::pair<B, C>, St>{[cs = detail::pushEntry(cs, "generalBracket"), acquire,
                                                                     release, use]() {
      auto after = [](W before) {
        return [before = std::move(before)](PC q) { return PC(std::move(q.first), platform::Semigroup<W>::sappend(before, q.second)); };
      };
      auto inner = MonadMask<M>::generalBracket(
          cs, acquire.runWriterT(),
          [release, after](const PA& r, const ExitCase<PB>& ec) {
            if (ec.isSuccess())
              return platform::Functor<M>::fmap(after(ec.successValue().second),
                                                release(r.first, ExitCase<B>::success(ec.successValue().first)).runWriterT());
            return platform::Functor<M>::fmap(after(r.second), release(r.first, detail::failedExit<B>(ec)).runWriterT());
          },
          [use](const PA& r) {
            return platform::Functor<M>::fmap(
                [w1 = r.second](PB q) { return PB(std::move(q.first), platform::Semigroup<W>::sappend(w1, q.second)); },
                use(r.first).runWriterT());
          });
      return platform::Functor<M>::fmap(
          [](std::pair<PB, PC> p) {
            return std::pair<std::pair<B, C>, W>(std::pair<B, C>(std::move(p.first.first), std::move(p.second.first)),
                                                 std::move(p.second.second));
          },
          std::move(inner));
    }};
  }
};

// RWST, lazy and strict: every step sees the environment of the call; state as StateT,
// output as WriterT.
template <class R, class W, class S, class M, bool St>
  requires MonadThrowInstance<M>
struct MonadThrow<platform::RWSTTag<R, W, S, M, St>> : detail::TransformerThrow<platform::RWSTTag<R, W, S, M, St>> {};
template <class R, class W, class S, class M, bool St>
  requires MonadCatchInstance<M>
struct MonadCatch<platform::RWSTTag<R, W, S, M, St>> : detail::TransformerCatch<platform::RWSTTag<R, W, S, M, St>> {};
template <class R, class W, class S, class M, bool St>
  requires MonadMaskInstance<M>
struct MonadMask<platform::RWSTTag<R, W, S, M, St>> : detail::TransformerMask<platform::RWSTTag<R, W, S, M, St>> {
  template <class A, class Rel, class Use>
  static auto generalBracket(const CallStack& cs, const platform::detail::RWSTImpl<R, W, S, M, A, St>& acquire, Rel release,
                             Use use) {
    using B = detail::UseResult<Use, A>;
    using C = detail::ReleaseResult<Rel, A, B>;
    using TA = std::tuple<A, S, W>;
    using TB = std::tuple<B, S, W>;
    using TC = std::tuple<C, S, W>;
    return platform::detail::RWSTImpl<R, W, S, M, std::pair<B, C>, St>{[cs = detail::pushEntry(cs, "generalBracket"), acquire,
                                                                        release, use](const R& r0, S s0) {
      auto after = [](W before) {
        return [before = std::move(before)](TC q) {
          return TC(std::move(std::get<0>(q)), std::move(std::get<1>(q)), platform::Semigroup<W>::sappend(before, std::get<2>(q)));
        };
      };
      auto inner = MonadMask<M>::generalBracket(
          cs, acquire.runRWST(r0, std::move(s0)),
          [release, after, r0](const TA& t, const ExitCase<TB>& ec) {
            if (ec.isSuccess()) {
              const TB& u = ec.successValue();
              return platform::Functor<M>::fmap(after(std::get<2>(u)),
                                                release(std::get<0>(t), ExitCase<B>::success(std::get<0>(u))).runRWST(r0, std::get<1>(u)));
            }
            return platform::Functor<M>::fmap(after(std::get<2>(t)),
                                              release(std::get<0>(t), detail::failedExit<B>(ec)).runRWST(r0, std::get<1>(t)));
          },
          [use, r0](const TA& t) {
            return platform::Functor<M>::fmap(
                [w1 = std::get<2>(t)](TB q) {
                  return TB(std::move(std::get<0>(q)), std::move(std::get<1>(q)), platform::Semigroup<W>::sappend(w1, std::get<2>(q)));
                },
                use(std::get<0>(t)).runRWST(r0, std::get<1>(t)));
          });
      return platform::Functor<M>::fmap(
          [](std::pair<TB, TC> p) {
            return std::tuple<std::pair<B, C>, S, W>(std::pair<B, C>(std::move(std::get<0>(p.first)), std::move(std::get<0>(p.second))),
                                                     std::move(std::get<1>(p.second)), std::move(std::get<2>(p.second)));
          },
          std::move(inner));
    }};
  }
};

// MaybeT: an absent result is the transformer's abort. An absent resource skips use and
// release; an absent use result reaches release as ExitCaseAbort; an absent release result
// makes the whole result absent.
template <class M>
  requires MonadThrowInstance<M>
struct MonadThrow<platform::MaybeTTag<M>> : detail::TransformerThrow<platform::MaybeTTag<M>> {};
template <class M>
  requires MonadCatchInstance<M>
struct MonadCatch<platform::MaybeTTag<M>> : detail::TransformerCatch<platform::MaybeTTag<M>> {};
template <class M>
  requires MonadMaskInstance<M>
struct MonadMask<platform::MaybeTTag<M>> : detail::TransformerMask<platform::MaybeTTag<M>> {
  template <class A, class Rel, class Use>
  static auto generalBracket(const CallStack& cs, const platform::MaybeT<M, A>& acquire, Rel release, Use use) {
    using B = detail::UseResult<Use, A>;
    using C = detail::ReleaseResult<Rel, A, B>;
    using OA = std::optional<A>;
    using OB = std::optional<B>;
    using OC = std::optional<C>;
    return platform::MaybeT<M, std::pair<B, C>>{[cs = detail::pushEntry(cs, "generalBracket"), acquire, release, use]() {
      auto inner = MonadMask<M>::generalBracket(
          cs, acquire.runMaybeT(),
          [release](const OA& r, const ExitCase<OB>& ec) {
            if (!r) return platform::Applicative<M>::pure(OC());
            ExitCase<B> exit = ExitCase<B>::abort();
            if (ec.isSuccess()) {
              if (ec.successValue()) exit = ExitCase<B>::success(*ec.successValue());
            } else {
              exit = detail::failedExit<B>(ec);
            }
            return release(*r, exit).runMaybeT();
          },
          [use](const OA& r) {
            if (!r) return platform::Applicative<M>::pure(OB());
            return use(*r).runMaybeT();
          });
      return platform::Functor<M>::fmap(
          [](std::pair<OB, OC> p) -> std::optional<std::pair<B, C>> {
            if (!p.first || !p.second) return std::nullopt;
            return std::pair<B, C>(std::move(*p.first), std::move(*p.second));
          },
          std::move(inner));
    }};
  }
};

// ExceptT: a Left is the transformer's abort. A Left resource skips use and release; a Left
// use result reaches release as ExitCaseAbort (its error value is not passed); a Left from
// release is the whole result, else a Left from use.
template <class X, class M>
  requires MonadThrowInstance<M>
struct MonadThrow<platform::ExceptTTag<X, M>> : detail::TransformerThrow<platform::ExceptTTag<X, M>> {};
template <class X, class M>
  requires MonadCatchInstance<M>
struct MonadCatch<platform::ExceptTTag<X, M>> : detail::TransformerCatch<platform::ExceptTTag<X, M>> {};
template <class X, class M>
  requires MonadMaskInstance<M>
struct MonadMask<platform::ExceptTTag<X, M>> : detail::TransformerMask<platform::ExceptTTag<X, M>> {
  template <class A, class Rel, class Use>
  static auto generalBracket(const CallStack& cs, const platform::ExceptT<X, M, A>& acquire, Rel release, Use use) {
    using B = detail::UseResult<Use, A>;
    using C = detail::ReleaseResult<Rel, A, B>;
    using EA = Either<X, A>;
    using EB = Either<X, B>;
    using EC = Either<X, C>;
    using Out = Either<X, std::pair<B, C>>;
    return platform::ExceptT<X, M, std::pair<B, C>>{[cs = detail::pushEntry(cs, "generalBracket"), acquire, release, use]() {
      auto inner = MonadMask<M>::generalBracket(
          cs, acquire.runExceptT(),
          [release](const EA& r, const ExitCase<EB>& ec) {
            if (r.isLeft()) return platform::Applicative<M>::pure(EC::left(r.leftValue()));
            ExitCase<B> exit = ExitCase<B>::abort();
            if (ec.isSuccess()) {
              if (ec.successValue().isRight()) exit = ExitCase<B>::success(ec.successValue().rightValue());
            } else {
              exit = detail::failedExit<B>(ec);
            }
            return release(r.rightValue(), exit).runExceptT();
          },
          [use](const EA& r) {
            if (r.isLeft()) return platform::Applicative<M>::pure(EB::left(r.leftValue()));
            return use(r.rightValue()).runExceptT();
          });
      return platform::Functor<M>::fmap(
          [](std::pair<EB, EC> p) {
            if (p.second.isLeft()) return Out::left(p.second.leftValue());
            if (p.first.isLeft()) return Out::left(p.first.leftValue());
            return Out::right(std::pair<B, C>(p.first.rightValue(), p.second.rightValue()));
          },
          std::move(inner));
    }};
  }
};

// ContT: throwing only; the continuation is never called.
template <class Z, class M>
  requires MonadThrowInstance<M>
struct MonadThrow<platform::ContTTag<Z, M>> {
  static constexpr bool isInstance = true;
  template <class A, class E>
  static platform::ContT<Z, M, A> throwM(const CallStack& cs, const E& e) {
    using K = platform::SharedFunction<platform::Apply<M, Z>(A)>;
    return {[cs = detail::pushEntry(cs, "throwM"), e](K k) {
      return platform::Monad<M>::bind(MonadThrow<M>::template throwM<A>(cs, e), std::move(k));
    }};
  }
};

}  // namespace faultline

namespace faultline {

// ---- Operations written once over the classes ---------------------------------------------
// Each takes the caller's call-site record first and hands it frozen to the class operation
// it uses; the rethrowing throwM of catchIf, catchJust, tryJust, catches and onException gets
// the caller's record with the entry "throwM" pushed. The computation type is deduced from
// the body (or from acquire, for the bracket family); for the input/output world a body is an
// action (any nullary callable or IO value) and the result an IO value.
namespace detail {
template <class M, class A>
auto returnM(A&& a) {
  return platform::Monad<M>::return_(std::forward<A>(a));
}
// The first component of a bracket's result pair, through >>= and return.
template <class M, class MP>
auto firstOf(MP&& mp) {
  return platform::Monad<M>::bind(std::forward<MP>(mp), [](auto p) { return returnM<M>(std::move(p.first)); });
}
// `a >> b`, with b given by a producer of fresh copies.
template <class M, class MA, class MkB>
auto thenFresh(MA&& a, MkB mkB) {
  return platform::Monad<M>::bind(std::forward<MA>(a), [mkB](const auto&) { return mkB(); });
}
}  // namespace detail

// `mask` whose body cannot unmask.
template <class Body>
auto mask_(const CallStack& cs, Body&& body) {
  using M = TagFor<Body>;
  return MonadMask<M>::mask(detail::frozen(cs), [mk = detail::producer<M>(std::forward<Body>(body))](const auto&) { return mk(); });
}
template <class Body>
auto uninterruptibleMask_(const CallStack& cs, Body&& body) {
  using M = TagFor<Body>;
  return MonadMask<M>::uninterruptibleMask(detail::frozen(cs),
                                           [mk = detail::producer<M>(std::forward<Body>(body))](const auto&) { return mk(); });
}

// Catches every exception.
template <class Body, class H>
auto catchAll(const CallStack& cs, Body&& body, H&& handler) {
  using M = TagFor<Body>;
  return MonadCatch<M>::template catch_<SomeException>(detail::frozen(cs), detail::toM<M>(std::forward<Body>(body)),
                                                       std::forward<H>(handler));
}
// Catches the platform's input/output errors.
template <class Body, class H>
auto catchIOError(const CallStack& cs, Body&& body, H&& handler) {
  using M = TagFor<Body>;
  return MonadCatch<M>::template catch_<IOError>(detail::frozen(cs), detail::toM<M>(std::forward<Body>(body)),
                                                 std::forward<H>(handler));
}
// Catches an E for which the predicate holds; any other E is thrown again.
template <class E, class P, class Body, class H>
auto catchIf(const CallStack& cs, P pred, Body&& body, H handler) {
  using M = TagFor<Body>;
  using A = ElemFor<Body>;
  return MonadCatch<M>::template catch_<E>(
      detail::frozen(cs), detail::toM<M>(std::forward<Body>(body)),
      [pred = std::move(pred), handler = std::move(handler), rethrow = detail::pushEntry(cs, "throwM")](const E& e) {
        if (pred(e)) return detail::toM<M>(handler(e));
        return MonadThrow<M>::template throwM<A>(rethrow, e);
      });
}
// Catches an E the selector maps to a value and hands that value to the handler; any other
// E is thrown again.
template <class E, class Sel, class Body, class H>
auto catchJust(const CallStack& cs, Sel select, Body&& body, H handler) {
  using M = TagFor<Body>;
  using A = ElemFor<Body>;
  return MonadCatch<M>::template catch_<E>(
      detail::frozen(cs), detail::toM<M>(std::forward<Body>(body)),
      [select = std::move(select), handler = std::move(handler), rethrow = detail::pushEntry(cs, "throwM")](const E& e) {
        auto x = select(e);
        if (x) return detail::toM<M>(handler(*x));
        return MonadThrow<M>::template throwM<A>(rethrow, e);
      });
}
// The catch forms with the handler ahead of the body.
template <class E, class H, class Body>
auto handle(const CallStack& cs, H&& handler, Body&& body) {
  using M = TagFor<Body>;
  return MonadCatch<M>::template catch_<E>(detail::frozen(cs), detail::toM<M>(std::forward<Body>(body)), std::forward<H>(handler));
}
template <class E, class P, class H, class Body>
auto handleIf(const CallStack& cs, P&& pred, H&& handler, Body&& body) {
  return catchIf<E>(detail::frozen(cs), std::forward<P>(pred), std::forward<Body>(body), std::forward<H>(handler));
}
template <class E, class Sel, class H, class Body>
auto handleJust(const CallStack& cs, Sel&& select, H&& handler, Body&& body) {
  return catchJust<E>(detail::frozen(cs), std::forward<Sel>(select), std::forward<Body>(body), std::forward<H>(handler));
}
template <class H, class Body>
auto handleIOError(const CallStack& cs, H&& handler, Body&& body) {
  return catchIOError(cs, std::forward<Body>(body), std::forward<H>(handler));
}
template <class H, class Body>
auto handleAll(const CallStack& cs, H&& handler, Body&& body) {
  return catchAll(cs, std::forward<Body>(body), std::forward<H>(handler));
}

// Right of the body's result, or Left of a caught E; other exceptions propagate.
template <class E, class Body>
auto try_(const CallStack& cs, Body&& body) {
  using M = TagFor<Body>;
  using A = ElemFor<Body>;
  using R = Either<E, A>;
  return MonadCatch<M>::template catch_<E>(
      detail::frozen(cs),
      platform::Monad<M>::bind(detail::toM<M>(std::forward<Body>(body)), [](A a) { return detail::returnM<M>(R::right(std::move(a))); }),
      [](const E& e) { return detail::returnM<M>(R::left(e)); });
}
// Right of the body's result, or Left of the selector's value for a caught E; an E the
// selector maps to nothing is thrown again.
template <class E, class Sel, class Body>
auto tryJust(const CallStack& cs, Sel select, Body&& body) {
  using M = TagFor<Body>;
  using A = ElemFor<Body>;
  using X = typename std::remove_cvref_t<std::invoke_result_t<Sel&, const E&>>::value_type;
  using R = Either<X, A>;
  return MonadCatch<M>::template catch_<E>(
      detail::frozen(cs),
      platform::Monad<M>::bind(detail::toM<M>(std::forward<Body>(body)), [](A a) { return detail::returnM<M>(R::right(std::move(a))); }),
      [select = std::move(select), rethrow = detail::pushEntry(cs, "throwM")](const E& e) {
        auto x = select(e);
        if (x) return detail::returnM<M>(R::left(std::move(*x)));
        return MonadThrow<M>::template throwM<R>(rethrow, e);
      });
}

// Catches every exception and gives it to the first handler, in the container's order, whose
// type accepts it; when none does, the same exception is thrown again.
template <class Body, class Handlers>
auto catches(const CallStack& cs, Body&& body, Handlers handlers) {
  using M = TagFor<Body>;
  using A = ElemFor<Body>;
  return MonadCatch<M>::template catch_<SomeException>(
      detail::frozen(cs), detail::toM<M>(std::forward<Body>(body)),
      [handlers = std::move(handlers), rethrow = detail::pushEntry(cs, "throwM")](const SomeException& s) {
        for (const auto& h : handlers) {
          std::optional<platform::Apply<M, A>> r = h.tryHandle(s);
          if (r) return std::move(*r);
        }
        return MonadThrow<M>::template throwM<A>(rethrow, s);
      });
}

// Runs the clean-up when the body throws, then throws the same exception again. A computation
// type's own abort is no exception and runs nothing.
template <class Body, class Cleanup>
auto onException(const CallStack& cs, Body&& body, Cleanup&& cleanup) {
  using M = TagFor<Body>;
  using A = ElemFor<Body>;
  return MonadCatch<M>::template catch_<SomeException>(
      detail::frozen(cs), detail::toM<M>(std::forward<Body>(body)),
      [mk = detail::producer<M>(std::forward<Cleanup>(cleanup)), rethrow = detail::pushEntry(cs, "throwM")](const SomeException& s) {
        return detail::thenFresh<M>(mk(), [rethrow, s]() { return MonadThrow<M>::template throwM<A>(rethrow, s); });
      });
}

// The bracket family: one general bracket each, keeping the use step's result.
template <class Acq, class Rel, class Use>
auto bracket(const CallStack& cs, Acq&& acquire, Rel release, Use&& use) {
  using M = TagFor<Acq>;
  return detail::firstOf<M>(MonadMask<M>::generalBracket(
      detail::frozen(cs), detail::toM<M>(std::forward<Acq>(acquire)),
      [release = std::move(release)](const auto& r, const auto&) { return release(r); }, std::forward<Use>(use)));
}
template <class Before, class After, class Body>
auto bracket_(const CallStack& cs, Before&& before, After&& after, Body&& body) {
  using M = TagFor<Before>;
  return detail::firstOf<M>(MonadMask<M>::generalBracket(
      detail::frozen(cs), detail::toM<M>(std::forward<Before>(before)),
      [mk = detail::producer<M>(std::forward<After>(after))](const auto&, const auto&) { return mk(); },
      [mk = detail::producer<M>(std::forward<Body>(body))](const auto&) { return mk(); }));
}
// The finaliser runs however the body ends; in the input/output world the body runs in the
// caller's masking state and the finaliser masked.
template <class Body, class Fin>
auto finally(const CallStack& cs, Body&& body, Fin&& finaliser) {
  using M = TagFor<Body>;
  return bracket_(cs, detail::returnM<M>(Unit{}), detail::toM<M>(std::forward<Fin>(finaliser)),
                  detail::toM<M>(std::forward<Body>(body)));
}
// The release runs only when the use step throws or aborts.
template <class Acq, class Rel, class Use>
auto bracketOnError(const CallStack& cs, Acq&& acquire, Rel release, Use&& use) {
  using M = TagFor<Acq>;
  return detail::firstOf<M>(MonadMask<M>::generalBracket(
      detail::frozen(cs), detail::toM<M>(std::forward<Acq>(acquire)),
      [release = std::move(release)](const auto& r, const auto& exit) {
        if (exit.isSuccess()) return detail::returnM<M>(Unit{});
        return platform::Monad<M>::bind(detail::toM<M>(release(r)), [](const auto&) { return detail::returnM<M>(Unit{}); });
      },
      std::forward<Use>(use)));
}
// The clean-up runs when the body throws or aborts.
template <class Body, class Cleanup>
auto onError(const CallStack& cs, Body&& body, Cleanup&& cleanup) {
  using M = TagFor<Body>;
  return bracketOnError(
      cs, detail::returnM<M>(Unit{}),
      [mk = detail::producer<M>(std::forward<Cleanup>(cleanup))](const Unit&) { return mk(); },
      [mk = detail::producer<M>(std::forward<Body>(body))](const Unit&) { return mk(); });
}

}  // namespace faultline
