#pragma once

// The key enumeration lives in the core, so the window layer and the widgets share it.
#include "engine/core/Key.h"
