#pragma once
// The platform's fixed texts: the messages that every library shares, given once so that no
// library keeps a private copy. Each is ASCII; `ascii()` turns one into a String.
#include <string_view>

namespace platform::texts {

// Whole-input reading found no complete reading, or more than one.
inline constexpr std::string_view noParse = "Prelude.read: no parse";
inline constexpr std::string_view ambiguousParse = "Prelude.read: ambiguous parse";

// The index-range error: "Ix{" type "}.index: Index (" index ") out of range (" bounds ")".
inline constexpr std::string_view indexErrorPrefix = "Ix{";
inline constexpr std::string_view indexErrorMiddle = "}.index: Index (";
inline constexpr std::string_view indexErrorBounds = ") out of range (";
inline constexpr std::string_view indexErrorSuffix = ")";

// Folds of an empty structure that need at least one element.
inline constexpr std::string_view foldr1Empty = "foldr1: empty structure";
inline constexpr std::string_view foldl1Empty = "foldl1: empty structure";
inline constexpr std::string_view maximumEmpty = "maximum: empty structure";
inline constexpr std::string_view minimumEmpty = "minimum: empty structure";
// The same for the list functions that name the list.
inline constexpr std::string_view headEmpty = "Prelude.head: empty list";
inline constexpr std::string_view tailEmpty = "Prelude.tail: empty list";
inline constexpr std::string_view lastEmpty = "Prelude.last: empty list";
inline constexpr std::string_view initEmpty = "Prelude.init: empty list";

// Repetition of a semigroup value with a count below one.
inline constexpr std::string_view stimesNonPositive = "stimes: positive multiplier expected";
// The same for a monoid, where zero copies are the empty value and only negatives fail.
inline constexpr std::string_view stimesNegative = "stimes: negative multiplier";

// A missing optional value taken out by force.
inline constexpr std::string_view fromJustNothing = "Maybe.fromJust: Nothing";

// A value that was never defined, demanded.
inline constexpr std::string_view undefined = "Prelude.undefined";

// Child access of a data descriptor with a child number the constructor does not have: the
// default query looks the child up as an optional value and takes its content, so it stops
// as taking the content of an absent optional value does.
inline constexpr std::string_view gmapQiOutOfRange = fromJustNothing;

// The derived enumeration messages: prefix, type name, suffix (see Data/Enum.hpp).
inline constexpr std::string_view enumSuccPrefix = "succ{";
inline constexpr std::string_view enumSuccSuffix = "}: tried to take `succ' of last tag in enumeration";
inline constexpr std::string_view enumPredPrefix = "pred{";
inline constexpr std::string_view enumPredSuffix = "}: tried to take `pred' of first tag in enumeration";
inline constexpr std::string_view enumToEnumPrefix = "toEnum{";
inline constexpr std::string_view enumToEnumMiddle = "}: tag (";
inline constexpr std::string_view enumToEnumRange = ") is outside of enumeration's range (0,";
inline constexpr std::string_view enumToEnumSuffix = ")";

// A record field read from a value of an alternative that lacks it: this text, then the
// field's name.
inline constexpr std::string_view recordSelectorPrefix = "No match in record selector ";

}  // namespace platform::texts
