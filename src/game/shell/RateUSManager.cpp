/*
 * Three components make up the rating dialog: one picks the form for the screen, one turns a tap
 * on a star into a count, and the manager keeps that count and acts on it. EmptyStarModel passes
 * its index to onRateClicked, which also changes the main button's label. That label is the state
 * closeButtonPressed later reads to tell a submission from a dismissal.
 */
#include "game/shell/RateUSManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/KarvexServices.h"

namespace trove {

namespace {
void Show(const eng::Handle<eng::GameObject>& handle, bool on) {
    if (eng::GameObject* o = handle.Resolve()) o->SetActive(on);
}
}  // namespace

void RateUSManager::OnEnable() {
    for (const auto& star : filledStars) Show(star, false);
    mIndex = 0;
    // The listeners capture a handle instead of `this`, so a click after the manager is gone does
    // nothing.
    const eng::Handle<RateUSManager> self(this);
    if (eng::ui::Button* close = CloseBtn.Resolve()) {
        // OnDisable leaves this listener in place, so the old one is removed first; otherwise each
        // reopening would add another.
        if (closeListener_) close->onClick.Remove(closeListener_);
        closeListener_ = close->onClick.Add([self] {
            if (RateUSManager* m = self.Resolve()) m->closePanel();
        });
    }
    if (eng::ui::Button* main = NotNowBtn.Resolve())
        main->onClick.Add([self] {
            if (RateUSManager* m = self.Resolve()) m->closeButtonPressed();
        });
    if (eng::ui::Text* label = NotNowButtonTxt.Resolve()) label->SetText(kNotNow);
}

void RateUSManager::OnDisable() {
    // Clears the whole click list of the main button, including listeners added elsewhere, so
    // OnEnable can add its own afresh.
    if (eng::ui::Button* main = NotNowBtn.Resolve()) main->onClick.RemoveAll();
}

void RateUSManager::onRateClicked(int index) {
    mIndex = index;
    // With index 3, images 0, 1 and 2 are shown and 3 and 4 hidden, so a lower second choice also
    // takes stars away.
    for (size_t i = 0; i < filledStars.size(); ++i) Show(filledStars[i], static_cast<int>(i) < index);
    if (eng::ui::Text* label = NotNowButtonTxt.Resolve()) label->SetText(kSubmit);
}

void RateUSManager::Hide() {
    GetGameObject().SetActive(false);
    Show(parentObj, false);
}

void RateUSManager::closePanel() {
    Hide();
}

void RateUSManager::closeButtonPressed() {
    const eng::ui::Text* label = NotNowButtonTxt.Resolve();
    // Without a label nothing counts as submitted, even after a star was tapped.
    const bool submit = label && label->text == kSubmit;
    const int stars = mIndex;
    Hide();
    if (!submit) return;
    KarvexServices* kx = KarvexServices::instance;
    if (!kx) {
        eng::LogWarn("RateUSManager: no ads layer; the rating of {} stars goes nowhere", stars);
        return;
    }
    kx->logEvent("UserRatedInGame");
    kx->setUserReviewValue(1);
    // Three stars end with the logged event; four are enough to open the review dialog.
    if (stars < 4) {
        kx->logEvent("BadRatingGiven");
    } else {
        kx->openReviewDialogByGoogle();
        kx->logEvent("GoodRatingGiven");
    }
}

void EmptyStarModel::OnEnable() {
    eng::ui::Button* button = GetGameObject().GetComponent<eng::ui::Button>();
    if (!button) return;
    listener_ = button->onClick.Add([self = eng::Handle<EmptyStarModel>(this)] {
        EmptyStarModel* star = self.Resolve();
        RateUSManager* m = star ? star->manager.Resolve() : nullptr;
        if (m) m->onRateClicked(star->currentIndex);
    });
}

void EmptyStarModel::OnDisable() {
    if (eng::ui::Button* button = GetGameObject().GetComponent<eng::ui::Button>(); button && listener_)
        button->onClick.Remove(listener_);
    // Zero stands for no listener, which makes a second OnDisable harmless.
    listener_ = 0;
}

void RateUsOrientationManager::OnEnable() {
    const eng::Orientation o = GetEngine().GetPlatform().ScreenOrientation();
    const bool portrait = o == eng::Orientation::Portrait || o == eng::Orientation::PortraitUpsideDown;
    Show(PortraitDialog, portrait);
    Show(LandscapeDialog, !portrait);
}

}  // namespace trove
