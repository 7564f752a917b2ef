/*
 * Owns the three recording sinks and makes them the current services for as long as it lives, so
 * only one instance should exist at a time.
 */
#include "services/AnalyticsServices.h"

#include "services/Analytics.h"
#include "services/AppsFlyer.h"
#include "services/ByteBrew.h"

namespace svc {

AnalyticsServices::AnalyticsServices(const std::string& dataDir, EventLog* log,
                                     const EventRecorder::Clock& clock)
    : firebase_(dataDir, log, clock), byteBrew_(dataDir, log, clock), appsFlyer_(dataDir, log, clock) {
    InstallAnalytics(&firebase_);
    InstallByteBrew(&byteBrew_);
    InstallAppsFlyer(&appsFlyer_);
}

AnalyticsServices::~AnalyticsServices() {
    // Uninstalled before the members are destroyed, so the global pointers do not outlive the
    // sinks.
    InstallAnalytics(nullptr);
    InstallByteBrew(nullptr);
    InstallAppsFlyer(nullptr);
}

void AnalyticsServices::Flush() {
    firebase_.Recorder().Writer().Flush();
    byteBrew_.Recorder().Writer().Flush();
    appsFlyer_.Recorder().Writer().Flush();
}

}  // namespace svc
