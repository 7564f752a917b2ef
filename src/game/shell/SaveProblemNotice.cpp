/*
 * Polls two conditions of the settings store each frame and reports each through Tell. Lost data
 * goes first; if both hold, the failing saves are reported on the next update, as one update sends
 * at most one message.
 */
#include "game/shell/SaveProblemNotice.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Text.h"

namespace trove {

void SaveProblemNotice::Update() {
    const eng::SettingsStore& store = GetEngine().Settings();
    if (!toldLost_ && store.LostSavedData()) {
        // Set before telling, since the store's condition may stay true for many frames.
        toldLost_ = true;
        Tell(kLostText);
    } else if (!toldCannotSave_ && store.SavesFailing()) {
        toldCannotSave_ = true;
        Tell(kCannotSaveText);
    }
}

void SaveProblemNotice::Tell(const std::string& text) {
    eng::LogWarn("SaveProblemNotice: the player is told \"{}\"", text);
    GetEngine().GetPlatform().ShowToast(text);
    if (eng::ui::Text* label = LineText.Resolve()) label->SetText(text);
    if (eng::GameObject* line = Line.Resolve()) {
        // Shown afresh, so its own timer starts over for a second message.
        line->SetActive(false);
        line->SetActive(true);
    }
}

}  // namespace trove
