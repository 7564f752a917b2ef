#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <cstdint>
#include <vector>

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace trove {

// The star rating dialog: empty stars and "Not Now" when it opens, the chosen number of stars
// filled and "Submit" once the player taps one. Submitting marks the player as having reviewed;
// four or five stars go on to the store's review.
class RateUSManager final : public eng::Component {
    TROVE_COMPONENT(RateUSManager)

  public:
    // One filled-star image per star, first to fifth.
    std::vector<eng::Handle<eng::GameObject>> filledStars;
    eng::Handle<eng::ui::Text> NotNowButtonTxt;
    eng::Handle<eng::ui::Button> NotNowBtn;
    eng::Handle<eng::ui::Button> CloseBtn;
    // The dialog's root (both orientations), hidden on close.
    eng::Handle<eng::GameObject> parentObj;
    int mIndex = 0;

    static constexpr const char* kNotNow = "Not Now";
    static constexpr const char* kSubmit = "Submit";

    void onRateClicked(int index);
    // The close button: nothing is submitted.
    void closePanel();
    // The main button: closes, and submits when it reads "Submit".
    void closeButtonPressed();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Hide();
    uint64_t closeListener_ = 0;
};

// One empty star button; a tap chooses `currentIndex` stars (1 for the first up to 5).
class EmptyStarModel final : public eng::Component {
    TROVE_COMPONENT(EmptyStarModel)

  public:
    eng::Handle<RateUSManager> manager;
    int currentIndex = 1;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t listener_ = 0;
};

// Shows the dialog's portrait or landscape form, as the screen stands when it opens.
class RateUsOrientationManager final : public eng::Component {
    TROVE_COMPONENT(RateUsOrientationManager)

  public:
    eng::Handle<eng::GameObject> PortraitDialog;
    eng::Handle<eng::GameObject> LandscapeDialog;

  protected:
    void OnEnable() override;
};

}  // namespace trove
