/*
 * Keeps a sliding window of the newest events, numbered by marks that keep growing after old ones
 * are dropped.
 */
#include "services/EventLog.h"

#include "engine/Log.h"

namespace svc {

void EventLog::Add(std::shared_ptr<const AnalyticsRecord> record) {
    if (records_.size() >= capacity_) {
        if (first_ == 0)
            eng::LogInfo(
                "Analytics: only the newest {} events are kept in memory from now on; the services' "
                "files have them all",
                capacity_);
        records_.pop_front();
        ++first_;
    }
    records_.push_back(std::move(record));
}

std::vector<const AnalyticsRecord*> EventLog::Since(size_t from) const {
    std::vector<const AnalyticsRecord*> out;
    // With first_ at 10, mark 12 starts at index 2; mark 4 is already gone and starts at 0.
    const size_t start = from > first_ ? from - first_ : 0;
    for (size_t i = start; i < records_.size(); ++i) out.push_back(records_[i].get());
    return out;
}

}  // namespace svc
