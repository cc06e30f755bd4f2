/*
 * Checks that one Declare specialisation per type is enough to drive the generic facilities:
 * descriptors, child traversal, rebuilding and type representations. Three sample types cover a
 * plain record, a type with two alternatives and a template with one argument. Their
 * specialisations stand ahead of the tests because they must be declared before anything
 * instantiates Declare for those types. The tests then go from the descriptor to the children and
 * on to the printed and dismantled type.
 */
#include <gtest/gtest.h>

#include <platform/Data/Data.hpp>
#include <platform/Data/Enum.hpp>
#include <platform/Data/Typeable.hpp>

using namespace platform;

namespace ddecl {
struct SystemTime {
  Int systemSeconds;
  std::uint32_t systemNanoseconds;
};
// A sum with a prefix and an infix alternative.
struct Shape {
  // Selects the alternative: radius matters when it is true, left and right when it is false. The
  // makers below set the unused members to zero.
  bool isCircle;
  double radius;
  Int left, right;
};
template <class A>
struct Box {
  A content;
};
}  // namespace ddecl

template <>
struct platform::Declare<ddecl::SystemTime> {
  // The type has a single constructor, so product needs neither a maker nor a test for the
  // alternative. The field order given here is the order in which children are visited.
  static constexpr auto value = decl::dataType<ddecl::SystemTime>(
      "SystemTime", "Data.Time.Clock.System", "horolo",
      decl::product<ddecl::SystemTime>(
          "MkSystemTime", decl::field<&ddecl::SystemTime::systemSeconds>("systemSeconds", Strictness::Strict),
          decl::field<&ddecl::SystemTime::systemNanoseconds>("systemNanoseconds", Strictness::Strict)));
};
template <>
struct platform::Declare<ddecl::Shape> {
  // The order of the alternatives fixes their indices: Circle is 1 and :-: is 2. Each gives a
  // maker, a test that recognises its values, and its fields in the maker's parameter order.
  // Exactly one test must hold for a value, which the two opposite checks of isCircle ensure.
  static constexpr auto value = decl::dataType<ddecl::Shape>(
      "Shape", "Geo", "geo",
      decl::constructor<ddecl::Shape>(
          "Circle", [](double r) { return ddecl::Shape{true, r, 0, 0}; }, [](const ddecl::Shape& s) { return s.isCircle; },
          decl::field<&ddecl::Shape::radius>()),
      decl::infixConstructor<ddecl::Shape>(
          ":-:", Fixity{Associativity::LeftAssociative, 6},
          [](Int l, Int r) { return ddecl::Shape{false, 0, l, r}; }, [](const ddecl::Shape& s) { return !s.isCircle; },
          decl::field<&ddecl::Shape::left>(), decl::field<&ddecl::Shape::right>()));
};
template <class A>
struct platform::Declare<ddecl::Box<A>> {
  using Arguments = std::tuple<A>;
  // Arguments above names the type parameters, which the name "Box" alone does not reveal; the
  // type representation of Box<Int> needs them to print its argument.
  static constexpr auto value = decl::newtype<ddecl::Box<A>>(
      "Box", "Data.Box", "boxes", decl::product<ddecl::Box<A>>("MkBox", decl::field<&ddecl::Box<A>::content>("content")));
};

namespace {

TEST(Declare, DescriptorFromTheOneDeclaration) {
  const DataType& dt = dataTypeOf<ddecl::SystemTime>();
  EXPECT_EQ(dt.name(), "Data.Time.Clock.System.SystemTime");
  EXPECT_EQ(dt.tyconName(), "SystemTime");
  EXPECT_EQ(dt.tyconModule(), "Data.Time.Clock.System");
  ASSERT_EQ(dt.maxConstrIndex(), 1);
  const Constr c = toConstr(ddecl::SystemTime{-5, 7});
  EXPECT_EQ(showConstr(c), "MkSystemTime");
  EXPECT_EQ(c.index(), 1);
  EXPECT_EQ(c.fields(), (std::vector<std::string>{"systemSeconds", "systemNanoseconds"}));
  EXPECT_EQ(c.fixity(), ConstrFixity::Prefix);
  EXPECT_TRUE(dt.readConstr("MkSystemTime").has_value());
  // Lookup goes by constructor name, so the type's own name finds nothing.
  EXPECT_FALSE(dt.readConstr("SystemTime").has_value());
  EXPECT_TRUE(Declare<ddecl::Box<Int>>::value.isNewtype);
  // The outer std::get after the inner one reads the first field of the first constructor,
  // straight from the compile-time declaration.
  EXPECT_EQ(std::get<0>(std::get<0>(Declare<ddecl::SystemTime>::value.constructors).fields).strictness,
            Strictness::Strict);

  const DataType& shapes = dataTypeOf<ddecl::Shape>();
  EXPECT_EQ(shapes.indexConstr(2).name(), ":-:");
  EXPECT_EQ(shapes.indexConstr(2).fixity(), ConstrFixity::Infix);
  // Circle has one child, but its field was declared without a name, so the list of names is
  // empty.
  EXPECT_TRUE(shapes.indexConstr(1).fields().empty());
  // Constructors of algebraic types compare without the field values: the descriptor's entry
  // carries none and still equals the one taken from a value.
  EXPECT_EQ(toConstr(ddecl::Shape{false, 0, 1, 2}), shapes.indexConstr(2));
  EXPECT_THROW((void)shapes.indexConstr(3), ErrorCall);
}

TEST(Declare, ChildQueriesMapsAndRebuild) {
  const ddecl::SystemTime t{-5, 7};
  auto asText = [](const auto& child) { return showUtf8(child); };
  EXPECT_EQ(Data<ddecl::SystemTime>::gmapQ<std::string>(t, asText), (std::vector<std::string>{"-5", "7"}));
  // Child positions count from 0, unlike constructor indices, so 1 is the second field.
  EXPECT_EQ(Data<ddecl::SystemTime>::gmapQi<std::string>(1, t, asText), "7");
  try {
    (void)Data<ddecl::SystemTime>::gmapQi<std::string>(2, t, asText);
    // Reached only if the call above returns. Position 2 is one past the last child and has to
    // throw.
    ADD_FAILURE();
  } catch (const ErrorCall& e) {
    EXPECT_EQ(e.message(), U"Maybe.fromJust: Nothing");
  }
  // The cast keeps each result in its child's own type, so the same lambda serves the signed
  // seconds and the unsigned nanoseconds.
  auto doubled = Data<ddecl::SystemTime>::gmapT(t, [](const auto& x) { return static_cast<std::decay_t<decltype(x)>>(x * 2); });
  EXPECT_EQ(doubled.systemSeconds, -10);
  EXPECT_EQ(doubled.systemNanoseconds, 14u);
  auto left = Data<ddecl::SystemTime>::gmapQl(t, [](std::string a, std::string b) { return "(" + a + "," + b + ")"; },
                                              std::string("z"), asText);
  auto right = Data<ddecl::SystemTime>::gmapQr(t, [](std::string a, std::string b) { return "(" + a + "," + b + ")"; },
                                               std::string("z"), asText);
  // The nesting reveals the direction. The left fold starts with z and takes -5 first; the right
  // fold combines 7 with z first and -5 last.
  EXPECT_EQ(left, "((z,-5),7)");
  EXPECT_EQ(right, "(-5,(7,z))");
  // rebuild the infix alternative from its constructor, children produced in order
  int next = 0;
  auto built = Data<ddecl::Shape>::gunfold(dataTypeOf<ddecl::Shape>().indexConstr(2), [&](auto tag) {
    using C = typename decltype(tag)::type;
    // The counter rises before each use, so the first child asked for gets 10 and the second 20.
    // Swapped values below would mean the children were requested out of order.
    return static_cast<C>(++next * 10);
  });
  EXPECT_FALSE(built.isCircle);
  EXPECT_EQ(built.left, 10);
  EXPECT_EQ(built.right, 20);
  EXPECT_EQ(Data<ddecl::Shape>::gmapQ<std::string>(ddecl::Shape{true, 1.5, 0, 0}, asText),
            (std::vector<std::string>{"1.5"}));
  EXPECT_EQ(toConstr(Int(42)).name(), "42");
  EXPECT_EQ(dataTypeOf<Int>().readConstr("-3")->intValue(), -3);
  // An integral constructor is named by its value and has no place in a list of alternatives, so
  // asking for its index throws.
  EXPECT_THROW((void)toConstr(Int(1)).index(), ErrorCall);
}

TEST(Declare, TypeRepresentationFromTheDeclaration) {
  const TypeRep r = typeRep<ddecl::SystemTime>();
  EXPECT_EQ(showTypeRep(r), U"SystemTime");
  EXPECT_EQ(typeRepTyCon(r).tyConModule(), "Data.Time.Clock.System");
  EXPECT_EQ(typeRepTyCon(r).tyConPackage(), "horolo");
  EXPECT_TRUE(sameTypeRep(r.kind(), typeRepOfType()));
  // The list argument brings its own brackets and needs no parentheses, while Box Int inside Maybe
  // does.
  EXPECT_EQ(showTypeRep(typeRep<ddecl::Box<std::vector<Int>>>()), U"Box [Int]");
  EXPECT_EQ(showTypeRep(typeRep<std::optional<ddecl::Box<Int>>>()), U"Maybe (Box Int)");
  EXPECT_EQ(showTypeRep(typeRep<std::pair<Int, String>>()), U"(Int,[Char])");
  EXPECT_EQ(showTypeRep(typeRep<std::tuple<>>()), U"()");
  // The arrow groups to the right, so a function as the result prints bare, and only a function in
  // argument position, as in the next check, is parenthesised.
  EXPECT_EQ(showTypeRep(mkFunTy(typeRep<Int>(), mkFunTy(typeRep<bool>(), typeRep<Char>()))), U"Int -> Bool -> Char");
  EXPECT_EQ(showTypeRep(mkFunTy(mkFunTy(typeRep<Int>(), typeRep<Int>()), typeRep<Int>())), U"(Int -> Int) -> Int");
  EXPECT_TRUE(typeRep<ddecl::Box<Int>>() == typeRep<ddecl::Box<Int>>());
  EXPECT_FALSE(typeRep<ddecl::Box<Int>>() == typeRep<ddecl::Box<bool>>());
  EXPECT_NE(typeRep<ddecl::SystemTime>().fingerprint(), typeRep<ddecl::Shape>().fingerprint());
  // Box's kind is Type -> Type: applying it to Int gives kind Type
  const TypeRep box = typeRep<ddecl::Box<Int>>().function();
  EXPECT_EQ(box.kind().form(), TypeRep::Form::TrFun);
  EXPECT_TRUE(sameTypeRep(typeRep<ddecl::Box<Int>>().kind(), typeRepOfType()));
  // taking apart and rebuilding keeps the identity, function types included
  for (const TypeRep& t : {typeRep<ddecl::Box<Int>>(), mkFunTy(typeRep<Int>(), typeRep<bool>()), typeRepOfType()}) {
    auto parts = splitApp(t);
    // Stops the test if t did not split into a pair; std::get on the next line would throw in that
    // case.
    ASSERT_TRUE((std::holds_alternative<std::pair<TypeRep, TypeRep>>(parts)));
    auto [f, x] = std::get<std::pair<TypeRep, TypeRep>>(parts);
    // mkTrAppChecked must give back the same representation from the two halves, even when the
    // application is a function type or Type itself.
    EXPECT_TRUE(sameTypeRep(mkTrAppChecked(f, x), t));
  }
  EXPECT_EQ(showUtf8(typeRepOfType().fingerprint()).size(), 32u);
}

}  // namespace
