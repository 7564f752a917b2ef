#pragma once

#include "engine/gfx/Color.h"
#include "engine/gfx/RenderList.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/UiMatrix.h"

namespace eng {
class Textures;
class UiSystem;
}  // namespace eng

namespace eng::ui {

// What a graphic needs to draw itself: the list, the textures, where its rect is and what its
// ancestors multiply its colour by (canvas groups, disabled controls).
struct UiDrawContext {
    RenderList& list;
    Textures& textures;
    const UiSystem& ui;
    UiMatrix matrix;  // canvas units of the object to SCREEN
    RectF rect;       // the object's rect, canvas units, y up
    Color tint = Color::White();

    // Draws `src` (texels; empty = all) of `texture` (null: a solid quad) into `local` (canvas
    // units, y up) in `color` times the context tint. Nothing is emitted for an invisible quad.
    void Quad(const Texture* texture, const RectF& src, const RectF& local, Color color) const;
};

[[nodiscard]] inline Color Multiply(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

}  // namespace eng::ui
