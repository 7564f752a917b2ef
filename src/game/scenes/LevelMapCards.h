#pragma once

// The level map's cards as authored: assets/config/level_map.json for their looks, the regular
// catalogue of assets/config/levels.json for their order.

#include "engine/gfx/Color.h"

#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace trove {

// How a card's picture is drawn: a sky gradient, a strip of ground and a few of the level's emoji.
struct CardPicture {
    eng::Color top = eng::Color::Hex(0x6f8fe0);
    eng::Color bottom = eng::Color::Hex(0xd6e2ff);
    eng::Color ground = eng::Color::Hex(0x5b8f3a);
    std::vector<std::string> emoji;
};

struct CardLook {
    std::string levelName;  // the key name (regular) or the title (word)
    std::string title;
    std::string progressText;
    CardPicture picture;
};

// One card per level of the regular catalogue, in its order; what cannot be read is logged.
[[nodiscard]] std::vector<CardLook> RegularCards(eng::Engine& engine);
// The word cards, in authored order.
[[nodiscard]] std::vector<CardLook> WordCards(eng::Engine& engine);

}  // namespace trove
