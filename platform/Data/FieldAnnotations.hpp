#pragma once
// The unpacking and strictness annotations written on a constructor field in the source:
// shared by the generic representation's selector metadata and the reflection syntax tree.

namespace platform {

enum class SourceUnpackedness { NoSourceUnpackedness, SourceNoUnpack, SourceUnpack };
enum class SourceStrictness { NoSourceStrictness, SourceLazy, SourceStrict };

}  // namespace platform
