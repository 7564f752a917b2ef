#include "app/CheckLevelCommand.h"

#include "backend/sdl/SdlFonts.h"
#include "core/LevelCheck.h"

#include <ostream>
#include <string>
#include <unordered_map>

namespace app {

int CheckLevelCommand(const std::vector<std::string>& files, std::ostream& out) {
    // A sprite resolves when the emoji font draws it; without the font only its form is checked.
    backend::SdlFonts fonts;
    std::unordered_map<std::string, bool> known;
    trove::CheckOptions options;
    if (fonts.HasEmojiFont()) {
        options.spriteAvailable = [&](std::string_view utf8) {
            auto [it, fresh] = known.try_emplace(std::string(utf8), false);
            if (fresh) it->second = fonts.RenderEmoji(utf8).has_value();
            return it->second;
        };
    } else {
        out << "check-level: no colour emoji font; sprites are checked by form only\n";
    }
    size_t faults = 0;
    for (const auto& file : files) {
        for (const auto& line : trove::CheckLevelFile(file, options)) {
            out << line << "\n";
            ++faults;
        }
    }
    return faults == 0 ? 0 : 1;
}

}  // namespace app
