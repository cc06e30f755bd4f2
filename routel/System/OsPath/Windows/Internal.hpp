#pragma once
// The Windows path rules over `WindowsString`: the operations of routel::Windows, which take
// `WindowsString` as well as character strings, and the unit case folding `toLower`.
#include <routel/System/Routel/Windows.hpp>
