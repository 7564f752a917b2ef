#pragma once

#include "engine/Component.h"
#include "engine/gfx/Color.h"

namespace eng::ui {

class RectTransform;
struct UiDrawContext;

// Something the UI draws in its object's rect: the base of Image and Text. Raycast targets are
// what taps hit (see UiSystem::HitTest); an invisible graphic still takes hits.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    [[nodiscard]] Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    [[nodiscard]] float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    [[nodiscard]] RectTransform* GetRectTransform() const;

    // Emits the graphic's quads; called by the UI in draw order.
    virtual void Draw(const UiDrawContext& ctx) = 0;
};

}  // namespace eng::ui
