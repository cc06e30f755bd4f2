#pragma once
// The character loop shared by the character and escaping writers: before each character
// the free space is tested against the store's constant bound (never against the
// character's real length); when it does not fit the loop asks for a buffer of the bound
// and resumes at that character.
#include <cstddef>
#include <memory>
#include <utility>

#include <platform/Data/ByteString/Builder.hpp>
#include <platform/Data/String.hpp>
#include <platform/Data/Text.hpp>
#include <platform/Data/Text/Lazy.hpp>
#include <platform/Text/Show.hpp>

namespace quillbuf::detail {

using CharStore = platform::Word8* (*)(const platform::Char&, platform::Word8*) noexcept;

// Writes the characters [it, end) with store; keep holds what the iterators point into.
template <std::size_t Bound, CharStore Store, class Keep, class It>
platform::BuildSignal charLoop(const Keep& keep, It it, It end, platform::BufferRange r) {
  platform::Word8* op = r.next;
  for (; it != end; ++it) {
    if (static_cast<std::size_t>(r.end - op) < Bound)
      return platform::BuildSignal::bufferFull(Bound, op, [keep, it, end](platform::BufferRange r2) {
        return charLoop<Bound, Store>(keep, it, end, r2);
      });
    op = Store(*it, op);
  }
  return platform::BuildSignal::done(op);
}

template <std::size_t Bound, CharStore Store>
platform::Builder stringWith(platform::String s) {
  if (s.empty()) return platform::Builder();
  auto keep = std::make_shared<const platform::String>(std::move(s));
  return platform::Builder::step(
      [keep](platform::BufferRange r) { return charLoop<Bound, Store>(keep, keep->begin(), keep->end(), r); });
}

template <std::size_t Bound, CharStore Store>
platform::Builder textWith(const platform::Text& t) {
  if (t.empty()) return platform::Builder();
  return platform::Builder::step([t](platform::BufferRange r) { return charLoop<Bound, Store>(t, t.begin(), t.end(), r); });
}

template <std::size_t Bound, CharStore Store>
platform::Builder lazyTextWith(const platform::LazyText& t) {
  std::vector<platform::Builder> parts;
  for (const platform::Text& c : t.chunks()) parts.push_back(textWith<Bound, Store>(c));
  return platform::Builder::concat(std::span<const platform::Builder>(parts));
}

template <std::size_t Bound, CharStore Store, class T>
platform::Builder showWith(const T& v) {
  platform::String s;
  platform::Show<T>::showsPrec(0, v, s);
  return stringWith<Bound, Store>(std::move(s));
}

}  // namespace quillbuf::detail
