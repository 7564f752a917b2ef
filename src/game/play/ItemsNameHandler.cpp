/*
 * Turns sprite names into display names by searching a list, and publishes the live handler
 * through a static pointer.
 */
#include "game/play/ItemsNameHandler.h"

namespace trove {

void ItemsNameHandler::Awake() {
    Instance = this;
}

void ItemsNameHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string ItemsNameHandler::GetStringFromList(std::string_view str) const {
    std::string result(str);
    // Order matters: with "cup" and then "up" listed, "teacup_2" first becomes "Cup" and then
    // "Up".
    for (const std::string& name : allNames)
        if (!name.empty() && result.find(name) != std::string::npos) result = FirstCharToUpper(name);
    return result;
}

std::string ItemsNameHandler::FirstCharToUpper(std::string_view input) {
    std::string out(input);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

}  // namespace trove
