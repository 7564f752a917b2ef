#pragma once

// Tweens on UI and world components. Like the transform tweens in Tween.h they read their start
// values when they start and end silently when their component goes.

#include "engine/gfx/Color.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

namespace eng {

class Camera;
class SpriteRenderer;

namespace ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace ui

namespace tween {

// Anchored position (canvas units, y up) to `anchoredTo`.
TweenRef AnchoredMove(ui::RectTransform& target, glm::vec2 anchoredTo, float seconds);
// Colour alpha (0..1) of an Image or Text, or of a sprite.
TweenRef Fade(ui::Graphic& target, float alphaTo, float seconds);
TweenRef Fade(SpriteRenderer& target, float alphaTo, float seconds);
// Alpha of a whole group of UI.
TweenRef Fade(ui::CanvasGroup& target, float alphaTo, float seconds);
// Fill amount (0..1) of a filled image.
TweenRef Fill(ui::Image& target, float fillTo, float seconds);
// Half the view height, world units.
TweenRef OrthoSize(Camera& target, float sizeTo, float seconds);
// Whole colour, alpha included.
TweenRef Color(ui::Graphic& target, eng::Color to, float seconds);
TweenRef Color(SpriteRenderer& target, eng::Color to, float seconds);

}  // namespace tween
}  // namespace eng
