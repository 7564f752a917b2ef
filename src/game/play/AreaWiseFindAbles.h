#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <vector>

namespace trove {

class AreaHolder;

// One area's hidden objects. Lives on the area's box object, next to its reveal animation.
class AreaWiseFindAbles final : public eng::Component {
    TROVE_COMPONENT(AreaWiseFindAbles)

  public:
    eng::Handle<AreaHolder> areaHolder;
    std::vector<eng::Handle<eng::GameObject>> AreaFindableObjects;

    // Opens the area's objects for play: they join the holder's HiddenObjectList (which a relaxing
    // level first empties) and are tagged findable, unless the first level's tutorial is still to
    // come, in which case the tutorial's end tags them.
    void SetFindables();
    // Forgets which of the area's objects were found.
    void DeletePrefOnComplete();
};

}  // namespace trove
