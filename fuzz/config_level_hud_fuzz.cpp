// config/level_hud.json: the in-level screen's texts and data.

#include "FuzzSupport.h"
#include "game/scenes/LevelHud.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::PutAsset("config/level_hud.json", data, size);
    (void)trove::LoadLevelHudConfig(engine);
    fuzz::ForgetLog();
    return 0;
}
