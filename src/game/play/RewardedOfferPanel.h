#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/gfx/Texture.h"

#include <string>

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace trove {

// The small compass / magnifier offer of the level screen: one more unit for a rewarded video.
// It pauses the game while it shows. The reward controls call the compass controller, which closes
// the panel after its payout.
class RewardedOfferPanel final : public eng::Component {
    TROVE_COMPONENT(RewardedOfferPanel)

  public:
    eng::Handle<eng::GameObject> OfferPanel;
    eng::Handle<eng::ui::Image> IconImg;
    eng::Handle<eng::ui::Text> HeadingTxt;
    eng::Handle<eng::ui::Text> DetailTxt;
    eng::Handle<eng::ui::Text> NotifText;  // the badge: the power-up's saved count
    eng::Handle<eng::GameObject> NotifBg;  // shows only while that count is above 0
    eng::Sprite magnifSprite;
    eng::Sprite CompassSprite;
    std::string MagnifHeading;
    std::string CompassHeading;
    std::string CompDetail;
    std::string magnifDetail;
    eng::Handle<eng::GameObject> CompRewBtn;
    eng::Handle<eng::GameObject> MagnifRewBtn;

    // Each pauses the game (time scale 0) and shows the panel on that power-up.
    void SetForCompass();
    void SetForMagnif();
    // Resumes the game and hides the panel.
    void CloseOfferPanel();

  protected:
    void Awake() override;

  private:
    void Show(bool compass);
};

}  // namespace trove
