#include <gtest/gtest.h>

#include <platform/Data/Data.hpp>
#include <platform/Data/Generic.hpp>
#include <platform/Data/Typeable.hpp>

#include "fixture.hpp"

using namespace reflix;
using namespace reflix::test;

namespace {

TEST(Reflection, DescriptorsOfTheEnumerations) {
  const P::DataType& dt = P::dataTypeOf<DatatypeVariant>();
  EXPECT_EQ(dt.name(), "Language.Hostlang.Metra.Datatype.DatatypeVariant");
  EXPECT_EQ(dt.maxConstrIndex(), 5);
  P::Constr c = P::toConstr(DatatypeVariant::TypeData);
  EXPECT_EQ(c.index(), 5);
  EXPECT_EQ(P::showConstr(c), "TypeData");
  EXPECT_EQ(P::toConstr(Strictness::Lazy).index(), 2);
  EXPECT_EQ(P::dataTypeOf<FieldStrictness>().name(), "Language.Hostlang.Metra.Datatype.FieldStrictness");
  P::Constr fs = P::toConstr(FieldStrictness{Unpackedness::Unpack, Strictness::Lazy});
  auto labels = fs.fields();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0], "fieldUnpackedness");
  EXPECT_EQ(labels[1], "fieldStrictness");
  EXPECT_EQ(P::showTypeRep(P::typeRep<Unpackedness>()), U"Unpackedness");
}

TEST(Reflection, GenericRoundTrips) {
  for (int i = 0; i < 5; ++i) {
    auto v = static_cast<DatatypeVariant>(i);
    EXPECT_EQ(P::to<DatatypeVariant>(P::from(v)), v);
  }
  FieldStrictness f{Unpackedness::NoUnpack, Strictness::Strict};
  EXPECT_EQ(P::to<FieldStrictness>(P::from(f)), f);
}

}  // namespace
