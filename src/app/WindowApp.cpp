#include "app/WindowApp.h"

#include <iostream>

namespace app {

int RunWindow(const RuntimeOptions& options) {
    (void)options;
    std::cerr << "trove: the window is not wired yet; use --headless\n";
    return 1;
}

}  // namespace app
