/*
 * Owns the top-level tweens in roots_ and finds them, and those nested in sequences, by id through
 * index_. Step picks the clock for each tween, Advance moves it and fires its callbacks, and
 * Collect later frees what has ended. Ending a tween only sets a flag; while depth_ is above 0
 * nothing is erased from roots_, so loops and callbacks on the stack keep valid nodes. The carry
 * fields pass unused time from a finished tween to those its OnComplete makes.
 */
#include "engine/tween/TweenManager.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>

namespace eng {

using tween_detail::Node;

namespace {

// The object id is that of the owning GameObject, so asking for a GameObject also matches tweens
// on its components, while asking for a component matches just its own.
bool On(const Node& n, Registry::Id id) {
    return n.target == id || n.object == id;
}

// Kills every tween on `id` under `n` (inside sequences: silently, the sequence goes on).
void KillNested(Node& n, Registry::Id id) {
    n.ForEachChild([&](Node& c) {
        if (On(c, id)) c.killed = true;
        KillNested(c, id);
    });
}

bool AnyNestedOn(Node& n, Registry::Id id) {
    bool found = false;
    n.ForEachChild([&](Node& c) {
        // A killed child hides everything under it. The test of found stands in for a break, which
        // the visitor lacks.
        if (found || c.killed) return;
        found = On(c, id) || AnyNestedOn(c, id);
    });
    return found;
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine), noise_(engine.Services().seed) {}

TweenManager::~TweenManager() = default;

TweenRef TweenManager::Add(std::unique_ptr<Node> node, const Object& target) {
    Node& n = *node;
    // Ids start at 1 and are not reused, so the 0 of an empty reference names no tween.
    n.id = nextId_++;
    n.registry = target.OwningRegistry();
    n.target = target.Id();
    const auto* component = dynamic_cast<const Component*>(&target);
    n.object = component ? component->GetGameObject().Id() : target.Id();
    // True only while an OnComplete fired by Advance runs. The mode goes along because scaled and
    // real seconds are not interchangeable.
    if (carrying_) {
        n.carry = carrySeconds_;
        n.carryMode = carryMode_;
    }
    index_.emplace(n.id, &n);
    roots_.push_back(std::move(node));
    return {this, n.id};
}

// May return a tween that has ended but is not yet collected; callers must check its state.
Node* TweenManager::Find(uint64_t id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : it->second;
}

void TweenManager::Step(const Time& time) {
    const double scaled = time.DeltaTime();
    const double real = time.UnscaledDeltaTime();
    ++depth_;
    // Tweens made during this loop are appended; they wait for the next step unless they carry
    // time over from the one whose completion made them.
    const size_t existing = roots_.size();
    // Goes by index and rereads the size because callbacks may append, and growth would invalidate
    // iterators. The nodes themselves stay put on the heap.
    for (size_t i = 0; i < roots_.size(); ++i) {
        Node* n = roots_[i].get();
        if (!n || !n->Alive()) continue;
        if (n->paused) {
            // A paused tween is not advanced, so a vanished target has to be noticed here, or the
            // tween would stay in the list.
            if (!n->Resolve()) n->killed = true;
            continue;
        }
        double dt = i < existing ? (n->mode == TimeMode::Scaled ? scaled : real) : 0.0;
        if (n->carry > 0.0) {
            // Carried time counts only on the same clock and is used once.
            if (n->carryMode == n->mode) dt += n->carry;
            n->carry = 0.0;
        }
        if (i >= existing && dt <= 0.0) continue;
        Advance(*n, dt);
    }
    --depth_;
    Collect();
}

void TweenManager::Advance(Node& n, double seconds) {
    const double total = n.Total();
    double to = n.pos + seconds;
    // With total 1.0, position 0.99 and a step of 0.03 the tween ends: it is sought to exactly 1.0
    // and 0.02 is left over. An infinite total is never reached.
    const bool ends = to + tween_detail::kTimeSlack >= total;
    const double leftover = ends ? std::max(0.0, to - total) : 0.0;
    if (ends) to = total;
    n.Seek(to);
    // Applying a value can run game code that kills this tween, so its state is checked again
    // before each callback.
    if (!n.Alive()) return;
    if (n.begun) tween_detail::Fire(n.onUpdate, "OnUpdate");
    if (!ends || !n.Alive()) return;
    // Set before the callback, so a Kill from inside OnComplete finds an ended tween and does not
    // complete it twice.
    n.finished = true;
    // Tweens that the completion starts pick up where this one ended.
    const bool wasCarrying = std::exchange(carrying_, true);
    const double wasSeconds = std::exchange(carrySeconds_, leftover);
    const TimeMode wasMode = std::exchange(carryMode_, n.mode);
    tween_detail::Fire(n.onComplete, "OnComplete");
    carrying_ = wasCarrying;
    carrySeconds_ = wasSeconds;
    carryMode_ = wasMode;
}

void TweenManager::Kill(Node& n, bool complete) {
    if (!n.Alive()) return;
    if (n.parent) {
        n.killed = true;  // its sequence goes on without it
        return;
    }
    if (complete) {
        // Holds back collection so that a callback cannot cause this node to be freed under us.
        ++depth_;
        // A forced end leaves no time over, so tweens made by its OnComplete are given none.
        const bool wasCarrying = std::exchange(carrying_, false);
        double end = n.Total();
        if (!std::isfinite(end)) {
            // Looping forever: complete the loop under way.
            const double d = n.LoopDuration();
            const double played = std::max(0.0, n.pos - n.delay);
            // With delay 1, loops of 0.5 and position 2.2, 1.2 s are played, so the third loop is
            // under way and the end is 2.5. A zero-length loop stays where it is.
            end = d > 0.0 ? n.delay + (std::floor(played / d) + 1.0) * d : n.pos;
        }
        n.Seek(std::max(end, n.pos));
        if (n.Alive()) {
            n.finished = true;
            tween_detail::Fire(n.onComplete, "OnComplete");
        }
        carrying_ = wasCarrying;
        --depth_;
    }
    n.killed = true;
    // May destroy the node, so the reference is dead from here on unless an outer call holds back
    // removal.
    Collect();
}

// Flagging the top level is enough: nested tweens go with their sequence.
void TweenManager::KillAll() {
    for (auto& n : roots_)
        if (n) n->killed = true;
    Collect();
}

void TweenManager::Kill(Registry::Id target, bool complete) {
    // The inner Kill collects too; without this it would shift roots_ under the index.
    ++depth_;
    // Completion callbacks may add tweens; those are not asked about.
    const size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        Node* n = roots_[i].get();
        if (!n || !n->Alive()) continue;
        if (On(*n, target))
            Kill(*n, complete);
        else
            KillNested(*n, target);
    }
    --depth_;
    Collect();
}

// Nested tweens are left alone; a sequence pauses only when it is itself on the target.
void TweenManager::Pause(Registry::Id target) {
    for (auto& n : roots_)
        if (n && n->Alive() && On(*n, target)) n->paused = true;
}

void TweenManager::Play(Registry::Id target) {
    for (auto& n : roots_)
        if (n && n->Alive() && On(*n, target)) n->paused = false;
}

size_t TweenManager::ActiveCount() const {
    // A tween whose target is gone stays listed until a step notices, so the target is checked as
    // well.
    return static_cast<size_t>(std::count_if(roots_.begin(), roots_.end(),
                                             [](const auto& n) { return n && n->Alive() && n->Resolve(); }));
}

bool TweenManager::IsTweening(Registry::Id target) const {
    return std::any_of(roots_.begin(), roots_.end(), [&](const auto& n) {
        return n && n->Alive() && n->Resolve() && (On(*n, target) || AnyNestedOn(*n, target));
    });
}

std::unique_ptr<Node> TweenManager::Detach(uint64_t id) {
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        if (!*it || (*it)->id != id) continue;
        Node& n = **it;
        // A tween that has begun, or waited out part of its delay, is refused.
        if (!n.Alive() || n.begun || n.pos > 0.0) return nullptr;
        // The slot stays (null) until the next collection: a step may be walking the list.
        std::unique_ptr<Node> out = std::move(*it);
        // The sequence's clock drives it now, so its own carried time is dropped. Its index entry
        // stays valid because the node does not move in memory.
        out->carry = 0.0;
        Collect();
        return out;
    }
    return nullptr;
}

void TweenManager::Collect() {
    if (depth_ > 0) return;
    std::erase_if(roots_, [&](const std::unique_ptr<Node>& n) {
        if (!n) return true;
        if (n->Alive()) return false;
        // Must come before the node is destroyed, since it walks the children.
        Unindex(*n);
        return true;
    });
}

// Takes out the children too, or references to nested tweens would lead to freed nodes.
void TweenManager::Unindex(Node& node) {
    index_.erase(node.id);
    node.ForEachChild([&](Node& c) { Unindex(c); });
}

}  // namespace eng
