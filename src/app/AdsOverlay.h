#pragma once

#include "engine/SystemOverlay.h"
#include "engine/gfx/RenderList.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Platform;
class Texture;
}  // namespace eng

namespace app {

class AdsSandboxes;

// How many full-screen ads the ads player saw to their end, by kind.
struct AdsSeen {
    int rewarded = 0;       // watched to the end
    int interstitials = 0;  // closed as soon as they let the player
    int openAds = 0;
    int rewardedClosedEarly = 0;
};

// What the sandbox ad networks put on the game's window: the full-screen ad on screen (an "Ad"
// badge, the network and format, a countdown, the close button once it may be closed, and for a
// rewarded ad the reward it pays), the banners and medium rectangles inside the safe area, and the
// toasts as a short message at the bottom. Under a full-screen ad the game is held. With the ads
// player on, every full-screen ad is played as a patient player would: a rewarded one to its end,
// any other closed as soon as its close button shows.
class AdsOverlay final : public eng::SystemOverlay {
  public:
    static constexpr float kToastSeconds = 2.f;
    static constexpr float kPixelsPerDp = 3.f;

    AdsOverlay(AdsSandboxes& sandboxes, eng::Platform& platform)
        : sandboxes_(sandboxes), platform_(platform) {}

    [[nodiscard]] bool CoversApp() const override;
    void Tap(glm::vec2 screen) override;
    void Tick(float unscaledSeconds) override;
    void Draw(eng::RenderList& list, eng::Textures& textures, glm::vec2 reference) override;

    void Toast(const std::string& text);
    // What the game will pay for a full-screen ad that has just come on screen ("1 Compass"); empty
    // for none told. Asked once per ad, as it comes.
    void SetRewardText(std::function<std::string()> text) { rewardText_ = std::move(text); }

    void SetAdsPlayer(bool on) { player_ = on; }
    [[nodiscard]] bool AdsPlayer() const { return player_; }
    [[nodiscard]] const AdsSeen& Seen() const { return seen_; }
    // The reward the rewarded ad on screen tells; empty for none.
    [[nodiscard]] const std::string& RewardOnScreen() const { return reward_; }

    // Where the close button of a full-screen ad sits (reference pixels, y down).
    [[nodiscard]] static eng::RectF CloseButton(glm::vec2 reference);
    // The toast on screen, or empty.
    [[nodiscard]] std::string CurrentToast() const {
        return toasts_.empty() ? std::string() : toasts_.front().text;
    }

  private:
    struct ToastLine {
        std::string text;
        float left = kToastSeconds;
    };
    [[nodiscard]] eng::RectF SafeArea(glm::vec2 reference) const;
    void PlayAd();
    void NoteAdOnScreen();

    AdsSandboxes& sandboxes_;
    eng::Platform& platform_;
    std::deque<ToastLine> toasts_;
    std::function<std::string()> rewardText_;
    // The ad on screen at the last tick, and the reward its rewarded video pays.
    std::string shownUnit_;
    double shownElapsed_ = -1;
    std::string reward_;
    bool player_ = false;
    AdsSeen seen_;
    // The textures of the picture drawn last, which stays on screen until the next one.
    std::vector<std::shared_ptr<const eng::Texture>> onScreen_;
};

}  // namespace app
