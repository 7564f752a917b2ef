// config/challenges.json: the challenge lists and their texts.

#include "FuzzSupport.h"
#include "game/scenes/ChallengeConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::PutAsset("config/challenges.json", data, size);
    (void)trove::LoadChallengeConfig(engine);
    fuzz::ForgetLog();
    return 0;
}
