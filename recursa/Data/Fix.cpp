#include <recursa/Data/Fix.hpp>

namespace recursa {

const platform::DataType& fixDataType() {
  static const platform::DataType* dt = [] {
    auto* d = new platform::DataType("Data.Fix.Fix", platform::DataRepKind::AlgRep);
    d->addConstructor("Fix", {"unFix"}, platform::ConstrFixity::Prefix);
    return d;
  }();
  return *dt;
}

}  // namespace recursa

namespace recursa::detail {

void showWrapped(std::string_view name, int precedence, platform::String& out, const std::function<void()>& body) {
  platform::showParen(precedence > 10, out, [&] {
    platform::showString(name, out);
    out.push_back(U' ');
    body();
  });
}

platform::ReadPrec<platform::readp::Unit> expectWords(std::vector<std::string_view> words) {
  platform::ReadPrec<platform::readp::Unit> p = platform::readprec::pure(platform::readp::Unit{});
  for (std::string_view w : words) p = p.then(platform::readprec::expectP(platform::Lexeme::ident(w)));
  return p;
}

}  // namespace recursa::detail
