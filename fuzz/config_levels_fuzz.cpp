// config/levels.json: every manager's level lists, and the map's catalogue.

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/modes/Ch_ChallengeLevelManager.h"
#include "game/modes/LevelManagerWordMode.h"
#include "game/scenes/LevelMapCards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::PutAsset(trove::kLevelListsFile, data, size);
    // As each manager's LoadLevelPaths reads its section.
    const auto asset = engine.GetResources().LoadNow(trove::kLevelListsFile);
    // Text that is not JSON skips the sections, but RegularCards below still runs on it.
    if (asset->ok && asset->isJson) {
        for (const char* section : {trove::kRegularLevelsSection, trove::kWordLevelsSection,
                                    trove::kHardLevelsSection, trove::kSpecialLevelsSection}) {
            // The sections are looked up one by one, so a document with only one of them still
            // reaches ReadLevelPaths.
            if (const nlohmann::json* part = eng::Field(asset->json, section)) {
                // A new manager for each section keeps one section's lists out of the next. A
                // refusal lands in error and is dropped, since bad input is expected here.
                trove::LevelManager manager;
                std::string error;
                (void)manager.ReadLevelPaths(*part, error);
            }
        }
    }
    (void)trove::RegularCards(engine);
    fuzz::ForgetLog();
    return 0;
}
