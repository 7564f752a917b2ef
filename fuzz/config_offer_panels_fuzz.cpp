// config/offer_panels.json: the offer panels' texts.

#include "FuzzSupport.h"
#include "game/scenes/OfferPanels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Replaces the file left by the previous input, so the load below finds only these bytes
    // there.
    eng::Engine& engine = fuzz::PutAsset("config/offer_panels.json", data, size);
    (void)trove::LoadOfferPanelsConfig(engine);
    fuzz::ForgetLog();
    return 0;
}
