/*
 * Builds the run's two sandbox networks from the profile and installs them as the game's ad
 * networks. Installing hands over bare pointers to objects owned here, so it comes after both are
 * made and is undone before they go. Time passes for them only through Step.
 */
#include "app/AdsSandboxes.h"

#include "engine/Log.h"
#include "services/AdNetworks.h"
#include "services/AdSandboxProfile.h"
#include "services/AdmobSandbox.h"
#include "services/MaxSandbox.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace {

svc::SandboxProfile ReadProfile(const std::string& assetsDir) {
    const auto path = std::filesystem::path(assetsDir) / AdsSandboxes::kProfilePath;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        eng::LogWarn("Sandbox: no profile at {}; every format fills after a second", path.string());
        return svc::DefaultSandboxProfile();
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<std::string> warnings;
    svc::SandboxProfile profile = svc::ParseSandboxProfile(text.str(), warnings);
    // A warning does not discard the profile; what the parser returned is still used.
    for (const auto& w : warnings) eng::LogWarn("Sandbox: {}", w);
    return profile;
}

}  // namespace

AdsSandboxes::AdsSandboxes(const std::string& assetsDir, uint32_t seed) {
    svc::SandboxProfile profile = ReadProfile(assetsDir);
    // Each network rolls its fill from its own seed, so one network's loads do not move the other's.
    admob_ = std::make_unique<svc::AdmobSandbox>(profile.admob, seed * 2654435761u + 1);
    // The different addends keep the seeds apart for any run seed: seed 0 gives 1 and 2.
    max_ = std::make_unique<svc::MaxSandbox>(profile.max, seed * 2654435761u + 2);
    svc::InstallAdNetworks({admob_.get(), max_.get()});
}

AdsSandboxes::~AdsSandboxes() {
    // The destructor body runs before the members are destroyed, so the networks are uninstalled
    // while they still exist.
    svc::InstallAdNetworks({});
}

void AdsSandboxes::Step(double seconds) {
    admob_->Advance(seconds);
    max_->Advance(seconds);
}

svc::AdSandboxControl* AdsSandboxes::Network(const std::string& key) {
    if (key == "admob") return admob_.get();
    if (key == "max") return max_.get();
    return nullptr;
}

}  // namespace app
