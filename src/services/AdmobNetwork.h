#pragma once

#include "services/AdNetwork.h"

#include <cstdint>
#include <functional>
#include <string>

namespace svc {

// What an AdMob impression paid: micro-units of the currency (1,000,000 = one unit).
struct AdmobAdValue {
    int64_t Value = 0;
    std::string CurrencyCode = "USD";
    int Precision = 0;  // 0 unknown, 1 estimated, 2 publisher provided, 3 precise
};

// The events of one AdMob ad or banner view. Unless the network was told at initialisation to use
// the main thread, they arrive on the network's own thread: a handler then only sets flags or
// copies values for the game's next frame.
struct AdmobAdEvents {
    std::function<void()> loaded;  // banner views only: a full-screen ad answers its load callback
    std::function<void(const AdError&)> loadFailed;  // banner views only
    std::function<void()> opened;                    // full screen shown; on a banner, the click
    std::function<void()> closed;
    std::function<void()> clicked;
    std::function<void()> impression;
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const AdmobAdValue&)> paid;
};

// Banner and medium-rectangle positions, as the game names them.
enum class AdmobAdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

struct AdmobAdSize {
    int width = 320;  // density-independent pixels
    int height = 50;
    bool operator==(const AdmobAdSize&) const = default;
};
inline constexpr AdmobAdSize kAdmobStandardBanner{320, 50};
inline constexpr AdmobAdSize kAdmobMediumRectangle{300, 250};

// The Google Mobile Ads side as the ads layer uses it. Main thread only, except that handlers may
// run on the network's thread as said above.
class AdmobNetwork {
  public:
    virtual ~AdmobNetwork() = default;

    // Call before Initialize: raise every ad event on the main thread, during the app's frame.
    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;

    // Loads a full-screen ad of `format` for the unit. The answer comes later: an ad id and no
    // error, or 0 and the error. Extras are the request's key-value pairs (none needed here).
    virtual void Load(AdFormat format, const std::string& adUnitId,
                      std::function<void(AdId, const AdError*)> onLoaded) = 0;
    // The events of a loaded ad or a banner view; replaces earlier ones.
    virtual void SetEvents(AdId ad, AdmobAdEvents events) = 0;
    // Loaded, not yet shown and not expired.
    [[nodiscard]] virtual bool CanShowAd(AdId ad) const = 0;
    // Shows a full-screen ad; a rewarded format calls `onUserEarnedReward` once, when it was
    // watched to its end. A show that cannot happen raises failedToShow.
    virtual void Show(AdId ad, std::function<void()> onUserEarnedReward = {}) = 0;
    // Forgets an ad or a banner view; its events stop.
    virtual void Destroy(AdId ad) = 0;

    // A banner or medium-rectangle view: created, then loading at once; shown when it loads.
    // `collapsible` is the request's "collapsible" extra ("top", "bottom" or empty).
    [[nodiscard]] virtual AdId CreateBannerView(AdFormat format, const std::string& adUnitId,
                                                AdmobAdSize size, AdmobAdPosition position,
                                                const std::string& collapsible) = 0;
    virtual void LoadBanner(AdId view) = 0;
    virtual void HideBanner(AdId view) = 0;
    virtual void ShowBanner(AdId view) = 0;
};

}  // namespace svc
