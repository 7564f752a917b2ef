#pragma once

#include "engine/ui/LayoutGroup.h"

namespace eng::ui {

// Children in cells of `cellSize`, filling rows left to right from the top. The number of columns
// is constraintCount (FixedColumnCount), follows from constraintCount rows (FixedRowCount), or is
// as many as fit the width (Flexible). The block of cells is placed by childAlignment.
class GridLayoutGroup final : public LayoutGroup {
    TROVE_COMPONENT(GridLayoutGroup)

  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.f, 100.f};
    glm::vec2 spacing{0.f, 0.f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows for `count` children in a rect `width` wide.
    [[nodiscard]] glm::ivec2 GridShape(size_t count, float width) const;

  protected:
    [[nodiscard]] glm::vec2 ContentSize(const std::vector<RectTransform*>& children) const override;
    void Place(const std::vector<RectTransform*>& children, glm::vec2 area) override;
};

}  // namespace eng::ui
