#pragma once

#include <iosfwd>

namespace app {

class Runtime;

// Lets the game play itself through the drags and taps a person makes, then reports what it did.
// Returns the process exit code.
int Autoplay(Runtime& runtime, std::ostream& report);

}  // namespace app
