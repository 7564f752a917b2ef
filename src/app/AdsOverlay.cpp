/*
 * Draws the sandbox networks' ads and the toasts over the game, and carries taps and the ads
 * player's actions back to the networks. No ad is stored here: CoversApp, Tap, Tick and Draw each
 * ask the networks anew through FullScreenAd, so they follow the same choice of ad. Between ticks
 * only the last ad's unit, its elapsed time and its reward text are remembered, to tell when a new
 * ad has come. Draw works from back to front: banners, the full-screen ad, then the toast.
 */
#include "app/AdsOverlay.h"

#include "app/AdsSandboxes.h"
#include "engine/gfx/Textures.h"
#include "engine/platform/Platform.h"
#include "services/AdSandboxControl.h"
#include "services/AdmobSandbox.h"
#include "services/MaxSandbox.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace app {

namespace {

using eng::Color;
using eng::RectF;

// Keeps the ad together with the network showing it, so that a close or click goes to the right
// one.
struct OnScreen {
    svc::AdSandboxControl* network = nullptr;
    svc::SandboxFullScreen ad;
};

// AdMob comes first: if both networks had an ad up, MAX's would be neither drawn nor tapped until
// AdMob's was gone.
std::optional<OnScreen> FullScreenAd(AdsSandboxes& sandboxes) {
    for (svc::AdSandboxControl* network : {static_cast<svc::AdSandboxControl*>(&sandboxes.Admob()),
                                           static_cast<svc::AdSandboxControl*>(&sandboxes.Max())})
        if (auto ad = network->FullScreen()) return OnScreen{network, *ad};
    return std::nullopt;
}

// Decides whether the reward text is kept, which countdown is drawn, and whether the ads player
// watches to the end or closes.
bool Rewarded(svc::AdFormat f) {
    return f == svc::AdFormat::Rewarded || f == svc::AdFormat::RewardedInterstitial;
}

std::string FormatTitle(svc::AdFormat f) {
    switch (f) {
        case svc::AdFormat::Banner:
            return "Banner";
        case svc::AdFormat::MRec:
            return "Medium rectangle";
        case svc::AdFormat::Interstitial:
            return "Interstitial";
        case svc::AdFormat::Rewarded:
            return "Rewarded video";
        case svc::AdFormat::RewardedInterstitial:
            return "Rewarded interstitial";
        case svc::AdFormat::AppOpen:
            return "App open";
    }
    // Reached only by a value outside the named formats.
    return "Ad";
}

void Box(eng::RenderList& list, RectF r, Color c) {
    eng::DrawQuad q;
    q.dst = r;
    q.tint = c;
    list.Add(q);
}

// What a picture draws with, held by whoever keeps that picture on screen.
using Held = std::vector<std::shared_ptr<const eng::Texture>>;

// Text centred on `centre`; gives its rect.
RectF Text(eng::RenderList& list, eng::Textures& textures, Held& held, const std::string& text, int size,
           glm::vec2 centre, Color c, eng::FontWeight weight = eng::FontWeight::Regular) {
    auto texture = textures.Text(text, size, weight);
    if (!texture) return {};
    // The quad stores a bare pointer, so the shared one has to be held for as long as the picture
    // may be drawn.
    held.push_back(texture);
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    eng::DrawQuad q;
    q.texture = texture.get();
    // `centre` is the middle of the text: a texture 200 wide centred on x 540 starts at 440.
    q.dst = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    q.tint = c;
    list.Add(q);
    return q.dst;
}

// The yellow "Ad" badge every ad carries, its top-left corner at `at`.
void Badge(eng::RenderList& list, eng::Textures& textures, Held& held, glm::vec2 at, float scale) {
    // Box and type grow together: at scale 0.8 the badge is 67.2 by 41.6 and the type size 28.8 is
    // cut to 28.
    const RectF r{at.x, at.y, 84 * scale, 52 * scale};
    Box(list, r, Color::Hex(0xF4C430));
    Text(list, textures, held, "Ad", static_cast<int>(36 * scale), r.Center(), Color::Hex(0x222222),
         eng::FontWeight::Bold);
}

Color NetworkColour(const std::string& network) {
    // The name is compared exactly; any other name gets the second colour.
    return network == "AdMob" ? Color::Hex(0x2F6FDB) : Color::Hex(0xE0662B);
}

}  // namespace

// Measured from the right edge: with a reference 1080 wide it covers x 890 to 1030 and y 110 to
// 250. Tap and Draw both take the rectangle from here, so change the place in this one method.
RectF AdsOverlay::CloseButton(glm::vec2 reference) {
    return {reference.x - 190.f, 110.f, 140.f, 140.f};
}

bool AdsOverlay::CoversApp() const {
    return FullScreenAd(sandboxes_).has_value();
}

void AdsOverlay::Tap(glm::vec2 screen) {
    auto shown = FullScreenAd(sandboxes_);
    if (!shown) return;
    // `screen` is compared with the button in these units, not in the device's own pixels.
    const glm::vec2 reference{1080.f, 1920.f};
    // Both time and place must fit. With closeAfter 5 and elapsed 3, a tap on the button does
    // nothing: it is too early to close, and the test below keeps it from counting as a click.
    if (shown->ad.elapsed >= shown->ad.closeAfter && CloseButton(reference).Contains(screen)) {
        shown->network->CloseAd();
        return;
    }
    // A tap on the creative opens the advertiser's page, as on a phone.
    if (!CloseButton(reference).Contains(screen)) shown->network->Click();
}

void AdsOverlay::Toast(const std::string& text) {
    // A short toast queue, as the platform keeps: the newest waits behind the one showing.
    if (toasts_.size() >= 3) toasts_.pop_back();
    // At most three lines are kept, and the one showing is not cut short. With A, B and C queued,
    // a new D replaces C and leaves A, B, D.
    toasts_.push_back({text, kToastSeconds});
}

void AdsOverlay::Tick(float unscaledSeconds) {
    if (!toasts_.empty()) {
        // Only the front line ages, so one that waits still gets its full time once it shows. A
        // negative step counts as zero and cannot lengthen a toast.
        toasts_.front().left -= std::max(0.f, unscaledSeconds);
        if (toasts_.front().left <= 0.f) toasts_.pop_front();
    }
    // Must come before PlayAd, which may end the ad in this same tick; the reward text would then
    // not have been asked for.
    NoteAdOnScreen();
    if (player_) PlayAd();
}

void AdsOverlay::NoteAdOnScreen() {
    const auto shown = FullScreenAd(sandboxes_);
    if (!shown) {
        // Forgetting the unit makes the same unit count as a new ad when it next appears after a
        // tick without one.
        shownUnit_.clear();
        shownElapsed_ = -1;
        reward_.clear();
        return;
    }
    // Another unit, or the same unit starting over, is a new ad.
    const std::string unit = shown->ad.network + "/" + shown->ad.adUnitId;
    // Elapsed time only falls when an ad starts over: the same unit going from 12 s to 0.1 s is a
    // second showing, and its reward is asked again.
    if (unit != shownUnit_ || shown->ad.elapsed < shownElapsed_) {
        // Asked for each new ad whatever its format, but the answer is kept only for a rewarded
        // one.
        std::string text = rewardText_ ? rewardText_() : std::string();
        reward_ = Rewarded(shown->ad.format) ? std::move(text) : std::string();
    }
    shownUnit_ = unit;
    shownElapsed_ = shown->ad.elapsed;
}

void AdsOverlay::PlayAd() {
    auto shown = FullScreenAd(sandboxes_);
    if (!shown) return;
    const svc::SandboxFullScreen& ad = shown->ad;
    // A rewarded ad waits for its full length and returns here, so the player does not close it
    // even when closeAfter has passed. It is counted only if the network accepted the action.
    if (Rewarded(ad.format)) {
        if (ad.elapsed >= ad.length && shown->network->WatchToEnd()) ++seen_.rewarded;
        return;
    }
    if (ad.elapsed >= ad.closeAfter && shown->network->CloseAd()) {
        if (ad.format == svc::AdFormat::AppOpen)
            ++seen_.openAds;
        else
            ++seen_.interstitials;
    }
}

RectF AdsOverlay::SafeArea(glm::vec2 reference) const {
    const glm::ivec2 screen = platform_.ScreenSize();
    const RectF area = platform_.SafeArea();
    // With no usable screen or area size, the whole reference is used, which also avoids dividing
    // by zero below.
    if (screen.x <= 0 || screen.y <= 0 || area.w <= 0 || area.h <= 0) return {0, 0, reference.x, reference.y};
    const float sx = reference.x / static_cast<float>(screen.x),
                sy = reference.y / static_cast<float>(screen.y);
    // Scales device pixels to reference pixels: on a screen 2160 wide with a 1080 reference, an
    // inset of 120 becomes 60.
    return {area.x * sx, area.y * sy, area.w * sx, area.h * sy};
}

void AdsOverlay::Draw(eng::RenderList& list, eng::Textures& textures, glm::vec2 reference) {
    // The last picture's textures stay held until this one replaces it, so nothing on screen goes.
    onScreen_.clear();
    const RectF safe = SafeArea(reference);
    float bottomUsed = 0.f;  // height the banners take at the bottom of the safe area

    // Banners and medium rectangles, under any full-screen ad.
    for (svc::AdSandboxControl* network : {static_cast<svc::AdSandboxControl*>(&sandboxes_.Admob()),
                                           static_cast<svc::AdSandboxControl*>(&sandboxes_.Max())}) {
        for (const svc::SandboxBanner& b : network->Banners()) {
            // Sizes arrive in dp: 320 by 50 becomes 960 by 150. Only the width is limited to the
            // safe area.
            const float w = std::min(safe.w, b.width * kPixelsPerDp), h = b.height * kPixelsPerDp;
            // Both networks' positions, as rows (top, centre, bottom) and columns (left, centre, right).
            int row = 2, column = 1;
            if (b.network == "AdMob") {
                switch (static_cast<svc::AdmobAdPosition>(b.position)) {
                    case svc::AdmobAdPosition::Top:
                        row = 0;
                        break;
                    case svc::AdmobAdPosition::TopLeft:
                        row = 0;
                        column = 0;
                        break;
                    case svc::AdmobAdPosition::TopRight:
                        row = 0;
                        column = 2;
                        break;
                    case svc::AdmobAdPosition::BottomLeft:
                        column = 0;
                        break;
                    case svc::AdmobAdPosition::BottomRight:
                        column = 2;
                        break;
                    case svc::AdmobAdPosition::Center:
                        row = 1;
                        break;
                    case svc::AdmobAdPosition::Bottom:
                        // Bottom is the starting value, row 2 and column 1, so nothing needs
                        // setting.
                        break;
                }
            } else {
                // Clamped because it indexes the two nine-entry tables below.
                const int p = std::clamp(b.position, 0, 8);
                static constexpr int kRows[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
                // The middle row does not run left to right: 3 is the centre, 4 the left and 5 the
                // right, so the column cannot be had from p % 3.
                static constexpr int kColumns[9] = {0, 1, 2, 1, 0, 2, 0, 1, 2};
                row = kRows[p];
                column = kColumns[p];
            }
            const float x = column == 0   ? safe.x
                            : column == 2 ? safe.x + safe.w - w
                                          : safe.x + (safe.w - w) * 0.5f;
            const float y = row == 0 ? safe.y : row == 2 ? safe.y + safe.h - h : safe.y + (safe.h - h) * 0.5f;
            const RectF r{x, y, w, h};
            // Takes the tallest, not the sum, as banners on the bottom row all stand on the same
            // edge; the toast is placed above this height.
            if (row == 2) bottomUsed = std::max(bottomUsed, h);
            // Three pixels larger on every side and drawn first, so what shows around the next box
            // is a frame.
            Box(list, {r.x - 3, r.y - 3, r.w + 6, r.h + 6}, Color::Hex(0x888888));
            Box(list, r, Color::Hex(0xF7F7F2));
            Badge(list, textures, onScreen_, {r.x + 12, r.y + 12},
                  b.format == svc::AdFormat::MRec ? 1.f : 0.8f);
            const bool mrec = b.format == svc::AdFormat::MRec;
            Text(list, textures, onScreen_, fmt::format("{} · {}", b.network, FormatTitle(b.format)),
                 mrec ? 52 : 40, {r.x + r.w * 0.5f, r.y + r.h * (mrec ? 0.4f : 0.5f)},
                 NetworkColour(b.network), eng::FontWeight::Bold);
            if (mrec)
                Text(list, textures, onScreen_, fmt::format("{} x {}", b.width, b.height), 40,
                     {r.x + r.w * 0.5f, r.y + r.h * 0.6f}, Color::Hex(0x555555));
        }
    }

    if (auto shown = FullScreenAd(sandboxes_)) {
        const svc::SandboxFullScreen& ad = shown->ad;
        // Fills the whole reference, beyond the safe area too, and so hides the banners drawn
        // above.
        Box(list, {0, 0, reference.x, reference.y}, Color::Hex(0x111318));
        const Color accent = NetworkColour(ad.network);
        const RectF creative{90, 420, reference.x - 180, 900};
        Box(list, creative, accent);
        Box(list, {creative.x + 30, creative.y + 30, creative.w - 60, creative.h - 60},
            accent.WithAlpha(0.6f));
        Text(list, textures, onScreen_, "Sandbox " + FormatTitle(ad.format), 72,
             {reference.x * 0.5f, creative.y + 300}, Color::White(), eng::FontWeight::Bold);
        Text(list, textures, onScreen_, ad.network, 60, {reference.x * 0.5f, creative.y + 420},
             Color::White());
        Badge(list, textures, onScreen_, {60, 140}, 1.4f);
        Text(list, textures, onScreen_, fmt::format("{} · {}", ad.network, FormatTitle(ad.format)), 44,
             {reference.x * 0.5f, 185}, Color::Hex(0xDDDDDD));

        const bool rewarded = Rewarded(ad.format);
        // Rounded up, so 0 shows only at the end: 29.2 s of 30 still reads 1. The max keeps an
        // overrun from going negative.
        const int left = static_cast<int>(std::ceil(std::max(0.0, ad.length - ad.elapsed)));
        std::string countdown;
        if (rewarded)
            countdown = ad.rewardEarned ? "Reward earned" : fmt::format("Reward in {} s", left);
        else
            countdown = left > 0 ? fmt::format("Ad ends in {} s", left) : "Ad finished";
        Text(list, textures, onScreen_, countdown, 64, {reference.x * 0.5f, creative.y + creative.h + 110},
             Color::White(), eng::FontWeight::Bold);
        if (rewarded) {
            Text(list, textures, onScreen_,
                 reward_.empty() ? "Watch to the end for your reward" : "Reward: " + reward_, 52,
                 {reference.x * 0.5f, creative.y + creative.h + 210}, Color::Hex(0xF4C430));
        }
        // Progress along the bottom of the creative.
        const float done =
            ad.length > 0 ? static_cast<float>(std::clamp(ad.elapsed / ad.length, 0.0, 1.0)) : 1.f;
        // The dark track goes first and the yellow part over it. At 7.5 s of 30 `done` is 0.25, so
        // 225 of 900 pixels are filled; a length of zero counts as finished rather than being
        // divided by.
        Box(list, {creative.x, creative.y + creative.h + 10, creative.w, 16}, Color::Hex(0x333844));
        Box(list, {creative.x, creative.y + creative.h + 10, creative.w * done, 16}, Color::Hex(0xF4C430));

        const RectF close = CloseButton(reference);
        // The same time test as in Tap, so the cross appears when the button begins to work. Keep
        // the two alike.
        if (ad.elapsed >= ad.closeAfter) {
            Box(list, close, Color::Hex(0xEEEEEE));
            Text(list, textures, onScreen_, "×", 110, close.Center(), Color::Hex(0x111111),
                 eng::FontWeight::Bold);
        } else {
            // Never 0 here, since this branch means time is left: 4.2 s shows as 5.
            const int wait = static_cast<int>(std::ceil(ad.closeAfter - ad.elapsed));
            Box(list, close, Color::Hex(0x333844));
            Text(list, textures, onScreen_, std::to_string(wait), 64, close.Center(), Color::Hex(0xAAAAAA));
        }
    }

    if (!toasts_.empty()) {
        const std::string& text = toasts_.front().text;
        int size = 40;
        // Only for measuring; Text below fetches the texture again and holds it for the picture.
        auto texture = textures.Text(text, size, eng::FontWeight::Regular);
        float tw = texture ? static_cast<float>(texture->Width()) : 0.f;
        // 140 is the 60 of margin plus the 80 of padding used for the box below. In a safe area
        // 1080 wide, text up to 940 keeps size 40, and text 1880 wide drops to 20, the smallest
        // allowed. It is then measured again, because the box is sized from it.
        if (tw + 140.f > safe.w) {
            // A long line gets smaller type rather than running off the screen.
            size = std::max(20, static_cast<int>(size * (safe.w - 140.f) / std::max(tw, 1.f)));
            texture = textures.Text(text, size, eng::FontWeight::Regular);
            tw = texture ? static_cast<float>(texture->Width()) : 0.f;
        }
        const float w = std::min(safe.w - 60.f, tw + 80.f), h = 100.f;
        // Sits 60 above the tallest bottom banner: with a safe area from 0 to 1920 and a banner of
        // 150, the top is at 1610.
        const RectF r{safe.x + (safe.w - w) * 0.5f, safe.y + safe.h - bottomUsed - h - 60.f, w, h};
        Box(list, r, Color::Hex(0x303030, 0.92f));
        Text(list, textures, onScreen_, text, size, r.Center(), Color::White());
    }
}

}  // namespace app
