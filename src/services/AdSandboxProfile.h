#pragma once

#include "services/AdNetwork.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace svc {

// How one format behaves on a sandbox network. Seconds are real seconds of the app's clock.
struct SandboxFormatProfile {
    double fill = 1.0;       // share of loads that fill, 0..1
    double latency = 1.0;    // seconds from request to answer, 0..kMaxLatency
    double revenue = 0.001;  // US dollars per impression, 0..100
    double expiry = 3600;    // seconds a loaded ad can still be shown, 1..7 days
    double length = 15;      // seconds a full-screen ad plays, 1..600
    double closeAfter = 5;   // seconds before its close button appears, 0..length
};

// The network's own error codes for the failures a sandbox makes.
struct SandboxFailureCodes {
    int noFill = 3;
    int loadError = 2;
    int showError = 4;
};

struct SandboxNetworkProfile {
    std::string sourceName;  // the serving network named on revenue reports
    std::array<SandboxFormatProfile, kAdFormatCount> formats{};
    SandboxFailureCodes codes;

    [[nodiscard]] SandboxFormatProfile& Of(AdFormat f) { return formats[static_cast<size_t>(f)]; }
    [[nodiscard]] const SandboxFormatProfile& Of(AdFormat f) const { return formats[static_cast<size_t>(f)]; }
};

struct SandboxProfile {
    SandboxNetworkProfile admob;
    SandboxNetworkProfile max;
};

// The built-in defaults: every format fills after a second.
[[nodiscard]] SandboxProfile DefaultSandboxProfile();

// Reads a profile ("AdsSandbox.json"): {"admob": NETWORK, "max": NETWORK}, NETWORK being
// {"sourceName": text, "failureCodes": {"noFill", "loadError", "showError"}, "formats": {KEY: {...}}}
// with the format keys of AdFormatKey and the fields of SandboxFormatProfile. Anything missing keeps
// its default; a wrong type, an unknown key or a value out of range is logged (one line in
// `warnings` each) and defaulted or clamped. Never throws.
[[nodiscard]] SandboxProfile ParseSandboxProfile(std::string_view text, std::vector<std::string>& warnings);

// Clamps a value of one field to its range; a line in `warnings` when it had to.
double ClampFill(double rate, std::vector<std::string>* warnings, std::string_view where);
double ClampLatency(double seconds, std::vector<std::string>* warnings, std::string_view where);

}  // namespace svc
