#pragma once
// The platform has nothing of its own here and nothing is added.
