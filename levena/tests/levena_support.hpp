#pragma once
// Shared helpers of the distance tests: a plain reference programme, the algorithms under
// test behind one signature, and random strings from small alphabets.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <levena/Text/Levena.hpp>
#include <levena/Text/Levena/Bits.hpp>
#include <levena/Text/Levena/STUArray.hpp>
#include <levena/Text/Levena/SquareSTUArray.hpp>
#include <platform/Control/Exception.hpp>

namespace levena_test {

using levena::Char;
using levena::Int;
using levena::String;

// The textbook matrix over std::vector, with weights given as plain functions.
struct Weights {
  std::function<Int(Char)> del = [](Char) { return Int{1}; };
  std::function<Int(Char)> ins = [](Char) { return Int{1}; };
  std::function<Int(Char, Char)> sub = [](Char, Char) { return Int{1}; };
  std::function<Int(Char, Char)> tra = [](Char, Char) { return Int{1}; };
};
inline Int referenceDistance(const String& x, const String& y, bool transpose, const Weights& w = {}) {
  const std::size_t m = x.size(), n = y.size();
  std::vector<std::vector<Int>> d(m + 1, std::vector<Int>(n + 1, 0));
  for (std::size_t i = 1; i <= m; ++i) d[i][0] = d[i - 1][0] + w.del(x[i - 1]);
  for (std::size_t j = 1; j <= n; ++j) d[0][j] = d[0][j - 1] + w.ins(y[j - 1]);
  for (std::size_t j = 1; j <= n; ++j)
    for (std::size_t i = 1; i <= m; ++i) {
      Int v = std::min(d[i - 1][j] + w.del(x[i - 1]), d[i][j - 1] + w.ins(y[j - 1]));
      v = std::min(v, d[i - 1][j - 1] + (x[i - 1] == y[j - 1] ? 0 : w.sub(x[i - 1], y[j - 1])));
      if (transpose && i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        v = std::min(v, d[i - 2][j - 2] + w.tra(x[i - 1], y[j - 1]));
      d[i][j] = v;
    }
  return d[m][n];
}

// The record that matches the weights, every field a function.
inline levena::EditCosts variableCosts(const Weights& w) {
  using levena::CharPair;
  using levena::VariableCost;
  return levena::EditCosts(VariableCost<Char>(w.del), VariableCost<Char>(w.ins),
                           VariableCost<CharPair>([f = w.sub](CharPair p) { return f(p.first, p.second); }),
                           VariableCost<CharPair>([f = w.tra](CharPair p) { return f(p.first, p.second); }));
}

// A string of len characters drawn from the alphabet.
inline String randomString(std::mt19937_64& g, std::size_t len, const String& alphabet) {
  String s;
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (std::size_t k = 0; k < len; ++k) s.push_back(alphabet[pick(g)]);
  return s;
}

// The message of the ErrorCall that f raises ("" when it raises none).
template <class F>
std::string errorMessage(F&& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return platform::toUtf8(e.message());
  }
  return "";
}

}  // namespace levena_test
