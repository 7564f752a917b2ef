#pragma once

#include "engine/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace trove {

// Turns a sprite's name into the name a player reads ("teacup_2" -> "Cup" with "cup" listed).
class ItemsNameHandler final : public eng::Component {
    TROVE_COMPONENT(ItemsNameHandler)

  public:
    static inline ItemsNameHandler* Instance = nullptr;

    // Display names in priority order (scene data).
    std::vector<std::string> allNames;

    // Walks allNames keeping a result that starts as `str`: each listed name the result contains
    // (case-sensitive) replaces it, first letter upper-cased. A later name is tested against that
    // result, not against `str`; with no match `str` comes back as it is.
    [[nodiscard]] std::string GetStringFromList(std::string_view str) const;
    // Empty for empty input; else the first character upper-cased (ASCII letters only; other
    // characters are kept), followed by the rest.
    [[nodiscard]] static std::string FirstCharToUpper(std::string_view input);

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace trove
