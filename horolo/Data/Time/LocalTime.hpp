#pragma once
// The local-time modules in one include: zones, times of day, local and zoned time and
// calendar differences with time.
#include <horolo/Data/Time/LocalTime/Internal/CalendarDiffTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/LocalTime.hpp>
#include <horolo/Data/Time/LocalTime/Internal/TimeOfDay.hpp>
#include <horolo/Data/Time/LocalTime/Internal/TimeZone.hpp>
#include <horolo/Data/Time/LocalTime/Internal/ZonedTime.hpp>
