#pragma once

#include "services/Analytics.h"
#include "services/EventRecorder.h"

#include <string>

namespace svc {

// The stand-in for Firebase Analytics (and its messaging token): every event it receives is
// recorded as "firebase".
class FirebaseSink final : public Analytics {
  public:
    FirebaseSink(const std::string& dataDir, EventLog* log, EventRecorder::Clock clock);

    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;
    // Hands out one token for the run at once.
    void OnMessagingToken(std::function<void(const std::string& token)> onToken) override;

    [[nodiscard]] EventRecorder& Recorder() { return recorder_; }

  private:
    EventRecorder recorder_;
    std::string token_;
};

}  // namespace svc
