#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class SettingsStore;
}

namespace trove {

// A stored permutation of levels; saved as {"order": [..]}.
struct LevelRandomization {
    std::vector<int32_t> order;
    friend bool operator==(const LevelRandomization&, const LevelRandomization&) = default;
};

// JSON text of the record, and back. Text that is not such a record gives an empty one and a log line.
[[nodiscard]] std::string ToJson(const LevelRandomization& record);
[[nodiscard]] LevelRandomization LevelRandomizationFromJson(const std::string& text);

// The saved progress: typed accessors over the settings store, reached through `instance`. Being
// created writes the first-run defaults when they are missing. Getters read within the key's range
// and setters write within it (SavedNumbers.h), so a getter plus a small step never overflows.
class GameData final : public eng::Component {
    TROVE_COMPONENT(GameData)

  public:
    // The live GameData, or null outside the gameplay scene.
    static inline GameData* instance = nullptr;

    // Writes version 1's defaults (coins 0, level 1) unless "GameVersion1" is already there.
    void Initialization();

    [[nodiscard]] bool GameVersionHasKey(int veriosnnumber) const;
    void SetGameVerionKey(int veriosnnumber, int value);
    [[nodiscard]] int GetGameVersionKey(int veriosnnumber) const;

    void SetCoins(int value);
    [[nodiscard]] int GetCoins() const;

    // The 0-based position in the play order of the level being played.
    void SetLevelNumber(int value);
    [[nodiscard]] int GetLevelNumber() const;
    void SetLevelNumberIndex(int value);
    [[nodiscard]] int GetLevelNumberIndex() const;

    [[nodiscard]] bool LevelRandomizationOrderHasKey() const;
    void SetLevelRandomizationOrder(const LevelRandomization& LR);
    [[nodiscard]] LevelRandomization GetLevelRandomizationOrder() const;

    void SetLevelAttemptRate(int count);
    [[nodiscard]] int GetLevelAttemptRate() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    [[nodiscard]] eng::SettingsStore& Store() const;
};

}  // namespace trove
