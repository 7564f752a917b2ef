// config/level_map.json: the level map's card looks (joined with the shipped level catalogue).

#include "FuzzSupport.h"
#include "game/scenes/LevelMapCards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::PutAsset("config/level_map.json", data, size);
    (void)trove::RegularCards(engine);
    (void)trove::WordCards(engine);
    fuzz::ForgetLog();
    return 0;
}
