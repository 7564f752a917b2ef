/*
 * Builds saved keys by plain concatenation. Most builders pass a head, a number and a tail to one
 * helper that adds no separator of its own, so underscores, spaces and colons come from the
 * strings given to it. No state is kept and no argument is checked: equal arguments give equal
 * keys, which is how a later run finds what an earlier one wrote.
 */
#include "game/core/SavedKeys.h"

namespace trove {

namespace savedkeys {

namespace {
// The number is written in plain decimal, without padding: "Slot", 2 and "" give "Slot2".
std::string Around(std::string_view head, int number, std::string_view tail) {
    std::string key(head);
    key += std::to_string(number);
    key += tail;
    return key;
}
}  // namespace

std::string GameVersion(int version) {
    return Around(GamePlayerPrefKeys::GameVersion, version, "");
}
std::string LatestUnlockedArea(int n) {
    return Around("Level", n, "LatestUnlockedArea");
}
// Counts from 1, unlike Completed: level 0 gives "Level_1PickedItems" here but "Level0Completed"
// there.
std::string PickedItems(int n) {
    return Around("Level_", n + 1, "PickedItems");
}
std::string TotalFound(int n) {
    return Around("totalHiddenObjectsFound Level ", n, "");
}
std::string Completed(int n) {
    return Around("Level", n, "Completed");
}
std::string Progress(bool wordLevel, int n) {
    return Around(wordLevel ? PlayerPrefKeys::WordLevelProgress : PlayerPrefKeys::levelProgress, n, "");
}
std::string ProgressTotal(bool wordLevel, int n) {
    return Around(wordLevel ? PlayerPrefKeys::WordLevelProgressTotal : PlayerPrefKeys::levelProgressTotal, n,
                  "");
}
// The stem has no trailing underscore, so it is added here: n = 9 gives
// "CollectedObjectsCountEvent_10".
std::string CollectedObjectsCountEvent(int n) {
    return Around(PlayerPrefKeys::CollectedObjectsCountEvent + "_", n + 1, "");
}
std::string ShopOrder(int slot) {
    return Around(ShopKeys::Order, slot, "");
}
// Slot 0 gives "Claimed0", the key DotSystemKeys::FreeGiftClaimed spells out, so the two must stay
// equal.
std::string ShopClaimed(int slot) {
    return Around(ShopKeys::Claimed, slot, "");
}
std::string ShopQuantity(int slot) {
    return Around(ShopKeys::Quantity, slot, "");
}
// The index follows the name directly: "Area", "Cup" and 2 give "Area_Cup2_IsTaken".
std::string Taken(std::string_view group, std::string_view object, int siblingIndex) {
    std::string head(group);
    head += "_";
    head += object;
    return Around(head, siblingIndex, "_IsTaken");
}

std::string_view SeriesStem(GameMode mode) {
    switch (mode) {
        case GameMode::Ch_Hard:
            return "Ch_Hard_";
        case GameMode::CH_Special:
            return "Ch_Sp_";
        case GameMode::Regular:
        case GameMode::Premium:
            break;
    }
    return "";
}

std::string RandomizedNum(int row) {
    return Around("", row, "RandomizedNum");
}
std::string Slot(int slot) {
    return Around("Slot", slot, "");
}
std::string SlotChest(int slot) {
    return Around("SlotChest", slot, "");
}
std::string ReadyToUse(int slot) {
    return Around("ReadyToUse", slot, "");
}

}  // namespace savedkeys

// The initialisers follow the member order of MissionKeys; reordering either side alone would swap
// keys silently, as all four are strings.
MissionKeys MissionKeysFor(std::string_view kindName) {
    const std::string t(kindName);
    return {t + "quantityToGiven", t + "CurrentQuantity", t + "isCompleted", t + "Claimed"};
}

// Ch_Hard, level 4 and icon "Key" give "Ch_Hard_Level: 4 : KeyCollected".
std::string CollectedKey(GameMode mode, int level, std::string_view iconName) {
    std::string key(savedkeys::SeriesStem(mode));
    key += "Level: ";
    key += std::to_string(level);
    key += " : ";
    key += iconName;
    key += "Collected";
    return key;
}

std::string CollectedKey(int level, std::string_view iconName) {
    return CollectedKey(GameMode::Regular, level, iconName);
}

}  // namespace trove
