/*
 * Supplies the non-template helpers behind printing, reading and reflecting fixed points. When a
 * layer is printed, putHole marks each position in its text and splitHoles later cuts the text at
 * those marks, so the two must agree on the markers and on decimal digits.
 */
#include <recursa/Data/Fix.hpp>

#include <string>

namespace recursa {

const platform::DataType& fixDataType() {
  // Built once on first use, even under concurrent calls, and not deleted, so the returned
  // reference stays valid through static destruction.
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

namespace {
constexpr platform::Char holeOpen = U'\uFDD0';
constexpr platform::Char holeClose = U'\uFDD1';
}  // namespace

void putHole(std::size_t index, platform::String& out) {
  out.push_back(holeOpen);
  const std::string digits = std::to_string(index);
  for (char c : digits) out.push_back(static_cast<platform::Char>(c));
  out.push_back(holeClose);
}

void splitHoles(const platform::String& s, const std::function<void(platform::String)>& text,
                const std::function<void(std::size_t)>& hole) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t open = s.find(holeOpen, start);
    if (open == platform::String::npos) break;
    const std::size_t close = s.find(holeClose, open);
    // An opening marker with no closing one stays in the final text piece.
    if (close == platform::String::npos) break;
    if (open > start) text(s.substr(start, open - start));
    std::size_t index = 0;
    // The digits 12 give 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
    for (std::size_t i = open + 1; i < close; ++i) index = index * 10 + static_cast<std::size_t>(s[i] - U'0');
    hole(index);
    start = close + 1;
  }
  if (start < s.size()) text(s.substr(start));
}

platform::ReadPrec<platform::readp::Unit> expectWords(std::vector<std::string_view> words) {
  // pure consumes no input, so an empty word list succeeds at once.
  platform::ReadPrec<platform::readp::Unit> p = platform::readprec::pure(platform::readp::Unit{});
  for (std::string_view w : words) p = p.then(platform::readprec::expectP(platform::Lexeme::ident(w)));
  return p;
}

}  // namespace recursa::detail
