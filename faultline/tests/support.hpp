#pragma once
// Shared fixtures of the faultline tests: a small exception type of their own, a recorder of
// effects, and the printer of integers used for exit cases.
#include <string>
#include <vector>

#include <faultline/Control/Monad/Catch.hpp>

namespace ftest {

using platform::String;

// An exception carrying a number, so that tests can tell which one arrived.
class Boom final : public platform::ExceptionBase<Boom> {
 public:
  explicit Boom(int n) : n_(n) {}
  int n() const noexcept { return n_; }
  void showsPrec(int precedence, String& out) const override {
    if (precedence > 10) out.push_back(U'(');
    out += U"Boom ";
    for (char c : std::to_string(n_)) out.push_back(static_cast<char32_t>(c));
    if (precedence > 10) out.push_back(U')');
  }

 private:
  int n_;
};

// The number of the Boom an exception value holds, or -1.
inline int boomOf(const platform::SomeException& s) {
  auto b = platform::fromException<Boom>(s);
  return b ? b->n() : -1;
}

// Runs an action: the number of the Boom it raised, or -1 when it raised none.
template <class Act>
int boomRaisedBy(Act&& act) {
  try {
    act();
  } catch (const Boom& b) {
    return b.n();
  }
  return -1;
}

// Effects recorded in order.
struct Log {
  std::vector<std::string> entries;
  void add(std::string s) { entries.push_back(std::move(s)); }
};

// How an exit case looks, for comparisons: "success <value>", "exception <boom number>",
// "abort".
template <class B, class ShowB>
std::string describe(const faultline::ExitCase<B>& ec, ShowB&& value) {
  if (ec.isSuccess()) return "success " + value(ec.successValue());
  if (ec.isException()) return "exception " + std::to_string(boomOf(ec.exceptionValue()));
  return "abort";
}
template <class B>
std::string describe(const faultline::ExitCase<B>& ec) {
  return describe(ec, [](const B& b) {
    if constexpr (std::is_same_v<B, std::string>) return b;
    else if constexpr (std::is_same_v<B, platform::Unit>) return std::string("()");
    else return std::to_string(b);
  });
}

inline const platform::CallStack& noStack() {
  static const platform::CallStack empty;
  return empty;
}

}  // namespace ftest
