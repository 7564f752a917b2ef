#pragma once

#include "app/Runtime.h"

namespace app {

// Opens the game's window and plays until it is closed. Returns the exit code.
int RunWindow(const RuntimeOptions& options);

}  // namespace app
