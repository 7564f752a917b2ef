/*
 * Works out sizes and positions for a group's child rects and writes them into those rects'
 * anchors, sizeDelta and anchoredPosition. Arrange first lets Fit resize the group's own rect,
 * then reads that rect, takes off the padding and hands the remaining area to Place. For rows and
 * columns, ContentSize and Place both get child sizes from ChildSize, so fitting and placing
 * follow the same rules. Children are gathered anew on each run, so a changed field takes effect
 * at the next Arrange.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng::ui {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* child : GetGameObject().Children()) {
        if (!child->ActiveSelf()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        const auto* le = child->GetComponent<LayoutElement>();
        // A disabled LayoutElement has no say, so its child takes part even with ignoreLayout set.
        if (le && le->Enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Fit() {
    if (!fitToContent) return;
    auto* self = GetGameObject().GetComponent<RectTransform>();
    if (!self) return;
    const glm::vec2 size = ContentSize(LayoutChildren());
    for (int axis = 0; axis < 2; ++axis)
        if (size[axis] >= 0.f) self->SetSizeAlong(axis, size[axis]);
}

void LayoutGroup::Arrange() {
    const auto* self = GetGameObject().GetComponent<RectTransform>();
    if (!self) return;
    // Must come before the size is read, or the children would be placed in the rect as it was
    // before fitting.
    Fit();
    const glm::vec2 size = self->Size();
    const glm::vec2 area{std::max(0.f, size.x - padding.left - padding.right),
                         std::max(0.f, size.y - padding.top - padding.bottom)};
    Place(LayoutChildren(), area);
}

glm::vec2 LayoutGroup::AlignmentFactor() const {
    const int index = static_cast<int>(childAlignment);
    // Relies on the enum listing three values per row: MiddleRight is 5, so 5 % 3 = 2 gives x = 1
    // and 5 / 3 = 1 gives y = 0.5.
    return {(index % 3) * 0.5f, (index / 3) * 0.5f};
}

void LayoutGroup::PlaceChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) const {
    // Anchored to this rect's top-left corner; y up from there.
    child.anchorMin = child.anchorMax = {0.f, 1.f};
    child.sizeDelta = size;
    // Adds the pivot's distance from the corner: topLeft (10, 20), size (100, 40) and a centred
    // pivot give (60, -40).
    child.anchoredPosition = {topLeft.x + size.x * child.pivot.x,
                              -(topLeft.y + size.y * (1.f - child.pivot.y))};
}

glm::vec2 LayoutGroup::PreferredSize(const RectTransform& child) {
    glm::vec2 size = child.Size();
    if (const auto* le = child.GetGameObject().GetComponent<LayoutElement>(); le && le->Enabled()) {
        if (le->preferredWidth >= 0.f) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0.f) size.y = le->preferredHeight;
    }
    return size;
}

// Needs count >= 1, since it divides by it; both callers pass the size of the list they loop over.
// Three children sharing 320 with spacing 10 get (320 - 20) / 3 = 100 each.
glm::vec2 AxisLayoutGroup::ChildSize(const RectTransform& child, glm::vec2 area, size_t count) const {
    const glm::vec2 own = child.Size();
    const glm::vec2 preferred = PreferredSize(child);
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    glm::vec2 size = own;
    for (int a = 0; a < 2; ++a) {
        if (!control[a]) continue;
        if (!expand[a])
            size[a] = preferred[a];
        else if (a == axis_)
            size[a] = (area[a] - spacing * static_cast<float>(count - 1)) / static_cast<float>(count);
        else
            size[a] = area[a];
    }
    return {std::max(0.f, size.x), std::max(0.f, size.y)};
}

glm::vec2 AxisLayoutGroup::ContentSize(const std::vector<RectTransform*>& children) const {
    const auto* self = GetGameObject().GetComponent<RectTransform>();
    const glm::vec2 own = self ? self->Size() : glm::vec2{0.f, 0.f};
    const glm::vec2 area{own.x - padding.left - padding.right, own.y - padding.top - padding.bottom};
    float total = 0.f;
    // With force-expand on the main axis the shares add up to the present area, so fitting then
    // leaves the rect's size as it is.
    for (const RectTransform* c : children) total += ChildSize(*c, area, children.size())[axis_];
    // The check keeps the unsigned size() - 1 from wrapping; an empty group needs just its
    // padding.
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    glm::vec2 size{-1.f, -1.f};
    size[axis_] = total + (axis_ == 0 ? padding.left + padding.right : padding.top + padding.bottom);
    return size;
}

void AxisLayoutGroup::Place(const std::vector<RectTransform*>& children, glm::vec2 area) {
    if (children.empty()) return;
    std::vector<glm::vec2> sizes;
    float total = 0.f;
    for (const RectTransform* c : children) {
        sizes.push_back(ChildSize(*c, area, children.size()));
        total += sizes.back()[axis_];
    }
    total += spacing * static_cast<float>(children.size() - 1);
    const glm::vec2 align = AlignmentFactor();
    const int cross = 1 - axis_;
    // Space left over goes before the first child by the alignment: area 400, total 320, centred,
    // starts at 40. A total larger than the area makes this negative, so centred children spill
    // out equally at both ends.
    float cursor = (area[axis_] - total) * align[axis_];
    for (size_t i = 0; i < children.size(); ++i) {
        glm::vec2 at{padding.left, padding.top};
        at[axis_] += cursor;
        at[cross] += (area[cross] - sizes[i][cross]) * align[cross];
        PlaceChild(*children[i], at, sizes[i]);
        cursor += sizes[i][axis_] + spacing;
    }
}

}  // namespace eng::ui
