#include "engine/ui/UiDraw.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace eng::ui {

void UiDrawContext::Quad(const Texture* texture, const RectF& src, const RectF& local, Color color) const {
    const Color c = Multiply(color, tint);
    if (c.a <= 0.002f || local.w <= 0.f || local.h <= 0.f) return;
    // Canvas space is y up and the screen y down, so an unmirrored chain has a negative determinant.
    const bool mirrored = matrix.Determinant() > 0.f;
    const glm::vec2 xAxis = mirrored ? -matrix.a : matrix.a;
    const float w = local.w * glm::length(matrix.a);
    const float h = local.h * glm::length(matrix.b);
    if (w <= 0.f || h <= 0.f) return;
    const glm::vec2 centre = matrix.Apply(local.Center());
    DrawQuad q;
    q.texture = texture;
    q.src = src;
    q.dst = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    if (xAxis.y != 0.f || xAxis.x < 0.f)
        q.angle = std::atan2(xAxis.y, xAxis.x) * 180.f / std::numbers::pi_v<float>;
    q.pivot = {0.5f, 0.5f};
    q.tint = c;
    q.flipX = mirrored;
    list.Add(q);
}

}  // namespace eng::ui
