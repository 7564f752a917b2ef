#pragma once

#include "engine/Component.h"
#include "engine/gfx/RenderList.h"
#include "engine/ui/UiMatrix.h"

#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>

#include <cstdint>

namespace eng::ui {

// Places a UI object inside its parent's rect, Unity style, in canvas units (one unit is one pixel
// of the 1080x1920 reference) with y UP inside the canvas: anchor (0,0) is the parent's bottom-left.
// The corners of the rect sit at the anchors plus offsets; with equal anchors the size is sizeDelta
// and the pivot sits at anchoredPosition from the anchor point. The object's Transform scale and
// rotation apply about the pivot, to the object and everything under it; its position is unused.
// The root canvas's rect is the whole reference screen whatever its fields say.
class RectTransform final : public Component {
    TROVE_COMPONENT(RectTransform)

  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.f, 0.f};
    glm::vec2 sizeDelta{100.f, 100.f};

    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent: anchors 0..1, no offsets.
    void SetStretch();
    // Sets sizeDelta so that the rect gets this size under the current anchors and parent.
    void SetSize(glm::vec2 size);
    void SetSizeAlong(int axis, float size);

    // Size of the rect in canvas units, before any scale.
    [[nodiscard]] glm::vec2 Size() const;
    // The rect in canvas units (x, y = bottom-left corner, y up), before any scale.
    [[nodiscard]] RectF Rect() const;
    // SCREEN pixels (y down) after this object's and its parents' scales about their pivots;
    // rotation is ignored. Layout groups are applied by the UI before each hit test and draw.
    [[nodiscard]] RectF ScreenRect() const;
    // The pivot in SCREEN pixels.
    [[nodiscard]] glm::vec2 ScreenPosition() const;
    // Moves anchoredPosition so the pivot lands on this SCREEN point.
    void SetScreenPosition(glm::vec2 screen);
    // True when a SCREEN point is inside the rect, rotation and scale included.
    [[nodiscard]] bool ContainsScreenPoint(glm::vec2 screen) const;

    // Canvas units of this rect to SCREEN, scales and rotations of the whole chain included.
    [[nodiscard]] UiMatrix LocalToScreen() const;
    // The same without rotations (what ScreenRect uses).
    [[nodiscard]] UiMatrix LocalToScreenUnrotated() const;

    // The rect this one would get inside `parent` (canvas units).
    [[nodiscard]] RectF RectIn(const RectF& parent) const;
    // Scale and rotation about the pivot of `rect` (this object's own part of the chain).
    [[nodiscard]] UiMatrix NodeMatrix(const RectF& rect, bool withRotation) const;

    // Extra scale a control applies while pressed (press feedback); 1 otherwise.
    void SetFeedbackScale(float s) { feedbackScale_ = s; }
    [[nodiscard]] float FeedbackScale() const { return feedbackScale_; }

    // The nearest RectTransform above this one, or null under a root canvas / outside any.
    [[nodiscard]] RectTransform* ParentRect() const;
    // True when this object holds the root Canvas of its tree.
    [[nodiscard]] bool IsCanvasRoot() const;

  private:
    // What the placement was worked out from: this rect's own fields and transform, and the
    // reference size. Compared bit for bit, so a field written directly is noticed.
    struct Inputs {
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
        float rotation, feedback;
        glm::ivec2 reference;
    };
    // The chain from the root worked out once and kept: it is redone when the hierarchy changed
    // (a new parent, a component come or gone), when the inputs differ, or when the parent's
    // placement was redone since.
    struct Placement {
        uint64_t epoch = 0;  // GameObject::HierarchyEpoch() when parent and root were found
        const RectTransform* parent = nullptr;
        bool root = false;
        uint64_t parentVersion = 0;
        Inputs inputs{};
        RectF rect;
        UiMatrix plain;   // canvas units to SCREEN without rotations
        UiMatrix turned;  // with them
    };
    [[nodiscard]] const Placement& Placed() const;
    [[nodiscard]] Inputs CurrentInputs() const;
    // The parent's rect and map (or the screen's) for this rect.
    void Above(RectF& rect, UiMatrix& m, bool withRotation) const;

    float feedbackScale_ = 1.f;
    mutable Placement placed_;
    mutable uint64_t version_ = 0;  // 0 until first worked out; new for every change
    static inline uint64_t nextVersion_ = 0;
};

}  // namespace eng::ui
