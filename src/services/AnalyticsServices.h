#pragma once

#include "services/AppsFlyerSink.h"
#include "services/ByteBrewSink.h"
#include "services/EventRecorder.h"
#include "services/FirebaseSink.h"

#include <string>

namespace svc {

class EventLog;

// The three recording analytics services of one data folder, installed as the current ones for
// their life; their writers finish what is queued as they go.
class AnalyticsServices final {
  public:
    AnalyticsServices(const std::string& dataDir, EventLog* log, const EventRecorder::Clock& clock);
    ~AnalyticsServices();
    AnalyticsServices(const AnalyticsServices&) = delete;
    AnalyticsServices& operator=(const AnalyticsServices&) = delete;

    // Waits until every event logged so far is in its file.
    void Flush();

    [[nodiscard]] FirebaseSink& Firebase() { return firebase_; }
    [[nodiscard]] ByteBrewSink& ByteBrew() { return byteBrew_; }
    [[nodiscard]] AppsFlyerSink& AppsFlyer() { return appsFlyer_; }

  private:
    FirebaseSink firebase_;
    ByteBrewSink byteBrew_;
    AppsFlyerSink appsFlyer_;
};

}  // namespace svc
