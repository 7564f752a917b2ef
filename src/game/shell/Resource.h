#pragma once

#include "engine/res/Resources.h"

#include <string>

namespace trove {

// An authored reference to an asset of type T by its path under the assets folder.
template <typename T = eng::Asset>
struct Resource {
    std::string ResourcePath;

    [[nodiscard]] const std::string& Key() const { return ResourcePath; }
    [[nodiscard]] bool IsNullOrEmpty() const { return ResourcePath.empty(); }
};

}  // namespace trove
