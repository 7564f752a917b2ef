#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace svc {

// The kinds of ad both networks serve. The names are the words of the sandbox profile and of the
// driver's ads commands.
enum class AdFormat { Banner, MRec, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr int kAdFormatCount = 6;

// "banner", "mrec", "inter", "rewarded", "rvinter", "appopen".
[[nodiscard]] std::string_view AdFormatKey(AdFormat format);
[[nodiscard]] std::optional<AdFormat> ParseAdFormat(std::string_view key);
// Interstitials, rewarded formats and app-open ads cover the screen; banners and MRecs do not.
[[nodiscard]] bool IsFullScreen(AdFormat format);

// Why a load or a show failed, in the network's own codes.
struct AdError {
    int code = 0;
    std::string message;
};

// Identifies one ad (or one banner view) of a network; 0 is none. Ids are never reused in a run.
using AdId = uint64_t;

}  // namespace svc
