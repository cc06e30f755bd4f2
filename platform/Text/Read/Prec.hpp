#pragma once
// The precedence layer over the list-of-successes parser.
//
// A `ReadPrec<T>` is a parser that knows the precedence of the context it is read in
// (0 to 11, the same scale as printing). Combinators in namespace `platform::readprec`:
//   lift (a ReadP at any precedence), prec n p (fails when the context is above n, runs p
//   at n), step p (runs p one level higher), reset p (runs p at 0), get, look, pfail, alt,
//   leftAlt, choice, parens p (p bare, or inside any number of parentheses, which reset
//   the precedence to 0), lexP, expectP, and `readPrecToS`.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <platform/System/StackGuard.hpp>
#include <platform/Text/ParserCombinators/ReadP.hpp>
#include <platform/Text/Read/Lex.hpp>

namespace platform {

// The lowest precedence (the whole input) and the highest (a constructor's argument).
inline constexpr int minPrec = 0;
inline constexpr int appPrec = 10;
inline constexpr int appPrec1 = 11;

template <class T>
class ReadPrec {
 public:
  using value_type = T;
  using Fn = std::function<ReadP<T>(int)>;

  explicit ReadPrec(Fn f) : f_(std::move(f)) {}

  ReadP<T> at(int precedence) const { return f_(precedence); }

  template <class F>
  auto map(F f) const {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    auto self = *this;
    return ReadPrec<U>([self, f](int n) { return self.at(n).map(f); });
  }
  // k : T -> ReadPrec<U>; the continuation runs at the same precedence.
  template <class F>
  auto bind(F k) const {
    using R = std::decay_t<std::invoke_result_t<F&, const T&>>;
    using U = typename R::value_type;
    auto self = *this;
    return ReadPrec<U>([self, k](int n) { return self.at(n).bind([k, n](const T& x) { return k(x).at(n); }); });
  }
  template <class U>
  ReadPrec<U> then(ReadPrec<U> q) const {
    auto self = *this;
    return ReadPrec<U>([self, q = std::move(q)](int n) { return self.at(n).then(q.at(n)); });
  }
  template <class U>
  ReadPrec<T> before(ReadPrec<U> q) const {
    auto self = *this;
    return ReadPrec<T>([self, q = std::move(q)](int n) { return self.at(n).before(q.at(n)); });
  }

 private:
  Fn f_;
};

namespace readprec {

template <class T>
ReadPrec<T> lift(ReadP<T> p) {
  return ReadPrec<T>([p = std::move(p)](int) { return p; });
}
template <class T>
ReadPrec<std::decay_t<T>> pure(T x) {
  return lift(readp::pure(std::move(x)));
}
template <class T>
ReadPrec<T> pfail() {
  return lift(readp::pfail<T>());
}
inline ReadPrec<Char> get() { return lift(readp::get()); }
inline ReadPrec<std::u32string_view> look() { return lift(readp::look()); }

// Fails when the context precedence is above n; otherwise runs p at n.
template <class T>
ReadPrec<T> prec(int n, ReadPrec<T> p) {
  return ReadPrec<T>([n, p = std::move(p)](int c) { return c <= n ? p.at(n) : readp::pfail<T>(); });
}
template <class T>
ReadPrec<T> step(ReadPrec<T> p) {
  return ReadPrec<T>([p = std::move(p)](int c) { return p.at(c + 1); });
}
template <class T>
ReadPrec<T> reset(ReadPrec<T> p) {
  return ReadPrec<T>([p = std::move(p)](int) { return p.at(minPrec); });
}
template <class T>
ReadPrec<T> alt(ReadPrec<T> p, ReadPrec<T> q) {
  return ReadPrec<T>([p = std::move(p), q = std::move(q)](int n) { return readp::alt(p.at(n), q.at(n)); });
}
template <class T>
ReadPrec<T> leftAlt(ReadPrec<T> p, ReadPrec<T> q) {
  return ReadPrec<T>([p = std::move(p), q = std::move(q)](int n) { return readp::leftAlt(p.at(n), q.at(n)); });
}
template <class T>
ReadPrec<T> choice(std::vector<ReadPrec<T>> ps) {
  return ReadPrec<T>([ps = std::move(ps)](int n) {
    std::vector<ReadP<T>> qs;
    qs.reserve(ps.size());
    for (const auto& p : ps) qs.push_back(p.at(n));
    return readp::choice(std::move(qs));
  });
}

inline ReadPrec<Lexeme> lexP() { return lift(lex::lex()); }
inline ReadPrec<readp::Unit> expectP(Lexeme l) { return lift(lex::expect(std::move(l))); }

// Nesting limit of parentheses around one value, so that hostile input cannot take time and
// memory without bound; deeper nesting gives no parse.
inline constexpr int maxParenDepth = 1000;
// Every this many levels of parentheses the next level is read through `withStackRoom`, so
// that the nesting fits a thread of any stack size: a run of levels takes a few kilobytes,
// well within the room the guard keeps.
inline constexpr int parenLevelsPerStackCheck = 16;
// The work one value in parentheses may take (`lex::WorkBudget` units: a unit per level of
// parentheses tried, plus the lexing): this base plus this much per character of the input
// from the value's start. Parentheses around values whose readers also take parentheses
// (pairs of pairs, …) can be split between the readers in a number of ways that grows as a
// power of their count; past the budget the value gives no reading.
inline constexpr std::int64_t parenWorkBase = std::int64_t{1} << 22;
inline constexpr std::int64_t parenWorkPerChar = 16;

namespace detail {
template <class T>
void parensInto(const ReadPrec<T>& p, int precedence, int depth, std::u32string_view in, std::size_t pos,
                ParseResults<T>& out) {
  lex::WorkBudget& budget = lex::workBudget;
  if (!budget.open) {  // the outermost parentheses of a value: open its budget, run, close it
    budget.open = true;
    budget.left = parenWorkBase + parenWorkPerChar * static_cast<std::int64_t>(in.size() - pos);
    struct Close {
      ~Close() { lex::workBudget.open = false; }
    } close;
    const std::size_t start = out.size();
    parensInto(p, precedence, depth, in, pos, out);
    // Readings found before the budget ran out are dropped too: the ones it cut off could
    // have made the reading ambiguous.
    if (budget.exhausted()) out.erase(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    return;
  }
  budget.charge(1);
  if (budget.exhausted()) return;
  const std::size_t start = out.size();
  p.at(precedence).runInto(in, pos, out);
  if (depth < maxParenDepth) {
    for (auto& [u, afterOpen] : lex::expect(Lexeme::punc("(")).parse(in, pos)) {
      (void)u;
      ParseResults<T> inner;
      if (depth % parenLevelsPerStackCheck == 0)
        withStackRoom([&] { parensInto(p, minPrec, depth + 1, in, afterOpen, inner); });
      else
        parensInto(p, minPrec, depth + 1, in, afterOpen, inner);
      for (auto& [v, e] : inner) {
        for (auto& [u2, afterClose] : lex::expect(Lexeme::punc(")")).parse(in, e)) {
          (void)u2;
          out.emplace_back(v, afterClose);
        }
      }
    }
  }
  std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
}
}  // namespace detail

// p bare or in any number of parentheses; inside parentheses the precedence is 0.
template <class T>
ReadPrec<T> parens(ReadPrec<T> p) {
  return ReadPrec<T>([p = std::move(p)](int n) {
    return ReadP<T>([p, n](std::u32string_view in, std::size_t pos, ParseResults<T>& out) {
      detail::parensInto(p, n, 0, in, pos, out);
    });
  });
}

// Every reading of the input at a precedence, with the unread rest.
template <class T>
std::vector<std::pair<T, std::u32string_view>> readPrecToS(const ReadPrec<T>& p, int precedence,
                                                           std::u32string_view input) {
  return readp::readPToS(p.at(precedence), input);
}
template <class T, class S>
  requires TemporaryString<S>
std::vector<std::pair<T, std::u32string_view>> readPrecToS(const ReadPrec<T>& p, int precedence, S&& input) = delete;

}  // namespace readprec
}  // namespace platform
