#pragma once
// Terminal descriptions and their capabilities: set-up, queries and output, cursor,
// colour, editing, effects and keys.
#include <capsdb/System/Console/Terminfo/Base.hpp>
#include <capsdb/System/Console/Terminfo/Color.hpp>
#include <capsdb/System/Console/Terminfo/Cursor.hpp>
#include <capsdb/System/Console/Terminfo/Edit.hpp>
#include <capsdb/System/Console/Terminfo/Effects.hpp>
#include <capsdb/System/Console/Terminfo/Keys.hpp>
