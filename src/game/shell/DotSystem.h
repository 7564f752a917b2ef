#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "game/core/SavedKeys.h"

#include <string>

namespace eng {
class Engine;
class SettingsStore;
}  // namespace eng

namespace trove {

// The lists whose first showing clears a dot.
enum class FirstTimeList { SpecialChallenge, HardChallenge, WordLevels };

// The notification dots of the home screen. Each dot is an object shown while its list or panel
// has something the player has not seen yet; the scene gives the five dot objects.
class DotSystem final : public eng::Component {
    TROVE_COMPONENT(DotSystem)

  public:
    eng::Handle<eng::GameObject> Dotfor_DailyTask;
    eng::Handle<eng::GameObject> Dotfor_ShopManager;
    eng::Handle<eng::GameObject> Dotfor_ChalangeModes;
    eng::Handle<eng::GameObject> Dotfor_Hard_ChalangeModes;
    eng::Handle<eng::GameObject> Dotfor_WordLevels;

    // Shown while a completed mission waits to be claimed.
    void DotSystemfor_DailyTask();
    // Shown while today's free gift in the shop is unclaimed.
    void DotSystemfor_ShopManager();
    // The three below show only after the first regular level, until their list is first shown.
    void DotSystemfor_ChalangeMode();
    void DotSystemfor_Hard_ChalangeMode();
    void DotSystemfor_WordLevel();
    void RefreshAll();

  protected:
    void Start() override;
};

// The first-time rule of the home lists: once the first regular level is completed, showing a list
// sets its flag and refreshes its dot (through the game manager's dot system, when there is one).
// Before that nothing is written. The flags only go from 0 to 1.
void MarkFirstTimeOpened(eng::Engine& engine, FirstTimeList list);

}  // namespace trove
