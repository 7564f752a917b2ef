#pragma once

#include "engine/Affine.h"
#include "engine/gfx/RenderList.h"
#include "engine/input/InputEvent.h"
#include "engine/world/Collider2D.h"
#include "engine/world/ColliderIndex.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace eng {

class Camera;
class Engine;
class GameObject;
class SpriteRenderer;
class TouchCamera;
class Transform;

// The world of the loaded scenes: its sprites, colliders and cameras (they sign in here while
// active and enabled). Draws through the main camera, picks through a spatial index and hands the
// world's touches to the main camera's TouchCamera.
class WorldSystem {
  public:
    // A quarter of the view either side: a second of a brisk drag, or the first of it while the
    // rest is readied during the drag.
    static constexpr float kDefaultAheadMargin = 0.25f;

    explicit WorldSystem(Engine& engine) : engine_(engine) {}
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;

    void OnPointer(const PointerEvent& e);
    void OnWheel(const WheelEvent& e);
    // Once a frame after LateUpdate: camera gestures, inertia.
    void Step();
    // Draws the sprites of the loaded scenes through the main camera, and hands on those within
    // the margin around the view (RenderList::ahead), nearest first.
    void Render(RenderList& list);
    // The margin around the view whose sprites are handed on, as a fraction of the view's width
    // on either side and of its height above and below; 0 hands on none.
    void SetAheadMargin(float fraction) { aheadMargin_ = fraction; }
    [[nodiscard]] float AheadMargin() const { return aheadMargin_; }

    // The object whose collider is under a SCREEN point: the highest sortingOrder of its
    // SpriteRenderer (0 without one), then the most recently created. Null when nothing is hit.
    [[nodiscard]] GameObject* Raycast(glm::vec2 screen) const;
    // Every object hit there, topmost first.
    [[nodiscard]] std::vector<GameObject*> RaycastAll(glm::vec2 screen) const;
    // The same for a WORLD point.
    [[nodiscard]] GameObject* OverlapPoint(glm::vec2 world) const;
    [[nodiscard]] std::vector<GameObject*> OverlapPointAll(glm::vec2 world) const;
    // The first active camera (first created), or null.
    [[nodiscard]] Camera* MainCamera() const;
    // The main camera's TouchCamera when it is on, or null.
    [[nodiscard]] TouchCamera* MainTouchCamera() const;
    // Drops every touch in progress without a tap or a pick.
    void CancelPointers();
    // Rebuilds the collider index before the next pick (moves and shape changes are seen without it).
    void InvalidateColliders() { ++colliderVersion_; }

    [[nodiscard]] size_t SpriteCount() const { return sprites_.size(); }
    [[nodiscard]] size_t ColliderCount() const { return colliders_.size(); }
    // Quads emitted by the last Render (after culling).
    [[nodiscard]] size_t LastDrawCount() const { return lastDrawCount_; }

    // Sign-in of components (they call these from OnEnable / OnDisable / their destructor).
    void AddSprite(SpriteRenderer& s);
    void RemoveSprite(SpriteRenderer& s);
    void SpritesReordered() { drawListDirty_ = true; }
    void AddCollider(Collider2D& c);
    // `linked`: the collider's object is still in its hierarchy (not when a scene is freed whole).
    void RemoveCollider(Collider2D& c, bool linked = true);
    void CollidersChanged() { ++colliderVersion_; }
    // A transform with colliders on or under it moved (Transform calls these).
    void NoteMoved(Transform& t);
    void ForgetMoved(Transform& t);
    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);
    // Creation order shared by sprites, colliders and cameras.
    [[nodiscard]] static uint64_t NextCreationIndex();

  private:
    struct Hit {
        GameObject* object;
        int order;
        uint64_t creation;
    };
    void RefreshIndex() const;
    // Marks the static colliders on and under `o` as moved out of the index; false once too many
    // have moved for that to pay.
    bool MarkMovedOut(GameObject& o) const;
    template <typename Fn>
    void ForEachHit(glm::vec2 world, Fn&& fn) const;
    [[nodiscard]] static bool Better(const Hit& a, const Hit& b);
    void RebuildDrawList();

    Engine& engine_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<SpriteRenderer*> drawList_;  // sprites_ sorted by (sortingOrder, creation)
    std::vector<int> drawOrders_;            // the sortingOrder each had when sorted
    bool drawListDirty_ = false;
    size_t lastDrawCount_ = 0;
    float aheadMargin_ = kDefaultAheadMargin;
    struct Ahead {
        float gap;
        DrawQuad quad;
    };
    std::vector<Ahead> ahead_;  // this frame's, before sorting
    glm::vec2 lastViewAt_{0.f, 0.f};
    bool hasLastView_ = false;

    std::vector<Collider2D*> colliders_;
    std::vector<Camera*> cameras_;

    // The index is rebuilt lazily: after a sign-in, sign-out or shape change, before the next pick.
    // Transforms that move list themselves here; the next pick marks the few colliders on and under
    // them, which are tested where they are, and only when many have moved is the grid built again.
    mutable ColliderIndex index_;
    mutable std::vector<Collider2D*> dynamic_;
    mutable std::vector<Collider2D*> movedOut_;
    mutable std::vector<Transform*> moved_;
    mutable std::vector<ColliderIndex::Entry> scratch_;  // the next build's entries
    uint64_t colliderVersion_ = 1;
    mutable uint64_t indexVersion_ = 0;
};

}  // namespace eng
