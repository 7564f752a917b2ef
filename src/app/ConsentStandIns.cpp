/*
 * Builds the consent and tracking sandboxes from the profile asset and the script's choices, then
 * installs them as the current services. The destructor takes them out again.
 */
#include "app/ConsentStandIns.h"

#include "app/AdsSandboxes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/res/Resources.h"

#include <filesystem>

namespace app {

ConsentStandIns::ConsentStandIns(eng::Engine& engine, const std::string& dataDir,
                                 std::optional<svc::ConsentOutcome> consent,
                                 std::optional<svc::TrackingOutcome> tracking) {
    // Without a readable asset these default values stand, and the script's choices still apply to
    // them.
    svc::ConsentProfile profile;
    const auto asset = engine.GetResources().LoadNow(AdsSandboxes::kProfilePath);
    if (asset && asset->ok) {
        std::vector<std::string> warnings;
        profile = svc::ParseConsentProfile(asset->text, warnings);
        for (const auto& w : warnings) eng::LogWarn("Consent sandbox: {}", w);
    } else {
        eng::LogWarn("Consent sandbox: no profile at {}; no consent form, no tracking prompt",
                     AdsSandboxes::kProfilePath);
    }
    // Applied after the parsing, so that a script's choice wins over the profile.
    if (consent) profile.consent = *consent;
    if (tracking) profile.tracking = *tracking;
    consent_ = std::make_unique<svc::ConsentSandbox>(engine, profile.consent,
                                                     (std::filesystem::path(dataDir) / kMemoryFile).string());
    tracking_ = std::make_unique<svc::TrackingSandbox>(engine, profile.tracking);
    svc::InstallConsent(consent_.get());
    svc::InstallTracking(tracking_.get());
}

ConsentStandIns::~ConsentStandIns() {
    // Cleared only if still ours, so a service installed later stays. This runs before the members
    // are destroyed, so the installed pointer does not outlast its sandbox.
    if (svc::CurrentConsent() == consent_.get()) svc::InstallConsent(nullptr);
    if (svc::CurrentTracking() == tracking_.get()) svc::InstallTracking(nullptr);
}

}  // namespace app
