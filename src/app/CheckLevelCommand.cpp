#include "app/CheckLevelCommand.h"

#include <ostream>

namespace app {

int CheckLevelCommand(const std::vector<std::string>& files, std::ostream& out) {
    (void)files;
    out << "check-level: not wired yet\n";
    return 1;
}

}  // namespace app
