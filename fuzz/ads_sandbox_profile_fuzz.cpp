// config/AdsSandbox.json: whatever the text, the sandbox networks get a profile whose every value
// lies in its range, so no load waits forever and no ad pays a nonsense revenue; the consent and
// tracking sandboxes get outcomes they know.

#include "services/AdSandboxProfile.h"
#include "services/ConsentSandbox.h"

#include "FuzzSupport.h"

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void CheckNetwork(const svc::SandboxNetworkProfile& network) {
    for (const svc::SandboxFormatProfile& f : network.formats) {
        for (double v : {f.fill, f.latency, f.revenue, f.expiry, f.length, f.closeAfter})
            if (!std::isfinite(v) || v < 0.0) std::abort();
        if (f.fill > 1.0 || f.revenue > 100.0 || f.length < 1.0 || f.length > 600.0 ||
            f.closeAfter > f.length)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> warnings;
    const svc::SandboxProfile profile =
        svc::ParseSandboxProfile(std::string_view(reinterpret_cast<const char*>(data), size), warnings);
    CheckNetwork(profile.admob);
    CheckNetwork(profile.max);
    const svc::ConsentProfile consent =
        svc::ParseConsentProfile(std::string_view(reinterpret_cast<const char*>(data), size), warnings);
    if (svc::ConsentOutcomeName(consent.consent) == "?" || svc::TrackingOutcomeName(consent.tracking) == "?")
        std::abort();
    fuzz::ForgetLog();
    return 0;
}
