/*
 * Lets game code steer tweens through small references and builds the tracks that change objects
 * over time. Each reference call looks its node up by id in the manager and does nothing when none
 * is found. A factory wraps a track in a TweenNode and hands it to the manager of the target's
 * engine, which owns it from then on. Tracks get their goal when made, sample the start value in
 * Begin and write a blend in Apply, so Begin has to run before the first Apply.
 */
#include "engine/tween/Tween.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

#include <glm/common.hpp>
#include <glm/ext/scalar_constants.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace eng {

using tween_detail::Node;
using tween_detail::Track;

// --- references -------------------------------------------------------------------------------

namespace tween_detail {

namespace {
// Climbs to the outermost sequence. The pause flag that counts is the one there, since DoPause
// refuses nested tweens.
const Node& Top(const Node& n) {
    const Node* at = &n;
    while (at->parent) at = at->parent;
    return *at;
}

// An empty function becomes a null pointer, so passing one removes the callback set before.
Callback Wrap(std::function<void()> fn) {
    return fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
}
}  // namespace

Node* RefCore::Find() const {
    return manager_ ? manager_->Find(id_) : nullptr;
}

// A dead node can still be found while the manager holds back removal, hence the test of its
// flags. For a nested tween each enclosing sequence must be alive too, while its own finished flag
// does not count.
bool RefCore::IsActive() const {
    const Node* n = Find();
    if (!n || n->killed || !n->Resolve()) return false;
    for (const Node* p = n->parent; p; p = p->parent)
        if (!p->Alive()) return false;
    return n->parent || !n->finished;
}

bool RefCore::IsPlaying() const {
    const Node* n = Find();
    return IsActive() && !Top(*n).paused;
}

// Loop length times loop count: 0.5 s with 3 loops gives 1.5.
float RefCore::Duration() const {
    const Node* n = Find();
    if (!n) return 0.f;
    if (n->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(n->LoopDuration() * n->loops);
}

float RefCore::Elapsed() const {
    const Node* n = Find();
    return n ? static_cast<float>(std::max(0.0, n->pos - n->delay)) : 0.f;
}

void RefCore::DoSetEase(Ease ease) const {
    if (Node* n = Find()) n->ease = ease;
}

void RefCore::DoSetDelay(float seconds) const {
    Node* n = Find();
    if (!n) return;
    // Progress is measured from the end of the delay, so changing it midway would make the tween
    // jump.
    if (n->Locked()) {
        LogWarn("Tween SetDelay: the tween has already started; set the delay when creating it");
        return;
    }
    // Negative, infinite and NaN delays all become 0.
    n->delay = std::max(0.f, std::isfinite(seconds) ? seconds : 0.f);
}

void RefCore::DoSetLoops(int count, LoopType type) const {
    Node* n = Find();
    if (!n) return;
    if (n->Locked()) {
        LogWarn("Tween SetLoops: the tween has already started; set the loops when creating it");
        return;
    }
    // Only -1 and positive counts pass; 0 or -3 warns and runs once.
    if (count == 0 || count < -1) {
        LogWarn("Tween SetLoops: {} is not a loop count (use -1 for forever); running once", count);
        count = 1;
    }
    n->loops = count;
    n->loopType = type;
}

// Needs no lock check: the manager reads the mode afresh on each step, so a running tween may
// switch clocks.
void RefCore::DoSetUpdate(TimeMode mode) const {
    if (Node* n = Find()) n->mode = mode;
}

void RefCore::DoOnComplete(std::function<void()> fn) const {
    if (Node* n = Find()) n->onComplete = Wrap(std::move(fn));
}

void RefCore::DoOnUpdate(std::function<void()> fn) const {
    if (Node* n = Find()) n->onUpdate = Wrap(std::move(fn));
}

// The manager may destroy the node before this returns, so nothing may touch it afterwards.
void RefCore::DoKill(bool complete) const {
    if (Node* n = Find()) manager_->Kill(*n, complete);
}

void RefCore::DoPause() const {
    Node* n = Find();
    if (!n) return;
    // The manager steps top-level nodes only and checks the pause flag just there, so a flag on a
    // nested tween would not stop it.
    if (n->parent) {
        LogWarn("Tween Pause: this tween runs inside a sequence; pause the sequence");
        return;
    }
    n->paused = true;
}

void RefCore::DoPlay() const {
    Node* n = Find();
    if (!n) return;
    if (n->parent) {
        LogWarn("Tween Play: this tween runs inside a sequence; play the sequence");
        return;
    }
    n->paused = false;
}

}  // namespace tween_detail

// --- tracks on game objects ---------------------------------------------------------------------

namespace {

enum class Property { Position, LocalPosition, LocalScale };

glm::vec2 Read(const Transform& t, Property p) {
    switch (p) {
        case Property::Position:
            return t.Position();
        case Property::LocalPosition:
            return t.LocalPosition();
        case Property::LocalScale:
            return t.LocalScale();
    }
    return {};
}

// Must mirror Read case by case: tracks sample with one and write with the other, and a mismatch
// would blend from the wrong start value.
void Write(Transform& t, Property p, glm::vec2 v) {
    switch (p) {
        case Property::Position:
            t.SetPosition(v);
            break;
        case Property::LocalPosition:
            t.SetLocalPosition(v);
            break;
        case Property::LocalScale:
            t.SetLocalScale(v);
            break;
    }
}

// The cast is unchecked, so a track that uses this must be bound to a GameObject. Make ensures
// that through its parameter type; tracks given to MakeOn may sit on a component and must not call
// it.
Transform& TransformOf(Object& target) {
    return static_cast<GameObject&>(target).GetTransform();
}

// Blends from the value found in Begin to the goal. glm::mix does not clamp, so a t above 1
// carries the object past the goal.
class Vec2Track final : public Track {
  public:
    Vec2Track(Property property, glm::vec2 to) : property_(property), to_(to) {}
    void Begin(Object& target) override { from_ = Read(TransformOf(target), property_); }
    void Apply(Object& target, float t) override {
        Write(TransformOf(target), property_, glm::mix(from_, to_, t));
    }

  private:
    Property property_;
    glm::vec2 from_{0.f};
    glm::vec2 to_;
};

// Blends the plain numbers without looking for the shorter way round: from 350 to 10 degrees it
// turns back through 340.
class RotationTrack final : public Track {
  public:
    explicit RotationTrack(float to) : to_(to) {}
    void Begin(Object& target) override { from_ = TransformOf(target).Rotation(); }
    void Apply(Object& target, float t) override { TransformOf(target).SetRotation(glm::mix(from_, to_, t)); }

  private:
    float from_ = 0.f;
    float to_;
};

// Half-swings of a punch or shake: `vibrato` a second, at least two.
int Swings(int vibrato, float seconds) {
    // 10 a second over 0.5 s gives 5; over 0.1 s it gives 1, raised to 2 so that there is a swing
    // out and a rebound. A negative vibrato counts as 0.
    return std::max(2, static_cast<int>(std::lround(static_cast<double>(std::max(vibrato, 0)) * seconds)));
}

// Each half-wave of the sine is one swing: the first goes toward the punch, the next past the
// start, scaled by the elasticity. With 2 swings and elasticity 0.5, t = 0.25 gives 0.75 of the
// punch and t = 0.75 gives -0.125. The factor 1 - t is 0 at the end, which puts the object back on
// its start value.
class PunchTrack final : public Track {
  public:
    PunchTrack(Property property, glm::vec2 punch, int swings, float elasticity)
        : property_(property),
          punch_(punch),
          swings_(swings),
          elasticity_(std::clamp(elasticity, 0.f, 1.f)) {}
    void Begin(Object& target) override { base_ = Read(TransformOf(target), property_); }
    void Apply(Object& target, float t) override {
        float wave = std::sin(glm::pi<float>() * static_cast<float>(swings_) * t);
        if (wave < 0.f) wave *= elasticity_;
        Write(TransformOf(target), property_, base_ + punch_ * (wave * (1.f - t)));
    }

  private:
    Property property_;
    glm::vec2 punch_;
    int swings_;
    float elasticity_;
    glm::vec2 base_{0.f};
};

// Walks a list of random offsets in straight lines. The generator is rebuilt from the stored seed
// in Begin, so beginning again repeats the same jolts.
class ShakeTrack final : public Track {
  public:
    ShakeTrack(float strength, int swings, uint32_t seed)
        : strength_(strength), swings_(swings), seed_(seed) {}
    void Begin(Object& target) override {
        base_ = TransformOf(target).LocalPosition();
        // Rest, then `swings` jolts fading to nothing, then rest.
        std::minstd_rand rng(seed_);
        std::uniform_real_distribution<float> angle(0.f, 2.f * glm::pi<float>());
        // Replaces the whole list, so a second Begin does not append to the first.
        points_.assign(1, glm::vec2(0.f));
        for (int k = 0; k < swings_; ++k) {
            const float a = angle(rng);
            // With 5 swings the reach falls from the full strength through 0.8, 0.6 and 0.4 to 0.2
            // of it.
            const float reach = strength_ * (1.f - static_cast<float>(k) / static_cast<float>(swings_));
            points_.emplace_back(std::cos(a) * reach, std::sin(a) * reach);
        }
        points_.emplace_back(0.f);
    }
    void Apply(Object& target, float t) override {
        // The clamp keeps an overshooting t inside the list. Relies on Begin having filled it, as
        // an empty list would make the size arithmetic wrap.
        const float at = std::clamp(t, 0.f, 1.f) * static_cast<float>(points_.size() - 1);
        // At t = 1 with 7 points the position is 6, but the last segment starts at 5; the cap
        // keeps i + 1 in range and the blend factor of 1 lands on the final rest point.
        const size_t i = std::min(static_cast<size_t>(at), points_.size() - 2);
        const glm::vec2 offset = glm::mix(points_[i], points_[i + 1], at - static_cast<float>(i));
        TransformOf(target).SetLocalPosition(base_ + offset);
    }

  private:
    float strength_;
    int swings_;
    uint32_t seed_;
    glm::vec2 base_{0.f};
    std::vector<glm::vec2> points_;
};

// Game code behind get/set may throw; a failing tween logs once and stands still.
class FloatTrack final : public Track {
  public:
    FloatTrack(std::function<float()> get, std::function<void(float)> set, float to)
        : get_(std::move(get)), set_(std::move(set)), to_(to) {}
    void Begin(Object&) override {
        // Without a getter the tween starts from 0.
        Guard("get", [&] { from_ = get_ ? get_() : 0.f; });
    }
    void Apply(Object&, float t) override {
        // A failed getter also stops the setter, since both share one flag; otherwise values would
        // be written from a start that was never read.
        if (set_) Guard("set", [&] { set_(std::lerp(from_, to_, t)); });
    }

  private:
    // Exceptions must not get out: unwinding through the manager's Step would skip its depth_
    // decrement, and ended tweens would no longer be collected. The flag is never cleared, but it
    // silences only the track, not the tween's timing or callbacks.
    template <typename Fn>
    void Guard(const char* what, Fn&& fn) {
        if (failed_) return;
        try {
            fn();
        } catch (const std::exception& e) {
            failed_ = true;
            LogError("tween::To {} failed: {}", what, e.what());
        } catch (...) {
            failed_ = true;
            LogError("tween::To {} failed", what);
        }
    }

    std::function<float()> get_;
    std::function<void(float)> set_;
    float to_;
    float from_ = 0.f;
    bool failed_ = false;
};

TweenRef Make(GameObject& target, std::unique_ptr<Track> track, float seconds) {
    return target.GetEngine().Tweens().Add(
        std::make_unique<tween_detail::TweenNode>(std::move(track), seconds), target);
}

// Gives null for an Object that is neither a GameObject nor a Component, which MakeOn treats like
// a target that is gone.
Engine* EngineOf(Object& o) {
    if (auto* g = dynamic_cast<GameObject*>(&o)) return &g->GetEngine();
    if (auto* c = dynamic_cast<Component*>(&o)) return &c->GetEngine();
    return nullptr;
}

// On failure the track is dropped and an empty reference returned. Chained calls on it do nothing,
// so an OnComplete set there never runs.
TweenRef MakeOn(const Handle<Object>& target, const char* who, std::unique_ptr<Track> track, float seconds) {
    Object* o = target.Resolve();
    Engine* engine = o ? EngineOf(*o) : nullptr;
    if (!engine) {
        LogWarn("tween::{}: the target is gone or not a scene object; nothing to tween", who);
        return {};
    }
    return engine->Tweens().Add(std::make_unique<tween_detail::TweenNode>(std::move(track), seconds), *o);
}

}  // namespace

// --- factories ------------------------------------------------------------------------------------

namespace tween {

TweenRef Move(GameObject& target, glm::vec2 worldTo, float seconds) {
    return Make(target, std::make_unique<Vec2Track>(Property::Position, worldTo), seconds);
}

TweenRef LocalMove(GameObject& target, glm::vec2 localTo, float seconds) {
    return Make(target, std::make_unique<Vec2Track>(Property::LocalPosition, localTo), seconds);
}

TweenRef Scale(GameObject& target, glm::vec2 to, float seconds) {
    return Make(target, std::make_unique<Vec2Track>(Property::LocalScale, to), seconds);
}

TweenRef Scale(GameObject& target, float to, float seconds) {
    return Scale(target, glm::vec2(to), seconds);
}

TweenRef Rotate(GameObject& target, float degrees, float seconds) {
    return Make(target, std::make_unique<RotationTrack>(degrees), seconds);
}

TweenRef PunchScale(GameObject& target, glm::vec2 punch, float seconds, int vibrato, float elasticity) {
    return Make(
        target,
        std::make_unique<PunchTrack>(Property::LocalScale, punch, Swings(vibrato, seconds), elasticity),
        seconds);
}

TweenRef PunchPosition(GameObject& target, glm::vec2 punch, float seconds, int vibrato, float elasticity) {
    return Make(
        target,
        std::make_unique<PunchTrack>(Property::LocalPosition, punch, Swings(vibrato, seconds), elasticity),
        seconds);
}

TweenRef Shake(GameObject& target, float strength, float seconds, int vibrato) {
    // The seed is drawn when the shake is made, not when it starts, so the jitter depends on the
    // order of Shake calls.
    const auto seed = static_cast<uint32_t>(target.GetEngine().Tweens().Noise()());
    return Make(target, std::make_unique<ShakeTrack>(strength, Swings(vibrato, seconds), seed), seconds);
}

TweenRef To(Handle<Object> target, std::function<float()> get, std::function<void(float)> set, float to,
            float seconds) {
    return MakeOn(target, "To", std::make_unique<FloatTrack>(std::move(get), std::move(set), to), seconds);
}

// Passes no track, so the node only measures time and writes nothing to its owner.
TweenRef Delay(Handle<Object> owner, float seconds) {
    return MakeOn(owner, "Delay", nullptr, seconds);
}

}  // namespace tween
}  // namespace eng
