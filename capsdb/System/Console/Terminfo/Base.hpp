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

// A query against a terminal: a value, or nothing when the terminal lacks what is asked.
// Copies share the query, so the combinators below, which hold their operands, cost
// constant time whatever the operands hold.
template <class A>
class Capability {
 public:
  using value_type = A;
  using Fn = std::function<std::optional<A>(const Terminal&)>;
  // The query that is always absent.
  Capability() = default;
  explicit Capability(Fn f) : run_(std::make_shared<const Fn>(std::move(f))) {}
  std::optional<A> operator()(const Terminal& t) const {
    if (!run_) return std::nullopt;
    return (*run_)(t);
  }

 private:
  std::shared_ptr<const Fn> run_;
};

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

template <class Fn, class A>
auto fmap(Fn f, const Capability<A>& c) {
  using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
  return Capability<B>([f = std::move(f), c](const Terminal& t) -> std::optional<B> {
    std::optional<A> a = c(t);
    if (!a) return std::nullopt;
    return f(*a);
  });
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
  return Capability<C>([f = std::move(f), ca, cb](const Terminal& t) -> std::optional<C> {
    std::optional<A> a = ca(t);
    if (!a) return std::nullopt;
    std::optional<B> b = cb(t);
    if (!b) return std::nullopt;
    return f(*a, *b);
  });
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
  return Capability<B>([c, k = std::move(k)](const Terminal& t) -> std::optional<B> {
    std::optional<A> a = c(t);
    if (!a) return std::nullopt;
    return k(*a)(t);
  });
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
  return Capability<A>([a, b](const Terminal& t) {
    std::optional<A> x = a(t);
    if (x) return x;
    return b(t);
  });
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
