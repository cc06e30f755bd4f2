#pragma once
// The file-system operations on platform paths (`OsPath`), all in namespace foldera.
#include <foldera/System/Directory/Internal/Common.hpp>
#include <foldera/System/Directory/OsPath/Copy.hpp>
#include <foldera/System/Directory/OsPath/Create.hpp>
#include <foldera/System/Directory/OsPath/Current.hpp>
#include <foldera/System/Directory/OsPath/Links.hpp>
#include <foldera/System/Directory/OsPath/Locations.hpp>
#include <foldera/System/Directory/OsPath/Permissions.hpp>
#include <foldera/System/Directory/OsPath/Query.hpp>
#include <foldera/System/Directory/OsPath/Rename.hpp>
#include <foldera/System/Directory/OsPath/Search.hpp>
#include <foldera/System/Directory/OsPath/Times.hpp>
