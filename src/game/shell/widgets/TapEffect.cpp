/*
 * Poses a set of sprite parts as a function of elapsed time and drives it with a single tween.
 * Enabling fills the sprite cache when needed, applies time zero and starts a 0..1 tween, which is
 * multiplied by the longest part's length to give Apply its seconds.
 */
#include "game/shell/widgets/TapEffect.h"

#include "engine/Transform.h"
#include "engine/world/SpriteRenderer.h"

#include <algorithm>

namespace trove {

namespace {
float Progress(float seconds, float start, float length) {
    // A zero length becomes a step at start, which also avoids dividing by zero.
    return length > 0.f ? std::clamp((seconds - start) / length, 0.f, 1.f) : (seconds >= start ? 1.f : 0.f);
}
}  // namespace

float TapEffect::Duration() const {
    float longest = 0.f;
    // With seconds 0.3, fadeDelay 0.2 and fadeSeconds 0.3, a part counts as 0.5.
    for (const TapEffectPart& p : parts)
        longest = std::max({longest, p.seconds, p.fadeDelay + p.fadeSeconds});
    return longest;
}

void TapEffect::Apply(float seconds) {
    for (size_t i = 0; i < parts.size(); ++i) {
        const TapEffectPart& p = parts[i];
        eng::GameObject* o = p.object.Resolve();
        if (!o) continue;
        const float k = eng::ApplyEase(p.ease, Progress(seconds, 0.f, p.seconds));
        eng::Transform& t = o->GetTransform();
        t.SetLocalPosition(p.from + p.moveBy * k);
        t.SetLocalRotation(p.rotation + p.spin * k);
        t.SetLocalScale(p.scaleFrom + (p.scaleTo - p.scaleFrom) * k);
        // Apply is public and can run before the first enable has filled sprites_; parts then move
        // without fading.
        if (i < sprites_.size())
            if (eng::SpriteRenderer* sprite = sprites_[i].Resolve()) {
                const float gone =
                    eng::ApplyEase(eng::Ease::InQuad, Progress(seconds, p.fadeDelay, p.fadeSeconds));
                sprite->SetAlpha(p.alpha * (1.f - gone));
            }
    }
}

void TapEffect::OnEnable() {
    if (sprites_.size() != parts.size()) {
        sprites_.clear();
        sprites_.reserve(parts.size());
        for (const TapEffectPart& p : parts) {
            eng::GameObject* o = p.object.Resolve();
            // A missing object still takes a slot, so sprite i belongs to part i.
            sprites_.emplace_back(o ? o->GetComponent<eng::SpriteRenderer>() : nullptr);
        }
    }
    // A copy handed out again starts from the beginning, whatever the last use left.
    play_.Kill();
    Apply(0.f);
    const float length = Duration();
    const eng::Handle<TapEffect> self(this);
    play_ = eng::tween::To(
        self, [] { return 0.f; },
        [self, length](float t) {
            if (TapEffect* e = self.Resolve()) e->Apply(t * length);
        },
        1.f, length);
}

void TapEffect::OnDisable() {
    play_.Kill();
}

}  // namespace trove
