#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/tween/Tween.h"

namespace eng::ui {
class RectTransform;
class ScrollRect;
}  // namespace eng::ui

// Small helpers that scroll a list so that one of its cells comes into view. Each goes on the object
// of a ScrollRect; each first lays the canvases out so the positions it reads are current. The
// content is sent to -(viewport local position + cell local position) (see uilocal::SnapPositionFor).
namespace trove {

// Horizontal lists: the content glides there in 0.2 s. Takes its scroll view when it starts.
class contentViewHandler final : public eng::Component {
    TROVE_COMPONENT(contentViewHandler)

  public:
    eng::Handle<eng::ui::ScrollRect> scrollRect;

    void GetSnapToPositionToBringChildIntoView(eng::ui::RectTransform& child);

    static constexpr float kSeconds = 0.2f;

  protected:
    void Start() override;

  private:
    eng::TweenRef move_;
};

// The level maps and the store: along whichever axes are flagged, in 1 s.
class contentViewHandlerScript final : public eng::Component {
    TROVE_COMPONENT(contentViewHandlerScript)

  public:
    bool isScrollBarVertical = false;
    bool isScrollBarHorizontal = false;

    void GetSnapToPositionToBringChildIntoView(eng::ui::RectTransform& targetObject);

    static constexpr float kSeconds = 1.f;

  private:
    eng::TweenRef move_;
};

// The in-level icon strip: horizontal only, in 0.25 s, and only when the content is more than 10
// canvas units from where it would go, so tapping a cell already in place does not jiggle the list.
class contentViewHandlerForBottomBar final : public eng::Component {
    TROVE_COMPONENT(contentViewHandlerForBottomBar)

  public:
    static inline contentViewHandlerForBottomBar* instance = nullptr;

    bool isScrollBarHorizontal = true;

    void snapToPosition(eng::ui::RectTransform& targetObject);

    static constexpr float kSeconds = 0.25f;
    static constexpr float kDeadZone = 10.f;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    eng::TweenRef move_;
};

// Shows the top of a list, keeping its horizontal place: the content's top edge goes to its scroll
// view's top; a content no scroll view holds goes to local y 0.
void ScrollToTop(eng::GameObject* content);

}  // namespace trove
