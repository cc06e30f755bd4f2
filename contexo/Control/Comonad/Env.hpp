#pragma once
// The environment comonad in one include: the comonad classes and combinators, the
// environment capability (`ComonadEnv`, `asks`) and the environment transformer (`EnvT`,
// `Env`, `env`, `runEnv`, `runEnvT`, `lowerEnvT`, `local`). Defines nothing of its own.
#include <contexo/Control/Comonad.hpp>
#include <contexo/Control/Comonad/Env/Class.hpp>
#include <contexo/Control/Comonad/Hoist/Class.hpp>
#include <contexo/Control/Comonad/Trans/Class.hpp>
#include <contexo/Control/Comonad/Trans/Env.hpp>
