#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

#include <vector>

namespace eng::ui {
class RectTransform;
}

namespace trove {

class ImageMoveTowardTargetScript;

// The shop's coin gift flying home: each time this object becomes active its coin pictures fly,
// one after another, from around it to the coin counter, which counts up as they land. The object
// switches itself off when they are done.
class CoinsAnimationForStore final : public eng::Component {
    TROVE_COMPONENT(CoinsAnimationForStore)

  public:
    // The coin counter the coins fly into; they fly as its children, so they draw above it.
    eng::Handle<eng::GameObject> FinalPos;
    // The coin pictures (children of this object while they wait) and their fliers.
    std::vector<eng::Handle<eng::GameObject>> coinsImage;
    std::vector<eng::Handle<ImageMoveTowardTargetScript>> tempimagemove;
    // The pictures' resting places under this object (canvas units), from SetInitialPosition.
    std::vector<glm::vec2> initialPos;
    std::vector<eng::Handle<eng::ui::RectTransform>> coinsImageTransform;
    // The balance before and after the gift: the counters show the first until the first coin
    // lands and the second once the last has.
    int coinsFrom = 0;
    int coinsTo = 0;

    static constexpr float kStagger = 0.05f;
    // Each coin starts this share of the object's size away from its centre, at most.
    static constexpr float kScatter = 0.1f;
    static constexpr float kAfterLast = 0.25f;
    static constexpr float kLinger = 1.f;

    // Records where the coin pictures rest, to put them back there after a flight.
    void SetInitialPosition();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    eng::Routine Fly();
    void Landed(int landed);
    void PutCoinsBack();
    eng::TweenRef punch_;
};

}  // namespace trove
