/*
 * Lays children out in equal cells, row by row. GridShape turns the child count and the rect's
 * width into columns and rows; ContentSize measures the grid from that shape and Place positions
 * each child by it. Both must pass the same width, or the measured size and the placed cells would
 * disagree.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

glm::ivec2 GridLayoutGroup::GridShape(size_t count, float width) const {
    const int n = static_cast<int>(count);
    int cols = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cols = std::max(1, constraintCount);
            break;
        case Constraint::FixedRowCount: {
            const int rows = std::max(1, constraintCount);
            // Rounded up so that the given rows are enough: 7 children in 3 rows take (7 + 2) / 3
            // = 3 columns.
            cols = std::max(1, (n + rows - 1) / rows);
            break;
        }
        case Constraint::Flexible: {
            const float step = cellSize.x + spacing.x;
            // One spacing is added because n columns have only n - 1 gaps: 320 wide without
            // padding, with cells of 100 and gaps of 10, gives 330 / 110 = 3 columns. The 1e-4
            // below keeps a rounding error from losing the last one.
            const float inner = width - padding.left - padding.right + spacing.x;
            cols = step > 0.f ? std::max(1, static_cast<int>(std::floor(inner / step + 1e-4f))) : 1;
            break;
        }
    }
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    return {cols, rows};
}

glm::vec2 GridLayoutGroup::ContentSize(const std::vector<RectTransform*>& children) const {
    const auto* self = GetGameObject().GetComponent<RectTransform>();
    const glm::ivec2 shape = GridShape(children.size(), self ? self->Size().x : 0.f);
    auto span = [](int n, float cell, float gap) { return n <= 0 ? 0.f : n * cell + (n - 1) * gap; };
    const float h = padding.top + padding.bottom + span(shape.y, cellSize.y, spacing.y);
    const float w = padding.left + padding.right + span(shape.x, cellSize.x, spacing.x);
    // Only a fixed row count reports a width; the other modes give -1 in its place.
    return {constraint == Constraint::FixedRowCount ? w : -1.f, h};
}

void GridLayoutGroup::Place(const std::vector<RectTransform*>& children, glm::vec2 area) {
    if (children.empty()) return;
    const auto* self = GetGameObject().GetComponent<RectTransform>();
    const glm::ivec2 shape = GridShape(children.size(), self ? self->Size().x : 0.f);
    const glm::vec2 block{shape.x * cellSize.x + (shape.x - 1) * spacing.x,
                          shape.y * cellSize.y + (shape.y - 1) * spacing.y};
    // The space left over, scaled per axis by the alignment factor, shifts the whole block. It is
    // negative when the block is larger than the area.
    const glm::vec2 origin = glm::vec2{padding.left, padding.top} + (area - block) * AlignmentFactor();
    for (size_t i = 0; i < children.size(); ++i) {
        const int col = static_cast<int>(i) % shape.x, row = static_cast<int>(i) / shape.x;
        PlaceChild(*children[i],
                   origin + glm::vec2{col * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y)},
                   cellSize);
    }
}

}  // namespace eng::ui
