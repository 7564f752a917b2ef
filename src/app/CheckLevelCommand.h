#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `trove check-level FILE...`: one line per fault, prefixed by the file; exit code 1 on any fault.
int CheckLevelCommand(const std::vector<std::string>& files, std::ostream& out);

}  // namespace app
