#pragma once
// The platform's strings (`OsString`, `OsChar`) with their conversions and the literal
// `osstr`; the POSIX and Windows forms are in routel::Posix and routel::Windows.
#include <routel/System/OsString/Internal/Hidden.hpp>
#include <routel/System/OsString/Internal/Types/Hidden.hpp>
#include <routel/System/OsString/Posix/Hidden.hpp>
#include <routel/System/OsString/Windows/Hidden.hpp>
