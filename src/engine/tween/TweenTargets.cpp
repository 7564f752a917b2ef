/*
 * Builds tweens for UI and world components. Each factory pairs a getter and a setter with an end
 * value, and Make wraps them in a FieldTrack inside a TweenNode, which goes to the tween manager
 * of the target's engine. The start value is read when the delay is over, and each later step
 * writes the mix of start and end back through the setter.
 */
#include "engine/tween/TweenTargets.h"

#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"

#include <glm/common.hpp>

#include <cmath>

namespace eng {

namespace {

// Exact at both ends, so a finished tween shows exactly its target.
float Mix(float a, float b, float t) {
    // Progress is not clamped, so an overshooting ease passes the end value: 0 to 10 at 1.1 gives
    // 11.
    return std::lerp(a, b, t);
}
glm::vec2 Mix(glm::vec2 a, glm::vec2 b, float t) {
    return glm::mix(a, b, t);
}
eng::Color Mix(eng::Color a, eng::Color b, float t) {
    return {std::lerp(a.r, b.r, t), std::lerp(a.g, b.g, t), std::lerp(a.b, b.b, t), std::lerp(a.a, b.a, t)};
}

// One value of a component of type T, read and written through plain functions.
template <typename T, typename V>
class FieldTrack final : public tween_detail::Track {
  public:
    using Getter = V (*)(const T&);
    using Setter = void (*)(T&, V);
    FieldTrack(Getter get, Setter set, V to) : get_(get), set_(set), to_(to) {}
    // The cast holds because Make takes a T& and registers that same object as the tween's target.
    void Begin(Object& target) override { from_ = get_(static_cast<T&>(target)); }
    void Apply(Object& target, float t) override { set_(static_cast<T&>(target), Mix(from_, to_, t)); }

  private:
    Getter get_;
    Setter set_;
    V to_;
    V from_{};
};

// Spelling the getter and setter types through FieldTrack keeps them out of template deduction, so
// a lambda can convert to the plain function pointer. That works only while the lambda captures
// nothing.
template <typename T, typename V>
TweenRef Make(T& target, typename FieldTrack<T, V>::Getter get, typename FieldTrack<T, V>::Setter set, V to,
              float seconds) {
    auto track = std::make_unique<FieldTrack<T, V>>(get, set, to);
    return target.GetEngine().Tweens().Add(
        std::make_unique<tween_detail::TweenNode>(std::move(track), seconds), target);
}

}  // namespace

namespace tween {

TweenRef AnchoredMove(ui::RectTransform& target, glm::vec2 anchoredTo, float seconds) {
    return Make<ui::RectTransform, glm::vec2>(
        target, [](const ui::RectTransform& r) { return r.anchoredPosition; },
        [](ui::RectTransform& r, glm::vec2 v) { r.anchoredPosition = v; }, anchoredTo, seconds);
}

// Touches alpha alone, but a Color tween on the same graphic writes alpha too, so when both run
// the one applied last in a frame decides it.
TweenRef Fade(ui::Graphic& target, float alphaTo, float seconds) {
    return Make<ui::Graphic, float>(
        target, [](const ui::Graphic& g) { return g.Alpha(); },
        [](ui::Graphic& g, float a) { g.SetAlpha(a); }, alphaTo, seconds);
}

TweenRef Fade(SpriteRenderer& target, float alphaTo, float seconds) {
    return Make<SpriteRenderer, float>(
        target, [](const SpriteRenderer& s) { return s.Alpha(); },
        [](SpriteRenderer& s, float a) { s.SetAlpha(a); }, alphaTo, seconds);
}

TweenRef Fade(ui::CanvasGroup& target, float alphaTo, float seconds) {
    return Make<ui::CanvasGroup, float>(
        target, [](const ui::CanvasGroup& g) { return g.Alpha(); },
        [](ui::CanvasGroup& g, float a) { g.SetAlpha(a); }, alphaTo, seconds);
}

// The setter clamps to 0..1, so an ease that overshoots a full image just stays full.
TweenRef Fill(ui::Image& target, float fillTo, float seconds) {
    return Make<ui::Image, float>(
        target, [](const ui::Image& i) { return i.fillAmount; },
        [](ui::Image& i, float f) { i.SetFillAmount(f); }, fillTo, seconds);
}

// Written without a clamp, so an overshooting ease takes the size past sizeTo for a moment: 5 to 4
// at progress 1.1 shows 3.9.
TweenRef OrthoSize(Camera& target, float sizeTo, float seconds) {
    return Make<Camera, float>(
        target, [](const Camera& c) { return c.orthographicSize; },
        [](Camera& c, float s) { c.orthographicSize = s; }, sizeTo, seconds);
}

TweenRef Color(ui::Graphic& target, eng::Color to, float seconds) {
    return Make<ui::Graphic, eng::Color>(
        target, [](const ui::Graphic& g) { return g.GetColor(); },
        [](ui::Graphic& g, eng::Color c) { g.SetColor(c); }, to, seconds);
}

TweenRef Color(SpriteRenderer& target, eng::Color to, float seconds) {
    return Make<SpriteRenderer, eng::Color>(
        target, [](const SpriteRenderer& s) { return s.GetColor(); },
        [](SpriteRenderer& s, eng::Color c) { s.SetColor(c); }, to, seconds);
}

}  // namespace tween
}  // namespace eng
