#include "game/shell/widgets/TapEffect.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Graphic.h"
#include "engine/world/SpriteRenderer.h"

#include <algorithm>

namespace trove {

float TapEffect::Duration() const {
    float longest = 0.f;
    for (const TapEffectPart& p : parts)
        longest = std::max({longest, p.seconds, p.fadeDelay + p.fadeSeconds});
    return longest;
}

void TapEffect::OnEnable() {
    eng::TweenManager& tweens = GetEngine().Tweens();
    for (const TapEffectPart& p : parts) {
        eng::GameObject* o = p.object.Resolve();
        if (!o) continue;
        // A copy handed out again starts from the beginning, whatever the last use left.
        tweens.Kill(o->Id());
        eng::Transform& t = o->GetTransform();
        t.SetLocalPosition(p.from);
        t.SetLocalRotation(p.rotation);
        t.SetLocalScale(p.scaleFrom);
        if (p.moveBy != glm::vec2{0.f, 0.f})
            eng::tween::LocalMove(*o, p.from + p.moveBy, p.seconds).SetEase(p.ease);
        if (p.spin != 0.f) eng::tween::Rotate(*o, t.Rotation() + p.spin, p.seconds).SetEase(p.ease);
        if (p.scaleTo != p.scaleFrom) eng::tween::Scale(*o, p.scaleTo, p.seconds).SetEase(p.ease);
        if (auto* sprite = o->GetComponent<eng::SpriteRenderer>()) {
            sprite->SetAlpha(p.alpha);
            eng::tween::Fade(*sprite, 0.f, p.fadeSeconds).SetDelay(p.fadeDelay).SetEase(eng::Ease::InQuad);
        } else if (auto* graphic = o->GetComponent<eng::ui::Graphic>()) {
            graphic->SetAlpha(p.alpha);
            eng::tween::Fade(*graphic, 0.f, p.fadeSeconds).SetDelay(p.fadeDelay).SetEase(eng::Ease::InQuad);
        }
    }
}

void TapEffect::OnDisable() {
    eng::TweenManager& tweens = GetEngine().Tweens();
    for (const TapEffectPart& p : parts)
        if (const eng::GameObject* o = p.object.Resolve()) tweens.Kill(o->Id());
}

}  // namespace trove
