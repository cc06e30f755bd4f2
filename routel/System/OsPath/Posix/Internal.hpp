#pragma once
// The POSIX path rules over `PosixString`: the operations of routel::Posix, which take
// `PosixString` (and `OsString`) as well as character strings.
#include <routel/System/Routel/Posix.hpp>
