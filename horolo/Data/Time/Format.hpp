#pragma once
// %-pattern formatting and parsing of the time types: `formatTime`, the `FormatTime` and
// `ParseTime` classes, `parseTimeM`, `parseTimeMultipleM`, `parseTimeOrError`, `readPTime`,
// `readSTime`, the locale, and the reading forms of the time types.
#include <horolo/Data/Time/Format/Format/Class.hpp>
#include <horolo/Data/Time/Format/Format/Instances.hpp>
#include <horolo/Data/Time/Format/Locale.hpp>
#include <horolo/Data/Time/Format/Parse.hpp>
#include <horolo/Data/Time/Format/Parse/Class.hpp>
#include <horolo/Data/Time/Format/Parse/Instances.hpp>
