/*
 * Turns exceptions into text and into copyable values, and back into throws. A caught C++
 * exception is rethrown to learn its type, then cloned if it belongs to the suite or held by its
 * exception pointer if it is foreign. Printing goes through each class's showsPrec, and the UTF-8
 * text for what() is built from that on demand and cached in the object.
 */
#include <platform/Control/Exception.hpp>
#include <platform/Text/FixedTexts.hpp>

#include <new>

namespace platform {

// The object owns its cached text, so a pointer from what() dies with it. Copies start with an
// empty cache, which rules out a double delete.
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
    // Threads may race to build the text, and the first to publish wins. A loser finds the
    // winner's pointer in expected, deletes its own string and returns the shared one.
    if (what_.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) return fresh->c_str();
    delete fresh;
    return expected->c_str();
  } catch (...) {
    // Nothing is cached on this path, so a later call tries again.
    return "exception (its text could not be built)";
  }
}

SomeException Exception::toSomeException() const { return SomeException(clone()); }

SomeException::SomeException(std::shared_ptr<const Exception> e) {
  // Rejecting null here lets the other members dereference inner_ unchecked.
  if (!e) error("SomeException: no exception to hold");
  // A SomeException is never nested inside another.
  if (auto* some = dynamic_cast<const SomeException*>(e.get())) {
    // One step of unwrapping is enough, because the held value went through this constructor too.
    inner_ = some->inner_;
  } else {
    inner_ = std::move(e);
  }
}

namespace {
// The value handed out for a std::bad_alloc when not even its holder can be allocated. It is
// made on the first foreign wrap (or on the first failure, if memory allows); until then a
// failed wrap rethrows the original exception instead.
const SomeException* outOfMemoryValue() noexcept {
  try {
    // If this initialisation throws, the static stays unset and the next call retries it.
    static const SomeException value(std::make_shared<ForeignException>(std::make_exception_ptr(std::bad_alloc())));
    return &value;
  } catch (...) {
    return nullptr;
  }
}
}  // namespace

SomeException SomeException::current() {
  std::exception_ptr p = std::current_exception();
  if (!p) error("SomeException.current: no exception is being handled");
  return fromExceptionPtr(std::move(p));
}

SomeException SomeException::fromExceptionPtr(std::exception_ptr p) {
  if (!p) error("SomeException.fromExceptionPtr: null exception pointer");
  try {
    std::rethrow_exception(p);
  } catch (const Exception& e) {
    // A failure while cloning is swallowed here, and control falls through to the final rethrow of
    // p.
    try {
      return e.toSomeException();
    } catch (...) {
    }
  } catch (const std::bad_alloc&) {
    try {
      return SomeException(std::make_shared<ForeignException>(p));
    } catch (...) {
    }
    if (const SomeException* v = outOfMemoryValue()) return *v;
  } catch (...) {
    // The spare value is prepared while memory may still be available, ahead of a later
    // std::bad_alloc.
    try {
      (void)outOfMemoryValue();
      return SomeException(std::make_shared<ForeignException>(p));
    } catch (...) {
    }
  }
  // The value could not be built: give the original back rather than lose it.
  std::rethrow_exception(p);
}

bool isAsyncException(const SomeException& s) noexcept {
  return dynamic_cast<const SomeAsyncException*>(&s.exception()) != nullptr;
}

String ForeignException::description() const {
  // The flag decides, not the text, so a description given as empty is still used.
  if (described_) return description_;
  if (!original_) return ascii("unknown exception");
  try {
    std::rethrow_exception(original_);
  } catch (const std::exception& e) {
    return fromUtf8(e.what());
  } catch (...) {
    return ascii("unknown exception");
  }
}

void ForeignException::showsPrec(int, String& out) const { out += description(); }

void ForeignException::rethrow() const {
  if (!original_) error("ForeignException: no original exception to rethrow");
  std::rethrow_exception(original_);
}

void ErrorCall::showsPrec(int, String& out) const { out += message_; }

void error(String message, CallStack callStack) { throw ErrorCall(std::move(message), std::move(callStack)); }
void error(std::string_view asciiMessage) { throw ErrorCall(fromUtf8(asciiMessage)); }
void recSelError(std::string_view fieldName) {
  String message = fromUtf8(texts::recordSelectorPrefix);
  message += fromUtf8(fieldName);
  throw ErrorCall(std::move(message));
}

// The precedence is ignored: these texts are never put in parentheses.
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
