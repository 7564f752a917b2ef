/*
 * Takes an editor index to a playable level: it makes a fresh parent object, stores the level
 * number, picks a path, loads the asset and builds it over several frames before handing it to the
 * level run. Each load takes a new request number, and a delivery carrying an older one is
 * dropped. The loading flag, the fault text and the cover on screen follow the load through to
 * placement or failure. The parent has to exist before the load starts, because the build goes
 * under it.
 */
#include "game/flow/LevelManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/GameManager.h"
#include "game/flow/LevelSelectionIndex.h"
#include "game/play/AreaHolder.h"
#include "game/play/Events.h"
#include "game/play/LevelBuilder.h"
#include "game/play/LevelInfo.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/LevelQueries.h"
#include "game/play/PlayContext.h"
#include "game/play/UIManagerTrove.h"
#include "game/shell/ResourceLoader.h"

#include <nlohmann/json.hpp>

namespace trove {

namespace {

// The cover stays up a little after a level is in place, so its first frames are not seen.
constexpr float kCoverHideDelay = 1.5f;

// Loads through the game's asset cache; a failed load still arrives, with its reason, so the
// level manager can say what was wrong with the file.
void LoadLevelAsset(eng::Engine& engine, const std::string& path,
                    std::function<void(std::shared_ptr<const eng::Asset>)> done) {
    // A pooled asset is delivered before this function returns, so the caller must have its own
    // state ready before calling.
    if (auto cached = ResourceLoader::GetResource(path)) {
        done(std::move(cached));
        return;
    }
    engine.GetResources().LoadAsync(path,
                                    [path, done = std::move(done)](std::shared_ptr<const eng::Asset> asset) {
                                        // Only good assets enter the pool, so a failed path is
                                        // loaded afresh next time. An entry that exists but holds
                                        // null is filled in; one that holds an asset is kept.
                                        if (asset && asset->ok) {
                                            auto [it, added] = ResourceLoader::Pool.try_emplace(path, asset);
                                            if (!added && !it->second) it->second = asset;
                                        }
                                        done(std::move(asset));
                                    });
}

bool ReadPathList(const nlohmann::json& section, const char* field, std::vector<std::string>& out,
                  std::string& error) {
    const nlohmann::json* list = eng::Field(section, field);
    // A field that is absent is no error and leaves the list as it was.
    if (!list) return true;
    if (!list->is_array()) {
        error = std::string(field) + ": expected a list of paths";
        return false;
    }
    out.clear();
    for (const nlohmann::json& p : *list) {
        if (!p.is_string()) {
            error = std::string(field) + ": expected a list of paths";
            return false;
        }
        out.push_back(p.get<std::string>());
    }
    return true;
}

bool ReadNamedList(const nlohmann::json& section, const char* field, std::vector<LevelPathAndNames>& out,
                   std::string& error) {
    const nlohmann::json* list = eng::Field(section, field);
    if (!list) return true;
    if (!list->is_array()) {
        error = std::string(field) + ": expected a list of {levelName, levelPath}";
        return false;
    }
    out.clear();
    for (const nlohmann::json& entry : *list) {
        if (!entry.is_object()) {
            error = std::string(field) + ": expected a list of {levelName, levelPath}";
            return false;
        }
        // A missing levelName or levelPath reads as empty text, so the entry keeps its place and
        // later editor indices do not shift.
        out.push_back({eng::Get(entry, "levelName", ""), eng::Get(entry, "levelPath", "")});
    }
    return true;
}

}  // namespace

LevelPathList ChooseLevelPathList(GameMode mode, int LvlNum, double firstLevelAB) {
    // In regular mode index 9 falls through to the remote value: 1.0 gives Main, 0.5 gives
    // OldFirstLevel. Index 4 or 10 gives Main whatever the value, and so does index 2 in another
    // mode.
    if ((LvlNum >= 4 && LvlNum != 9) || mode != GameMode::Regular) return LevelPathList::Main;
    return firstLevelAB == 1.0 ? LevelPathList::Main : LevelPathList::OldFirstLevel;
}

int LevelNumberFor(GameMode mode, bool isWordLevel, int LvlNum, const std::function<int(int)>& levelIndex) {
    // The result of levelIndex is passed on unchanged, including the -1 it may give for a level
    // outside the play order.
    if (mode == GameMode::Regular && !isWordLevel) return levelIndex(LvlNum);
    return LvlNum;
}

// The manager serving the level the player leaves takes that level down.
LevelManager::LevelManager()
    : levelLeftId_(Events::LevelLeft.Add([this] {
          // Every living manager hears the signal, so the ones not serving the current level must
          // leave their parents alone.
          const GameManager* game = GameManager::instance;
          if (!game || game->CurrentLevelManager.Resolve() != this) return;
          if (eng::GameObject* parent = LevelParent.Resolve()) parent->GetScene().Destroy(*parent);
      })) {}

LevelManager::~LevelManager() {
    // The listener captures this, so it must not outlive the object.
    Events::LevelLeft.Remove(levelLeftId_);
}

bool LevelManager::ReadLevelPaths(const nlohmann::json& section, std::string& error) {
    if (!section.is_object()) {
        error = "expected an object with the level lists";
        return false;
    }
    // Reading stops at the first bad list; the lists read before it keep their new contents.
    return ReadNamedList(section, "withCloudsLevels", withCloudsLevels, error) &&
           ReadNamedList(section, "withOutCloudsLevels_oldFirstLevel", withOutCloudsLevels_oldFirstLevel,
                         error) &&
           ReadPathList(section, "withCloudsLevelsPath", withCloudsLevelsPath, error) &&
           ReadPathList(section, "withCloudsLevelsPath_oldFirstLevel", withCloudsLevelsPath_oldFirstLevel,
                        error);
}

bool LevelManager::LoadLevelPaths(const std::string& file, const std::string& section) {
    std::shared_ptr<const eng::Asset> asset = GetEngine().GetResources().LoadNow(file);
    std::string error;
    // An empty error text is the mark of success here, so each failing branch has to fill it.
    if (!asset->ok || !asset->isJson)
        error = asset->ok ? "not JSON" : asset->error;
    else if (const nlohmann::json* part = eng::Field(asset->json, section))
        ReadLevelPaths(*part, error);
    else
        error = "no section \"" + section + "\"";
    if (error.empty()) return true;
    eng::LogWarn("{}: the level lists in '{}' cannot be read: {}", TypeName(), file, error);
    return false;
}

void LevelManager::CreateLevelParentObject() {
    // Parents are gathered from all loaded scenes first and destroyed after the walk, so that no
    // object is destroyed while a scene is being iterated. Those already on their way out are
    // skipped.
    std::vector<eng::GameObject*> old;
    for (eng::Scene* scene : GetEngine().Scenes().LoadedScenes())
        scene->ForEachObject([&](eng::GameObject& o) {
            if (o.CompareTag(kLevelParentTag) && !o.IsDestroying()) old.push_back(&o);
        });
    for (eng::GameObject* o : old) o->GetScene().Destroy(*o);
    eng::GameObject& parent = GetScene().CreateObject(kLevelParentName);
    parent.SetTag(kLevelParentTag);
    LevelParent = &parent;
}

void LevelManager::SetlevelByCount_LevelManager_Simple(int LvlNum) {
    // Comes first because the asset may arrive within this call, and OnLevelAsset gives up without
    // a live parent.
    CreateLevelParentObject();
    eng::Engine& engine = GetEngine();
    const GameMode mode = play::CurrentMode();
    const bool word = LevelManagerTrove::instance && LevelManagerTrove::instance->isWordLevel;
    StoreLevelNumber(engine, LevelNumberFor(mode, word, LvlNum,
                                            [](int val) { return LevelSelectionIndex::LevelIndex(val); }));

    const bool main =
        ChooseLevelPathList(mode, LvlNum, FirebaseManager::getFirstLevelABValue()) == LevelPathList::Main;
    const std::vector<std::string>& paths = main ? withCloudsLevelsPath : withCloudsLevelsPath_oldFirstLevel;
    // An empty path counts as no level, just like an index outside the list. The sign is tested
    // before the cast to an unsigned type.
    if (LvlNum < 0 || static_cast<size_t>(LvlNum) >= paths.size() ||
        paths[static_cast<size_t>(LvlNum)].empty()) {
        // Taking a new number without loading makes the delivery of an earlier, still pending load
        // stale, so it cannot appear over the fault message.
        ++request_;
        loading_ = false;
        fault_ = "no level at editor index " + std::to_string(LvlNum);
        eng::LogWarn("{}: no level at editor index {} in {} ({} entries)", TypeName(), LvlNum,
                     main ? "withCloudsLevelsPath" : "withCloudsLevelsPath_oldFirstLevel", paths.size());
        ShowLoadingFault();
        return;
    }
    LoadLevelFromResources(paths[static_cast<size_t>(LvlNum)], LvlNum);
}

void LevelManager::LoadLevelFromResources(const std::string& LevelPath, int LvlNum) {
    const uint64_t request = ++request_;
    // Ends the build of the level being replaced. The pending cover hide must stop too, or the
    // previous level's 1.5 second delay could uncover the screen while this one loads.
    StopCoroutine(build_);
    StopCoroutine(hideCover_);
    // Set before the load starts: a cached asset runs OnLevelAsset inside the call below, and a
    // failure there sets these fields again.
    loading_ = true;
    fault_.clear();
    // The callback holds a handle instead of this, since the component may be destroyed before the
    // asset arrives.
    LoadLevelAsset(GetEngine(), LevelPath,
                   [handle = eng::Handle<LevelManager>(this), request, LevelPath,
                    LvlNum](std::shared_ptr<const eng::Asset> asset) {
                       LevelManager* self = handle.Resolve();
                       // A newer request replaced this one, or the scene is gone.
                       if (!self || self->request_ != request) return;
                       self->OnLevelAsset(std::move(asset), LevelPath, LvlNum);
                   });
}

void LevelManager::OnLevelAsset(std::shared_ptr<const eng::Asset> asset, const std::string& path,
                                int LvlNum) {
    if (!asset || !asset->ok) {
        Fail(path, asset ? asset->error : "nothing was loaded");
        return;
    }
    if (!asset->isJson) {
        Fail(path, "not JSON");
        return;
    }
    eng::GameObject* parent = LevelParent.Resolve();
    // With the parent gone there is nowhere to show the level, so loading ends quietly, with no
    // fault text or message.
    if (!parent || parent->IsDestroying()) {
        loading_ = false;
        return;
    }
    build_ =
        StartCoroutine(BuildLevel(std::make_shared<LevelBuilder>(*parent, std::move(asset)), path, LvlNum));
}

// Runs one builder step per frame to spread the work, and goes on to placement in the same frame
// as the last step. The builder and the path are taken by value because the coroutine outlives the
// call that started it.
eng::Routine LevelManager::BuildLevel(std::shared_ptr<LevelBuilder> builder, std::string path, int) {
    for (;;) {
        const LevelBuilder::Status status = builder->Step();
        if (status == LevelBuilder::Status::Failed) {
            Fail(path, builder->Fault());
            co_return;
        }
        // Unlike Failed, this leaves the fault empty and the cover as it is.
        if (status == LevelBuilder::Status::Abandoned) {
            loading_ = false;
            co_return;
        }
        if (status == LevelBuilder::Status::Done) break;
        co_await eng::NextFrame();
    }
    if (eng::GameObject* level = builder->Root()) PlaceLevel(*level);
}

// Resets the level's transform, schedules the cover to lift, makes sure the level sits under the
// current parent and activates it before the run starts on its AreaHolder. LevelStart therefore
// sees an active level in its final place, still behind the cover.
void LevelManager::PlaceLevel(eng::GameObject& level) {
    loading_ = false;
    eng::Transform& t = level.GetTransform();
    t.SetLocalPosition({0.f, 0.f});
    t.SetLocalRotation(0.f);
    t.SetLocalScale(1.f);
    hideCover_ = StartCoroutine(HideCoverAfter(kCoverHideDelay));
    CurrentLevel = level.GetComponent<LevelInfo>();
    if (eng::GameObject* parent = LevelParent.Resolve(); parent && level.Parent() != parent)
        level.SetParent(parent);
    level.SetActive(true);
    AreaHolder* holder = level.GetComponent<AreaHolder>();
    if (LevelManagerTrove* run = LevelManagerTrove::instance; run && holder)
        run->LevelStart(*holder);
    else
        eng::LogWarn("{}: no LevelManagerTrove in the scene; level '{}' is shown but not played", TypeName(),
                     level.Name());
}

// Common end of a failed load or build. The fault is kept for LoadFault, and no cover hide is
// scheduled, so the message stays up.
void LevelManager::Fail(const std::string& path, const std::string& fault) {
    loading_ = false;
    fault_ = fault;
    eng::LogWarn("{}: level '{}' cannot be loaded: {}", TypeName(), path, fault);
    ShowLoadingFault();
}

eng::Routine LevelManager::HideCoverAfter(float seconds) {
    // The handle kept in hideCover_ lets a newer load cancel this wait.
    co_await eng::Wait(seconds);
    offLoadingWithDelay();
}

void LevelManager::offLoadingWithDelay() {
    if (UIManagerTrove* ui = UIManagerTrove::instance) ui->ShowLoading(false);
}

void LevelManager::ShowLoadingCover() {
    if (UIManagerTrove* ui = UIManagerTrove::instance) ui->ShowLoading(true);
}

// The cover stays up, saying the level cannot be shown.
void LevelManager::ShowLoadingFault() {
    if (UIManagerTrove* ui = UIManagerTrove::instance) ui->ShowLoading(true, kLevelLoadFailedMessage);
}

}  // namespace trove
