/*
 * Stamps each event with time and service, then shares one record between the optional memory log
 * and the file writer's queue.
 */
#include "services/EventRecorder.h"

#include "services/EventLog.h"

#include <filesystem>

namespace svc {

std::string EventFilePath(const std::string& dataDir, std::string_view service) {
    return (std::filesystem::path(dataDir) / "analytics" / (std::string(service) + ".jsonl")).string();
}

EventRecorder::EventRecorder(std::string service, const std::string& dataDir, EventLog* log, Clock clock)
    : service_(std::move(service)),
      log_(log),
      clock_(std::move(clock)),
      writer_(EventFilePath(dataDir, service_)) {}

void EventRecorder::Record(std::string_view name, std::vector<AnalyticsParam> params) {
    auto r = std::make_shared<const AnalyticsRecord>(
        AnalyticsRecord{clock_ ? clock_() : 0.0, service_, std::string(name), std::move(params)});
    // The log takes its own reference first, because the next line moves r away and leaves it
    // null.
    if (log_) log_->Add(r);
    (void)writer_.Push(std::move(r));
}

}  // namespace svc
