#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace eng::ui {
class RectTransform;
class Text;
}  // namespace eng::ui

namespace trove {

class contentViewHandlerScript;

// The store tab's panel. Each time it is shown its list scrolls so that `target` comes into view;
// the shop's offers are rows of that list. It keeps `coinsText` on the saved coin balance.
class storeScript final : public eng::Component {
    TROVE_COMPONENT(storeScript)

  public:
    // The list's scroller (on the list's scroll view) and the row it brings into view.
    eng::Handle<contentViewHandlerScript> contentScript;
    eng::Handle<eng::ui::RectTransform> target;
    eng::Handle<eng::ui::Text> coinsText;

    void closeStore();

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    void ShowCoins();
    int shownCoins_ = -1;
};

}  // namespace trove
