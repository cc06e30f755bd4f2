#pragma once
// The clock modules in one include: durations, UTC and POSIX time, universal time, the
// system clock and the clock readings (the C time structures and `getCTimeval` among them).
#include <horolo/Data/Time/Clock/Internal/AbsoluteTime.hpp>
#include <horolo/Data/Time/Clock/Internal/CTimespec.hpp>
#include <horolo/Data/Time/Clock/Internal/CTimeval.hpp>
#include <horolo/Data/Time/Clock/Internal/DiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/DurationClasses.hpp>
#include <horolo/Data/Time/Clock/Internal/NominalDiffTime.hpp>
#include <horolo/Data/Time/Clock/Internal/POSIXTime.hpp>
#include <horolo/Data/Time/Clock/Internal/SystemTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCDiff.hpp>
#include <horolo/Data/Time/Clock/Internal/UTCTime.hpp>
#include <horolo/Data/Time/Clock/Internal/UniversalTime.hpp>
#include <horolo/Data/Time/Clock/POSIX.hpp>
#include <horolo/Data/Time/Clock/System.hpp>
