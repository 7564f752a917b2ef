#pragma once

#include <string>

namespace trove {

// What a challenge level tells the player before it starts: one per challenge level button.
struct InfoHandlerScriptable {
    std::string Titile;
    std::string discription;
};

}  // namespace trove
