/*
 * Builds a quoter record in which only the expression slot does work; the other slots ignore the
 * quoted text.
 */
#include <platform/Language/Reflect/Quote.hpp>

namespace platform {

String illegalQuasiQuotePattern() { return U"illegal QuasiQuote (allowed as expression only, used as a pattern)"; }
String illegalQuasiQuoteType() { return U"illegal QuasiQuote (allowed as expression only, used as a type)"; }
String illegalQuasiQuoteDeclaration() {
  return U"illegal QuasiQuote (allowed as expression only, used as a declaration)";
}

QuasiQuoter expressionOnly(std::function<Q<Exp>(const String&)> quoteExp) {
  // Aggregate initialisation follows the field order of QuasiQuoter. Calling an unsupported slot
  // only returns a computation; QFail is thrown when that runs.
  return QuasiQuoter{
      std::move(quoteExp),
      [](const String&) { return fail<Pat>(illegalQuasiQuotePattern()); },
      [](const String&) { return fail<Type>(illegalQuasiQuoteType()); },
      [](const String&) { return fail<std::vector<Dec>>(illegalQuasiQuoteDeclaration()); },
  };
}

}  // namespace platform
