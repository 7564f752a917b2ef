/*
 * Checks the form of each level file, then parses and measures those that pass, provided a colour
 * emoji font is present. Faults from both stages are printed and added to one count, which settles
 * the exit code. The figures gathered on the way are written as one document after the last file.
 */
#include "app/CheckLevelCommand.h"

#include "backend/sdl/SdlFonts.h"
#include "core/LevelCheck.h"
#include "play/LevelDifficulty.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <unordered_map>

namespace app {

int CheckLevelCommand(const std::vector<std::string>& files, std::ostream& out,
                      const std::string& figuresFile) {
    // A sprite resolves when the emoji font draws it; without the font only its form is checked,
    // and the difficulty, which is measured on the drawn art, is not.
    backend::SdlFonts fonts;
    // Shared by all the files, so a sprite used in several levels is rendered once for this check.
    // The lambda below holds it and the fonts by reference, so both must outlive the options.
    std::unordered_map<std::string, bool> known;
    trove::CheckOptions options;
    const bool font = fonts.HasEmojiFont();
    if (font) {
        options.spriteAvailable = [&](std::string_view utf8) {
            auto [it, fresh] = known.try_emplace(std::string(utf8), false);
            if (fresh) it->second = fonts.RenderEmoji(utf8).has_value();
            return it->second;
        };
    } else {
        out << "check-level: no colour emoji font; sprites are checked by form only and difficulty is not "
               "measured\n";
    }
    const trove::EmojiImages emoji = [&](std::string_view utf8) { return fonts.RenderEmoji(utf8); };
    std::vector<std::pair<std::string, trove::LevelFigures>> figures;
    size_t faults = 0;
    for (const auto& file : files) {
        const std::vector<std::string> lines = trove::CheckLevelFile(file, options);
        for (const auto& line : lines) out << line << "\n";
        faults += lines.size();
        // Only a file without form faults is measured; one with faults has no entry in the
        // figures.
        if (!lines.empty() || !font) continue;
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const trove::LevelParseResult parsed = trove::ParseLevelText(text.str());
        if (!parsed) continue;  // the check above has said why
        trove::LevelFigures f = trove::MeasureLevel(parsed.value(), emoji);
        for (const std::string& fault : trove::CheckFigures(f)) {
            out << file << ": " << fault << "\n";
            ++faults;
        }
        // Added even when CheckFigures found faults, so the document can be written while the exit
        // code is 1. The key is the bare file name: "levels/12.txt" gives "12".
        figures.emplace_back(std::filesystem::path(file).stem().string(), std::move(f));
    }
    if (!figuresFile.empty()) {
        if (!font) {
            out << "check-level: no colour emoji font; " << figuresFile << " is not written\n";
            return 1;
        }
        // Writing beside the target and renaming at the end keeps an earlier document whole if the
        // write fails.
        const std::string temp = figuresFile + ".tmp";
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << trove::FiguresMarkdown(figures);
        // Closing flushes the buffer, so a late write error shows in the stream's state before the
        // rename is tried.
        f.close();
        std::error_code ec;
        if (f) std::filesystem::rename(temp, figuresFile, ec);
        if (!f || ec) {
            std::filesystem::remove(temp, ec);
            out << "check-level: cannot write " << figuresFile << "\n";
            return 1;
        }
    }
    return faults == 0 ? 0 : 1;
}

}  // namespace app
