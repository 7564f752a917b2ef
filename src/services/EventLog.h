#pragma once

#include "services/AnalyticsRecord.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace svc {

// The events every analytics service of this run received, in order, for the state dump and the
// scenario driver's event expectations. Holds the newest `capacity`; the older ones stay in the
// services' files (a log line says so when the first one goes). Main thread only.
class EventLog {
  public:
    static constexpr size_t kCapacity = 50000;

    explicit EventLog(size_t capacity = kCapacity) : capacity_(capacity == 0 ? 1 : capacity) {}

    void Add(std::shared_ptr<const AnalyticsRecord> record);
    void Add(AnalyticsRecord record) { Add(std::make_shared<const AnalyticsRecord>(std::move(record))); }
    // Events ever added (also those no longer held): a mark for Since.
    [[nodiscard]] size_t Count() const { return first_ + records_.size(); }
    // True when some events added from mark `from` on are no longer held.
    [[nodiscard]] bool LostSince(size_t from) const { return from < first_; }
    // The events added from mark `from` on that are still held, oldest first.
    [[nodiscard]] std::vector<const AnalyticsRecord*> Since(size_t from) const;

  private:
    size_t capacity_;
    std::deque<std::shared_ptr<const AnalyticsRecord>> records_;
    size_t first_ = 0;  // the mark of records_.front()
};

}  // namespace svc
