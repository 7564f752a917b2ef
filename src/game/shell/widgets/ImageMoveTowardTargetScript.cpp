/*
 * Sends an object to a target's position and switches it off on arrival. SetData cancels the
 * flight in progress, builds one arrival action and hands it to one of two tweens: a screen-space
 * blend when both objects have a RectTransform, a world move otherwise. The target's position is
 * read once, so a target that moves later is not followed.
 */
#include "game/shell/widgets/ImageMoveTowardTargetScript.h"

#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include <memory>

namespace trove {

void ImageMoveTowardTargetScript::SetData(eng::GameObject& target, std::function<void()> afterreacheventrun,
                                          const eng::AudioClip* /*audioclip*/, eng::Ease easetype,
                                          bool /*coincheck*/, float /*scalesize*/) {
    eng::GameObject& self = GetGameObject();
    flight_.Kill();
    eng::Handle<eng::GameObject> handle(&self);
    auto arrive = [handle, done = std::move(afterreacheventrun)] {
        // Catching here lets the hide below still run when the action throws a std::exception.
        try {
            if (done) done();
        } catch (const std::exception& e) {
            eng::LogError("ImageMoveTowardTargetScript: arrival action failed: {}", e.what());
        }
        if (eng::GameObject* o = handle.Resolve()) o->SetActive(false);
    };

    auto* rect = self.GetComponent<eng::ui::RectTransform>();
    auto* targetRect = target.GetComponent<eng::ui::RectTransform>();
    if (!rect || !targetRect) {
        flight_ = eng::tween::Move(self, target.GetTransform().Position(), MoveSpeed)
                      .SetEase(easetype)
                      .OnComplete(std::move(arrive));
        return;
    }
    // From where it is when the flight starts to where the target is now, along an eased 0..1.
    const glm::vec2 to = targetRect->ScreenPosition();
    // Shared because the getter writes the start point and the setter reads it; with a plain copy
    // each, the setter would never see the update.
    auto from = std::make_shared<glm::vec2>(rect->ScreenPosition());
    eng::Handle<eng::ui::RectTransform> moving(rect);
    flight_ = eng::tween::To(
                  moving,
                  [moving, from] {
                      if (auto* r = moving.Resolve()) *from = r->ScreenPosition();
                      return 0.f;
                  },
                  [moving, from, to](float t) {
                      if (auto* r = moving.Resolve()) r->SetScreenPosition(glm::mix(*from, to, t));
                  },
                  1.f, MoveSpeed)
                  .SetEase(easetype)
                  .OnComplete(std::move(arrive));
}

}  // namespace trove
