#pragma once
// Terminal descriptions from the terminfo database, capability queries against them and
// capability output with parameters and padding.
//
// The C library keeps one process-wide current terminal and works on it alone. Every
// operation here that reaches the library makes its own terminal current for one step and
// puts the previous one back afterwards (also when the step raises); nothing locks that
// slot, so the operations of this library must not run from several threads at once.
//
// Names of terminals and capabilities travel to the library in the locale encoding;
// strings coming back are decoded from it (undecodable bytes become escape code points and
// are written back as the same bytes).
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <platform/Control/Applicative.hpp>
#include <platform/Control/Exception.hpp>
#include <platform/Control/Functor.hpp>
#include <platform/Control/Monad.hpp>
#include <platform/Control/Monad/Loop.hpp>
#include <platform/Control/Monad/RunLoop.hpp>
#include <platform/Data/Int.hpp>
#include <platform/Data/Monoid.hpp>
#include <platform/Data/Semigroup.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Typeable.hpp>
#include <platform/Data/Unit.hpp>
#include <platform/System/IO/Handle.hpp>

namespace capsdb {

using platform::Int;
using platform::String;

// The C library's terminal record, seen only as an opaque type of this library: it is never
// defined, only its address is passed around (the C library's own type and header stay out
// of the headers of this library, so that names such as `term` stay free for the user).
struct TERMINAL;

// One loaded description. Copies share the record, which is freed (`del_curterm`) when
// the last copy goes.
class Terminal {
 public:
  explicit Terminal(std::shared_ptr<TERMINAL> record) noexcept : record_(std::move(record)) {}
  const std::shared_ptr<TERMINAL>& record() const noexcept { return record_; }

 private:
  std::shared_ptr<TERMINAL> record_;
};

// Raised when a terminal name cannot be looked up. Prints as "setupTerm: " and the
// message, whatever the precedence.
class SetupTermError final : public platform::ExceptionBase<SetupTermError> {
 public:
  explicit SetupTermError(String message) : message_(std::move(message)) {}
  const String& message() const noexcept { return message_; }
  void showsPrec(int precedence, String& out) const override;
  friend bool operator==(const SetupTermError& a, const SetupTermError& b) { return a.message_ == b.message_; }

 private:
  String message_;
};

// Loads the description of the named terminal.
Terminal setupTerm(const String& name);
// Loads the description named by TERM ("dumb" when TERM is unset or empty).
Terminal setupTermFromEnv();

namespace detail {
template <class A>
struct QueryNode;
}  // namespace detail

// A query against a terminal: a value, or nothing when the terminal lacks what is asked.
// Copies share the query, so the combinators below, which hold their operands, cost
// constant time whatever the operands hold.
//
// A query is a tree of shared nodes (a call, a bind, a map, a combination, a choice); a run
// turns it into a program of the run loop (platform/Control/Monad/RunLoop.hpp), each node
// making the program of the queries it holds only when the run reaches them. So a chain
// of queries of any length and association (left-nested binds, a recursion through bind)
// runs in constant thread stack, and a query whose last copy goes is freed through the run
// loop's disposal queue, so dropping a chain of any length uses constant stack.
template <class A>
class Capability {
 public:
  using value_type = A;
  using Fn = std::function<std::optional<A>(const Terminal&)>;
  using Node = detail::QueryNode<A>;
  // The query that is always absent.
  Capability() = default;
  explicit Capability(Fn f);
  // The query of a node of the combinators (args make the node N).
  template <class N, class... Args>
  static Capability made(Args&&... args) {
    Capability c;
    c.node_ = std::shared_ptr<const Node>(new N(std::forward<Args>(args)...), &dispose);
    return c;
  }
  std::optional<A> operator()(const Terminal& t) const;
  // The program of one run against t; t must outlive it.
  platform::Program<std::optional<A>> program(const Terminal& t) const;

 private:
  static void dispose(const Node* n) noexcept {
    platform::runloop::disposeLater(const_cast<Node*>(n), [](void* p) noexcept { delete static_cast<Node*>(p); });
  }
  std::shared_ptr<const Node> node_;
};

namespace detail {
// One node of a query: `program(self, t)` is the program of a run against t, self the
// owning handle of this node (the program keeps it alive while it runs).
template <class A>
struct QueryNode {
  virtual ~QueryNode() = default;
  virtual platform::Program<std::optional<A>> program(const std::shared_ptr<const QueryNode>& self,
                                                      const Terminal& t) const = 0;
  // The function of a query given as one (run directly, without a program), else null.
  virtual const std::function<std::optional<A>(const Terminal&)>* call() const noexcept { return nullptr; }
};
// The program of c against t, made when the run reaches it (so that making the program of
// a chain takes one step, whatever the chain holds).
template <class A>
platform::Program<std::optional<A>> deferredProgram(const Capability<A>& c, const Terminal& t) {
  return platform::Program<std::optional<A>>::defer([c, &t] { return c.program(t); });
}
// A query given as a function.
template <class A>
struct CallQuery final : QueryNode<A> {
  explicit CallQuery(std::function<std::optional<A>(const Terminal&)> f) : fn(std::move(f)) {}
  platform::Program<std::optional<A>> program(const std::shared_ptr<const QueryNode<A>>& self,
                                              const Terminal& t) const override {
    return platform::Program<std::optional<A>>::delay(
        [self, &t] { return static_cast<const CallQuery&>(*self).fn(t); });
  }
  const std::function<std::optional<A>(const Terminal&)>* call() const noexcept override { return &fn; }
  std::function<std::optional<A>(const Terminal&)> fn;
};
}  // namespace detail

template <class A>
Capability<A>::Capability(Fn f) {
  *this = made<detail::CallQuery<A>>(std::move(f));
}
template <class A>
std::optional<A> Capability<A>::operator()(const Terminal& t) const {
  if (node_)
    if (const auto* f = node_->call()) return (*f)(t);
  return program(t).run();
}
template <class A>
platform::Program<std::optional<A>> Capability<A>::program(const Terminal& t) const {
  if (!node_) return platform::Program<std::optional<A>>::pure(std::nullopt);
  return node_->program(node_, t);
}

namespace detail {
// `set_curterm`: makes the record current and returns the previously current one.
TERMINAL* setCurTerm(TERMINAL* record) noexcept;
}  // namespace detail

// Runs a query against a terminal: its record is current during the query (kept alive
// until the previous record is current again, which also happens when the query raises).
template <class A>
std::optional<A> getCapability(const Terminal& t, const Capability<A>& c) {
  std::shared_ptr<TERMINAL> keep = t.record();
  TERMINAL* previous = detail::setCurTerm(keep.get());
  struct Restore {
    TERMINAL* previous;
    ~Restore() { detail::setCurTerm(previous); }
  } restore{previous};
  return c(t);
}

// The three primitive lookups, on whatever record is current when they run.
Capability<Int> tiGetNum(const String& name);
Capability<bool> tiGetFlag(const String& name);
Capability<platform::Unit> tiGuardFlag(const String& name);
Capability<String> tiGetStr(const String& name);

// ---- the query combinators ----

namespace detail {
// f of the query's value, when present.
template <class B, class A, class Fn>
struct MapQuery final : QueryNode<B> {
  MapQuery(Fn fn, Capability<A> c) : f(std::move(fn)), inner(std::move(c)) {}
  platform::Program<std::optional<B>> program(const std::shared_ptr<const QueryNode<B>>& self,
                                              const Terminal& t) const override {
    return platform::runloop::map(deferredProgram(inner, t), [self](std::optional<A> a) -> std::optional<B> {
      if (!a) return std::nullopt;
      return static_cast<const MapQuery&>(*self).f(std::as_const(*a));
    });
  }
  Fn f;
  Capability<A> inner;
};
// The left query, then (when present) the right one, then f of both values.
template <class C, class A, class B, class Fn>
struct Lift2Query final : QueryNode<C> {
  Lift2Query(Fn fn, Capability<A> a, Capability<B> b) : f(std::move(fn)), left(std::move(a)), right(std::move(b)) {}
  platform::Program<std::optional<C>> program(const std::shared_ptr<const QueryNode<C>>& self,
                                              const Terminal& t) const override {
    using PC = platform::Program<std::optional<C>>;
    return platform::runloop::bind(deferredProgram(left, t), [self, &t](std::optional<A> a) -> PC {
      if (!a) return PC::pure(std::nullopt);
      const auto& me = static_cast<const Lift2Query&>(*self);
      return platform::runloop::map(me.right.program(t), [self, a = std::move(a)](std::optional<B> b) -> std::optional<C> {
        if (!b) return std::nullopt;
        return static_cast<const Lift2Query&>(*self).f(std::as_const(*a), std::as_const(*b));
      });
    });
  }
  Fn f;
  Capability<A> left;
  Capability<B> right;
};
// The query, then (when present) the query k makes of its value.
template <class B, class A, class K>
struct BindQuery final : QueryNode<B> {
  BindQuery(Capability<A> c, K kont) : inner(std::move(c)), k(std::move(kont)) {}
  platform::Program<std::optional<B>> program(const std::shared_ptr<const QueryNode<B>>& self,
                                              const Terminal& t) const override {
    using PB = platform::Program<std::optional<B>>;
    return platform::runloop::bind(deferredProgram(inner, t), [self, &t](std::optional<A> a) -> PB {
      if (!a) return PB::pure(std::nullopt);
      return static_cast<const BindQuery&>(*self).k(std::as_const(*a)).program(t);
    });
  }
  Capability<A> inner;
  K k;
};
// The left query's value when present, else the right query's.
template <class A>
struct AltQuery final : QueryNode<A> {
  AltQuery(Capability<A> a, Capability<A> b) : left(std::move(a)), right(std::move(b)) {}
  platform::Program<std::optional<A>> program(const std::shared_ptr<const QueryNode<A>>& self,
                                              const Terminal& t) const override {
    using PA = platform::Program<std::optional<A>>;
    return platform::runloop::bind(deferredProgram(left, t), [self, &t](std::optional<A> x) -> PA {
      if (x) return PA::pure(std::move(x));
      return static_cast<const AltQuery&>(*self).right.program(t);
    });
  }
  Capability<A> left;
  Capability<A> right;
};
}  // namespace detail

template <class Fn, class A>
auto fmap(Fn f, const Capability<A>& c) {
  using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
  return Capability<B>::template made<detail::MapQuery<B, A, Fn>>(std::move(f), c);
}
template <class B, class A>
Capability<B> replace(B b, const Capability<A>& c) {
  return fmap([b = std::move(b)](const A&) { return b; }, c);
}
template <class A>
Capability<std::decay_t<A>> pure(A&& a) {
  using V = std::decay_t<A>;
  return Capability<V>([v = V(std::forward<A>(a))](const Terminal&) { return std::optional<V>(v); });
}
template <class A>
Capability<A> return_(A a) {
  return pure(std::move(a));
}
// Runs the left query, then (when it is present) the right one.
template <class Fn, class A, class B>
auto liftA2(Fn f, const Capability<A>& ca, const Capability<B>& cb) {
  using C = std::decay_t<std::invoke_result_t<Fn&, const A&, const B&>>;
  return Capability<C>::template made<detail::Lift2Query<C, A, B, Fn>>(std::move(f), ca, cb);
}
template <class F, class A>
auto ap(const Capability<F>& cf, const Capability<A>& ca) {
  return liftA2([](const F& f, const A& a) { return f(a); }, cf, ca);
}
template <class A, class B>
Capability<B> thenR(const Capability<A>& ca, const Capability<B>& cb) {
  return liftA2([](const A&, const B& b) { return b; }, ca, cb);
}
template <class A, class B>
Capability<A> thenL(const Capability<A>& ca, const Capability<B>& cb) {
  return liftA2([](const A& a, const B&) { return a; }, ca, cb);
}
template <class A, class K>
auto bind(const Capability<A>& c, K k) {
  using CB = std::decay_t<std::invoke_result_t<K&, const A&>>;
  using B = typename CB::value_type;
  return Capability<B>::template made<detail::BindQuery<B, A, K>>(c, std::move(k));
}
template <class A, class B>
Capability<B> then(const Capability<A>& ca, const Capability<B>& cb) {
  return thenR(ca, cb);
}
template <class A>
Capability<A> empty() {
  return Capability<A>();
}
// The left query's value when present (the right query is then not run), else the right's.
template <class A>
Capability<A> alt(const Capability<A>& a, const Capability<A>& b) {
  return Capability<A>::template made<detail::AltQuery<A>>(a, b);
}
template <class A>
Capability<A> mzero() {
  return empty<A>();
}
template <class A>
Capability<A> mplus(const Capability<A>& a, const Capability<A>& b) {
  return alt(a, b);
}
// Runs the query until its first absence and collects the values: `many` gives the list
// (possibly empty), `some` is absent when the first run is. On a query that stays present
// both repeat without end.
template <class A>
Capability<std::vector<A>> many(const Capability<A>& c) {
  return Capability<std::vector<A>>([c](const Terminal& t) {
    std::vector<A> out;
    while (std::optional<A> a = c(t)) out.push_back(std::move(*a));
    return std::optional<std::vector<A>>(std::move(out));
  });
}
template <class A>
Capability<std::vector<A>> some(const Capability<A>& c) {
  return Capability<std::vector<A>>([c](const Terminal& t) -> std::optional<std::vector<A>> {
    std::vector<A> out;
    while (std::optional<A> a = c(t)) out.push_back(std::move(*a));
    if (out.empty()) return std::nullopt;
    return out;
  });
}

// The computation-type tag of `Capability`, for code written over any computation type.
struct CapabilityTag {
  template <class A>
  using apply = Capability<A>;
};

// ---- output ----

// One output item: a command (the substituted string, possibly holding padding marks, and
// the number of lines it affects) or a plain text.
struct TOCmd {
  Int linesAffected;
  String command;
  friend bool operator==(const TOCmd&, const TOCmd&) = default;
};
struct TOStr {
  String text;
  friend bool operator==(const TOStr&, const TOStr&) = default;
};
using TermOutputType = std::variant<TOCmd, TOStr>;

// A sequence of output items. Concatenation takes constant time (the items form a shared
// tree, flattened once when written); values are immutable and can be written many times.
class TermOutput {
 public:
  TermOutput() noexcept = default;
  explicit TermOutput(TermOutputType item);
  friend TermOutput operator+(const TermOutput& a, const TermOutput& b);
  // The items in output order.
  std::vector<TermOutputType> items() const;
  bool null() const noexcept { return !node_; }

  struct Node;

 private:
  explicit TermOutput(std::shared_ptr<const Node> n) noexcept : node_(std::move(n)) {}
  std::shared_ptr<const Node> node_;
};

// A plain text written unchanged.
TermOutput termText(const String& s);

// Whether a capability string holds a padding mark ("$<").
bool strHasPadding(std::u32string_view s);

// The substitution function of a capability string on a terminal: each application puts
// up to nine parameters into the string (missing ones are 0, later ones are ignored). A
// string that takes string parameters (%s, %l) or holds a NUL character gives the empty
// string, as a failed substitution does: only integer parameters are ever passed. So does
// a string that could make the C library divide the least 32-bit integer by -1 (which
// traps): a division ('/', 'm') whose divisor is not a constant other than -1, when some
// value could turn negative (a negative parameter, arithmetic other than division, a
// variable fetch, a constant of 2^31 or more).
using Substitution = std::function<String(const std::vector<Int>&)>;
Substitution tParm(const String& capability, const Terminal& t);

// Output types a capability string can be delivered as. `hasOkPadding` tells whether a
// string of that form may be delivered as F; `outputCap` builds F from the substitution and
// the parameters collected so far (newest first).
template <class F>
struct OutputCap;

template <>
struct OutputCap<String> {
  static bool hasOkPadding(const String& s) { return !strHasPadding(s); }
  static String outputCap(const Substitution& s, const std::vector<Int>& ps) {
    return s(std::vector<Int>(ps.rbegin(), ps.rend()));
  }
};
template <>
struct OutputCap<TermOutput> {
  static bool hasOkPadding(const String&) { return true; }
  static TermOutput outputCap(const Substitution& s, const std::vector<Int>& ps) {
    return TermOutput(TOCmd{1, s(std::vector<Int>(ps.rbegin(), ps.rend()))});
  }
};
// A capability with parameters: one argument per parameter, the first argument becoming
// the first parameter. P converts to Int (integers and enumerations).
template <class R, class P>
struct OutputCap<std::function<R(P)>> {
  static bool hasOkPadding(const String& s) { return OutputCap<R>::hasOkPadding(s); }
  static std::function<R(P)> outputCap(const Substitution& s, const std::vector<Int>& ps) {
    return [s, ps](P x) {
      std::vector<Int> more;
      more.reserve(ps.size() + 1);
      more.push_back(static_cast<Int>(x));
      more.insert(more.end(), ps.begin(), ps.end());
      return OutputCap<R>::outputCap(s, more);
    };
  }
};

template <class F>
concept OutputCapType = requires(const String& s, const Substitution& sub, const std::vector<Int>& ps) {
  { OutputCap<F>::hasOkPadding(s) } -> std::same_as<bool>;
  { OutputCap<F>::outputCap(sub, ps) } -> std::same_as<F>;
};

// Output types that are also monoids: character strings and `TermOutput`.
template <class S>
concept TermStr = OutputCapType<S> && platform::MonoidInstance<S>;

// `<#>`: the monoid append (for `TermOutput`, the left operand's items first).
template <class S>
S cat(const S& a, const S& b) {
  return platform::Semigroup<S>::sappend(a, b);
}

// The raw string of a capability, substituted on demand, delivered as a command item.
Capability<std::function<TermOutput(const std::vector<Int>&, Int)>> tiGetOutput(const String& name);

// The capability delivered as F, absent when F refuses its padding.
template <OutputCapType F>
Capability<F> tiGetOutput1(const String& name) {
  Capability<String> raw = tiGetStr(name);
  return Capability<F>([raw](const Terminal& t) -> std::optional<F> {
    std::optional<String> s = raw(t);
    if (!s || !OutputCap<F>::hasOkPadding(*s)) return std::nullopt;
    return OutputCap<F>::outputCap(tParm(*s, t), {});
  });
}

// Writes the output to a handle with the terminal current: commands with padding marks go
// through the C library byte by byte (a flush after each byte), everything else is written
// as ordinary text. The handle is flushed at the end. The padding of one command waits at
// most one second in all: marks beyond that are shortened to what is left of it.
void hRunTermOutput(const platform::Handle& h, const Terminal& t, const TermOutput& o);
void runTermOutput(const Terminal& t, const TermOutput& o);

}  // namespace capsdb

namespace platform {

// The terminal record's type representation carries the name "TERMINAL".
template <>
struct Typeable<capsdb::TERMINAL> {
  static TypeRep typeRep();
};

template <class A>
struct TagOf<capsdb::Capability<A>> {
  using type = capsdb::CapabilityTag;
  using elem = A;
};
template <>
struct Functor<capsdb::CapabilityTag> : FunctorBase<capsdb::CapabilityTag, Functor<capsdb::CapabilityTag>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const capsdb::Capability<A>& c) {
    return capsdb::fmap(std::decay_t<Fn>(std::forward<Fn>(f)), c);
  }
};
template <>
struct Applicative<capsdb::CapabilityTag>
    : ApplicativeBase<capsdb::CapabilityTag, Applicative<capsdb::CapabilityTag>> {
  template <class A>
  static auto pure(A&& a) {
    return capsdb::pure(std::forward<A>(a));
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const capsdb::Capability<A>& a, const capsdb::Capability<B>& b) {
    return capsdb::liftA2(std::decay_t<Fn>(std::forward<Fn>(f)), a, b);
  }
};
template <>
struct Monad<capsdb::CapabilityTag> : MonadBase<capsdb::CapabilityTag, Monad<capsdb::CapabilityTag>> {
  template <class A, class K>
  static auto bind(const capsdb::Capability<A>& m, K&& k) {
    return capsdb::bind(m, std::decay_t<K>(std::forward<K>(k)));
  }
};
// A query's bind makes the continuation's query when the query runs, so the combinators of
// the platform (traverse, mapM_, foldM, …) run over queries as one loop: each run of the
// query they make steps through the elements in order, stops at the first absent step and
// needs constant stack, whatever the number of elements.
template <>
inline constexpr bool defersBind<capsdb::CapabilityTag> = true;
template <>
struct MonadLoop<capsdb::CapabilityTag> {
  static constexpr bool isInstance = true;
  template <class Step, class R, class Start, class StepF, class More, class Absorb, class Finish>
  static capsdb::Capability<R> loop(Start start, StepF step, More more, Absorb absorb, Finish finish) {
    using Fns = detail::LoopFns<Start, StepF, More, Absorb, Finish>;
    auto fns = std::make_shared<const Fns>(
        Fns{std::move(start), std::move(step), std::move(more), std::move(absorb), std::move(finish)});
    return capsdb::Capability<R>([fns](const capsdb::Terminal& t) -> std::optional<R> {
      auto acc = fns->start();
      for (std::size_t i = 0; fns->more(std::as_const(acc), i); ++i) {
        std::optional<Step> x = fns->step(acc, i)(t);
        if (!x) return std::nullopt;
        fns->absorb(acc, i, std::move(*x));
      }
      return fns->finish(std::move(acc));
    });
  }
};
template <>
struct Alternative<capsdb::CapabilityTag>
    : AlternativeBase<capsdb::CapabilityTag, Alternative<capsdb::CapabilityTag>> {
  template <class A>
  static capsdb::Capability<A> empty() {
    return capsdb::empty<A>();
  }
  template <class A>
  static capsdb::Capability<A> alt(const capsdb::Capability<A>& a, const capsdb::Capability<A>& b) {
    return capsdb::alt(a, b);
  }
};

template <>
struct Semigroup<capsdb::TermOutput> : SemigroupBase<capsdb::TermOutput, Semigroup<capsdb::TermOutput>> {
  static capsdb::TermOutput sappend(const capsdb::TermOutput& a, const capsdb::TermOutput& b) { return a + b; }
};
template <>
struct Monoid<capsdb::TermOutput> : MonoidBase<capsdb::TermOutput, Monoid<capsdb::TermOutput>> {
  static capsdb::TermOutput mempty() { return {}; }
};

}  // namespace platform
