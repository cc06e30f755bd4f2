/*
 * Checks how exceptions move between their own C++ class and the general holder SomeException, how
 * they print, and how call stacks are built. toException puts a value into the holder,
 * fromException tries to take one class out again, and throwException raises the held exception
 * with its original type. Small local classes cover a subclass, an asynchronous exception and a
 * conversion that accepts more than one class. The helper caught supplies holders made from
 * exceptions in flight. The call stack tests at the end cover pushing, freezing, recorded
 * locations and very long stacks.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include <platform/Control/Exception.hpp>
#include <platform/System/CallStack.hpp>
#include <platform/Text/Show.hpp>

using namespace platform;

namespace {

// A small family of exception classes: a base, a subclass of it, and an asynchronous one.
class Base : public ExceptionBase<Base> {
 public:
  explicit Base(int code = 0) : code(code) {}
  // Carried along so that the tests can see whether the whole object survived a conversion or a
  // rethrow.
  int code;
  void showsPrec(int, String& out) const override { out += U"Base " + ascii(std::to_string(code)); }
};

// The second template argument is the parent class, so Derived inherits code from Base, and the
// using declaration brings in the constructor that sets it.
class Derived final : public ExceptionBase<Derived, Base> {
 public:
  using ExceptionBase<Derived, Base>::ExceptionBase;
  void showsPrec(int, String& out) const override { out += U"Derived " + ascii(std::to_string(code)); }
};

// AsyncException as the parent is what makes the conversion to the holder add the asynchronous
// wrapper.
class Killed final : public ExceptionBase<Killed, AsyncException> {
 public:
  void showsPrec(int, String& out) const override { out += U"killed"; }
};

// A class whose conversion is widened: it accepts any Wide value, also one held as a Narrow.
class Wide : public ExceptionBase<Wide> {
 public:
  void showsPrec(int, String& out) const override { out += U"wide"; }
};
class Narrow final : public ExceptionBase<Narrow, Wide> {
 public:
  void showsPrec(int, String& out) const override { out += U"narrow"; }
};

}  // namespace

namespace platform {
// The specialization has to be declared before the first use of the conversion for Wide, so it
// stands ahead of the tests. It lives in the namespace of the template, which is why the unnamed
// namespace is closed and opened again around it.
template <>
struct ExceptionConv<Wide> {
  static SomeException to(const Wide& e) { return SomeException(e.clone()); }
  static std::optional<Wide> from(const SomeException& s) {
    // The dynamic_cast succeeds for Wide and for each class derived from it, so a held Narrow
    // matches. The returned value is a copy of the Wide part only.
    if (auto* w = dynamic_cast<const Wide*>(&s.exception())) return *w;
    return std::nullopt;
  }
};
}  // namespace platform

namespace {

// Runs raise and captures what it threw. current() is called inside the handler because it needs
// an exception that is being handled. If raise returns normally the test is marked as failed, and
// an ErrorCall is returned so that the caller still gets a holder.
template <class F>
SomeException caught(F&& raise) {
  try {
    raise();
  } catch (...) {
    return SomeException::current();
  }
  ADD_FAILURE() << "nothing was thrown";
  return toException(ErrorCall(U"nothing was thrown"));
}

TEST(SomeExceptionConversion, FromExceptionSucceedsOnlyForTheExactType) {
  SomeException d = toException(Derived(7));
  // value() throws on an empty optional, so a failed conversion ends the test here instead of
  // reading a missing code.
  EXPECT_EQ(fromException<Derived>(d).value().code, 7);
  EXPECT_FALSE(fromException<Base>(d).has_value()) << "a subclass is not its base by default";
  EXPECT_FALSE(fromException<ErrorCall>(d).has_value());

  SomeException b = toException(Base(3));
  EXPECT_EQ(fromException<Base>(b).value().code, 3);
  EXPECT_FALSE(fromException<Derived>(b).has_value());
}

TEST(SomeExceptionConversion, SomeExceptionAlwaysConvertsToItselfWithoutNesting) {
  SomeException s = toException(ErrorCall(U"boom"));
  SomeException again = toException(s);
  // Equal pointers show that both holders refer to the same exception object, with no copy and no
  // extra layer.
  EXPECT_EQ(again.pointer(), s.pointer());
  auto back = fromException<SomeException>(s);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->pointer(), s.pointer());
  // Wrapping a holder inside a holder gives the inner exception, never a holder.
  SomeException wrapped(std::make_shared<SomeException>(s));
  EXPECT_EQ(wrapped.pointer(), s.pointer());
  EXPECT_EQ(wrapped.type(), typeid(ErrorCall));
}

TEST(SomeExceptionConversion, OverriddenConversionWidensTheMatch) {
  SomeException n = toException(Narrow());
  // The widening works in one direction: a held Narrow is accepted as Wide, but a plain Wide below
  // is not accepted as Narrow.
  auto w = fromException<Wide>(n);
  ASSERT_TRUE(w.has_value());
  EXPECT_FALSE(fromException<Narrow>(toException(Wide())).has_value());
}

TEST(SomeExceptionConversion, AsynchronousExceptionsAreWrappedTwice) {
  SomeException k = toException(Killed());
  EXPECT_TRUE(isAsyncException(k));
  // The holder contains a SomeAsyncException, which in turn holds the Killed. type() reports the
  // wrapper, while show() and fromException<Killed> reach the exception inside it.
  EXPECT_EQ(k.type(), typeid(SomeAsyncException));
  EXPECT_TRUE(fromException<Killed>(k).has_value());
  auto wrapper = fromException<SomeAsyncException>(k);
  ASSERT_TRUE(wrapper.has_value());
  EXPECT_EQ(typeid(wrapper->exception()), typeid(Killed));
  EXPECT_EQ(k.show(), U"killed");

  // A synchronous exception is neither wrapped nor seen through the wrapper.
  SomeException e = toException(ErrorCall(U"x"));
  EXPECT_FALSE(isAsyncException(e));
  EXPECT_FALSE(fromException<SomeAsyncException>(e).has_value());
  // A synchronous value placed in an asynchronous wrapper is not taken for itself.
  SomeException odd = toException(SomeAsyncException(std::make_shared<ErrorCall>(U"x")));
  EXPECT_FALSE(fromException<ErrorCall>(odd).has_value());
}

TEST(SomeExceptionConversion, ConvertingThroughTheBaseReferenceUsesTheDynamicClass) {
  Killed k;
  // The static type is now only Exception, so the class must be found at run time. Otherwise
  // Killed would miss its wrapper and Derived could not be taken out again.
  const Exception& ref = k;
  EXPECT_TRUE(isAsyncException(toException(ref)));
  Derived d(4);
  const Exception& dref = d;
  EXPECT_EQ(fromException<Derived>(toException(dref)).value().code, 4);
}

TEST(SomeExceptionRethrow, KeepsTheDynamicType) {
  SomeException s = caught([] { throw Derived(9); });
  EXPECT_EQ(s.type(), typeid(Derived));
  try {
    // The specific handler must match first; the catch-all after it turns any other type into a
    // test failure.
    throwException(s);
  } catch (const Derived& d) {
    EXPECT_EQ(d.code, 9);
  } catch (...) {
    ADD_FAILURE() << "lost the dynamic type";
  }

  SomeException k = caught([] { throw Killed(); });
  EXPECT_TRUE(isAsyncException(k)) << "a caught asynchronous exception is wrapped";
  // Rethrowing takes the wrapper off again: the handler sees Killed, not SomeAsyncException.
  EXPECT_THROW(throwException(k), Killed);
  EXPECT_THROW(throwIO(toException(Base(1))), Base);
}

TEST(SomeExceptionRethrow, ForeignExceptionsComeBackUnchanged) {
  const std::out_of_range* thrownAt = nullptr;
  SomeException s = caught([&] {
    try {
      throw std::out_of_range("index 5");
    } catch (const std::out_of_range& e) {
      // Keeps the address of the exception object. The bare throw passes on that same object
      // without a copy, so the comparison further down can tell it from a copy. The pointer is
      // only compared, not read through.
      thrownAt = &e;
      throw;
    }
  });
  auto foreign = fromException<ForeignException>(s);
  ASSERT_TRUE(foreign.has_value());
  EXPECT_EQ(foreign->description(), U"index 5");
  EXPECT_EQ(s.show(), U"index 5");
  try {
    throwException(s);
  } catch (const std::out_of_range& e) {
    EXPECT_EQ(&e, thrownAt) << "the very object thrown first";
  } catch (...) {
    ADD_FAILURE() << "rethrew something else";
  }

  // An int offers no what() text, so a fixed phrase is shown, yet the rethrow still delivers the
  // int with its value.
  SomeException i = caught([] { throw 42; });
  EXPECT_EQ(i.show(), U"unknown exception");
  try {
    throwException(i);
  } catch (int v) {
    EXPECT_EQ(v, 42);
  }
}

TEST(SomeExceptionRethrow, AllocationFailureIsWrappedAndRethrownAsItself) {
  SomeException s = caught([] { throw std::bad_alloc(); });
  EXPECT_EQ(s.type(), typeid(ForeignException));
  // The wording of what() differs between standard libraries, so the expected text is taken from a
  // new bad_alloc instead of being written out.
  EXPECT_EQ(s.show(), fromUtf8(std::bad_alloc().what()));
  EXPECT_THROW(throwException(s), std::bad_alloc);
}

TEST(SomeExceptionRethrow, CurrentOutsideAHandlerIsAnError) {
  // No exception is being handled at this point, so there is nothing to capture and an ErrorCall
  // is raised.
  EXPECT_THROW(SomeException::current(), ErrorCall);
  EXPECT_THROW(SomeException(nullptr), ErrorCall);
  // std::rethrow_exception must not be given a null pointer, so an empty ForeignException raises
  // an ErrorCall instead.
  EXPECT_THROW(ForeignException(nullptr).rethrow(), ErrorCall);
  EXPECT_EQ(ForeignException(nullptr).show(), U"unknown exception");
  // A description given to the constructor takes precedence over the what() text of the held
  // exception.
  EXPECT_EQ(ForeignException(std::make_exception_ptr(std::runtime_error("raw")), U"given").show(), U"given");
}

TEST(ExceptionText, ErrorCallShowsItsMessageOnly) {
  CallStack stack = callSite(U"findMin", "heapq", "Data.Queue");
  ErrorCall withStack(U"Error: findMin called on empty queue", stack);
  ErrorCall without(U"Error: findMin called on empty queue");
  EXPECT_EQ(withStack.show(), U"Error: findMin called on empty queue");
  EXPECT_EQ(withStack.displayException(), U"Error: findMin called on empty queue");
  // Only one of the two was given a call stack and they still compare equal, so the stack plays no
  // part in equality.
  EXPECT_EQ(withStack, without);
  EXPECT_EQ(withStack.callStack(), stack);

  ErrorCall unicode(U"caf\u00e9 \u2203");
  // what() returns UTF-8: U+00E9 becomes C3 A9 and U+2203 becomes E2 88 83.
  EXPECT_STREQ(unicode.what(), "caf\xc3\xa9 \xe2\x88\x83");
  try {
    error("Negative range size");
  } catch (const ErrorCall& e) {
    EXPECT_EQ(e.message(), U"Negative range size");
  }
}

TEST(ExceptionText, ArithmeticConditions) {
  const std::pair<ArithException::Kind, const char32_t*> cases[] = {
      {ArithException::Overflow, U"arithmetic overflow"},
      {ArithException::Underflow, U"arithmetic underflow"},
      {ArithException::LossOfPrecision, U"loss of precision"},
      {ArithException::DivideByZero, U"divide by zero"},
      {ArithException::Denormal, U"denormal"},
      {ArithException::RatioZeroDenominator, U"Ratio has zero denominator"},
  };
  for (const auto& [kind, text] : cases) {
    EXPECT_EQ(ArithException(kind).show(), text);
    EXPECT_EQ(toException(ArithException(kind)).show(), text) << "the holder prints what it holds";
  }
  try {
    throwArith(ArithException::DivideByZero);
  } catch (const ArithException& e) {
    EXPECT_EQ(e.kind(), ArithException::DivideByZero);
    EXPECT_STREQ(e.what(), "divide by zero");
  }
}

// The platform's printing class covers every exception: the class's own printed form at the
// precedence given, the holder printing what it holds, and lists in the list form.
TEST(ExceptionText, PrintingClassUsesTheExceptionsOwnForm) {
  EXPECT_EQ(platform::show(ErrorCall(U"boom")), U"boom");
  String at11;
  // Text with spaces gets no parentheses even at precedence 11, unlike compound values of ordinary
  // types.
  platform::showsPrec(11, ArithException(ArithException::DivideByZero), at11);
  EXPECT_EQ(at11, U"divide by zero");
  EXPECT_EQ(platform::show(toException(ArithException(ArithException::Overflow))), U"arithmetic overflow");
  const std::vector<ErrorCall> two{ErrorCall(U"a"), ErrorCall(U"b c")};
  // Elements are joined by a bare comma and are not quoted, so the space in the second message
  // appears as it is.
  EXPECT_EQ(platform::show(two), U"[a,b c]");
  EXPECT_EQ(platform::show(std::vector<ErrorCall>{}), U"[]");
}

TEST(ExceptionText, CopiesBuildTheirOwnWhatText) {
  // what() caches its text per object; a copy must not share or free another object's cache.
  auto original = std::make_unique<ErrorCall>(U"first");
  (void)original->what();
  // The order matters: the copy is made after the cache of the original has been filled, and the
  // original is destroyed before the copy is asked. A borrowed cache would point to freed memory
  // by then.
  ErrorCall copy = *original;
  original.reset();
  EXPECT_STREQ(copy.what(), "first");
}

// Call stacks.

SrcLoc locAt(std::int64_t line) {
  // Builds a location in which only the line varies, so a test can tell entries apart by one
  // number.
  SrcLoc l;
  l.srcLocPackage = U"pkg";
  l.srcLocModule = U"Mod";
  l.srcLocFile = U"Mod.cpp";
  l.srcLocStartLine = l.srcLocEndLine = line;
  return l;
}

TEST(CallStackRules, PushPutsEntriesOnTopOfEmpty) {
  // The newest entry is listed first, so catch stands at index 0 although throwM was pushed before
  // it.
  CallStack s = emptyCallStack().push(U"throwM", locAt(1)).push(U"catch", locAt(2));
  auto entries = getCallStack(s);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, U"catch");
  EXPECT_EQ(entries[1].first, U"throwM");
  EXPECT_EQ(entries[1].second, locAt(1));
  EXPECT_EQ(s.kind(), CallStack::Kind::Push);
  // Two pushes lie above the empty stack, so two calls of next() reach it.
  EXPECT_EQ(s.next().next().kind(), CallStack::Kind::Empty);
  EXPECT_TRUE(getCallStack(CallStack()).empty());
}

TEST(CallStackRules, PushingOntoAFrozenStackLeavesItUnchanged) {
  CallStack base = callSite(U"bracket", locAt(10));
  CallStack frozen = freezeCallStack(base);
  EXPECT_TRUE(frozen.isFrozen());
  EXPECT_EQ(frozen.push(U"mask", locAt(11)), frozen);
  EXPECT_EQ(pushCallStack({U"mask", locAt(11)}, frozen), frozen);
  // The listing looks through the freeze.
  EXPECT_EQ(getCallStack(frozen), getCallStack(base));
  // Only the top decides: a stack built directly on a frozen one takes further pushes.
  CallStack onTop = CallStack::pushCallStack(U"generalBracket", locAt(12), frozen);
  EXPECT_FALSE(onTop.isFrozen());
  // The three entries are x, generalBracket and the bracket below the freeze; the freeze itself is
  // not listed.
  EXPECT_EQ(getCallStack(onTop.push(U"x", locAt(13))).size(), 3u);
  EXPECT_NE(frozen, base) << "a frozen stack differs from the unfrozen one";
}

TEST(CallStackRules, CallSiteRecordsTheCallersOwnLocation) {
  // The expected line is the one directly below, so the callSite call must stay on the very next
  // line.
  const auto line = static_cast<std::int64_t>(__LINE__ + 1);
  CallStack s = callSite(U"throwM", "routel", "System.OsString.Encoding");
  auto entries = getCallStack(s);
  // A fatal check, because the lines below index the first entry and would read past the end of an
  // empty list.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].first, U"throwM");
  const SrcLoc& loc = entries[0].second;
  EXPECT_EQ(loc.srcLocPackage, U"routel");
  EXPECT_EQ(loc.srcLocModule, U"System.OsString.Encoding");
  EXPECT_EQ(loc.srcLocStartLine, line);
  EXPECT_EQ(loc.srcLocEndLine, line);
  // The recorded path depends on how the compiler was called, so only its end is compared. The
  // size check must be fatal: with a shorter name the unsigned subtraction below would wrap round.
  const String file = loc.srcLocFile;
  const String suffix = U"exception_test.cpp";
  ASSERT_GE(file.size(), suffix.size());
  EXPECT_EQ(file.substr(file.size() - suffix.size()), suffix);
  EXPECT_EQ(s.next().kind(), CallStack::Kind::Empty);
}

TEST(CallStackRules, LongSharedStacksAreDestroyedWithoutRecursion) {
  CallStack keep;
  {
    CallStack s;
    // If each entry released the next one from its own destructor, a chain of 200,000 would nest
    // that many calls and could exhaust the thread's stack.
    for (int i = 0; i < 200000; ++i) {
      s = s.push(U"f", SrcLoc{});
      // i starts at 0, so the stack holds 100,001 entries at this point; keep shares them while s
      // grows on.
      if (i == 100000) keep = s;  // a shared tail that must survive
    }
  }
  EXPECT_EQ(getCallStack(keep).size(), 100001u);
  // The two stacks are built separately and share no entries, so the comparison cannot end early
  // at a common tail and has to cover all 200,000.
  CallStack a, b;
  for (int i = 0; i < 200000; ++i) {
    a = a.push(U"g", SrcLoc{});
    b = b.push(U"g", SrcLoc{});
  }
  EXPECT_EQ(a, b);  // equality walks with a loop too
}

}  // namespace
