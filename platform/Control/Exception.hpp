#pragma once
// Exceptions as thrown conditions and as values.
//
// Every exception of the suite derives from `Exception`, which knows its printed form
// (`showsPrec`, `show`) and its display text (`displayException`). Concrete classes derive
// through `ExceptionBase<Self, Parent>`, which supplies the copy, rethrow and conversion
// plumbing. `SomeException` is the value form: a copyable holder of any exception by shared
// reference. `toException` wraps a value; `fromException<E>` takes it back out and by
// default succeeds only for exactly E (a class may widen that by specialising
// `ExceptionConv<E>`); it always succeeds for `SomeException` itself. Asynchronous
// exceptions (those deriving from `AsyncException`) are wrapped twice: `toException` puts
// them inside a `SomeAsyncException`, and `fromException` looks through that wrapper.
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <type_traits>
#include <utility>

#include <platform/Data/String.hpp>
#include <platform/System/CallStack.hpp>

namespace platform {

class SomeException;

class Exception : public std::exception {
 public:
  Exception() = default;
  Exception(const Exception&) noexcept : std::exception() {}
  Exception& operator=(const Exception&) noexcept { return *this; }
  ~Exception() override;

  // Appends the printed form at the given precedence.
  virtual void showsPrec(int precedence, String& out) const = 0;
  String show() const;
  // The text shown to a person; by default the printed form.
  virtual String displayException() const;
  // UTF-8 of displayException(), computed on first use.
  const char* what() const noexcept override;

  // Throws a copy of this exception with its dynamic type.
  [[noreturn]] virtual void rethrow() const = 0;
  virtual std::shared_ptr<const Exception> clone() const = 0;
  // This exception as a value, wrapped the way its class's toException wraps it.
  virtual SomeException toSomeException() const;

 private:
  mutable std::atomic<std::string*> what_{nullptr};
};

// The value form of any exception.
class SomeException final : public Exception {
 public:
  explicit SomeException(std::shared_ptr<const Exception> e);
  // The exception held (never another SomeException).
  const Exception& exception() const noexcept { return *inner_; }
  const std::shared_ptr<const Exception>& pointer() const noexcept { return inner_; }
  // The dynamic type of the held exception (bound to a reference first: clang warns about a
  // dereference inside typeid).
  const std::type_info& type() const noexcept {
    const Exception& held = *inner_;
    return typeid(held);
  }

  void showsPrec(int precedence, String& out) const override { inner_->showsPrec(precedence, out); }
  String displayException() const override { return inner_->displayException(); }
  [[noreturn]] void rethrow() const override {
    inner_->rethrow();
    __builtin_unreachable();
  }
  std::shared_ptr<const Exception> clone() const override { return std::make_shared<SomeException>(*this); }
  SomeException toSomeException() const override { return *this; }

  // The exception being handled, inside a catch block (foreign C++ exceptions are wrapped).
  // Building the value never loses the exception: when memory runs out while it is built,
  // a std::bad_alloc is held through a value made ahead of time, and any other exception is
  // rethrown unchanged in place of the value. Outside a catch block it stops with ErrorCall.
  static SomeException current();
  static SomeException fromExceptionPtr(std::exception_ptr p);

 private:
  std::shared_ptr<const Exception> inner_;
};

// Base of asynchronous exceptions (cancellation, thread killed, ...): their values are
// wrapped in SomeAsyncException, so that code can tell cancellation from a failure.
class AsyncException : public Exception {};

// Supplies copy, rethrow and value conversion for a concrete exception class.
template <class Self, class Parent = Exception>
class ExceptionBase : public Parent {
 public:
  using Parent::Parent;
  [[noreturn]] void rethrow() const override { throw static_cast<const Self&>(*this); }
  std::shared_ptr<const Exception> clone() const override {
    return std::make_shared<Self>(static_cast<const Self&>(*this));
  }
  SomeException toSomeException() const override;
};

// The wrapper around every asynchronous exception value.
class SomeAsyncException final : public ExceptionBase<SomeAsyncException> {
 public:
  explicit SomeAsyncException(std::shared_ptr<const Exception> inner) : inner_(std::move(inner)) {}
  const Exception& exception() const noexcept { return *inner_; }
  const std::shared_ptr<const Exception>& pointer() const noexcept { return inner_; }
  void showsPrec(int precedence, String& out) const override { inner_->showsPrec(precedence, out); }
  String displayException() const override { return inner_->displayException(); }
  [[noreturn]] void rethrow() const override {
    inner_->rethrow();
    __builtin_unreachable();
  }

 private:
  std::shared_ptr<const Exception> inner_;
};

// The conversions of one exception class; specialise to change them.
template <class E>
struct ExceptionConv {
  static SomeException to(const E& e) {
    if constexpr (std::is_base_of_v<AsyncException, E>) {
      return SomeException(std::make_shared<SomeAsyncException>(std::make_shared<E>(e)));
    } else {
      return SomeException(std::make_shared<E>(e));
    }
  }
  static std::optional<E> from(const SomeException& s) {
    const Exception* held = &s.exception();
    if constexpr (std::is_base_of_v<AsyncException, E>) {
      auto* wrapper = dynamic_cast<const SomeAsyncException*>(held);
      if (!wrapper) return std::nullopt;
      held = &wrapper->exception();
    }
    if (typeid(*held) != typeid(E)) return std::nullopt;
    return static_cast<const E&>(*held);
  }
};

// Any exception seen through its base: converted the way its own class converts.
template <>
struct ExceptionConv<Exception> {
  static SomeException to(const Exception& e) { return e.toSomeException(); }
};

template <>
struct ExceptionConv<SomeException> {
  static SomeException to(const SomeException& e) { return e; }
  static std::optional<SomeException> from(const SomeException& s) { return s; }
};

template <class E>
SomeException toException(const E& e) {
  return ExceptionConv<E>::to(e);
}
template <class E>
std::optional<E> fromException(const SomeException& s) {
  return ExceptionConv<E>::from(s);
}

template <class Self, class Parent>
SomeException ExceptionBase<Self, Parent>::toSomeException() const {
  return toException(static_cast<const Self&>(*this));
}

// Throws an exception value with its dynamic type (a SomeException throws what it holds).
template <class E>
[[noreturn]] void throwException(const E& e) {
  if constexpr (std::is_base_of_v<Exception, E>) {
    e.rethrow();
  } else {
    throw e;
  }
}

// Throws an exception as a synchronous exception of the running thread.
template <class E>
[[noreturn]] void throwIO(const E& e) {
  throwException(e);
}

// Whether a value holds an asynchronous exception.
bool isAsyncException(const SomeException& s) noexcept;

// A C++ exception from outside the suite (std::bad_alloc, std::out_of_range, ...), kept
// with its original object so that rethrowing gives it back unchanged.
// Its printed form is the description: the given one, or else the original's what() text
// (or "unknown exception" for an object that is not a std::exception), taken when printed so
// that wrapping allocates nothing beyond the holder itself.
class ForeignException final : public ExceptionBase<ForeignException> {
 public:
  explicit ForeignException(std::exception_ptr original) noexcept : original_(std::move(original)) {}
  ForeignException(std::exception_ptr original, String description)
      : original_(std::move(original)), description_(std::move(description)), described_(true) {}
  const std::exception_ptr& original() const noexcept { return original_; }
  String description() const;
  void showsPrec(int precedence, String& out) const override;
  // Rethrows the original object (ErrorCall when there is none).
  [[noreturn]] void rethrow() const override;

 private:
  std::exception_ptr original_;
  String description_;
  bool described_ = false;
};

// A partial operation applied outside its domain: its fixed message, with the call stack
// of the call site beside it (the stack never changes the message).
class ErrorCall final : public ExceptionBase<ErrorCall> {
 public:
  explicit ErrorCall(String message, CallStack callStack = {})
      : message_(std::move(message)), callStack_(std::move(callStack)) {}
  const String& message() const noexcept { return message_; }
  const CallStack& callStack() const noexcept { return callStack_; }
  void showsPrec(int precedence, String& out) const override;
  friend bool operator==(const ErrorCall& a, const ErrorCall& b) { return a.message_ == b.message_; }

 private:
  String message_;
  CallStack callStack_;
};

// Stops the computation with ErrorCall.
[[noreturn]] void error(String message, CallStack callStack = {});
[[noreturn]] void error(std::string_view asciiMessage);
// Stops the computation because a record field was read from an alternative without it:
// ErrorCall "No match in record selector " followed by the field's name.
[[noreturn]] void recSelError(std::string_view fieldName);

class ArithException final : public ExceptionBase<ArithException> {
 public:
  enum Kind { Overflow, Underflow, LossOfPrecision, DivideByZero, Denormal, RatioZeroDenominator };
  explicit ArithException(Kind k) : kind_(k) {}
  Kind kind() const noexcept { return kind_; }
  void showsPrec(int precedence, String& out) const override;
  friend bool operator==(const ArithException& a, const ArithException& b) { return a.kind_ == b.kind_; }

 private:
  Kind kind_;
};

[[noreturn]] void throwArith(ArithException::Kind k);

}  // namespace platform
