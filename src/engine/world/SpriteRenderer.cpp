/*
 * Keeps the sprite registered with the world while enabled and computes its extents. LocalRect
 * places the box around the pivot from pixels and pixelsPerUnit; WorldSize and WorldBounds then
 * apply the object's transform to that box.
 */
#include "engine/world/SpriteRenderer.h"

#include "engine/Affine.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/world/WorldSystem.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace eng {

SpriteRenderer::SpriteRenderer() : creation_(WorldSystem::NextCreationIndex()) {}

SpriteRenderer::SpriteRenderer(Sprite s, int order) : SpriteRenderer() {
    sprite = std::move(s);
    sortingOrder = order;
}

SpriteRenderer::~SpriteRenderer() {
    // Covers destruction while still registered, so the world is not left with a pointer to a dead
    // sprite.
    if (registered_) GetEngine().World().RemoveSprite(*this);
}

void SpriteRenderer::OnEnable() {
    GetEngine().World().AddSprite(*this);
}
void SpriteRenderer::OnDisable() {
    GetEngine().World().RemoveSprite(*this);
}

void SpriteRenderer::SetSortingOrder(int order) {
    sortingOrder = order;
    if (registered_) GetEngine().World().SpritesReordered();
}

RectF SpriteRenderer::LocalRect() const {
    // The negated comparison also turns away a NaN pixelsPerUnit, along with zero and negative
    // ones, before the division.
    if (!sprite || !(sprite.pixelsPerUnit > 0.f)) return {};
    const glm::vec2 size = sprite.SizeInPixels() / sprite.pixelsPerUnit;
    // The pivot is given y down within the sprite; the box is y up.
    const float px = flipX ? 1.f - sprite.pivot.x : sprite.pivot.x;
    // A 2x1 sprite with pivot (0.5, 1), its bottom centre, gives x = -1, y = 0, so it stands on
    // the object's position.
    return {-px * size.x, -(1.f - sprite.pivot.y) * size.y, size.x, size.y};
}

glm::vec2 SpriteRenderer::WorldSize() const {
    const RectF r = LocalRect();
    const Affine m = Affine::Of(GetTransform());
    // The lengths of the map's axes carry the scale without rotation or sign.
    return {r.w * glm::length(m.a), r.h * glm::length(m.b)};
}

RectF SpriteRenderer::WorldBounds() const {
    const Affine m = Affine::Of(GetTransform());
    const RectF r = LocalRect();
    // The box centre, not the pivot, is mapped, since the extents below are measured evenly from
    // it.
    const glm::vec2 c = m.Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    const float hx = r.w * 0.5f, hy = r.h * 0.5f;
    const glm::vec2 e{std::fabs(m.a.x) * hx + std::fabs(m.b.x) * hy,
                      std::fabs(m.a.y) * hx + std::fabs(m.b.y) * hy};
    return {c.x - e.x, c.y - e.y, 2.f * e.x, 2.f * e.y};
}

}  // namespace eng
