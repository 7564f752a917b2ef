#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "game/core/GameState.h"
#include "game/core/LevelRecords.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
struct Asset;
}

namespace trove {

class LevelBuilder;
class LevelInfo;
class UIManagerTrove;

inline constexpr const char* kLevelParentName = "Level Parent";
inline constexpr const char* kLevelParentTag = "LevelParent";
// What the loading cover says when a level cannot be shown.
inline constexpr const char* kLevelLoadFailedMessage = "This level could not be loaded";

// Which authored path list serves a level.
enum class LevelPathList { Main, OldFirstLevel };

// The regular mode's early levels (editor indices 0 to 3, and 9) come from the alternative list
// unless remote configuration's "FirstLevelAB" is exactly 1; everything else from the main list.
[[nodiscard]] LevelPathList ChooseLevelPathList(GameMode mode, int LvlNum, double firstLevelAB);
// The saved level number for editor index LvlNum: a regular, non-word level's place in the play
// order (`levelIndex`), otherwise the index itself.
[[nodiscard]] int LevelNumberFor(GameMode mode, bool isWordLevel, int LvlNum,
                                 const std::function<int(int)>& levelIndex);

// The base of the mode managers: knows a mode's level assets, makes the parent a level lives
// under, loads a level's asset and hands the placed level to the level run.
class LevelManager : public eng::Component {
    TROVE_COMPONENT(LevelManager)

  public:
    LevelManager();
    ~LevelManager() override;

    eng::Handle<UIManagerTrove> UI;
    eng::Handle<LevelInfo> CurrentLevel;
    std::vector<LevelPathAndNames> withCloudsLevels;                   // by editor index
    std::vector<LevelPathAndNames> withOutCloudsLevels_oldFirstLevel;  // authored, not read
    std::vector<std::string> withCloudsLevelsPath;                     // by editor index
    std::vector<std::string> withCloudsLevelsPath_oldFirstLevel;       // the early levels' alternatives
    eng::Handle<eng::GameObject> LevelParent;
    bool TestLevel = false;
    int levelnumber = 1;
    bool allowLevelsRandomizationOrderAfterAllLevelsPlayed = true;
    eng::Signal<int> levelCreateFuncEvent;

    // Fills the lists from the section of a data file (assets-relative path); false and one log
    // line when it cannot.
    bool LoadLevelPaths(const std::string& file, const std::string& section);
    // The same from a parsed section.
    bool ReadLevelPaths(const nlohmann::json& section, std::string& error);

    // The common load: a fresh parent, the level number, the asset path, the asynchronous load.
    void SetlevelByCount_LevelManager_Simple(int LvlNum);
    // Destroys every object tagged "LevelParent" and makes a new, empty "Level Parent".
    void CreateLevelParentObject();
    // Loads the level asset and places it when it has been built.
    void LoadLevelFromResources(const std::string& LevelPath, int LvlNum);
    void offLoadingWithDelay();

    // Loading state, for whoever waits on a level.
    [[nodiscard]] bool IsLoading() const { return loading_; }
    // Why the last load failed; empty when it did not.
    [[nodiscard]] const std::string& LoadFault() const { return fault_; }

  protected:
    void ShowLoadingCover();
    void ShowLoadingFault();

  private:
    void OnLevelAsset(std::shared_ptr<const eng::Asset> asset, const std::string& path, int LvlNum);
    eng::Routine BuildLevel(std::shared_ptr<LevelBuilder> builder, std::string path, int LvlNum);
    void PlaceLevel(eng::GameObject& level);
    void Fail(const std::string& path, const std::string& fault);
    eng::Routine HideCoverAfter(float seconds);

    uint64_t request_ = 0;  // the latest load; older deliveries are dropped
    bool loading_ = false;
    std::string fault_;
    eng::RoutineHandle build_;
    eng::RoutineHandle hideCover_;
    uint64_t levelLeftId_ = 0;
};

}  // namespace trove
