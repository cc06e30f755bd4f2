#pragma once
// Test helpers: keys with a chosen hash, trie order listings and the checker as oracle.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <platform/Data/String.hpp>
#include <trievo/Data/HashMap/Internal/Debug.hpp>
#include <trievo/Data/HashMap/Lazy.hpp>

namespace trievo_test {

// A key whose hash is chosen by the test. Keys are equal when their ids are; `tag` tells
// apart equal keys that are different objects.
struct CK {
  int id = 0;
  std::uint64_t h = 0;
  int tag = 0;
  friend bool operator==(const CK& a, const CK& b) { return a.id == b.id; }
};
struct CKHash {
  std::uint64_t operator()(const CK& k) const noexcept { return k.h; }
};
struct CKEq {
  bool operator()(const CK& a, const CK& b) const noexcept { return a.id == b.id; }
};
using CMap = trievo::HashMap<CK, int, CKHash, CKEq>;
// Integers hashed by their value modulo 32 (so 100 and 132 share a full hash).
struct CKHashInt {
  std::uint64_t operator()(std::int64_t x) const noexcept { return static_cast<std::uint64_t>(x) & 31; }
};

inline CK ck(int id, std::uint64_t h, int tag = 0) { return CK{id, h, tag}; }

}  // namespace trievo_test

// A test key prints as its id.
template <>
struct platform::Show<trievo_test::CK> : platform::ShowDefaults<trievo_test::CK> {
  static void showsPrec(int d, const trievo_test::CK& k, platform::String& out) { platform::Show<int>::showsPrec(d, k.id, out); }
};

// Test keys hash (salted) and order by their ids.
template <>
struct platform::Hashable<trievo_test::CK> : platform::HashableBase<trievo_test::CK, platform::Hashable<trievo_test::CK>> {
  static platform::Int hashWithSalt(platform::Int s, const trievo_test::CK& k) { return platform::hashMix(s, static_cast<std::uint64_t>(k.id)); }
};
template <>
struct platform::Ord<trievo_test::CK> : platform::OrdBase<trievo_test::CK, platform::Ord<trievo_test::CK>> {
  static platform::Ordering compare(const trievo_test::CK& a, const trievo_test::CK& b) { return platform::compare(a.id, b.id); }
};

namespace trievo_test {

inline CMap cmapOf(const std::vector<std::pair<CK, int>>& xs) { return trievo::fromList<CKHash, CKEq>(xs); }

// The message of the error call f raises ("" when it raises none).
inline std::string errorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::ErrorCall& e) {
    return platform::toUtf8(e.message());
  }
  return "";
}

// The entries in trie order.
template <class K, class V, class H, class E>
std::vector<std::pair<K, V>> entries(const trievo::HashMap<K, V, H, E>& m) {
  std::vector<std::pair<K, V>> out;
  auto f = [&](const K& k, const V& v) { out.emplace_back(k, v); };
  trievo::detail::forEachEntry<K, V>(m.root().raw(), f);
  return out;
}

template <class K, class V, class H, class E>
std::string validText(const trievo::HashMap<K, V, H, E>& m) {
  return platform::toUtf8(platform::show(trievo::valid(m)));
}

#define EXPECT_TRIE_VALID(m) EXPECT_EQ(::trievo_test::validText(m), "Valid")

}  // namespace trievo_test
