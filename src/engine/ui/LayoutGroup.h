#pragma once

#include "engine/Component.h"

#include <glm/vec2.hpp>

#include <vector>

namespace eng::ui {

class RectTransform;

struct Padding {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
};

enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Base of the layout groups: places the active children (those without a LayoutElement that
// ignores layout) inside this object's rect less the padding. Children get top-left anchors, the
// size the group gives them and a position that keeps their own pivot. The UI runs every group
// before each hit test and draw, parents before children. With fitToContent the group also sizes
// its own rect along its main axis (the height of a vertical list or a grid, the width of a row)
// to what its children need, so a ScrollRect's content can grow with it.
class LayoutGroup : public Component {
  public:
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    bool fitToContent = false;

    // Sizes this rect to its children when fitToContent (children first: see UiSystem::Layout).
    void Fit();
    // Places the children in this rect.
    void Arrange();

    // The children that take part, in sibling order.
    [[nodiscard]] std::vector<RectTransform*> LayoutChildren() const;

  protected:
    // Size the children need, padding included; -1 on an axis the group does not size.
    [[nodiscard]] virtual glm::vec2 ContentSize(const std::vector<RectTransform*>& children) const = 0;
    virtual void Place(const std::vector<RectTransform*>& children, glm::vec2 area) = 0;

    // 0, 0.5 or 1: where the alignment puts things along x (left..right) and y (top..bottom).
    [[nodiscard]] glm::vec2 AlignmentFactor() const;
    // Puts `child` at (x, y) from this rect's top-left corner (y down) with size `size`.
    void PlaceChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) const;
    // The size a child asks for: its LayoutElement's preferred size where set, else its own.
    [[nodiscard]] static glm::vec2 PreferredSize(const RectTransform& child);
};

// Shared by the horizontal and vertical groups. When the group controls a child size on an axis,
// the child gets its preferred size there, or with force-expand an equal share of the space
// (main axis) or all of it (cross axis). Otherwise the child keeps its own size.
class AxisLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

  protected:
    explicit AxisLayoutGroup(int axis) : axis_(axis) {}
    [[nodiscard]] glm::vec2 ContentSize(const std::vector<RectTransform*>& children) const override;
    void Place(const std::vector<RectTransform*>& children, glm::vec2 area) override;

  private:
    [[nodiscard]] glm::vec2 ChildSize(const RectTransform& child, glm::vec2 area, size_t count) const;
    int axis_;  // 0: children in a row, 1: in a column
};

}  // namespace eng::ui
