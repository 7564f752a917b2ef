/*
 * Registers two static functions with FirebaseManager as plain function pointers, so neither
 * depends on this component's lifetime.
 */
#include "game/shell/SetFirebaseDefaults.h"

#include "engine/Log.h"

#include <cstdint>

namespace trove {

void SetFirebaseDefaults::Start() {
    FirebaseManager::setFirebaseRemoteValuesGameLogicFN(&SetFirebaseDefaults::setFirebaseRemoteDefaults,
                                                        &SetFirebaseDefaults::fetchFirebaseRemoveValues);
}

void SetFirebaseDefaults::setFirebaseRemoteDefaults(FirebaseManager::Defaults& defaults) {
    // The explicit int64_t fixes the type handed to the map; a bare literal would be an int.
    defaults["Var`"] = int64_t{1};
    defaults["Var1"] = int64_t{2};
    defaults["Var2"] = int64_t{3};
    defaults["Var3"] = int64_t{4};
}

void SetFirebaseDefaults::fetchFirebaseRemoveValues() {
    eng::LogInfo("fetchRemoteValues");
}

}  // namespace trove
