#pragma once
// Short byte strings of 16-bit units with a list interface (`routel::ShortWord16`).
#include <routel/System/OsPath/Data/ByteString/Short/Word16/Hidden.hpp>
