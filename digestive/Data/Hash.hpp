#pragma once
// The hash value, its class and the rolling hash together.
#include <digestive/Data/Hash/Base.hpp>
#include <digestive/Data/Hash/Instances.hpp>
#include <digestive/Data/Hash/Rolling.hpp>
