// config/events.json: the events tab's content.

#include "FuzzSupport.h"
#include "game/modes/EventsInfoScriptable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes must be on disk before the load below, which goes through this engine's resources.
    eng::Engine& engine = fuzz::PutAsset("config/events.json", data, size);
    (void)trove::LoadEventsContent(engine);
    fuzz::ForgetLog();
    return 0;
}
