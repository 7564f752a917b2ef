#include "game/shell/SaveProblemNotice.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"

namespace trove {

void SaveProblemNotice::Update() {
    eng::Engine& engine = GetEngine();
    if (told_ || !engine.Settings().SavesFailing()) return;
    told_ = true;
    eng::LogWarn("SaveProblemNotice: progress cannot be saved; the player is told");
    engine.GetPlatform().ShowToast(kText);
    if (eng::GameObject* line = Line.Resolve()) line->SetActive(true);
}

}  // namespace trove
