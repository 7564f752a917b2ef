// config/app.json: the first scenes' values and the home screen's texts.

#include "FuzzSupport.h"
#include "game/scenes/AppConfig.h"
#include "game/scenes/HomeScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::PutAsset("config/app.json", data, size);
    (void)trove::LoadAppConfig(engine);
    (void)trove::LoadHomeTexts(engine);
    fuzz::ForgetLog();
    return 0;
}
