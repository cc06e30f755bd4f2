/*
 * Supplies the global names and the shared expression builders that the liftings use. The
 * evaluators compare against these same name functions, so changing a module or text here changes
 * what is produced and what is accepted together.
 */
#include <platform/Language/Reflect/Lift.hpp>

namespace platform {

namespace {
Name baseData(std::string_view module, std::string_view occ) { return mkNameG_d(platformPackage, module, occ); }
}  // namespace

Name trueName() { return baseData("Data.Bool", "True"); }
Name falseName() { return baseData("Data.Bool", "False"); }
Name nothingName() { return baseData("Data.Maybe", "Nothing"); }
Name justName() { return baseData("Data.Maybe", "Just"); }
Name leftName() { return baseData("Data.Either", "Left"); }
Name rightName() { return baseData("Data.Either", "Right"); }
Name ltName() { return baseData("Data.Ord", "LT"); }
Name eqName() { return baseData("Data.Ord", "EQ"); }
Name gtName() { return baseData("Data.Ord", "GT"); }

namespace {
String tupleText(std::size_t arity) {
  String s = U"(";
  // The guard keeps `arity - 1` from wrapping around at 0. Arity 3 gives two commas, "(,,)", while
  // 0 and 1 both give "()".
  if (arity > 1) s.append(arity - 1, U',');
  s.push_back(U')');
  return s;
}
}  // namespace

Name tupleDataName(std::size_t arity) {
  return mkNameG(NameSpace::DataName, ascii(platformPackage), U"Data.Tuple", tupleText(arity));
}
Name tupleTypeName(std::size_t arity) {
  return mkNameG(NameSpace::TcClsName, ascii(platformPackage), U"Data.Tuple", tupleText(arity));
}
// These are variables, not constructors, so they take the value name space; the evaluator likewise
// looks for them under a `VarE`.
Name strictApplyName() { return mkNameG_v(platformPackage, "Prelude", "$!"); }
Name applyName() { return mkNameG_v(platformPackage, "Prelude", "$"); }
Name packTextName() { return mkNameG_v(platformPackage, "Data.Text", "pack"); }

Exp integerLitE(Integer n) { return LitE{IntegerL{std::move(n)}}; }

// The head is captured by value because the computation may run after this call has returned.
Q<Exp> applyLifted(Exp head, std::vector<Q<Exp>> args) {
  return sequenceQ(std::move(args)).fmap([head = std::move(head)](std::vector<Exp> es) { return appsE(head, es); });
}

namespace detail {
Q<Exp> liftedTuple(std::vector<Q<Exp>> parts) {
  return sequenceQ(std::move(parts)).fmap([](std::vector<Exp> es) -> Exp {
    std::vector<std::optional<Exp>> components;
    components.reserve(es.size());
    // `TupE` holds optional components so that it can also express sections; a lifted tuple fills
    // every one.
    for (auto& e : es) components.emplace_back(std::move(e));
    return TupE{std::move(components)};
  });
}
}  // namespace detail

}  // namespace platform
