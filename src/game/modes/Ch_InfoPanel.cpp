#include "game/modes/Ch_InfoPanel.h"

#include "engine/ui/Text.h"

#include <cmath>

namespace trove {

std::string WithSeconds(std::string text, float seconds) {
    const std::string mark = "{seconds}";
    const std::string value = std::to_string(std::lround(seconds));
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

void SpecialLevelInfoPanel::ShowTimeLimit(std::optional<float> seconds) {
    if (eng::ui::Text* line = timeText.Resolve())
        line->SetText(seconds ? WithSeconds(timeLimitText, *seconds) : noTimeText);
}

}  // namespace trove
