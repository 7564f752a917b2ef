/*
 * Turns the words of an `ads` command into calls on a sandbox ad network, and the outcome into the
 * driver's result. The registered handler deals with `player` itself and hands everything else to
 * RunAdsCommand. There the word count is checked first, since Target and the code after it read
 * words by index. A network's setting changes only once the command's words have been parsed, so a
 * refused command leaves the networks as they were.
 */
#include "app/AdsCommands.h"

#include "app/AdsSandboxes.h"
#include "app/CommandTable.h"
#include "services/AdSandboxControl.h"
#include "services/AdmobSandbox.h"
#include "services/MaxSandbox.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

using Status = AdsCommandAnswer::Status;

AdsCommandAnswer Usage() {
    return {Status::Usage, std::string("usage: ") + kAdsCommandUsage};
}

// The text has to be a number to its last character: "0.5s" stops the parse at the "s" and is
// refused. from_chars also reads "inf" and "nan", which the finite check turns away. `out` may
// already be written when this returns false, so use it only after true.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The network and the format of "NETWORK FORMAT ..." commands.
bool Target(AdsSandboxes& sandboxes, const std::vector<std::string>& words, svc::AdSandboxControl*& network,
            svc::AdFormat& format, std::string& why) {
    // Reads words[1] and words[2] unchecked, so the caller must have made sure of at least three
    // words. On false, `why` holds the message and `format` is untouched.
    network = sandboxes.Network(words[1]);
    if (!network) {
        why = "no network " + words[1] + " (admob or max)";
        return false;
    }
    const auto parsed = svc::ParseAdFormat(words[2]);
    if (!parsed) {
        why = "no format " + words[2] + " (banner, mrec, inter, rewarded, rvinter, appopen)";
        return false;
    }
    format = *parsed;
    return true;
}

// The first network that takes the action on its ad.
AdsCommandAnswer OnScreenAd(AdsSandboxes& sandboxes, bool (svc::AdSandboxControl::*action)(),
                            const char* what) {
    // AdMob is asked first and the loop stops at the first true, so one command acts on one ad
    // even if both networks show one.
    for (svc::AdSandboxControl* network : {static_cast<svc::AdSandboxControl*>(&sandboxes.Admob()),
                                           static_cast<svc::AdSandboxControl*>(&sandboxes.Max())})
        if ((network->*action)()) return {};
    return {Status::Failed, std::string("no ad to ") + what};
}

}  // namespace

AdsCommandAnswer RunAdsCommand(AdsSandboxes* sandboxes, const std::vector<std::string>& words) {
    // Comes before the first read of words[0]; an empty command therefore gets the usage line even
    // in a run without sandboxes.
    if (words.empty()) return Usage();
    if (!sandboxes) return {Status::Failed, "this run has no sandbox ad networks"};
    const std::string& verb = words[0];
    if (verb == "close" || verb == "watch-to-end" || verb == "click") {
        if (words.size() != 1) return Usage();
        if (verb == "close") return OnScreenAd(*sandboxes, &svc::AdSandboxControl::CloseAd, "close");
        if (verb == "watch-to-end")
            return OnScreenAd(*sandboxes, &svc::AdSandboxControl::WatchToEnd, "watch");
        return OnScreenAd(*sandboxes, &svc::AdSandboxControl::Click, "click");
    }
    if (verb != "fill" && verb != "latency" && verb != "fail") return Usage();
    // Only `fail` may have a fifth word: "fail admob inter load 3" has five, and without the 3 it
    // has four.
    const bool countGiven = verb == "fail" && words.size() == 5;
    if (words.size() != 4 && !countGiven) return Usage();
    svc::AdSandboxControl* network = nullptr;
    svc::AdFormat format{};
    std::string why;
    if (!Target(*sandboxes, words, network, format, why)) return {Status::Usage, why};
    if (verb == "fail") {
        if (words[3] != "load" && words[3] != "show") return Usage();
        // Without COUNT one failure is ordered. The range and floor checks make the later cast to
        // int exact: "1e3" passes as 1000, while "2.5" differs from its floor of 2 and is refused.
        double count = 1;
        if (countGiven &&
            (!ParseNumber(words[4], count) || count < 0 || count > 1e6 || count != std::floor(count)))
            return {Status::Usage, "COUNT must be a whole number from 0 to 1000000"};
        network->FailNext(format, words[3] == "load" ? svc::SandboxStage::Load : svc::SandboxStage::Show,
                          static_cast<int>(count));
        return {};
    }
    double value = 0;
    if (!ParseNumber(words[3], value)) return {Status::Usage, words[3] + " is not a number"};
    // Out-of-range values are clamped (and logged) by the network itself.
    if (verb == "fill")
        network->SetFill(format, value);
    else
        network->SetLatency(format, value);
    return {};
}

void RegisterAdsCommands(CommandTable& table, std::function<AdsSandboxes*()> sandboxes,
                         std::function<void(bool)> setPlayer) {
    table.Add("ads", kAdsCommandUsage, kAdsCommandAbout,
              [sandboxes = std::move(sandboxes), setPlayer = std::move(setPlayer)](const CommandLine& c) {
                  // Drops the leading "ads". An empty line has nothing to skip, and starting at
                  // begin() + 1 would then run past the end.
                  const std::vector<std::string> words(c.words.begin() + (c.words.empty() ? 0 : 1),
                                                       c.words.end());
                  // Handled before the sandboxes are asked for, so it works in a run without them;
                  // it needs only `setPlayer`, and an empty one gives the usage answer.
                  if (!words.empty() && words[0] == "player") {
                      if (words.size() != 2 || (words[1] != "on" && words[1] != "off") || !setPlayer)
                          return CommandUsage(std::string("usage: ") + kAdsCommandUsage);
                      setPlayer(words[1] == "on");
                      return CommandOk();
                  }
                  AdsCommandAnswer answer = RunAdsCommand(sandboxes ? sandboxes() : nullptr, words);
                  switch (answer.status) {
                      case Status::Ok:
                          return CommandOk();
                      case Status::Failed:
                          return CommandFailed(std::move(answer.message));
                      case Status::Usage:
                          // Leaves the switch for the return below, which passes on the message:
                          // the usage line or the more exact reason.
                          break;
                  }
                  return CommandUsage(std::move(answer.message));
              });
}

}  // namespace app
