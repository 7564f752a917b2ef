#pragma once

// The saved keys live together in SavedKeys.h.
#include "game/core/SavedKeys.h"
