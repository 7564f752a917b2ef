/*
 * Opens the challenge tab through the main menu, or by activating the lists' parent object when
 * there is no menu, and then selects the list that fits the mode.
 */
#include "game/modes/Ch_ChallengeTab.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/modes/mainMenuScript.h"
#include "game/play/UIManagerTrove.h"

namespace trove {

void SwitchChallengeList(GameMode mode) {
    UIManagerTrove* ui = UIManagerTrove::instance;
    if (!ui) return;
    if (mode == GameMode::Ch_Hard)
        ui->Ch_SwitchToHard();
    else
        ui->Ch_SwitchToSpecial();
}

void OpenChallengeTab(GameMode mode) {
    if (mainMenuScript* menu = mainMenuScript::instance) {
        menu->openChellengePanel();
    } else if (UIManagerTrove* ui = UIManagerTrove::instance) {
        // Without the main menu, at least the lists' own panel comes back.
        eng::LogWarn("Challenges: no main menu to open the challenge tab with");
        // The tab has no handle here, so it is reached as the parent of the special list.
        if (eng::GameObject* list = ui->Ch_SpecialPanel.Resolve())
            if (eng::GameObject* tab = list->Parent()) tab->SetActive(true);
    }
    SwitchChallengeList(mode);
}

}  // namespace trove
