#pragma once
// `IsString<T>`: the types that a character string literal can stand for, with the one slot
// `fromString` (a `String` in, a T out). Instances: `String` itself and `Text` (through
// `pack`, so lone surrogates become U+FFFD).
#include <platform/Data/String.hpp>
#include <platform/Data/Text.hpp>

namespace platform {

template <class T>
struct IsString {};

template <class T, class Self>
struct IsStringBase {
  static constexpr bool isInstance = true;
};
template <class T>
concept IsStringInstance = IsString<T>::isInstance;

template <IsStringInstance T>
T fromString(const String& s) {
  return IsString<T>::fromString(s);
}

template <>
struct IsString<String> : IsStringBase<String, IsString<String>> {
  static String fromString(const String& s) { return s; }
};
template <>
struct IsString<Text> : IsStringBase<Text, IsString<Text>> {
  static Text fromString(const String& s) { return pack(s); }
};

}  // namespace platform
