#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `trove check-level [--figures FILE] FILE...`: one line per fault, prefixed by the file; exit code 1
// on any fault. With a figures file, the measured difficulty of the files is written there.
int CheckLevelCommand(const std::vector<std::string>& files, std::ostream& out,
                      const std::string& figuresFile = {});

}  // namespace app
