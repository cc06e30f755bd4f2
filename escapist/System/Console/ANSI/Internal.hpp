#pragma once
// Whether a handle takes ANSI sequences (and colours), and the readers that collect a
// terminal's report from standard input within half a second.
//
// Two facts of the environment are read once per process and kept: whether TERM is
// exactly "dumb", and whether INSIDE_EMACS is set.
#include <optional>
#include <string_view>
#include <vector>

#include <escapist/System/Console/ANSI/Codes.hpp>
#include <platform/System/IO/Handle.hpp>

namespace escapist {

// Writable, a terminal device, and TERM not exactly "dumb" (consulted last).
bool hSupportsANSI(const platform::Handle& h);
bool hNowSupportsANSI(const platform::Handle& h);
// `hSupportsANSI`, or else INSIDE_EMACS set and TERM exactly "dumb" (on any handle).
bool hSupportsANSIColor(const platform::Handle& h);

// The text of a cursor position report read from standard input (CSI ... R), or the empty
// string when none is complete within the time-out.
String getReportedCursorPosition();
// The text of a layer colour report (OSC 10 or 11 ;rgb: ... BEL or ST), or the empty
// string. The underline layer has no report: ErrorCall "getReportedLayerColor does not
// support underlining.".
String getReportedLayerColor(ConsoleLayer layer);

namespace detail {

// The whole reply must arrive within this time.
inline constexpr Int reportTimeoutMicroseconds = 500000;

// Whether a TERM value (absent: unset) counts as not dumb.
bool notDumb(const std::optional<std::string>& term) noexcept;
bool notDumb();
bool insideEmacs();

// Reads from `in`: the start string (stopping at the first character that differs, which
// is kept), then characters until one of the terminators has been read. Everything read is
// returned; a time-out gives the empty string. No terminators: ErrorCall "getReport
// requires a list of terminating sequences.".
String getReport(const platform::Handle& in, std::u32string_view start, const std::vector<String>& terminators);
// The readers over a given input handle.
String getReportedCursorPosition(const platform::Handle& in);
String getReportedLayerColor(const platform::Handle& in, ConsoleLayer layer);

}  // namespace detail

}  // namespace escapist
