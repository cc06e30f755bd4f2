/*
 * Holds the parts of the map that need no key or value type: the stops, the names and word
 * literals of lifted code, and the reflection descriptors. The stops share one helper that raises
 * the platform's error with a fixed source position. Lifting and evaluation use the same name
 * functions, so the second recognises what the first writes.
 */
#include <trievo/Data/HashMap/Internal.hpp>

namespace trievo {

namespace detail {

namespace {
// The position runs from c1 to c2 on one line; its frame is pushed onto cs, so the stack
// keyNotFound receives is kept.
[[noreturn]] void stopAt(std::string_view message, std::int64_t line, std::int64_t c1, std::int64_t c2,
                         const platform::CallStack& cs = {}) {
  platform::SrcLoc loc{platform::ascii(packageName), platform::ascii(internalModule), platform::ascii("./Data/HashMap/Internal"),
                       line, c1, line, c2};
  platform::error(platform::ascii(message), cs.push(platform::ascii("error"), std::move(loc)));
}
}  // namespace

void keyNotFound(const platform::CallStack& cs) { stopAt("Data.HashMap.Internal.(!): key not found", 774, 16, 21, cs); }

void gunfoldError() { stopAt("gunfold", 335, 14, 19); }

void cmpImpossible() { stopAt("cmp: Should never happen, leavesAndCollisions includes non Leaf / Collision", 489, 14, 19); }

platform::Name nodeConName(std::string_view occ) {
  return platform::mkNameG(platform::NameSpace::DataName, platform::ascii(packageName), platform::ascii(internalModule),
                           platform::ascii(occ));
}

platform::Name arrayFromListName() {
  return platform::mkNameG(platform::NameSpace::VarName, platform::ascii(packageName), platform::ascii("Data.HashMap.Internal.Array"),
                           platform::ascii("fromList'"));
}

platform::Exp wordLitE(std::uint64_t w) { return platform::integerLitE(platform::Integer(w)); }

std::uint64_t evalWord(const platform::Exp& e) {
  platform::Integer n = platform::detail::evalIntegerLiteral(e);
  // Checked before the conversion, which wraps: -1 would otherwise come back as
  // 18446744073709551615, and 2^64 as 0.
  if (n < platform::Integer(0) || n > platform::Integer(std::numeric_limits<std::uint64_t>::max()))
    platform::detail::evalMismatch("a word literal", e);
  return n.toWordWrapping();
}

}  // namespace detail

const platform::DataType& hashMapDataType() {
  // Built once, on the first call, and never deleted, so references to it stay valid until the
  // program ends.
  static const platform::DataType* dt = [] {
    auto* t = new platform::DataType("Data.HashMap.Internal.HashMap", platform::DataRepKind::AlgRep);
    t->addConstructor("fromList", {}, platform::ConstrFixity::Prefix);
    return t;
  }();
  return *dt;
}

// Constructors are numbered from 1, the index gunfold also tests for.
const platform::Constr& fromListConstr() { return hashMapDataType().indexConstr(1); }

void test_bottom() { detail::stopAt("Data.HashMap.alterF internal error: hit test_bottom", 1285, 15, 20); }

void bogusRaw() { detail::stopAt("Data.HashMap.alterF internal error: hit bogus#", 1288, 12, 17); }

}  // namespace trievo
