#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/PointerHandler.h"

#include <glm/vec2.hpp>

namespace eng::ui {
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

namespace trove {

// A three-quarter dial set by dragging its handle around: the handle turns towards the pointer,
// the ring's fill follows from 0 (lower left) to 0.75 (lower right, clockwise over the top), and
// the text shows the value as 0..100. The quarter at the bottom is dead: the dial keeps its value
// while the pointer is there.
class RadialSlider2 final : public eng::Component, public eng::ui::PointerHandler {
    TROVE_COMPONENT(RadialSlider2)

  public:
    // The arm that turns about the dial's centre (its pivot).
    eng::Handle<eng::ui::RectTransform> handle;
    // A radial filled image.
    eng::Handle<eng::ui::Image> fill;
    eng::Handle<eng::ui::Text> valtxt;

    // Follows the last pointer position the input saw.
    void OnHandleDrag();
    // The same for a given pointer (SCREEN pixels).
    void OnHandleDrag(glm::vec2 pointer);

    void OnPointerDown(glm::vec2 screen) override;
    void OnBeginDrag(glm::vec2 screen) override;
    void OnDrag(glm::vec2 delta) override;
    [[nodiscard]] bool TakesDrag() const override { return true; }

  private:
    glm::vec2 pointer_{0.f, 0.f};
};

}  // namespace trove
