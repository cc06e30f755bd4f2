#pragma once
// The whole calendar and time interface in one include: the calendar library with this
// layer's own calendar operations and parse entry points.
#include <horolo/Data/Time/Clock.hpp>
#include <horolo/Data/Time/LocalTime.hpp>
#include <horoshim/Data/Time/Calendar/Compat.hpp>
#include <horoshim/Data/Time/Calendar/Julian/Compat.hpp>
#include <horoshim/Data/Time/Calendar/Month/Compat.hpp>
#include <horoshim/Data/Time/Calendar/Quarter/Compat.hpp>
#include <horoshim/Data/Time/Format/Compat.hpp>
