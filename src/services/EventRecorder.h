#pragma once

#include "services/AnalyticsRecord.h"
#include "services/EventFileWriter.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace svc {

class EventLog;

// The record keeping of one stand-in service: each event goes to the run's event log (for dumps
// and scripts) and, off the main thread, to analytics/<service>.jsonl in the data folder.
class EventRecorder {
  public:
    // UTC seconds on the device's clock.
    using Clock = std::function<double()>;

    // `log` may be null (nothing kept in memory); it must outlive the recorder.
    EventRecorder(std::string service, const std::string& dataDir, EventLog* log, Clock clock);

    void Record(std::string_view name, std::vector<AnalyticsParam> params = {});
    [[nodiscard]] const std::string& Service() const { return service_; }
    [[nodiscard]] EventFileWriter& Writer() { return writer_; }

  private:
    std::string service_;
    EventLog* log_;
    Clock clock_;
    EventFileWriter writer_;
};

// analytics/<service>.jsonl under `dataDir`.
[[nodiscard]] std::string EventFilePath(const std::string& dataDir, std::string_view service);

}  // namespace svc
