#include "game/modes/storeScript.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/play/ContentViewHandlers.h"

#include <string>

namespace trove {

void storeScript::OnEnable() {
    ShowCoins();
    eng::ui::RectTransform* row = target.Resolve();
    contentViewHandlerScript* scroller = contentScript.Resolve();
    if (row && scroller) scroller->GetSnapToPositionToBringChildIntoView(*row);
}

// Rewards and the shop change the balance while the panel is open; flying coins count it up.
void storeScript::LateUpdate() {
    if (GameCurrencyHandler::ShownCoins(GetEngine()) != shownCoins_) ShowCoins();
}

void storeScript::ShowCoins() {
    shownCoins_ = GameCurrencyHandler::ShownCoins(GetEngine());
    if (eng::ui::Text* text = coinsText.Resolve()) text->SetText(std::to_string(shownCoins_));
}

void storeScript::closeStore() {
    GetGameObject().SetActive(false);
}

}  // namespace trove
