/*
 * Keeps flat lists of the sprites, colliders and cameras that sign in, and answers drawing,
 * picking and touch input from them. Signing in or out mostly just edits a list and sets a dirty
 * flag or raises a version; the sorting or grid building that follows waits for the next Render or
 * pick. Render walks a sorted copy of the sprites, culls them and turns the rest into screen
 * quads. Picks funnel through ForEachHit, which first has RefreshIndex settle the transforms noted
 * as moved.
 */
#include "engine/world/WorldSystem.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/gfx/RenderList.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/TouchCamera.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

uint64_t WorldSystem::NextCreationIndex() {
    // Components are made on the main thread only.
    static uint64_t next = 0;
    return ++next;
}

// ---- sign-in ----

void WorldSystem::AddSprite(SpriteRenderer& s) {
    if (s.registered_) return;
    s.registered_ = true;
    s.slot_ = sprites_.size();
    sprites_.push_back(&s);
    drawListDirty_ = true;
}

// Constant-time removal: the last sprite takes the freed slot and learns its new index. The list
// therefore loses its creation order, which RebuildDrawList restores by sorting.
void WorldSystem::RemoveSprite(SpriteRenderer& s) {
    if (!s.registered_) return;
    s.registered_ = false;
    SpriteRenderer* last = sprites_.back();
    sprites_[s.slot_] = last;
    last->slot_ = s.slot_;
    sprites_.pop_back();
    // drawList_ still holds the pointer here; the flag makes Render rebuild that list before
    // reading through it.
    drawListDirty_ = true;
}

void WorldSystem::AddCollider(Collider2D& c) {
    if (c.registered_) return;
    c.registered_ = true;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    // The object and each ancestor count the collider, so MarkMovedOut can skip a whole branch at
    // zero.
    for (GameObject* o = &c.GetGameObject(); o; o = o->parent_) ++o->collidersBelow_;
    ++colliderVersion_;
}

void WorldSystem::RemoveCollider(Collider2D& c, bool linked) {
    if (!c.registered_) return;
    c.registered_ = false;
    if (linked)
        for (GameObject* o = &c.GetGameObject(); o; o = o->parent_) --o->collidersBelow_;
    c.movedOut_ = false;
    // RefreshIndex writes through the pointers in movedOut_ even when it rebuilds, so the collider
    // has to leave that list now. The grid and dynamic_ are refilled before the next pick because
    // the version goes up below.
    std::erase(movedOut_, &c);
    Collider2D* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    ++colliderVersion_;
}

void WorldSystem::AddCamera(Camera& c) {
    if (c.registered_) return;
    c.registered_ = true;
    cameras_.push_back(&c);
}

void WorldSystem::RemoveCamera(Camera& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    std::erase(cameras_, &c);
}

Camera* WorldSystem::MainCamera() const {
    Camera* best = nullptr;
    // List order is sign-in order, which changes when a camera is switched off and on, so creation
    // indices are compared instead.
    for (Camera* c : cameras_)
        if (!best || c->CreationIndex() < best->CreationIndex()) best = c;
    return best;
}

TouchCamera* WorldSystem::MainTouchCamera() const {
    Camera* cam = MainCamera();
    if (!cam) return nullptr;
    TouchCamera* tc = cam->GetGameObject().GetComponent<TouchCamera>();
    return tc && tc->IsActiveAndEnabled() ? tc : nullptr;
}

// ---- input and step ----

void WorldSystem::OnPointer(const PointerEvent& e) {
    if (TouchCamera* tc = MainTouchCamera()) tc->HandlePointer(e);
}

void WorldSystem::OnWheel(const WheelEvent& e) {
    if (TouchCamera* tc = MainTouchCamera()) tc->HandleWheel(e);
}

void WorldSystem::Step() {
    if (TouchCamera* tc = MainTouchCamera()) tc->Step(engine_.GetTime().UnscaledDeltaTime());
}

// ---- drawing ----

void WorldSystem::RebuildDrawList() {
    // Sorts a copy, since each sprite's slot_ is its index into sprites_ and must stay true.
    drawList_ = sprites_;
    std::sort(drawList_.begin(), drawList_.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationIndex() < b->CreationIndex();
    });
    drawOrders_.resize(drawList_.size());
    for (size_t i = 0; i < drawList_.size(); ++i) drawOrders_[i] = drawList_[i]->sortingOrder;
    drawListDirty_ = false;
}

void WorldSystem::Render(RenderList& list) {
    // Reset before the camera check, so a frame without a camera reports zero quads.
    lastDrawCount_ = 0;
    const Camera* cam = MainCamera();
    if (!cam) return;
    list.clear = cam->backgroundColor;

    // Orders written straight into the field are noticed here, at the cost of one compare each.
    if (!drawListDirty_)
        for (size_t i = 0; i < drawList_.size(); ++i)
            if (drawList_[i]->sortingOrder != drawOrders_[i]) {
                drawListDirty_ = true;
                break;
            }
    if (drawListDirty_) RebuildDrawList();

    const RectF view = cam->ViewRect();
    const float ppu = cam->PixelsPerUnit();
    // The margin around the view whose sprites are handed on as the ones a pan brings in next.
    const glm::vec2 margin = glm::vec2(view.w, view.h) * std::max(aheadMargin_, 0.f);
    const glm::vec2 at{view.x + view.w * 0.5f, view.y + view.h * 0.5f};
    // Which way the view went since the last frame: what it leaves behind comes last.
    const glm::vec2 motion = hasLastView_ ? at - lastViewAt_ : glm::vec2(0.f);
    lastViewAt_ = at;
    hasLastView_ = true;
    ahead_.clear();
    for (const SpriteRenderer* s : drawList_) {
        if (!s->sprite || s->color.a <= 0.f) continue;
        const RectF local = s->LocalRect();
        // Negated so that a NaN size is skipped along with zero and negative ones.
        if (!(local.w > 0.f && local.h > 0.f)) continue;
        const Affine m = Affine::Of(s->GetTransform());

        // Cull on the world box around the turned quad.
        const glm::vec2 c = m.Apply({local.x + local.w * 0.5f, local.y + local.h * 0.5f});
        const float hx = local.w * 0.5f, hy = local.h * 0.5f;
        // Half extents of the upright box around the turned quad. A 2 by 1 sprite turned 90
        // degrees has a = (0, 1) and b = (-1, 0), giving ex = 0.5 and ey = 1.
        const float ex = std::fabs(m.a.x) * hx + std::fabs(m.b.x) * hy;
        const float ey = std::fabs(m.a.y) * hx + std::fabs(m.b.y) * hy;
        // How far the box lies outside the view along each axis (0 where they overlap).
        const float gapLeft = view.x - (c.x + ex), gapRight = (c.x - ex) - (view.x + view.w);
        const float gapBelow = view.y - (c.y + ey), gapAbove = (c.y - ey) - (view.y + view.h);
        const bool inView = !(gapLeft > 0.f || gapRight > 0.f || gapBelow > 0.f || gapAbove > 0.f);
        float gap = 0.f;
        if (!inView) {
            const float gx = std::max({gapLeft, gapRight, 0.f}), gy = std::max({gapBelow, gapAbove, 0.f});
            // Both axes must be within the margin. With a margin of 0 every sprite outside the
            // view stops here.
            if (gx > margin.x || gy > margin.y) continue;
            // A pan towards it brings it in soonest; one away from it, last.
            const bool behindX = (gapLeft > 0.f && motion.x > 0.f) || (gapRight > 0.f && motion.x < 0.f);
            const bool behindY = (gapBelow > 0.f && motion.y > 0.f) || (gapAbove > 0.f && motion.y < 0.f);
            // The added margin pushes sprites left behind after those coming up. With a margin of
            // 2.5 and the view moving right, a sprite 1 unit off the left edge gets 3.5 and sorts
            // after one 2 units off the right edge.
            gap = std::max(behindX ? gx + margin.x : gx, behindY ? gy + margin.y : gy);
        }

        // Rotation and size from the map; a mirrored map is a flip plus a half turn.
        const float sx = glm::length(m.a), sy = glm::length(m.b);
        float degrees = std::atan2(m.a.y, m.a.x) * 180.f / std::numbers::pi_v<float>;
        bool flip = s->flipX;
        // A negative determinant means the map mirrors. For a scale of -1 in x the angle is 180,
        // the half turn makes it 360, and the remainder below brings it to 0, leaving just the
        // flip.
        if (m.a.x * m.b.y - m.b.x * m.a.y < 0.f) {
            flip = !flip;
            degrees += 180.f;
        }
        const float w = local.w * sx * ppu, h = local.h * sy * ppu;
        const glm::vec2 screen = cam->WorldToScreen(m.t);
        // Where the sprite's pivot lands within the (possibly mirrored) quad.
        const float px = flip ? 1.f - s->sprite.pivot.x : s->sprite.pivot.x;

        DrawQuad q;
        q.texture = s->sprite.texture.get();
        q.src = s->sprite.rect;
        // Places the corner so that the pivot lands on the object's screen point: a 100 by 50 quad
        // with a centred pivot at (400, 300) starts at (350, 275).
        q.dst = {screen.x - px * w, screen.y - s->sprite.pivot.y * h, w, h};
        // The remainder keeps the angle within -180 to 180 before the sign is turned for the quad:
        // 270 becomes -90 and is stored as 90.
        q.angle = -std::remainder(degrees, 360.f);
        q.pivot = {px, s->sprite.pivot.y};
        q.tint = s->color;
        q.flipX = flip;
        if (inView) {
            list.Add(q);
            ++lastDrawCount_;
        } else {
            ahead_.push_back({gap, q});
        }
    }
    // Nearest first; equal gaps in drawing order.
    std::stable_sort(ahead_.begin(), ahead_.end(),
                     [](const Ahead& a, const Ahead& b) { return a.gap < b.gap; });
    list.ahead.reserve(list.ahead.size() + ahead_.size());
    for (const Ahead& a : ahead_) list.ahead.push_back(a.quad);
}

// ---- picking ----

namespace {
// Checked after adding, so 32 moved colliders are tolerated and the 33rd forces a rebuild.
constexpr size_t kMaxMovedOut = 32;
}  // namespace

// movedSlot_ doubles as the membership mark, so a transform that moves many times between picks is
// listed once.
void WorldSystem::NoteMoved(Transform& t) {
    if (t.movedSlot_ != Transform::kNotListed) return;
    t.movedSlot_ = static_cast<uint32_t>(moved_.size());
    moved_.push_back(&t);
}

void WorldSystem::ForgetMoved(Transform& t) {
    if (t.movedSlot_ == Transform::kNotListed) return;
    Transform* last = moved_.back();
    moved_[t.movedSlot_] = last;
    last->movedSlot_ = t.movedSlot_;
    moved_.pop_back();
    // Cleared last: the slot is needed above, and when this transform is itself the last entry the
    // line before the pop writes to it again.
    t.movedSlot_ = Transform::kNotListed;
}

bool WorldSystem::MarkMovedOut(GameObject& o) const {
    if (o.collidersBelow_ == 0) return true;
    if (o.GetComponent<Collider2D>())
        for (const auto& component : o.Components()) {
            auto* c = dynamic_cast<Collider2D*>(component.get());
            // Dynamic and already marked colliders are tested in place anyway; listing them again
            // would report the same hit twice.
            if (!c || !c->registered_ || c->dynamic || c->movedOut_) continue;
            c->movedOut_ = true;
            movedOut_.push_back(c);
            // Testing a moved collider where it is costs a walk up its transforms on every pick;
            // past a handful a new grid is cheaper.
            if (movedOut_.size() > kMaxMovedOut) return false;
        }
    for (GameObject* child : o.children_)
        if (!MarkMovedOut(*child)) return false;
    return true;
}

void WorldSystem::RefreshIndex() const {
    bool rebuild = indexVersion_ != colliderVersion_;
    for (Transform* t : moved_) {
        // Slots are reset even once a rebuild is certain, because the list is emptied below and a
        // stale slot would keep the transform from being listed again.
        t->movedSlot_ = Transform::kNotListed;
        if (!rebuild) rebuild = !MarkMovedOut(t->Owner());
    }
    moved_.clear();
    if (!rebuild) return;

    // ForEachHit skips grid entries with this mark, so it must be gone before the new grid is
    // used. This also tidies up after a MarkMovedOut that gave up halfway.
    for (Collider2D* c : movedOut_) c->movedOut_ = false;
    movedOut_.clear();
    std::vector<ColliderIndex::Entry>& entries = scratch_;
    entries.clear();
    entries.reserve(colliders_.size());
    dynamic_.clear();
    for (Collider2D* c : colliders_) {
        if (c->dynamic) {
            dynamic_.push_back(c);
            continue;
        }
        // The map is stored with the entry, so a pick can test an unmoved collider without walking
        // up its transforms.
        const Affine m = Affine::Of(c->GetTransform());
        const RectF b = c->BoundsWith(m);
        entries.push_back({c, m, {b.x, b.y}, {b.x + b.w, b.y + b.h}});
    }
    index_.Build(entries);  // drops what has no finite place
    indexVersion_ = colliderVersion_;
}

// Mirrors the drawing order: what RebuildDrawList puts later is drawn on top and wins here.
bool WorldSystem::Better(const Hit& a, const Hit& b) {
    if (a.order != b.order) return a.order > b.order;
    return a.creation > b.creation;
}

// Calls fn once per collider hit, in no useful order, so an object with several colliders can turn
// up repeatedly. Callers do the ranking and the removal of duplicates.
template <typename Fn>
void WorldSystem::ForEachHit(glm::vec2 world, Fn&& fn) const {
    RefreshIndex();
    auto consider = [&](const Collider2D& c, bool inside) {
        if (!inside) return;
        GameObject& o = c.GetGameObject();
        if (c.IsDestroying() || o.IsDestroying()) return;
        // Ties go to what is drawn on top, so the sprite's creation counts when there is one.
        const SpriteRenderer* s = o.GetComponent<SpriteRenderer>();
        fn(Hit{&o, s ? s->sortingOrder : 0, s ? s->CreationIndex() : c.CreationIndex()});
    };
    index_.Query(world, [&](const ColliderIndex::Entry& e) {
        // A moved collider's stored map is out of date; it is tested through movedOut_ below
        // instead.
        if (!e.collider->movedOut_) consider(*e.collider, e.collider->ContainsWith(e.toWorld, world));
    });
    for (const Collider2D* c : dynamic_) consider(*c, c->Contains(world));
    for (const Collider2D* c : movedOut_) consider(*c, c->Contains(world));
}

GameObject* WorldSystem::OverlapPoint(glm::vec2 world) const {
    Hit best{nullptr, 0, 0};
    ForEachHit(world, [&](const Hit& h) {
        // The null test comes first so that a hit with a negative order can replace the
        // placeholder's order of 0.
        if (!best.object || Better(h, best)) best = h;
    });
    return best.object;
}

std::vector<GameObject*> WorldSystem::OverlapPointAll(glm::vec2 world) const {
    std::vector<Hit> hits;
    ForEachHit(world, [&](const Hit& h) { hits.push_back(h); });
    std::sort(hits.begin(), hits.end(), Better);
    std::vector<GameObject*> out;
    // Hits are already sorted, so keeping an object's first appearance keeps its best rank.
    for (const Hit& h : hits)
        if (std::find(out.begin(), out.end(), h.object) == out.end()) out.push_back(h.object);
    return out;
}

GameObject* WorldSystem::Raycast(glm::vec2 screen) const {
    const Camera* cam = MainCamera();
    return cam ? OverlapPoint(cam->ScreenToWorld(screen)) : nullptr;
}

std::vector<GameObject*> WorldSystem::RaycastAll(glm::vec2 screen) const {
    const Camera* cam = MainCamera();
    return cam ? OverlapPointAll(cam->ScreenToWorld(screen)) : std::vector<GameObject*>{};
}

void WorldSystem::CancelPointers() {
    if (TouchCamera* touch = MainTouchCamera()) touch->CancelGestures();
}

}  // namespace eng
