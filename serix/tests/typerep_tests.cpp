// Type representations: exact bytes, round trips of representations and their parts, the
// kind checks of the reader, every invalid-tag message and the nesting limit.
#include <gtest/gtest.h>

#include <functional>

#include <serix/Data/Binary.hpp>

#include "binary_support.hpp"

using namespace serix;
using namespace serix_test;
using platform::KindRep;
using platform::RuntimeRep;
using platform::SomeTypeRep;
using platform::TypeRep;

namespace {

using RK = RuntimeRep::Kind;

// Only the kind is set here; the other fields keep the defaults of RuntimeRep. The three helpers
// below start from it and fill in the fields their kind needs.
RuntimeRep rr(RK k) {
  RuntimeRep r;
  r.kind = k;
  return r;
}
// Takes raw positions, not enum members, so the golden bytes can be read off the arguments: vec(3,
// 7) is written as 00 03 07, the tag and then the two positions unchanged.
RuntimeRep vec(std::uint8_t count, std::uint8_t elem) {
  RuntimeRep r = rr(RK::VecRep);
  r.vecCount = count;
  r.vecElem = elem;
  return r;
}
// One kind with two tags on the wire: the levity picks between them, 03 for Lifted and 04 for
// Unlifted, and no further byte follows.
RuntimeRep boxed(platform::Levity l) {
  RuntimeRep r = rr(RK::BoxedRep);
  r.levity = l;
  return r;
}
// Serves for sums as well: pass RK::SumRep as k. Both forms keep their members in reps and are
// written alike, as a tag, an 8-byte count and the members in order; only the tag differs, 01 for
// a tuple and 02 for a sum.
RuntimeRep tuple(std::vector<RuntimeRep> reps, RK k = RK::TupleRep) {
  RuntimeRep r = rr(k);
  r.reps = std::move(reps);
  return r;
}
// Hex text for n zero bytes, each followed by a space so that pieces can be joined directly.
// Counts and numbers take 8 bytes with the highest first, so zeros(7) + "02" is the number 2 and
// zeros(8) is 0.
std::string zeros(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "00 ";
  return s;
}
std::vector<Word8> bytesOf(const Put& p) { return runPut(p).unpack(); }
std::string text(const TypeRep& r) { return platform::toUtf8(platform::showTypeRep(r)); }

// A constructor whose kind is a kind variable.
platform::TyCon polyCon() { return platform::mkTyCon("test", "Test.Kinds", "Poly", 1, KindRep::var(0)); }

}  // namespace

// Pins the wire format byte for byte. Round trips alone would still pass if the writer and the
// reader changed together, so a change of any tag or field order has to show up here.
TEST(TypeRepBinary, GoldenBytes) {
  struct Case {
    const char* name;
    std::vector<Word8> bytes;
    std::string expected;
  };
  const auto lifted = KindRep::liftedType();
  // Nested values are written in place, with no length around them. KindRepFun reads as 03 for the
  // function, then 04 03 for each side: TYPE of a lifted box. A TyCon is three texts, each an
  // 8-byte count and its characters, then the 8-byte number of kind arguments (2 in the "TyCon"
  // case), then its kind. Negative variables are two's complement, so -1 is eight FF bytes.
  const Case cases[] = {
      {"Type", enc(SomeTypeRep{platform::typeRepOfType()}), "00"},
      {"TypeLitSymbol", enc(platform::TypeLitSort::TypeLitSymbol), "00"},
      {"TypeLitChar", enc(platform::TypeLitSort::TypeLitChar), "02"},
      {"VecCount last", enc(platform::VecCount::Count64), "05"},
      {"VecElem last", enc(platform::VecElem::ElemDouble), "09"},
      {"BoxedRep Lifted", enc(boxed(platform::Levity::Lifted)), "03"},
      {"BoxedRep Unlifted", enc(boxed(platform::Levity::Unlifted)), "04"},
      {"IntRep", enc(rr(RK::IntRep)), "05"},
      {"WordRep", enc(rr(RK::WordRep)), "06"},
      {"Int64Rep", enc(rr(RK::Int64Rep)), "07"},
      {"Word64Rep", enc(rr(RK::Word64Rep)), "08"},
      {"AddrRep", enc(rr(RK::AddrRep)), "09"},
      {"FloatRep", enc(rr(RK::FloatRep)), "0A"},
      {"DoubleRep", enc(rr(RK::DoubleRep)), "0B"},
      {"Int8Rep", enc(rr(RK::Int8Rep)), "0C"},
      {"Word8Rep", enc(rr(RK::Word8Rep)), "0D"},
      {"Int16Rep", enc(rr(RK::Int16Rep)), "0E"},
      {"Word16Rep", enc(rr(RK::Word16Rep)), "0F"},
      {"Int32Rep", enc(rr(RK::Int32Rep)), "10"},
      {"Word32Rep", enc(rr(RK::Word32Rep)), "11"},
      {"VecRep first first", enc(vec(0, 0)), "00 00 00"},
      {"VecRep 3 7", enc(vec(3, 7)), "00 03 07"},
      {"TupleRep []", enc(tuple({})), "01 " + zeros(8)},
      {"SumRep [IntRep, Unlifted]", enc(tuple({rr(RK::IntRep), boxed(platform::Levity::Unlifted)}, RK::SumRep)),
       "02 " + zeros(7) + "02 05 04"},
      {"KindRepVar 5", enc(KindRep::var(5)), "01 " + zeros(7) + "05"},
      {"KindRepVar -1", enc(KindRep::var(-1)), "01 FF FF FF FF FF FF FF FF"},
      {"KindRepTYPE", enc(lifted), "04 03"},
      {"KindRepFun", enc(KindRep::fun(lifted, lifted)), "03 04 03 04 03"},
      {"KindRepApp", enc(KindRep::app(KindRep::var(0), lifted)), "02 01 " + zeros(8) + "04 03"},
      {"literal as characters", enc(KindRep::typeLit(platform::TypeLitSort::TypeLitNat, U"3")), "05 01 " + zeros(7) + "01 33"},
      {"literal as static text", enc(KindRep::typeLit(platform::TypeLitSort::TypeLitNat, U"3", true)),
       "05 01 " + zeros(7) + "01 33"},
      {"TyCon", enc(platform::mkTyCon("p", "M", "T", 2, lifted)),
       zeros(7) + "01 70 " + zeros(7) + "01 4D " + zeros(7) + "01 54 " + zeros(7) + "02 04 03"},
      {"KindRepTyConApp", enc(KindRep::tyConApp(platform::mkTyCon("p", "M", "T", 0, lifted), {lifted})),
       "00 " + zeros(7) + "01 70 " + zeros(7) + "01 4D " + zeros(7) + "01 54 " + zeros(8) + "04 03 " + zeros(7) + "01 04 03"},
      {"constructor application", enc(SomeTypeRep{platform::mkTrCon(platform::mkTyCon("p", "M", "T", 0, lifted), {})}),
       "01 " + zeros(7) + "01 70 " + zeros(7) + "01 4D " + zeros(7) + "01 54 " + zeros(8) + "04 03 " + zeros(8)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bytes, hex(c.expected)) << c.name;

  // An application: tag 2, the function part, the argument part.
  TypeRep maybeInt = platform::typeRep<std::optional<Int>>();
  // The expected bytes are put together from the parts' own encodings, so this checks the framing
  // of an application: the tag, then function before argument, with nothing between them.
  std::vector<Word8> expected{2};
  for (const TypeRep& part : {maybeInt.function(), maybeInt.argument()}) {
    auto b = bytesOf(putTypeRep(part));
    // Maybe and Int are both bare constructors, so each part has to start with tag 1, the
    // constructor form, and not with another application.
    EXPECT_EQ(b.at(0), 1);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  EXPECT_EQ(enc(SomeTypeRep{maybeInt}), expected);
}

TEST(TypeRepBinary, RepresentationsRoundTripIdentically) {
  using platform::typeRep;
  // Covers the forms that differ in structure: Type itself, plain and applied constructors,
  // functions nested in functions, a constructor still lacking its argument (Maybe alone), and a
  // constructor whose kind variable 0 is bound by one kind argument.
  const TypeRep reps[] = {
      platform::typeRepOfType(),
      typeRep<Int>(),
      typeRep<std::vector<Int>>(),
      typeRep<std::optional<std::vector<bool>>>(),
      typeRep<platform::Either<Int, String>>(),
      typeRep<std::pair<Int, bool>>(),
      typeRep<std::tuple<Int, bool, Char>>(),
      platform::mkFunTy(typeRep<Int>(), typeRep<bool>()),
      platform::mkFunTy(platform::mkFunTy(typeRep<Int>(), typeRep<Int>()), typeRep<std::vector<Int>>()),
      typeRep<std::optional<Int>>().function(),
      platform::mkTrCon(polyCon(), {platform::typeRepOfType()}),
  };
  for (const TypeRep& r : reps) {
    SCOPED_TRACE(text(r));
    auto back = decodeOrFail<SomeTypeRep>(encode(SomeTypeRep{r}));
    // Has to be an ASSERT: the lines below take the right value, which is there only if decoding
    // succeeded. A failure prints the reader's message and ends the test.
    ASSERT_TRUE(back.isRight()) << platform::toUtf8(std::get<2>(back.leftValue()));
    const TypeRep& got = std::get<2>(back.rightValue()).rep;
    EXPECT_TRUE(platform::sameTypeRep(got, r));
    EXPECT_EQ(text(got), text(r));
    // The first member of the result is the unread input. It has to be empty, which shows that the
    // reader consumed exactly what the writer produced.
    EXPECT_TRUE(std::get<0>(back.rightValue()).null());
  }
  // A function type comes back as a function type.
  TypeRep fn = platform::mkFunTy(typeRep<Int>(), typeRep<bool>());
  // Tags 0, 1 and 2 belong to Type, constructors and applications, and tag 3 is rejected by the
  // reader. The form is therefore checked by itself, apart from the comparison of types above.
  EXPECT_EQ(decode<SomeTypeRep>(encode(SomeTypeRep{fn})).rep.form(), TypeRep::Form::TrFun);
  // Lists of representations use the default list form.
  std::vector<SomeTypeRep> list{{typeRep<Int>()}, {platform::typeRepOfType()}};
  auto listBytes = enc(list);
  // Only the count is compared here, 8 bytes holding 2; the elements after it are covered by the
  // round trip on the next line.
  EXPECT_EQ(std::vector<Word8>(listBytes.begin(), listBytes.begin() + 8), hex(zeros(7) + "02"));
  EXPECT_EQ(decode<std::vector<SomeTypeRep>>(encode(list)), list);
  // The typed representation reads back what it wrote.
  using MaybeInt = platform::TypeRepOf<std::optional<Int>>;
  EXPECT_TRUE(platform::sameTypeRep(decode<MaybeInt>(encode(MaybeInt())).rep(), typeRep<std::optional<Int>>()));
}

TEST(TypeRepBinary, PartsRoundTrip) {
  const auto lifted = KindRep::liftedType();
  const RuntimeRep runtime[] = {vec(5, 9), tuple({rr(RK::IntRep), tuple({boxed(platform::Levity::Unlifted)}, RK::SumRep)}),
                                rr(RK::Word16Rep), rr(RK::AddrRep)};
  for (const RuntimeRep& r : runtime) EXPECT_EQ(decode<RuntimeRep>(encode(r)), r);
  for (auto s : {platform::TypeLitSort::TypeLitSymbol, platform::TypeLitSort::TypeLitNat, platform::TypeLitSort::TypeLitChar})
    EXPECT_EQ(decode<platform::TypeLitSort>(encode(s)), s);
  EXPECT_EQ(decode<platform::VecElem>(encode(platform::VecElem::ElemWord8)), platform::VecElem::ElemWord8);

  const KindRep kinds[] = {
      KindRep::tyConApp(platform::mkTyCon("p", "M", "T", 0, lifted), {lifted, KindRep::var(3)}),
      KindRep::app(KindRep::fun(lifted, KindRep::type(rr(RK::DoubleRep))), KindRep::var(-7)),
      KindRep::typeLit(platform::TypeLitSort::TypeLitSymbol, U"h\u00e9llo", true),
  };
  // Kinds are compared by encoding them again, which can't see what the wire leaves out. A literal
  // held as static text and one held as characters give the same bytes, for example, so the
  // literal's sort and text are looked at separately below.
  for (const KindRep& k : kinds) EXPECT_EQ(enc(decode<KindRep>(encode(k))), enc(k));
  KindRep lit = decode<KindRep>(encode(kinds[2]));
  EXPECT_EQ(lit.kind(), KindRep::Kind::TypeLitD);
  EXPECT_EQ(lit.node().litText, U"h\u00e9llo");

  platform::TyCon c = platform::mkTyCon("pkg-\u00e9", "A.B", "C", 4, kinds[0]);
  platform::TyCon back = decode<platform::TyCon>(encode(c));
  // The parts are checked one by one after the equality, so the test doesn't depend on which of
  // them the equality of constructors looks at. The kind is again compared through its bytes.
  EXPECT_EQ(back, c);
  EXPECT_EQ(back.tyConPackage(), c.tyConPackage());
  EXPECT_EQ(back.tyConKindArgs(), 4);
  EXPECT_EQ(enc(back.tyConKindRep()), enc(kinds[0]));
}

TEST(TypeRepBinary, VectorPositionsAreCheckedOnlyWhenAskedFor) {
  // Decodes without error although both positions are one past their last member: 06 where counts
  // end at 5, and 0A (10) where elements end at 9. The raw bytes are kept, and the range is
  // checked by the two member calls below.
  RuntimeRep r = dec<RuntimeRep>("00 06 0A");
  EXPECT_EQ(r.vecCount, 6);
  // Caught by hand, not with EXPECT_THROW, because the text of the error matters too. ADD_FAILURE
  // is reached only if the call returns normally.
  try {
    (void)r.vecCountMember();
    ADD_FAILURE() << "no error for count position 6";
  } catch (const platform::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "toEnum{VecCount}: tag (6) is outside of enumeration's range (0,5)");
  }
  try {
    (void)r.vecElemMember();
    ADD_FAILURE() << "no error for element position 10";
  } catch (const platform::ErrorCall& e) {
    EXPECT_STREQ(e.what(), "toEnum{VecElem}: tag (10) is outside of enumeration's range (0,9)");
  }
  // The highest positions in range, 5 and 9, are still accepted, which fixes the limits from the
  // other side.
  EXPECT_EQ(dec<RuntimeRep>("00 05 09").vecElemMember(), platform::VecElem::ElemDouble);
  // A lone member is built when decoded.
  EXPECT_THROW((void)dec<platform::VecCount>("06"), platform::ErrorCall);
}

TEST(TypeRepBinary, FailuresCarryTheirMessagesAndOffsets) {
  const TypeRep maybe = platform::typeRep<std::optional<Int>>().function();
  const TypeRep intRep = platform::typeRep<Int>();
  // Joins the bytes of an application without building one, so pairs whose kinds don't fit can be
  // written and left for the reader to reject.
  auto app = [](const TypeRep& f, const TypeRep& x) {
    return bytesOf(serix::mappend(putWord8(2), serix::mappend(putTypeRep(f), putTypeRep(x))));
  };
  // Adds a byte that belongs to no representation. An offset equal to the length without it shows
  // that the reader failed right after the application and didn't read on.
  auto withTail = [](std::vector<Word8> b) {
    b.push_back(0xAA);
    return b;
  };
  const std::string nonArrowTypeType =
      "Replo.Metra.Binary.getSomeTypeRep: Applied non-arrow type\n    Applied type: *\n    To argument:  *\n";
  // Each case holds a function, so its decoding runs in the loop below and not while the table is
  // built. Some of them capture the local byte vectors by reference and must run while those are
  // alive.
  struct Case {
    const char* name;
    std::function<std::pair<Int64, String>()> run;
    Int64 offset;
    std::string message;
  };
  const std::vector<Word8> maybeMaybe = app(maybe, maybe);
  const std::vector<Word8> intInt = app(intRep, intRep);
  // A valid function part, Maybe, followed by an argument whose tag 07 is invalid. That tag is the
  // last byte and counts as consumed, so the failure offset equals the whole length.
  std::vector<Word8> badArgument = bytesOf(serix::mappend(putWord8(2), putTypeRep(maybe)));
  badArgument.push_back(0x07);
  // The kind of Poly is variable 0, and here no kind argument is given for it to stand for. With
  // one argument the same constructor round-trips in the test above.
  const std::vector<Word8> unbound = enc(SomeTypeRep{platform::mkTrCon(polyCon(), {})});
  const std::vector<Word8> listOfInt = enc(SomeTypeRep{platform::typeRep<std::vector<Int>>()});
  // Offsets count the bytes consumed, the offending tag included. In "RuntimeRep inside a tuple"
  // that is 1 for the tag, 8 for the count, 1 for the good member 05 and 1 for the bad 20, so 11.
  // At the end of input nothing of the incomplete field counts: after tag 01 the 8-byte text count
  // finds only two bytes, and the offset stays 1.
  const Case cases[] = {
      {"TypeLitSort 03", [] { return failure<platform::TypeLitSort>(hex("03 00")); }, 1,
       "Replo.Metra.Binary.putTypeLitSort: invalid tag"},
      {"TypeLitSort FF", [] { return failure<platform::TypeLitSort>(hex("FF")); }, 1,
       "Replo.Metra.Binary.putTypeLitSort: invalid tag"},
      {"RuntimeRep 12", [] { return failure<RuntimeRep>(hex("12")); }, 1, "Replo.Metra.Binary.putRuntimeRep: invalid tag"},
      {"RuntimeRep FF", [] { return failure<RuntimeRep>(hex("FF")); }, 1, "Replo.Metra.Binary.putRuntimeRep: invalid tag"},
      {"RuntimeRep inside a tuple", [] { return failure<RuntimeRep>(hex("01 " + zeros(7) + "02 05 20")); }, 11,
       "Replo.Metra.Binary.putRuntimeRep: invalid tag"},
      {"KindRep 06", [] { return failure<KindRep>(hex("06")); }, 1, "Replo.Metra.Binary.putKindRep: invalid tag"},
      {"KindRep literal of sort 03", [] { return failure<KindRep>(hex("05 03")); }, 2,
       "Replo.Metra.Binary.putTypeLitSort: invalid tag"},
      {"KindRep TYPE of a bad runtime tag", [] { return failure<KindRep>(hex("04 13")); }, 2,
       "Replo.Metra.Binary.putRuntimeRep: invalid tag"},
      {"type representation 03", [] { return failure<SomeTypeRep>(hex("03 00")); }, 1,
       "Replo.Metra.Binary.getSomeTypeRep: Invalid SomeTypeRep\n"},
      {"Type applied to Type", [] { return failure<SomeTypeRep>(hex("02 00 00 AA")); }, 3, nonArrowTypeType},
      {"non-arrow argument", [&] { return failure<SomeTypeRep>(withTail(intInt)); }, static_cast<Int64>(intInt.size()),
       "Replo.Metra.Binary.getSomeTypeRep: Applied non-arrow type\n    Applied type: Int\n    To argument:  Int\n"},
      {"kind mismatch", [&] { return failure<SomeTypeRep>(withTail(maybeMaybe)); }, static_cast<Int64>(maybeMaybe.size()),
       "Replo.Metra.Binary.getSomeTypeRep: Kind mismatch\n    Found argument of kind:      * -> *\n"
       "    Where the constructor:       Maybe\n    Expects an argument of kind: *\n"},
      {"failure inside the argument", [&] { return failure<SomeTypeRep>(badArgument); }, static_cast<Int64>(badArgument.size()),
       "Replo.Metra.Binary.getSomeTypeRep: Invalid SomeTypeRep\n"},
      {"end of input inside a representation", [] { return failure<SomeTypeRep>(hex("01 00 00")); }, 1, "not enough bytes"},
      {"kind variable without argument", [&] { return failure<SomeTypeRep>(withTail(unbound)); }, static_cast<Int64>(unbound.size()),
       "Replo.Metra.Binary.getSomeTypeRep: Kind variable out of range\n    In the kind of: Poly\n"},
      {"typed reader of another type", [&] { return failure<platform::TypeRepOf<bool>>(withTail(listOfInt)); },
       static_cast<Int64>(listOfInt.size()),
       "Replo.Metra.Binary: Type mismatch\n    Deserialized type: [Int]\n    Expected type:     Bool\n"},
  };
  for (const auto& c : cases) {
    auto [offset, message] = c.run();
    EXPECT_EQ(offset, c.offset) << c.name;
    EXPECT_EQ(platform::toUtf8(message), c.message) << c.name;
  }
}

TEST(TypeRepBinary, NestingIsLimited) {
  // Tuples of one runtime representation, levels deep, around IntRep.
  auto tuples = [](int levels) {
    std::string b;
    // One level is 9 bytes: tag 01 and an 8-byte count of 1. The next level, or the closing 05 of
    // IntRep, is that single member.
    for (int i = 0; i < levels; ++i) b += "01 " + zeros(7) + "01 ";
    return hex(b + "05");
  };
  // -1 can't be an offset into the input, so it stands for a decoding that didn't fail: exactly
  // maxTypeRepDepth levels are still accepted.
  EXPECT_EQ(failure<RuntimeRep>(tuples(static_cast<int>(maxTypeRepDepth))).first, -1);
  // One level more fails at (maxTypeRepDepth + 1) * 9, just after the last tuple header: the depth
  // is checked before the tag of the innermost member is read, so the 05 stays unread.
  EXPECT_EQ(failure<RuntimeRep>(tuples(static_cast<int>(maxTypeRepDepth) + 1)),
            std::make_pair(Int64((maxTypeRepDepth + 1) * 9), String(U"Replo.Metra.Binary.getRuntimeRep: nested too deeply")));
  // Kinds: functions nested in their argument.
  auto kinds = [](int levels) {
    std::string b;
    for (int i = 0; i < levels; ++i) b += "03 ";
    for (int i = 0; i <= levels; ++i) b += "01 " + zeros(8);
    return hex(b);
  };
  EXPECT_EQ(failure<KindRep>(kinds(static_cast<int>(maxTypeRepDepth))).first, -1);
  EXPECT_EQ(failure<KindRep>(kinds(static_cast<int>(maxTypeRepDepth) + 1)).second,
            U"Replo.Metra.Binary.getKindRep: nested too deeply");
  // Types: Maybe (Maybe (... Type)).
  const TypeRep maybe = platform::typeRep<std::optional<Int>>().function();
  // Each level is tag 2 and the encoding of Maybe, and what follows is its argument. The closing 0
  // is Type, the innermost argument, so two levels read as Maybe (Maybe Type).
  auto types = [&](int levels) {
    std::vector<Word8> one = bytesOf(serix::mappend(putWord8(2), putTypeRep(maybe)));
    std::vector<Word8> b;
    for (int i = 0; i < levels; ++i) b.insert(b.end(), one.begin(), one.end());
    b.push_back(0);
    return b;
  };
  auto deepest = decodeOrFail<SomeTypeRep>(lazyOf(types(static_cast<int>(maxTypeRepDepth))));
  ASSERT_TRUE(deepest.isRight());
  // Fourteen characters are two openings of "Maybe (", enough to show that the nesting came back
  // without comparing the whole text.
  EXPECT_EQ(text(std::get<2>(deepest.rightValue()).rep).substr(0, 14), "Maybe (Maybe (");
  EXPECT_EQ(failure<SomeTypeRep>(types(static_cast<int>(maxTypeRepDepth) + 1)).second,
            U"Replo.Metra.Binary.getSomeTypeRep: nested too deeply\n");
}

TEST(TypeRepBinary, KindsRepeatingALongArgumentAreShownBoundedInMessages) {
  // X [Y] has the kind K Y Y … Y (one Y for each of `uses` variables); F expects a Type, so
  // applying F to X [Y] fails with the kind in its message. A few kilobytes of input stand
  // for a kind of millions of characters, which the message names by its size alone.
  const auto lifted = KindRep::liftedType();
  const platform::TyCon f = platform::mkTyCon("p", "M", "F", 0, KindRep::fun(lifted, lifted));
  auto message = [&](int uses, std::size_t nameLength) {
    const platform::TyCon k = platform::mkTyCon("p", "M", "K", 0, lifted);
    // X takes one kind argument, and its kind names that argument `uses` times as variable 0. The
    // name of Y is written once in the input but appears `uses` times when the kind is shown.
    const platform::TyCon x = platform::mkTyCon("p", "M", "X", 1, KindRep::tyConApp(k, std::vector<KindRep>(uses, KindRep::var(0))));
    const platform::TyCon y = platform::mkTyCon("p", "M", std::string(nameLength, 'Y'), 0, lifted);
    const TypeRep arg = platform::mkTrCon(x, {platform::mkTrCon(y, {})});
    std::vector<Word8> b = bytesOf(serix::mappend(putWord8(2), serix::mappend(putTypeRep(platform::mkTrCon(f, {})), putTypeRep(arg))));
    auto r = failure<SomeTypeRep>(b);
    // The kinds are compared once both parts have been read, so the offset is the full length of
    // the input.
    EXPECT_EQ(r.first, static_cast<Int64>(b.size()));
    return platform::toUtf8(r.second);
  };
  const std::string tail = "    Where the constructor:       F\n    Expects an argument of kind: *\n";
  // A small kind is shown in full: K and then the five-letter name three times.
  EXPECT_EQ(message(3, 5), "Replo.Metra.Binary.getSomeTypeRep: Kind mismatch\n    Found argument of kind:      K YYYYY YYYYY YYYYY\n" + tail);
  // Here the text would be 1 + 3000 * (400 + 1) = 1203001 characters, above the limit of 1048576,
  // so the size takes its place. The other lines of the message stay as they are.
  EXPECT_EQ(message(3000, 400),
            "Replo.Metra.Binary.getSomeTypeRep: Kind mismatch\n    Found argument of kind:      <a type of more than 1048576 characters>\n" +
                tail);
}
