#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <vector>

namespace eng {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace eng

namespace trove {

class AreaWiseFindAbles;
class Env_ObjectToFind;

// Per-area lists of a level, index 0 first, one entry per area in each.
struct AreaProps {
    bool isPopable = false;                             // special levels: found objects burst in place
    std::vector<eng::Handle<eng::GameObject>> AreaPos;  // where the camera goes when the area opens
    std::vector<int> AreaObjNum;                        // cumulative finds that finish each area
    std::vector<eng::Handle<eng::BoxCollider2D>>
        areaColliders;  // pan box; its object has the area's findables
};

// A level's areas and hidden objects, on the level's root. Sets the camera's zoom limits when the
// level starts and runs the objects' looping sprite animations.
class AreaHolder final : public eng::Component {
    TROVE_COMPONENT(AreaHolder)

  public:
    eng::Handle<eng::GameObject> Plane;  // art shown once the tutorial overlay is gone
    eng::Handle<eng::GameObject> MagnifyingCircle;
    eng::Handle<eng::SpriteRenderer> TutorailBG;
    eng::Handle<eng::GameObject> tutorailmask;
    int AreaUnlockedTill = 0;  // the newest open area
    // Hidden objects of the open areas, in the order their areas opened.
    std::vector<eng::Handle<eng::GameObject>> HiddenObjectList;
    std::vector<eng::Handle<Env_ObjectToFind>> spriteRendererDataList;
    AreaProps areaProps;
    bool isRelaxingLevel = false;
    float minCamValue = 11.f;  // zoom limits, orthographic half-heights in world units
    float maxCamValue = 22.f;

    void Tutorialstart();
    void TutorialEnd();

    [[nodiscard]] size_t AreaCount() const { return areaProps.AreaObjNum.size(); }
    // The findables of area `index` (on its box), or null.
    [[nodiscard]] AreaWiseFindAbles* Area(size_t index) const;
    // Opens area `index` for play and lets its cover go.
    void OpenArea(size_t index);
    // Starts the cover of area `index` on its way out (its objects open with OpenArea).
    void RevealArea(size_t index);

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool silencedMusic_ = false;
    // Keeps the view close for the opening half second.
    eng::Routine OpeningZoom();
};

}  // namespace trove
