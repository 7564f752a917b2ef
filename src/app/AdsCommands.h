#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app {

class AdsSandboxes;
class CommandTable;

// What an ads command answers; a Usage answer holds the usage line.
struct AdsCommandAnswer {
    enum class Status { Ok, Failed, Usage };
    Status status = Status::Ok;
    std::string message;
};

inline constexpr const char* kAdsCommandUsage =
    "ads fill NETWORK FORMAT RATE | ads latency NETWORK FORMAT SECONDS | ads fail NETWORK FORMAT load|show "
    "[COUNT] | ads close | ads watch-to-end | ads click | ads player on|off";
inline constexpr const char* kAdsCommandAbout =
    "sandbox ad networks: fill rate, load latency, failures; close, finish or click the ad on screen";

// Runs one `ads` command; `words` are the words after "ads". NETWORK is admob or max, FORMAT one of
// banner, mrec, inter, rewarded, rvinter, appopen. `ads close`, `ads watch-to-end` and `ads click`
// fail when no network has an ad to act on. Null `sandboxes` (a run without them) fails every command.
[[nodiscard]] AdsCommandAnswer RunAdsCommand(AdsSandboxes* sandboxes, const std::vector<std::string>& words);

// Adds `ads` to the scenario driver's commands. `sandboxes` gives the run's networks at the time of
// each command, since a relaunch makes new ones.
// `ads player on|off` hands the full-screen ads to the patient player of the run or takes them back
// for the script (`setPlayer`).
void RegisterAdsCommands(CommandTable& table, std::function<AdsSandboxes*()> sandboxes,
                         std::function<void(bool)> setPlayer = {});

}  // namespace app
