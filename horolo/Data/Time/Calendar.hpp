#pragma once
// The calendar modules in one include.
#include <horolo/Data/Time/Calendar/CalendarDiffDays.hpp>
#include <horolo/Data/Time/Calendar/Days.hpp>
#include <horolo/Data/Time/Calendar/Easter.hpp>
#include <horolo/Data/Time/Calendar/Gregorian.hpp>
#include <horolo/Data/Time/Calendar/Julian.hpp>
#include <horolo/Data/Time/Calendar/Month.hpp>
#include <horolo/Data/Time/Calendar/MonthDay.hpp>
#include <horolo/Data/Time/Calendar/OrdinalDate.hpp>
#include <horolo/Data/Time/Calendar/Private.hpp>
#include <horolo/Data/Time/Calendar/Quarter.hpp>
#include <horolo/Data/Time/Calendar/Types.hpp>
#include <horolo/Data/Time/Calendar/Week.hpp>
#include <horolo/Data/Time/Calendar/WeekDate.hpp>
