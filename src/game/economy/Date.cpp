/*
 * Shows the device's local time as a running clock, and measures the seconds since a time saved
 * under a given key. Times are saved as packed local time and compared as UTC ticks.
 */
#include "game/economy/Date.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/economy/PackedDateTime.h"

#include <fmt/format.h>

namespace trove {

std::string Date::ClockText(const eng::DateTime& local) {
    // Hours 0 and 12 both read 12, told apart by AM and PM; 13 reads 01.
    const int hour12 = local.hour % 12 == 0 ? 12 : local.hour % 12;
    return fmt::format("{:02}-{:02}-{:04}   {:02}:{:02}:{:02} {}", local.day, local.month, local.year, hour12,
                       local.minute, local.second, local.hour < 12 ? "AM" : "PM");
}

void Date::Update() {
    currentdate = GetEngine().GetPlatform().LocalNow();
    if (eng::ui::Text* text = largeText.Resolve()) {
        std::string shown = ClockText(currentdate);
        // Sets the text only when it differs, as it stays the same for many frames within one
        // second.
        if (shown != text->GetText()) text->SetText(std::move(shown));
    }
}

// Returns whole seconds, dropping the fraction; the result is negative if the saved time lies
// ahead of the clock. Text that does not parse gives 0.
int64_t Date::checkdate(const std::string& savestring) const {
    const eng::Platform& device = GetEngine().GetPlatform();
    const std::string saved = GetEngine().Settings().GetString(savestring, "1");
    const int64_t now = packed_time::NowUtcTicks(device);
    std::optional<int64_t> then;
    if (const std::optional<int64_t> packed = packed_time::FromText(saved))
        then = packed_time::ToUtcTicks(*packed, device);
    if (!then) {
        eng::LogWarn("Date: \"{}\" = '{}' is no saved time; nothing has elapsed", savestring,
                     saved.substr(0, 64));
        return 0;
    }
    return (now - *then) / packed_time::kTicksPerSecond;
}

void Date::savedate(const std::string& savestring) {
    const int64_t now = packed_time::NowUtcTicks(GetEngine().GetPlatform());
    GetEngine().Settings().SetString(savestring, packed_time::ToText(packed_time::PackLocalFromUtc(now)));
}

}  // namespace trove
