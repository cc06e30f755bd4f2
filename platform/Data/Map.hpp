#pragma once
// Printed forms of the ordered maps and sets (and so of integer maps): "fromList " and the
// list of pairs (or elements) in key order, parenthesised above precedence 10.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <platform/Text/Show.hpp>

namespace platform {

template <Showable K, Showable V, class C>
struct Show<std::map<K, V, C>> : ShowDefaults<std::map<K, V, C>> {
  static void showsPrec(int d, const std::map<K, V, C>& m, String& out) {
    std::vector<std::pair<K, V>> items(m.begin(), m.end());
    showFromList(d, out, items);
  }
};
template <Showable K, class C>
struct Show<std::set<K, C>> : ShowDefaults<std::set<K, C>> {
  static void showsPrec(int d, const std::set<K, C>& s, String& out) {
    std::vector<K> items(s.begin(), s.end());
    showFromList(d, out, items);
  }
};

}  // namespace platform
