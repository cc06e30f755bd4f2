#pragma once
// A backtracking list-of-successes parser over character strings.
//
// A `ReadP<T>` run on an input from a position yields every way it can parse there: a
// vector of (value, end position) pairs, computed eagerly. Results are ordered by end
// position (shortest first); results that end at the same position keep the order of the
// alternatives that made them (left first). Duplicates are kept: callers count parses.
//
// Combinators live in namespace `platform::readp`; names follow the parser library's own:
//   get, look, pfail, eof, satisfy, char_, string, munch, munch1, skipSpaces, gather,
//   alt (symmetric choice, "+++": every result of both sides),
//   leftAlt (left-biased choice, "<++": the right side only when the left has no result),
//   choice, count, between, option, optional, many, many1, skipMany, skipMany1,
//   sepBy, sepBy1, endBy, endBy1, chainl, chainr, chainl1, chainr1, manyTill.
// Sequencing is `p.bind(k)`, `p.map(f)`, `p.then(q)` (">>") and `p.before(q)` ("<*").
// `readPToS` gives the unread rests as views into the input; it refuses a temporary string.
//
// Repetition (many, sepBy, chains, manyTill) is iterative: a parser repeated n times over
// the input is run O(n) times (for one parse at each step), never recursively. A repeated
// parser that succeeds without consuming input stops the repetition there (repeating it
// again would give the same result without end).
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <platform/Data/String.hpp>
#include <platform/Data/Unit.hpp>

namespace platform {

template <class T>
using ParseResults = std::vector<std::pair<T, std::size_t>>;

template <class T>
class ReadP;

namespace detail {
template <class>
struct IsReadP : std::false_type {};
template <class T>
struct IsReadP<ReadP<T>> : std::true_type {};

// Stable ordering of results by end position.
template <class T>
void sortByPosition(ParseResults<T>& rs) {
  std::stable_sort(rs.begin(), rs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}
}  // namespace detail

template <class T>
class ReadP {
 public:
  using value_type = T;
  // Appends the results from `pos` in position order.
  using Run = std::function<void(std::u32string_view input, std::size_t pos, ParseResults<T>& out)>;

  explicit ReadP(Run run) : run_(std::make_shared<const Run>(std::move(run))) {}

  // Every parse of `input` from `pos`.
  ParseResults<T> parse(std::u32string_view input, std::size_t pos = 0) const {
    ParseResults<T> out;
    (*run_)(input, pos, out);
    return out;
  }
  void runInto(std::u32string_view input, std::size_t pos, ParseResults<T>& out) const {
    (*run_)(input, pos, out);
  }

  template <class F>
  auto map(F f) const {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    auto self = *this;
    return ReadP<U>([self, f = std::move(f)](std::u32string_view in, std::size_t pos, ParseResults<U>& out) {
      for (auto& [v, p] : self.parse(in, pos)) out.emplace_back(f(v), p);
    });
  }

  // k : T -> ReadP<U>
  template <class F>
  auto bind(F k) const {
    using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
    static_assert(detail::IsReadP<R>::value, "bind expects a function returning a ReadP");
    using U = typename R::value_type;
    auto self = *this;
    return ReadP<U>([self, k = std::move(k)](std::u32string_view in, std::size_t pos, ParseResults<U>& out) {
      const std::size_t start = out.size();
      for (auto& [v, p] : self.parse(in, pos)) k(v).runInto(in, p, out);
      if (out.size() - start > 1) {
        std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
      }
    });
  }

  template <class U>
  ReadP<U> then(ReadP<U> q) const {
    return bind([q = std::move(q)](const T&) { return q; });
  }
  template <class U>
  ReadP<T> before(ReadP<U> q) const {
    return bind([q = std::move(q)](const T& v) { return q.map([v](const U&) { return v; }); });
  }

 private:
  std::shared_ptr<const Run> run_;
};

namespace readp {

using Unit = platform::Unit;

namespace detail {
// Appends to `next` every way of extending xs (ending at q) by one more `step`; with
// `requireProgress`, extensions that consume nothing are dropped.
template <class T>
void extendBy(const ReadP<T>& step, const std::vector<T>& xs, std::size_t q, std::u32string_view in,
              bool requireProgress, ParseResults<std::vector<T>>& next) {
  for (auto& [v, e] : step.parse(in, q)) {
    if (requireProgress && e == q) continue;
    std::vector<T> ys = xs;
    ys.push_back(std::move(v));
    next.emplace_back(std::move(ys), e);
  }
}
template <class V>
void appendByPosition(ParseResults<V>& all, ParseResults<V>& out) {
  platform::detail::sortByPosition(all);
  for (auto& r : all) out.push_back(std::move(r));
}

}  // namespace detail

template <class T>
ReadP<std::decay_t<T>> pure(T value) {
  using V = std::decay_t<T>;
  return ReadP<V>([value = std::move(value)](std::u32string_view, std::size_t pos, ParseResults<V>& out) {
    out.emplace_back(value, pos);
  });
}

template <class T>
ReadP<T> pfail() {
  return ReadP<T>([](std::u32string_view, std::size_t, ParseResults<T>&) {});
}

// One character.
inline ReadP<Char> get() {
  return ReadP<Char>([](std::u32string_view in, std::size_t pos, ParseResults<Char>& out) {
    if (pos < in.size()) out.emplace_back(in[pos], pos + 1);
  });
}

// The rest of the input, without consuming it (a view into the input being parsed).
inline ReadP<std::u32string_view> look() {
  return ReadP<std::u32string_view>(
      [](std::u32string_view in, std::size_t pos, ParseResults<std::u32string_view>& out) {
        out.emplace_back(in.substr(pos), pos);
      });
}

inline ReadP<Unit> eof() {
  return ReadP<Unit>([](std::u32string_view in, std::size_t pos, ParseResults<Unit>& out) {
    if (pos == in.size()) out.emplace_back(Unit{}, pos);
  });
}

template <class Pred>
ReadP<Char> satisfy(Pred pred) {
  return ReadP<Char>([pred = std::move(pred)](std::u32string_view in, std::size_t pos, ParseResults<Char>& out) {
    if (pos < in.size() && pred(in[pos])) out.emplace_back(in[pos], pos + 1);
  });
}

inline ReadP<Char> char_(Char c) {
  return satisfy([c](Char x) { return x == c; });
}

inline ReadP<String> string(String s) {
  return ReadP<String>([s = std::move(s)](std::u32string_view in, std::size_t pos, ParseResults<String>& out) {
    if (in.substr(pos).starts_with(s)) out.emplace_back(s, pos + s.size());
  });
}
inline ReadP<String> string(std::string_view ascii) { return string(platform::ascii(ascii)); }

// The longest run of characters satisfying pred (possibly empty); one result.
template <class Pred>
ReadP<String> munch(Pred pred) {
  return ReadP<String>([pred = std::move(pred)](std::u32string_view in, std::size_t pos, ParseResults<String>& out) {
    std::size_t end = pos;
    while (end < in.size() && pred(in[end])) ++end;
    out.emplace_back(String(in.substr(pos, end - pos)), end);
  });
}
template <class Pred>
ReadP<String> munch1(Pred pred) {
  return ReadP<String>([pred = std::move(pred)](std::u32string_view in, std::size_t pos, ParseResults<String>& out) {
    std::size_t end = pos;
    while (end < in.size() && pred(in[end])) ++end;
    if (end > pos) out.emplace_back(String(in.substr(pos, end - pos)), end);
  });
}

// White space of the platform's character class (Unicode spaces included).
bool isReadSpace(Char c) noexcept;

inline ReadP<Unit> skipSpaces() {
  return ReadP<Unit>([](std::u32string_view in, std::size_t pos, ParseResults<Unit>& out) {
    while (pos < in.size() && isReadSpace(in[pos])) ++pos;
    out.emplace_back(Unit{}, pos);
  });
}

// The characters consumed by p, beside its value.
template <class T>
ReadP<std::pair<String, T>> gather(ReadP<T> p) {
  using V = std::pair<String, T>;
  return ReadP<V>([p = std::move(p)](std::u32string_view in, std::size_t pos, ParseResults<V>& out) {
    for (auto& [v, e] : p.parse(in, pos)) out.emplace_back(V(String(in.substr(pos, e - pos)), std::move(v)), e);
  });
}

// Symmetric choice ("+++"): every result of both.
template <class T>
ReadP<T> alt(ReadP<T> p, ReadP<T> q) {
  return ReadP<T>([p = std::move(p), q = std::move(q)](std::u32string_view in, std::size_t pos, ParseResults<T>& out) {
    const auto start = static_cast<std::ptrdiff_t>(out.size());
    p.runInto(in, pos, out);
    const auto middle = static_cast<std::ptrdiff_t>(out.size());
    q.runInto(in, pos, out);
    std::inplace_merge(out.begin() + start, out.begin() + middle, out.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  });
}

// Left-biased choice ("<++"): q only when p has no result.
template <class T>
ReadP<T> leftAlt(ReadP<T> p, ReadP<T> q) {
  return ReadP<T>([p = std::move(p), q = std::move(q)](std::u32string_view in, std::size_t pos, ParseResults<T>& out) {
    const std::size_t start = out.size();
    p.runInto(in, pos, out);
    if (out.size() == start) q.runInto(in, pos, out);
  });
}

template <class T>
ReadP<T> choice(std::vector<ReadP<T>> ps) {
  return ReadP<T>([ps = std::move(ps)](std::u32string_view in, std::size_t pos, ParseResults<T>& out) {
    const std::size_t start = out.size();
    for (const auto& p : ps) p.runInto(in, pos, out);
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
  });
}

// Exactly n repetitions.
template <class T>
ReadP<std::vector<T>> count(std::size_t n, ReadP<T> p) {
  using V = std::vector<T>;
  return ReadP<V>([n, p = std::move(p)](std::u32string_view in, std::size_t pos, ParseResults<V>& out) {
    ParseResults<V> frontier;
    frontier.emplace_back(V{}, pos);
    for (std::size_t i = 0; i < n && !frontier.empty(); ++i) {
      ParseResults<V> next;
      for (auto& [xs, q] : frontier) readp::detail::extendBy(p, xs, q, in, false, next);
      platform::detail::sortByPosition(next);
      frontier = std::move(next);
    }
    for (auto& r : frontier) out.push_back(std::move(r));
  });
}

template <class O, class C, class T>
ReadP<T> between(ReadP<O> open, ReadP<C> close, ReadP<T> p) {
  return open.then(std::move(p)).before(std::move(close));
}

// p, or x without consuming.
template <class T>
ReadP<T> option(T x, ReadP<T> p) {
  return alt(std::move(p), pure(std::move(x)));
}
template <class T>
ReadP<Unit> optional(ReadP<T> p) {
  return alt(p.map([](const T&) { return Unit{}; }), pure(Unit{}));
}

namespace detail {
// Every sequence of at least `minimum` repetitions of p, in position order. `first` (when
// given) parses the first element in place of p.
template <class T>
void repeatInto(const ReadP<T>& p, const ReadP<T>* first, std::size_t minimum, std::u32string_view in,
                std::size_t pos, ParseResults<std::vector<T>>& out) {
  using V = std::vector<T>;
  ParseResults<V> all;
  ParseResults<V> frontier;
  frontier.emplace_back(V{}, pos);
  for (std::size_t n = 0; !frontier.empty(); ++n) {
    if (n >= minimum) {
      for (const auto& r : frontier) all.push_back(r);
    }
    ParseResults<V> next;
    const ReadP<T>& step = (n == 0 && first) ? *first : p;
    for (auto& [xs, q] : frontier) extendBy(step, xs, q, in, n > 0, next);  // no progress ends a branch
    frontier = std::move(next);
  }
  appendByPosition(all, out);
}
}  // namespace detail

// Zero or more: yields every count.
template <class T>
ReadP<std::vector<T>> many(ReadP<T> p) {
  using V = std::vector<T>;
  return ReadP<V>([p = std::move(p)](std::u32string_view in, std::size_t pos, ParseResults<V>& out) {
    detail::repeatInto(p, static_cast<const ReadP<T>*>(nullptr), 0, in, pos, out);
  });
}
template <class T>
ReadP<std::vector<T>> many1(ReadP<T> p) {
  using V = std::vector<T>;
  return ReadP<V>([p = std::move(p)](std::u32string_view in, std::size_t pos, ParseResults<V>& out) {
    detail::repeatInto(p, static_cast<const ReadP<T>*>(nullptr), 1, in, pos, out);
  });
}
template <class T>
ReadP<Unit> skipMany(ReadP<T> p) {
  return many(std::move(p)).map([](const std::vector<T>&) { return Unit{}; });
}
template <class T>
ReadP<Unit> skipMany1(ReadP<T> p) {
  return many1(std::move(p)).map([](const std::vector<T>&) { return Unit{}; });
}

// One or more p separated by sep.
template <class T, class S>
ReadP<std::vector<T>> sepBy1(ReadP<T> p, ReadP<S> sep) {
  using V = std::vector<T>;
  ReadP<T> rest = sep.then(p);
  return ReadP<V>([p = std::move(p), rest = std::move(rest)](std::u32string_view in, std::size_t pos,
                                                              ParseResults<V>& out) {
    detail::repeatInto(rest, &p, 1, in, pos, out);
  });
}
template <class T, class S>
ReadP<std::vector<T>> sepBy(ReadP<T> p, ReadP<S> sep) {
  return alt(sepBy1(std::move(p), std::move(sep)), pure(std::vector<T>{}));
}
template <class T, class S>
ReadP<std::vector<T>> endBy(ReadP<T> p, ReadP<S> sep) {
  return many(p.before(std::move(sep)));
}
template <class T, class S>
ReadP<std::vector<T>> endBy1(ReadP<T> p, ReadP<S> sep) {
  return many1(p.before(std::move(sep)));
}

// p (op p)*, combined from the left (chainl1) or the right (chainr1); every length.
template <class T, class Op>
ReadP<T> chainl1(ReadP<T> p, ReadP<Op> op) {
  using Step = std::pair<Op, T>;
  ReadP<Step> step = op.bind([p](const Op& f) { return p.map([f](const T& x) { return Step(f, x); }); });
  return p.bind([step](const T& x) {
    return many(step).map([x](const std::vector<Step>& steps) {
      T acc = x;
      for (const auto& [f, y] : steps) acc = f(acc, y);
      return acc;
    });
  });
}
template <class T, class Op>
ReadP<T> chainr1(ReadP<T> p, ReadP<Op> op) {
  using Step = std::pair<Op, T>;
  ReadP<Step> step = op.bind([p](const Op& f) { return p.map([f](const T& x) { return Step(f, x); }); });
  return p.bind([step](const T& x) {
    return many(step).map([x](const std::vector<Step>& steps) {
      if (steps.empty()) return x;
      // x0 f1 x1 f2 x2 ... fn xn  =  x0 f1 (x1 f2 (... fn xn))
      T acc = steps.back().second;
      for (std::size_t i = steps.size() - 1; i > 0; --i) acc = steps[i].first(steps[i - 1].second, acc);
      return steps[0].first(x, acc);
    });
  });
}
template <class T, class Op>
ReadP<T> chainl(ReadP<T> p, ReadP<Op> op, T x) {
  return alt(chainl1(std::move(p), std::move(op)), pure(std::move(x)));
}
template <class T, class Op>
ReadP<T> chainr(ReadP<T> p, ReadP<Op> op, T x) {
  return alt(chainr1(std::move(p), std::move(op)), pure(std::move(x)));
}

// p repeated until end succeeds (end is tried first at each step, left-biased).
template <class T, class E>
ReadP<std::vector<T>> manyTill(ReadP<T> p, ReadP<E> end) {
  using V = std::vector<T>;
  return ReadP<V>([p = std::move(p), end = std::move(end)](std::u32string_view in, std::size_t pos,
                                                            ParseResults<V>& out) {
    ParseResults<V> all;
    ParseResults<V> frontier;
    frontier.emplace_back(V{}, pos);
    while (!frontier.empty()) {
      ParseResults<V> next;
      for (auto& [xs, q] : frontier) {
        auto ends = end.parse(in, q);
        if (!ends.empty()) {
          for (auto& e : ends) all.emplace_back(xs, e.second);
          continue;
        }
        detail::extendBy(p, xs, q, in, true, next);
      }
      frontier = std::move(next);
    }
    detail::appendByPosition(all, out);
  });
}

// A parser defined in terms of itself: `f` receives the parser being defined. The
// recursion happens only as input is consumed.
template <class T, class F>
ReadP<T> fix(F f) {
  auto cell = std::make_shared<std::shared_ptr<ReadP<T>>>();
  ReadP<T> self([weak = std::weak_ptr<std::shared_ptr<ReadP<T>>>(cell)](std::u32string_view in, std::size_t pos,
                                                                         ParseResults<T>& out) {
    if (auto c = weak.lock()) (*c)->runInto(in, pos, out);
  });
  ReadP<T> body = f(self);
  *cell = std::make_shared<ReadP<T>>(body);
  // Keep the cell alive through the returned parser.
  return ReadP<T>([cell, body](std::u32string_view in, std::size_t pos, ParseResults<T>& out) {
    body.runInto(in, pos, out);
  });
}

// Runs p on the whole input from the start: ReadS-style results with the unread rest.
template <class T>
std::vector<std::pair<T, std::u32string_view>> readPToS(const ReadP<T>& p, std::u32string_view input) {
  std::vector<std::pair<T, std::u32string_view>> out;
  for (auto& [v, e] : p.parse(input, 0)) out.emplace_back(std::move(v), input.substr(e));
  return out;
}
// The rests view the input: not for a temporary string.
template <class T, class S>
  requires TemporaryString<S>
std::vector<std::pair<T, std::u32string_view>> readPToS(const ReadP<T>& p, S&& input) = delete;

}  // namespace readp
}  // namespace platform
