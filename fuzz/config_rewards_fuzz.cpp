// config/rewards.json: the reward catalogue.

#include "FuzzSupport.h"
#include "game/economy/RewardCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Uses the catalogue's own path constant, so the file written is the one Load looks for.
    eng::Engine& engine = fuzz::PutAsset(trove::RewardCatalog::kPath, data, size);
    (void)trove::RewardCatalog::Load(engine);
    fuzz::ForgetLog();
    return 0;
}
