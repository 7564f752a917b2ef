#pragma once

#include "services/ConsentSandbox.h"

#include <memory>
#include <optional>
#include <string>

namespace eng {
class Engine;
}

namespace app {

// The consent service and the tracking prompt of one launch: our sandboxes, with what they do read
// from the sandbox profile ("config/AdsSandbox.json") unless a script chose otherwise, and the
// consent answer kept in the data folder. Installed while they live; made after the engine and gone
// before it.
class ConsentStandIns {
  public:
    static constexpr const char* kMemoryFile = "consent.json";

    ConsentStandIns(eng::Engine& engine, const std::string& dataDir,
                    std::optional<svc::ConsentOutcome> consent, std::optional<svc::TrackingOutcome> tracking);
    ~ConsentStandIns();
    ConsentStandIns(const ConsentStandIns&) = delete;
    ConsentStandIns& operator=(const ConsentStandIns&) = delete;

    [[nodiscard]] svc::ConsentSandbox& Consent() { return *consent_; }
    [[nodiscard]] svc::TrackingSandbox& Tracking() { return *tracking_; }

  private:
    std::unique_ptr<svc::ConsentSandbox> consent_;
    std::unique_ptr<svc::TrackingSandbox> tracking_;
};

}  // namespace app
