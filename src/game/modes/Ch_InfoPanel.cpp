/*
 * Fills in the info panel's time line, putting the rounded countdown into the authored text or
 * showing the no-limit text.
 */
#include "game/modes/Ch_InfoPanel.h"

#include "engine/ui/Text.h"

#include <cmath>
#include <string_view>

namespace trove {

std::string WithSeconds(std::string text, float seconds) {
    const std::string mark = "{seconds}";
    const long whole = std::lround(seconds);
    const std::string value = std::to_string(whole);
    // The search resumes behind the inserted number, so replaced text is not scanned again.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
        text.replace(at, mark.size(), value);
        // "1 seconds" reads wrong; every other count keeps the text as written.
        if (whole != 1) continue;
        for (const std::string_view plural : {" seconds", " more seconds"})
            if (text.compare(at + value.size(), plural.size(), plural) == 0) {
                // Drops only the final "s": in "You have 1 seconds." the number is at 9, so index
                // 9+1+8-1 = 17 goes.
                text.erase(at + value.size() + plural.size() - 1, 1);
                break;
            }
    }
    return text;
}

void SpecialLevelInfoPanel::ShowTimeLimit(std::optional<float> seconds) {
    if (eng::ui::Text* line = timeText.Resolve())
        line->SetText(seconds ? WithSeconds(timeLimitText, *seconds) : noTimeText);
}

}  // namespace trove
