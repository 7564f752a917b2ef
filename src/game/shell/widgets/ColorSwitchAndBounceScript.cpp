/*
 * Runs a short highlight on a set of sprites: a colour swap, a scale bounce and a timed pulse that
 * ends with a particle and the recorded colours. Awake records those colours and builds the
 * particle pool, then a coroutine opens the gate that ColorChangeFunction checks. Each trigger
 * stops the running highlight and kills the mesh's tweens first, so quick triggers restart the
 * effect and do not stack.
 */
#include "game/shell/widgets/ColorSwitchAndBounceScript.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/world/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace trove {

void ColorSwitchAndBounceScript::Awake() {
    modelColors_.clear();
    for (const auto& h : MeshRenderers) {
        const eng::SpriteRenderer* r = h.Resolve();
        // White stands in for an unresolved renderer, which keeps the indices in step with
        // MeshRenderers.
        modelColors_.push_back(r ? r->GetColor() : eng::Color::White());
    }
    for (int i = 0; i < std::max(TotalParticleSpawn, 0); ++i)
        particles_.emplace_back(&Instantiate(GetScene(), ParticleObject, "Particle", &GetGameObject()));
    StartCoroutine(getReady());
}

eng::Routine ColorSwitchAndBounceScript::getReady() {
    co_await eng::Wait(kReadySeconds);
    ready_ = true;
}

void ColorSwitchAndBounceScript::ColorChangeFunction() {
    if (!ready_) return;
    // A highlight stopped here skips its particle and its colour restore; the new one does both.
    // The swapped colours are never taken for the originals, because those were recorded in Awake.
    StopCoroutine(highlight_);
    SwapColors();
    if (eng::GameObject* mesh = ObjectMesh.Resolve()) {
        GetEngine().Tweens().Kill(mesh->Id());
        eng::tween::Sequence(mesh)
            .Append(eng::tween::Scale(*mesh, ObjectNewScale, ScaleUpDownDuration))
            .Append(eng::tween::Scale(*mesh, ObjectDefaultScale, ScaleUpDownDuration));
    }
    highlight_ = StartCoroutine(highlight());
}

eng::Routine ColorSwitchAndBounceScript::highlight() {
    const eng::Time& time = GetEngine().GetTime();
    const double start = time.GameTime();
    for (;;) {
        const auto elapsed = static_cast<float>(time.GameTime() - start);
        // The tolerance ends the loop when rounding leaves elapsed a hair below SwitchDelay.
        if (elapsed + 1e-6f >= SwitchDelay) break;
        // A ping-pong between the other colour and color1, `duration` each way.
        const float phase = duration > 0.f ? std::fmod(elapsed, 2.f * duration) : 0.f;
        // A triangle wave: with duration 0.35, a phase of 0.175 gives 0.5, 0.35 gives 1 and 0.525
        // gives 0.5 again.
        PulseColors(duration > 0.f ? 1.f - std::fabs(phase - duration) / duration : 0.f);
        co_await eng::Wait(kPulseStep);
    }
    ShowNextParticle();
    RestoreColors();
}

void ColorSwitchAndBounceScript::SwapColors() const {
    for (size_t i = 0; i < MeshRenderers.size() && i < OtherMaterial.size(); ++i)
        if (eng::SpriteRenderer* r = MeshRenderers[i].Resolve()) r->SetColor(OtherMaterial[i]);
}

// 0: the other colour as authored, 1: color1.
void ColorSwitchAndBounceScript::PulseColors(float t) const {
    for (size_t i = 0; i < MeshRenderers.size(); ++i) {
        eng::SpriteRenderer* r = MeshRenderers[i].Resolve();
        if (!r) continue;
        const eng::Color from = i < OtherMaterial.size()  ? OtherMaterial[i]
                                : i < modelColors_.size() ? modelColors_[i]
                                                          : r->GetColor();
        r->SetColor(eng::Color::Lerp(from, color1, t));
    }
}

void ColorSwitchAndBounceScript::RestoreColors() const {
    for (size_t i = 0; i < MeshRenderers.size() && i < modelColors_.size(); ++i)
        if (eng::SpriteRenderer* r = MeshRenderers[i].Resolve()) r->SetColor(modelColors_[i]);
}

void ColorSwitchAndBounceScript::ShowNextParticle() {
    if (particles_.empty()) return;
    // Wraps an index that has run past the last copy, so the copies take turns.
    nextParticle_ %= particles_.size();
    if (eng::GameObject* p = particles_[nextParticle_].Resolve()) {
        const eng::GameObject* mesh = ObjectMesh.Resolve();
        p->GetTransform().SetPosition(mesh ? mesh->GetTransform().Position() : GetTransform().Position());
        // Off and on again, so a copy still playing starts over.
        p->SetActive(false);
        p->SetActive(true);
    }
    ++nextParticle_;
}

}  // namespace trove
