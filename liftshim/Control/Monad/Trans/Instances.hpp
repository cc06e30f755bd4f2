#pragma once
// The lifted classes with their instances for the platform's functors. The instances that
// older platform versions lacked are the platform's own here, so this header only brings
// them in.
#include <platform/Data/Classes.hpp>
#include <platform/Data/Functor/Compose.hpp>
#include <platform/Data/Functor/Const.hpp>
#include <platform/Data/Functor/Identity.hpp>
