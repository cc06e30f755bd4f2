#include <platform/Control/Exception.hpp>

#include <new>

namespace platform {

Exception::~Exception() { delete what_.load(std::memory_order_acquire); }

String Exception::show() const {
  String out;
  showsPrec(0, out);
  return out;
}

String Exception::displayException() const { return show(); }

const char* Exception::what() const noexcept {
  std::string* cached = what_.load(std::memory_order_acquire);
  if (cached) return cached->c_str();
  try {
    auto* fresh = new std::string(toUtf8(displayException()));
    std::string* expected = nullptr;
    if (what_.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) return fresh->c_str();
    delete fresh;
    return expected->c_str();
  } catch (...) {
    return "exception (its text could not be built)";
  }
}

SomeException Exception::toSomeException() const { return SomeException(clone()); }

SomeException::SomeException(std::shared_ptr<const Exception> e) {
  // A SomeException is never nested inside another.
  if (auto* some = dynamic_cast<const SomeException*>(e.get())) {
    inner_ = some->inner_;
  } else {
    inner_ = std::move(e);
  }
}

SomeException SomeException::current() { return fromExceptionPtr(std::current_exception()); }

SomeException SomeException::fromExceptionPtr(std::exception_ptr p) {
  try {
    std::rethrow_exception(p);
  } catch (const Exception& e) {
    return e.toSomeException();
  } catch (const std::exception& e) {
    return SomeException(std::make_shared<ForeignException>(p, fromUtf8(e.what())));
  } catch (...) {
    return SomeException(std::make_shared<ForeignException>(p, ascii("unknown exception")));
  }
}

bool isAsyncException(const SomeException& s) noexcept {
  return dynamic_cast<const SomeAsyncException*>(&s.exception()) != nullptr;
}

void ForeignException::showsPrec(int, String& out) const { out += description_; }

void ErrorCall::showsPrec(int, String& out) const { out += message_; }

void error(String message, CallStack callStack) { throw ErrorCall(std::move(message), std::move(callStack)); }
void error(std::string_view asciiMessage) { throw ErrorCall(fromUtf8(asciiMessage)); }

void ArithException::showsPrec(int, String& out) const {
  switch (kind_) {
    case Overflow: out += U"arithmetic overflow"; break;
    case Underflow: out += U"arithmetic underflow"; break;
    case LossOfPrecision: out += U"loss of precision"; break;
    case DivideByZero: out += U"divide by zero"; break;
    case Denormal: out += U"denormal"; break;
    case RatioZeroDenominator: out += U"Ratio has zero denominator"; break;
  }
}

void throwArith(ArithException::Kind k) { throw ArithException(k); }

}  // namespace platform
