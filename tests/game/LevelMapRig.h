#pragma once

// The level maps as the home screen builds them, over the shipped data files, in a scene with the
// level run and the regular and word managers but no home around them: the level-selection panel
// can be hidden and shown as the home screen would.

#include "Rig.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameManager.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/modes/LevelCardInfo.h"
#include "game/modes/LevelManagerWordMode.h"
#include "game/modes/LevelSelectionScript.h"
#include "game/modes/WordLevelSelectionScript.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/HomeParts.h"
#include "game/scenes/UiKit.h"
#include "game/shell/ResourceLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace level_map {

// The default play order of remote configuration, which a first run freezes.
inline const std::vector<std::string> kDefaultOrder = {"CityBeach", "CityPark", "MiceWorld",
                                                       "Island",    "CutiePie", "Room"};
// The regular catalogue's order (editor indices).
inline const std::vector<std::string> kCatalogue = {"CityBeach", "Island",   "MiceWorld",
                                                    "CutiePie",  "CityPark", "Room"};

class MapRig : public testing_support::Rig {
  public:
    explicit MapRig(eng::MemorySettingsStore& store, std::string version = "1.0.0")
        : Rig(store, {.assetsDir = TROVE_ASSETS, .appVersion = std::move(version), .freshProcess = [] {
                          trove::ResourceLoader::Pool.clear();
                      }}) {
        engine->Scenes().Register("Map", [](eng::Scene& scene, eng::LoadSteps& steps) {
            scene.CreateObject("GameManager").AddComponent<trove::GameManager>();
            trove::UIManagerTrove& ui =
                scene.CreateObject("UIManagerTrove").AddComponent<trove::UIManagerTrove>();
            eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "HomeCanvas");
            eng::GameObject& home = trove::uikit::Fill(scene, "HomeUIPanels", &canvas);
            eng::GameObject& panel = trove::uikit::Fill(scene, "LevelSelectionPanel", &home);
            ui.HomeUIPanels = &home;
            trove::BuildLevelMaps(scene, ui, panel, steps);
            // After the map's own steps, as in the game scene.
            steps.Next([&scene] {
                scene.CreateObject("LevelManagerTrove").AddComponent<trove::LevelManagerTrove>();
                scene.CreateObject("SimpleLevels_LevelManager")
                    .AddComponent<trove::SimpleLevels_LevelManager>();
            });
        });
    }
    // Loads the scene and runs its first frame (the maps' first-frame fill).
    void Launch() {
        ASSERT_NE(engine->Scenes().LoadNow("Map"), nullptr);
        Frames(1);
    }
    [[nodiscard]] eng::GameObject* Find(const std::string& path) const {
        eng::Scene* s = engine->Scenes().ActiveScene();
        return s ? s->Find(path) : nullptr;
    }
    eng::GameObject& Panel() const { return *Find("HomeCanvas/HomeUIPanels/LevelSelectionPanel"); }
    trove::UIManagerTrove& Ui() const { return *trove::UIManagerTrove::instance; }
    trove::LevelSelectionScript& Map() const { return *trove::LevelSelectionScript::instance; }

    // The home screen hides and shows the map panel (a level start, a return home).
    void HidePanel() {
        Panel().SetActive(false);
        Frames(1);
    }
    // Also brings the home screen back, as the way home from a level does.
    void ShowPanel() {
        Find("HomeCanvas/HomeUIPanels")->SetActive(true);
        Panel().SetActive(true);
        Frames(1);
    }
    // The word map shown in place of the regular cards, and back, as the map's toggles do.
    void ShowWords(bool on) {
        Ui().simpleLevelsContent->SetActive(!on);
        Ui().wordLevelsContent->SetActive(on);
        Frames(1);
    }

    // The regular cards as the list shows them, top to bottom.
    [[nodiscard]] std::vector<trove::LevelCardInfo*> ListedCards(bool word = false) const {
        std::vector<trove::LevelCardInfo*> cards;
        eng::GameObject* list = (word ? Ui().wordLevelsContent : Ui().simpleLevelsContent).Resolve();
        for (eng::GameObject* child : list->Children())
            if (auto* card = child->GetComponent<trove::LevelCardInfo>()) cards.push_back(card);
        return cards;
    }
};

// A card's look in one word: what the player sees.
enum class Look { Locked, Playable, Completed, Other };

inline Look LookOf(const trove::LevelCardInfo& card) {
    const bool locked = card.lockedPanel->ActiveSelf();
    const bool play = card.playButton->ActiveSelf();
    const bool done = card.completeBadge->ActiveSelf();
    const bool tappable = card.CardButton()->interactable;
    if (locked && !play && !done && !tappable) return Look::Locked;
    if (!locked && play && !done && tappable && card.selectedPanel->ActiveSelf()) return Look::Playable;
    if (!locked && !play && done && tappable && card.isCompleted()) return Look::Completed;
    return Look::Other;
}

inline const char* Name(Look look) {
    switch (look) {
        case Look::Locked:
            return "locked";
        case Look::Playable:
            return "playable";
        case Look::Completed:
            return "completed";
        default:
            return "mixed";
    }
}

// The looks of cards in list order, as one line ("completed playable locked ...").
inline std::string Looks(const std::vector<trove::LevelCardInfo*>& cards) {
    std::string line;
    for (const trove::LevelCardInfo* card : cards)
        line += std::string(line.empty() ? "" : " ") + Name(LookOf(*card));
    return line;
}

inline std::string Repeat(const std::string& word, int n) {
    std::string line;
    for (int i = 0; i < n; ++i) line += (line.empty() ? "" : " ") + word;
    return line;
}

}  // namespace level_map
