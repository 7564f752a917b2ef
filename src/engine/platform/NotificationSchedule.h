#pragma once

#include "engine/platform/Platform.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

namespace eng {

// Local notifications waiting for their time, as a platform without a system scheduler keeps them.
// Times are UTC seconds of the device clock, which may jump either way.
class NotificationSchedule {
  public:
    struct Entry {
        LocalNotification notification;
        int64_t scheduledAtUtc = 0;  // when it was scheduled (or last fired)
    };

    void Schedule(const LocalNotification& n, int64_t nowUtc);
    void CancelAll() { entries_.clear(); }
    [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }
    [[nodiscard]] bool Empty() const { return entries_.empty(); }

    // The notifications due at `nowUtc`, each once however many of its repeats were missed; a
    // repeating one moves on to its next time after now, a one-shot one goes. A clock moved back
    // past the moment an entry was scheduled starts that entry's wait again from now, so a
    // reminder never waits longer than it was asked to.
    [[nodiscard]] std::vector<LocalNotification> TakeDue(int64_t nowUtc);

    // For a platform that keeps the schedule between runs. Entries that do not read are dropped.
    [[nodiscard]] nlohmann::json ToJson() const;
    void FromJson(const nlohmann::json& j);

  private:
    std::vector<Entry> entries_;
};

}  // namespace eng
