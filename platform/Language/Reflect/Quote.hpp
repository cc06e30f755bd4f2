#pragma once
// Quasi-quoters: literal syntax of a library's own, turned into syntax of the model when the
// code generator runs.
//
// A `QuasiQuoter` holds four quoters, one per syntactic position, in this order:
// expression, pattern, type, declaration. Each takes the quoted text and gives a Q
// computation of the syntax for that position. A position a quoter does not support fails
// in Q; `expressionOnly` builds the record of a quoter that supports expressions alone,
// whose other positions fail with the platform's messages:
//   "illegal QuasiQuote (allowed as expression only, used as a pattern)"
//   "illegal QuasiQuote (allowed as expression only, used as a type)"
//   "illegal QuasiQuote (allowed as expression only, used as a declaration)"
#include <functional>
#include <vector>

#include <platform/Data/String.hpp>
#include <platform/Language/Reflect/Q.hpp>
#include <platform/Language/Reflect/Syntax.hpp>

namespace platform {

struct QuasiQuoter {
  std::function<Q<Exp>(const String&)> quoteExp;
  std::function<Q<Pat>(const String&)> quotePat;
  std::function<Q<Type>(const String&)> quoteType;
  std::function<Q<std::vector<Dec>>(const String&)> quoteDec;
};

// The failure messages of a quoter used outside the expression position.
String illegalQuasiQuotePattern();
String illegalQuasiQuoteType();
String illegalQuasiQuoteDeclaration();

// A quoter for expressions only; the other three positions fail with the messages above.
QuasiQuoter expressionOnly(std::function<Q<Exp>(const String&)> quoteExp);

}  // namespace platform
