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
// again would give the same result without end). The partial sequences share their
// prefixes and are lent to the consumer one after another (see `ResultSink`), so reading a
// list of n elements takes time and memory linear in n although every prefix is a result;
// sequencing (`bind`, `then`, `before`, `map`) keeps only what the next step yields.
#include <algorithm>
#include <cstddef>
#include <deque>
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

// Where a parser hands its results, one at a time, in position order. `put` lends the
// value for the call; `putOwned` hands it over. A value lent by a repetition is the
// repetition's own growing sequence, so a consumer copies only the results it keeps.
template <class T>
class ResultSink {
 public:
  virtual void put(const T& value, std::size_t end) = 0;
  virtual void putOwned(T&& value, std::size_t end) { put(value, end); }

 protected:
  ResultSink() = default;
  ResultSink(const ResultSink&) = default;
  ResultSink& operator=(const ResultSink&) = default;
  ~ResultSink() = default;
};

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
template <class T>
void sortByPositionFrom(ParseResults<T>& rs, std::size_t start) {
  const auto first = rs.begin() + static_cast<std::ptrdiff_t>(start);
  if (!std::is_sorted(first, rs.end(), [](const auto& a, const auto& b) { return a.second < b.second; })) {
    std::stable_sort(first, rs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  }
}

// A sink calling f(value, end), with the value as an lvalue when lent and an rvalue when
// handed over.
template <class T, class F>
class CallbackSink final : public ResultSink<T> {
 public:
  explicit CallbackSink(F& f) : f_(f) {}
  void put(const T& value, std::size_t end) override { f_(value, end); }
  void putOwned(T&& value, std::size_t end) override { f_(std::move(value), end); }

 private:
  F& f_;
};
template <class T, class F>
CallbackSink<T, F> callbackSink(F& f) {
  return CallbackSink<T, F>(f);
}

// A sink appending to a vector of results.
template <class T>
class AppendSink final : public ResultSink<T> {
 public:
  explicit AppendSink(ParseResults<T>& out) : out_(out) {}
  void put(const T& value, std::size_t end) override { out_.emplace_back(value, end); }
  void putOwned(T&& value, std::size_t end) override { out_.emplace_back(std::move(value), end); }

 private:
  ParseResults<T>& out_;
};

template <class T>
void handOver(ParseResults<T>& rs, ResultSink<T>& out) {
  for (auto& [v, e] : rs) out.putOwned(std::move(v), e);
}
}  // namespace detail

template <class T>
class ReadP {
 public:
  using value_type = T;
  // Appends the results from `pos` in position order.
  using Run = std::function<void(std::u32string_view input, std::size_t pos, ParseResults<T>& out)>;
  // Hands the results from `pos` to the sink in position order.
  using Stream = std::function<void(std::u32string_view input, std::size_t pos, ResultSink<T>& out)>;

  explicit ReadP(Run run) : run_(std::make_shared<const Run>(std::move(run))) {}
  static ReadP streaming(Stream stream) { return ReadP(std::make_shared<const Stream>(std::move(stream))); }

  // Every parse of `input` from `pos`.
  ParseResults<T> parse(std::u32string_view input, std::size_t pos = 0) const {
    ParseResults<T> out;
    runInto(input, pos, out);
    return out;
  }
  void runInto(std::u32string_view input, std::size_t pos, ParseResults<T>& out) const {
    if (run_) {
      (*run_)(input, pos, out);
    } else {
      detail::AppendSink<T> sink(out);
      (*stream_)(input, pos, sink);
    }
  }
  void stream(std::u32string_view input, std::size_t pos, ResultSink<T>& out) const {
    if (stream_) {
      (*stream_)(input, pos, out);
    } else {
      ParseResults<T> rs;
      (*run_)(input, pos, rs);
      detail::handOver(rs, out);
    }
  }
  // f(value, end) for each result in position order (the value lent or handed over).
  template <class F>
  void each(std::u32string_view input, std::size_t pos, F&& f) const {
    auto sink = detail::callbackSink<T>(f);
    stream(input, pos, sink);
  }

  template <class F>
  auto map(F f) const {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    auto self = *this;
    return ReadP<U>::streaming([self, f = std::move(f)](std::u32string_view in, std::size_t pos, ResultSink<U>& out) {
      self.each(in, pos, [&](const T& v, std::size_t p) { out.putOwned(f(v), p); });
    });
  }

  // k : T -> ReadP<U>
  template <class F>
  auto bind(F k) const {
    using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
    static_assert(detail::IsReadP<R>::value, "bind expects a function returning a ReadP");
    using U = typename R::value_type;
    auto self = *this;
    return ReadP<U>::streaming([self, k = std::move(k)](std::u32string_view in, std::size_t pos, ResultSink<U>& out) {
      ParseResults<U> rs;
      detail::AppendSink<U> into(rs);
      self.each(in, pos, [&](const T& v, std::size_t p) { k(v).stream(in, p, into); });
      detail::sortByPositionFrom(rs, 0);
      detail::handOver(rs, out);
    });
  }

  template <class U>
  ReadP<U> then(ReadP<U> q) const {
    auto self = *this;
    return ReadP<U>::streaming([self, q = std::move(q)](std::u32string_view in, std::size_t pos, ResultSink<U>& out) {
      ParseResults<U> rs;
      detail::AppendSink<U> into(rs);
      self.each(in, pos, [&](const T&, std::size_t p) { q.stream(in, p, into); });
      detail::sortByPositionFrom(rs, 0);
      detail::handOver(rs, out);
    });
  }
  // p then q, keeping p's value: a value is copied only when q reads after it.
  template <class U>
  ReadP<T> before(ReadP<U> q) const {
    auto self = *this;
    return ReadP<T>::streaming([self, q = std::move(q)](std::u32string_view in, std::size_t pos, ResultSink<T>& out) {
      ParseResults<T> rs;
      ParseResults<U> after;
      self.each(in, pos, [&](const T& v, std::size_t p) {
        after.clear();
        q.runInto(in, p, after);
        for (const auto& r : after) rs.emplace_back(v, r.second);
      });
      detail::sortByPositionFrom(rs, 0);
      detail::handOver(rs, out);
    });
  }

 private:
  explicit ReadP(std::shared_ptr<const Stream> s) : stream_(std::move(s)) {}
  std::shared_ptr<const Run> run_;
  std::shared_ptr<const Stream> stream_;
};

namespace readp {

using Unit = platform::Unit;

namespace detail {
// The sequences built by a repetition, as a tree of shared prefixes: a node is one more
// element after its parent's sequence. The nodes of one run live in an arena freed at its
// end (no chain of owners to destroy recursively), so every partial sequence costs one
// element, however many of them the repetition yields.
template <class T>
struct PrefixNode {
  const PrefixNode* parent;
  T value;
};
template <class T>
class PrefixArena {
 public:
  const PrefixNode<T>* extend(const PrefixNode<T>* parent, T&& value) {
    nodes_.push_back(PrefixNode<T>{parent, std::move(value)});
    return &nodes_.back();
  }
  const PrefixNode<T>* extend(const PrefixNode<T>* parent, const T& value) {
    nodes_.push_back(PrefixNode<T>{parent, value});
    return &nodes_.back();
  }

 private:
  std::deque<PrefixNode<T>> nodes_;
};

// Lends each sequence to a sink as a vector. Consecutive results that extend each other (a
// deterministic repetition yields only such) grow one vector in place: linear work overall.
template <class T>
class PrefixEmitter {
 public:
  void emit(const PrefixNode<T>* node, std::size_t end, ResultSink<std::vector<T>>& out) {
    if (node != current_) {
      if (node && node->parent == current_) {
        work_.push_back(node->value);
      } else {
        chain_.clear();
        for (const PrefixNode<T>* n = node; n; n = n->parent) chain_.push_back(n);
        work_.clear();
        for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) work_.push_back((*it)->value);
      }
      current_ = node;
    }
    out.put(work_, end);
  }

 private:
  const PrefixNode<T>* current_ = nullptr;
  std::vector<T> work_;
  std::vector<const PrefixNode<T>*> chain_;
};

template <class T>
using Frontier = std::vector<std::pair<const PrefixNode<T>*, std::size_t>>;

// Appends to `next` every way of extending the sequence `node` (ending at q) by one more
// `step`; with `requireProgress`, extensions that consume nothing are dropped.
template <class T>
void extendBy(const ReadP<T>& step, const PrefixNode<T>* node, std::size_t q, std::u32string_view in,
              bool requireProgress, PrefixArena<T>& arena, Frontier<T>& next) {
  step.each(in, q, [&](auto&& v, std::size_t e) {
    if (requireProgress && e == q) return;
    next.emplace_back(arena.extend(node, std::forward<decltype(v)>(v)), e);
  });
}

// Hands the sequences over in position order (ties in the order they were made).
template <class T>
void emitByPosition(Frontier<T>& all, ResultSink<std::vector<T>>& out) {
  if (!std::is_sorted(all.begin(), all.end(), [](const auto& x, const auto& y) { return x.second < y.second; })) {
    std::stable_sort(all.begin(), all.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
  }
  PrefixEmitter<T> emitter;
  for (const auto& [node, e] : all) emitter.emit(node, e, out);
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
  return ReadP<V>::streaming([p = std::move(p)](std::u32string_view in, std::size_t pos, ResultSink<V>& out) {
    p.each(in, pos, [&](const T& v, std::size_t e) { out.putOwned(V(String(in.substr(pos, e - pos)), v), e); });
  });
}

// Symmetric choice ("+++"): every result of both. The left side's results wait while the
// right side's are handed on, so that results at one position keep the left first.
template <class T>
ReadP<T> alt(ReadP<T> p, ReadP<T> q) {
  return ReadP<T>::streaming([p = std::move(p), q = std::move(q)](std::u32string_view in, std::size_t pos,
                                                                   ResultSink<T>& out) {
    ParseResults<T> left;
    p.runInto(in, pos, left);
    std::size_t i = 0;
    q.each(in, pos, [&](auto&& v, std::size_t e) {
      for (; i < left.size() && left[i].second <= e; ++i) out.putOwned(std::move(left[i].first), left[i].second);
      if constexpr (std::is_rvalue_reference_v<decltype(v)>) out.putOwned(std::move(v), e);
      else out.put(v, e);
    });
    for (; i < left.size(); ++i) out.putOwned(std::move(left[i].first), left[i].second);
  });
}

// Left-biased choice ("<++"): q only when p has no result.
template <class T>
ReadP<T> leftAlt(ReadP<T> p, ReadP<T> q) {
  return ReadP<T>::streaming([p = std::move(p), q = std::move(q)](std::u32string_view in, std::size_t pos,
                                                                   ResultSink<T>& out) {
    bool any = false;
    p.each(in, pos, [&](auto&& v, std::size_t e) {
      any = true;
      if constexpr (std::is_rvalue_reference_v<decltype(v)>) out.putOwned(std::move(v), e);
      else out.put(v, e);
    });
    if (!any) q.stream(in, pos, out);
  });
}

template <class T>
ReadP<T> choice(std::vector<ReadP<T>> ps) {
  return ReadP<T>::streaming([ps = std::move(ps)](std::u32string_view in, std::size_t pos, ResultSink<T>& out) {
    ParseResults<T> rs;
    for (const auto& p : ps) p.runInto(in, pos, rs);
    platform::detail::sortByPositionFrom(rs, 0);
    platform::detail::handOver(rs, out);
  });
}

// Exactly n repetitions.
template <class T>
ReadP<std::vector<T>> count(std::size_t n, ReadP<T> p) {
  using V = std::vector<T>;
  return ReadP<V>::streaming([n, p = std::move(p)](std::u32string_view in, std::size_t pos, ResultSink<V>& out) {
    detail::PrefixArena<T> arena;
    detail::Frontier<T> frontier{{nullptr, pos}};
    for (std::size_t i = 0; i < n && !frontier.empty(); ++i) {
      detail::Frontier<T> next;
      for (const auto& [node, q] : frontier) detail::extendBy(p, node, q, in, false, arena, next);
      if (!std::is_sorted(next.begin(), next.end(), [](const auto& x, const auto& y) { return x.second < y.second; }))
        std::stable_sort(next.begin(), next.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
      frontier = std::move(next);
    }
    detail::emitByPosition(frontier, out);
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
// Every sequence of at least `minimum` repetitions of p, in position order (ties: fewer
// repetitions first, then in the order of the alternatives). `first` (when given) parses
// the first element in place of p; with `emptyLast`, the empty sequence comes after every
// other result at its position (the empty alternative of a symmetric choice on the right).
template <class T>
void repeatInto(const ReadP<T>& p, const ReadP<T>* first, std::size_t minimum, bool emptyLast,
                std::u32string_view in, std::size_t pos, ResultSink<std::vector<T>>& out) {
  PrefixArena<T> arena;
  Frontier<T> all;
  Frontier<T> frontier{{nullptr, pos}};
  for (std::size_t n = 0; !frontier.empty(); ++n) {
    if (n >= minimum) all.insert(all.end(), frontier.begin(), frontier.end());
    Frontier<T> next;
    const ReadP<T>& step = (n == 0 && first) ? *first : p;
    for (const auto& [node, q] : frontier) extendBy(step, node, q, in, n > 0, arena, next);  // no progress ends a branch
    frontier = std::move(next);
  }
  if (emptyLast) all.emplace_back(nullptr, pos);
  emitByPosition(all, out);
}
}  // namespace detail

// Zero or more: yields every count.
template <class T>
ReadP<std::vector<T>> many(ReadP<T> p) {
  using V = std::vector<T>;
  return ReadP<V>::streaming([p = std::move(p)](std::u32string_view in, std::size_t pos, ResultSink<V>& out) {
    detail::repeatInto(p, static_cast<const ReadP<T>*>(nullptr), 0, false, in, pos, out);
  });
}
template <class T>
ReadP<std::vector<T>> many1(ReadP<T> p) {
  using V = std::vector<T>;
  return ReadP<V>::streaming([p = std::move(p)](std::u32string_view in, std::size_t pos, ResultSink<V>& out) {
    detail::repeatInto(p, static_cast<const ReadP<T>*>(nullptr), 1, false, in, pos, out);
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
  return ReadP<V>::streaming([p = std::move(p), rest = std::move(rest)](std::u32string_view in, std::size_t pos,
                                                                         ResultSink<V>& out) {
    detail::repeatInto(rest, &p, 1, false, in, pos, out);
  });
}
// Zero or more p separated by sep: sepBy1's results, then the empty list.
template <class T, class S>
ReadP<std::vector<T>> sepBy(ReadP<T> p, ReadP<S> sep) {
  using V = std::vector<T>;
  ReadP<T> rest = sep.then(p);
  return ReadP<V>::streaming([p = std::move(p), rest = std::move(rest)](std::u32string_view in, std::size_t pos,
                                                                         ResultSink<V>& out) {
    detail::repeatInto(rest, &p, 1, true, in, pos, out);
  });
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
  return ReadP<V>::streaming([p = std::move(p), end = std::move(end)](std::u32string_view in, std::size_t pos,
                                                                       ResultSink<V>& out) {
    detail::PrefixArena<T> arena;
    detail::Frontier<T> all;
    detail::Frontier<T> frontier{{nullptr, pos}};
    ParseResults<E> ends;
    while (!frontier.empty()) {
      detail::Frontier<T> next;
      for (const auto& [node, q] : frontier) {
        ends.clear();
        end.runInto(in, q, ends);
        if (!ends.empty()) {
          for (const auto& e : ends) all.emplace_back(node, e.second);
          continue;
        }
        detail::extendBy(p, node, q, in, true, arena, next);
      }
      frontier = std::move(next);
    }
    detail::emitByPosition(all, out);
  });
}

// A parser defined in terms of itself: `f` receives the parser being defined. The
// recursion happens only as input is consumed.
template <class T, class F>
ReadP<T> fix(F f) {
  auto cell = std::make_shared<std::shared_ptr<ReadP<T>>>();
  ReadP<T> self = ReadP<T>::streaming([weak = std::weak_ptr<std::shared_ptr<ReadP<T>>>(cell)](
                                          std::u32string_view in, std::size_t pos, ResultSink<T>& out) {
    if (auto c = weak.lock()) (*c)->stream(in, pos, out);
  });
  ReadP<T> body = f(self);
  *cell = std::make_shared<ReadP<T>>(body);
  // Keep the cell alive through the returned parser.
  return ReadP<T>::streaming([cell, body](std::u32string_view in, std::size_t pos, ResultSink<T>& out) {
    body.stream(in, pos, out);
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
