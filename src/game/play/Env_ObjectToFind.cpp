#include "game/play/Env_ObjectToFind.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/world/SpriteRenderer.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/play/LevelQueries.h"
#include "game/play/PlayContext.h"

namespace trove {

namespace {
// Animated objects each get their own pace, so a scene never flips in step.
constexpr float kShortestFrame = 0.25f, kLongestFrame = 0.4f;
}  // namespace

std::string Env_ObjectToFind::TakenKeyOf(const eng::GameObject& object) {
    const eng::GameObject* parent = object.Parent();
    const eng::GameObject* grandparent = parent ? parent->Parent() : nullptr;
    return savedkeys::Taken(grandparent ? grandparent->Name() : std::string_view(), object.Name(),
                            static_cast<int>(object.SiblingIndex()));
}

void Env_ObjectToFind::Awake() {
    ObjectsProperties.spriteRenderer = GetGameObject().GetComponent<eng::SpriteRenderer>();
    ObjectsProperties.duration = GetEngine().GetRandom().Range(kShortestFrame, kLongestFrame);
    // Challenge levels always start unfound and leave no trace in the store.
    if (!IsFindAble || play::CurrentMode() != GameMode::Regular) return;
    eng::SettingsStore& store = GetEngine().Settings();
    Id = TakenKeyOf(GetGameObject());
    if (!store.HasKey(Id)) store.SetInt(Id, 0);
    IsTaken = ReadSavedFlag(store, Id);
    if (IsTaken) GetGameObject().SetActive(false);
}

}  // namespace trove
