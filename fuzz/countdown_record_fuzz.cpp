// The saved countdown records (day timers, chest slots): whatever text a key holds, the stores
// and the record's getters read it without overflow.

#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "game/economy/CountdownStore.h"
#include "game/economy/DateCalculator.h"
#include "game/economy/PackedDateTime.h"
#include "game/economy/RewardTimeStruct.h"

#include "FuzzSupport.h"

#include <string>

namespace {

// Calls the getters for their side effects on the process alone: the results are dropped, and a
// crash or a sanitizer report is the failure.
void Read(const trove::CountdownRecord& r, const eng::Platform& device) {
    (void)r.GetDateTarget(device);
    (void)r.GetRemainingTime(device);
    (void)r.CanBeUsed(device);
    (void)r.GetTotalSeconds(device);
    (void)r.CanBeUsedIn(device, 30.0);
    (void)r.GetDay(device);
    (void)r.GetRemainingTimeString(device);
    (void)r.GetRemainingTimeStringHours(device);
    (void)r.GetRemainingTimeStringDays(device);
    (void)r.GetRemainingTimeOnlySeconds(device);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // One device serves all inputs, while the settings below are new each time, so no saved record
    // passes from one input to the next.
    static eng::ScriptablePlatform device("1.0.0");
    eng::MemorySettingsStore settings;
    // The key is the store's prefix followed by the slot number, so slot 0 of "Countdown" finds
    // the fuzzed text.
    settings.SetString("Countdown0", text);
    trove::CountdownStore store(settings, device, "Countdown", "fuzz");
    if (const auto saved = store.Get<trove::CountdownRecord>(0)) Read(*saved, device);
    trove::CountdownStore::Loaded how{};
    // Get may return nothing for bad text, but Ensure returns a record in either case, so the
    // getters run for every input.
    Read(store.Ensure<trove::CountdownRecord>(0, trove::packed_time::Ticks{10'000'000}, how), device);
    // A record whose field a caller wrote itself.
    trove::CountdownRecord raw;
    // Setting the field directly goes round the store, so the getters themselves have to cope with
    // the raw text.
    raw._DateTimeLimit = text;
    Read(raw, device);
    if (const auto packed = trove::packed_time::FromText(text)) {
        (void)trove::packed_time::Unpack(*packed);
        (void)trove::packed_time::ToUtcTicks(*packed, device);
        (void)trove::packed_time::ToText(*packed);
    }
    (void)trove::DateCalculator::ReadDay(text);
    fuzz::ForgetLog();
    return 0;
}
