// The per-object found flags: read at start-up in the regular mode, never touched in a challenge
// mode, and keyed by the hierarchy the level is built with.

#include "LevelRuntimeTestUtil.h"

#include "game/core/LevelAsset.h"
#include "game/play/AreaWiseFindAbles.h"
#include "game/play/Env_ObjectToFind.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace level_runtime {
namespace {

using trove::Env_ObjectToFind;

// Reads from the same assets folder LevelWorld uses by default, so the parsed asset and the built
// level describe one file and can be compared object by object.
trove::LevelAsset ReadShippedLevel(const std::string& file) {
    std::ifstream in(std::string(TROVE_ASSETS) + "/levels/" + file + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    trove::LevelParseResult result = trove::ParseLevelText(text.str());
    EXPECT_TRUE(result.ok()) << file;
    return std::move(result).value();
}

// The built object an asset reference stands for.
eng::GameObject* Built(const LevelWorld& w, const trove::LevelAsset& level, trove::ObjectRef ref) {
    // Area and parent are looked up by name, but the object itself by sibling index, because
    // several children of one parent may share a name. The result is null while no level is loaded
    // or when the parent path is not found.
    eng::GameObject* root = w.LevelRoot();
    eng::GameObject* parent =
        root ? root->Find(level.areas[ref.group].name + "/" + level.areas[ref.group].parents[ref.parent].name)
             : nullptr;
    return parent ? parent->Child(ref.index) : nullptr;
}

// Compares resolved pointers, so pass a real object: a null o would match a handle that resolves
// to null.
bool Contains(const std::vector<eng::Handle<eng::GameObject>>& list, const eng::GameObject* o) {
    return std::any_of(list.begin(), list.end(), [&](const auto& h) { return h.Resolve() == o; });
}

class LevelRuntimeSavedStateTest : public LevelRuntimeTest {};

// Both keys are saved before LevelWorld exists, so the flag is already there when the level is
// built and no frame can show the object first.
TEST_F(LevelRuntimeSavedStateTest, AFoundObjectIsOffFromTheFirstFrameAndNeverPlayable) {
    const trove::LevelAsset level = ReadShippedLevel("CityBeach_oldFirstLevel");
    const std::vector<trove::ObjectRef> area0 = level.AreaHolder.areaProps.areaColliders[0].findables;
    // Two entries are used by index, and a third leaves the area at least one object that the test
    // does not name.
    ASSERT_GE(area0.size(), 3u);
    store.SetInt("TutorialPlayed", 1);
    store.SetInt(level.TakenKey(area0[1]), 1);

    LevelWorld w(store);
    w.Frames(1);
    w.regular->SetTutorialLevel();
    ASSERT_TRUE(w.WaitForLevel());
    // The level has just been switched on; nothing has been drawn or updated since.
    eng::GameObject* taken = Built(w, level, area0[1]);
    eng::GameObject* open = Built(w, level, area0[0]);
    // ActiveSelf shows that the object's own switch is off, not merely a parent's. The open object
    // needs ActiveInHierarchy instead, since it must really be visible.
    EXPECT_FALSE(taken->ActiveSelf());
    EXPECT_TRUE(taken->GetComponent<Env_ObjectToFind>()->IsTaken);
    EXPECT_TRUE(open->ActiveInHierarchy());

    w.Seconds(1.1f);  // SetupLevel has opened area 0
    EXPECT_FALSE(Contains(w.run->activeHiddenObjectList, taken));
    EXPECT_TRUE(Contains(w.run->activeHiddenObjectList, open));
    // Together with the two checks above, the size rules out further losses: with 10 findables and
    // one taken, 9 must be listed.
    EXPECT_EQ(w.run->activeHiddenObjectList.size(), area0.size() - 1);
    EXPECT_FALSE(taken->ActiveInHierarchy());
    EXPECT_EQ(store.GetInt(level.TakenKey(area0[1])), 1);
    // Every other findable object got its flag, at 0.
    int created = 0;
    for (const trove::ObjectRef ref : level.AllObjects()) {
        if (!level.Object(ref).IsFindAble) continue;
        ++created;
        EXPECT_TRUE(store.HasKey(level.TakenKey(ref))) << level.TakenKey(ref);
        // The -1 default tells a missing key from a stored 0. The taken object is left out because
        // its flag stays 1, as checked above.
        if (ref != area0[1]) {
            EXPECT_EQ(store.GetInt(level.TakenKey(ref), -1), 0);
        }
    }
    // Equal counts mean that no key was written for an object that is not findable.
    EXPECT_EQ(static_cast<int>(KeysWith("_IsTaken").size()), created);
}

TEST_F(LevelRuntimeSavedStateTest, AChallengeModeNeitherReadsNorWritesFoundFlags) {
    // In a challenge mode editor index 0 comes from the main list.
    const trove::LevelAsset level = ReadShippedLevel("CityBeach");
    const trove::ObjectRef first = level.AreaHolder.areaProps.areaColliders[0].findables.front();
    const std::string key = level.TakenKey(first);
    for (trove::GameMode mode : {trove::GameMode::Ch_Hard, trove::GameMode::CH_Special}) {
        SCOPED_TRACE(trove::GameModeName(mode));
        // The store belongs to the fixture and outlives each LevelWorld, so the second mode would
        // otherwise start with whatever the first one left.
        store.DeleteAll();
        // Planted as bait: if a challenge mode read the flag, this object would be off and missing
        // from the active list.
        store.SetInt(key, 1);
        LevelWorld w(store);
        w.Frames(1);
        w.game->gamemode = mode;
        w.regular->SetlevelByCount_LevelManager_Simple(0);
        ASSERT_TRUE(w.WaitForLevel());
        w.Seconds(1.1f);
        eng::GameObject* object = Built(w, level, first);
        EXPECT_TRUE(object->ActiveInHierarchy());
        const Env_ObjectToFind* find = object->GetComponent<Env_ObjectToFind>();
        EXPECT_FALSE(find->IsTaken);
        EXPECT_TRUE(find->Id.empty());
        EXPECT_TRUE(Contains(w.run->activeHiddenObjectList, object));
        // The whole list is compared, so one additional flag written for another object fails the
        // test, as does losing the planted one.
        EXPECT_EQ(KeysWith("_IsTaken"), std::vector<std::string>{key});
        EXPECT_EQ(store.GetInt(key), 1);
        // Challenge levels play area 0 only.
        EXPECT_EQ(w.Holder()->AreaUnlockedTill, 0);
        EXPECT_EQ(w.run->activeHiddenObjectList.size(),
                  level.AreaHolder.areaProps.areaColliders[0].findables.size());
    }
}

TEST_F(LevelRuntimeSavedStateTest, KeysComeFromTheHierarchySoSameNamedObjectsDiffer) {
    struct Case {
        int editorIndex;
        const char* file;
    };
    // Index and file must stand for the same level, because the built objects are compared with
    // the parsed file.
    for (const Case c : {Case{0, "CityBeach_oldFirstLevel"}, Case{4, "CityPark"}}) {
        SCOPED_TRACE(c.file);
        store.DeleteAll();
        const trove::LevelAsset level = ReadShippedLevel(c.file);
        LevelWorld w(store);
        w.Frames(1);
        w.regular->SetlevelByCountSimple(c.editorIndex);
        ASSERT_TRUE(w.WaitForLevel());
        ASSERT_NE(w.LevelRoot(), nullptr);

        std::set<std::string> keys;
        // Keys of same-named objects under one parent (they differ by sibling index) and in
        // different area groups (they differ by grandparent).
        std::map<std::string, std::set<std::string>> byParent, byName;
        for (const trove::ObjectRef ref : level.AllObjects()) {
            eng::GameObject* object = Built(w, level, ref);
            ASSERT_NE(object, nullptr);
            const Env_ObjectToFind* find = object->GetComponent<Env_ObjectToFind>();
            ASSERT_NE(find, nullptr);
            // The built hierarchy gives exactly the key the file promises.
            EXPECT_EQ(find->Id, level.TakenKey(ref));
            keys.insert(find->Id);
            const std::string& name = level.Object(ref).name;
            // The index is fixed at 0 so that all siblings get the same prefix, and adding the
            // name then groups just the same-named ones under one parent.
            byParent[level.ObjectPath({ref.group, ref.parent, 0}) + "/" + name].insert(find->Id);
            byName[name].insert(find->Id);
        }
        // A set drops duplicates, so equal sizes mean that no two objects share a key.
        EXPECT_EQ(keys.size(), level.AllObjects().size());
        // Counts the groups holding more than one distinct key. The two checks below guard against
        // a level with no repeated names, where uniqueness would prove nothing.
        const auto twins = [](const std::map<std::string, std::set<std::string>>& m) {
            return std::count_if(m.begin(), m.end(), [](const auto& e) { return e.second.size() > 1; });
        };
        EXPECT_GT(twins(byParent), 0) << "no two objects of one name under one parent to compare";
        // A name repeated under one parent counts in both maps, one repeated across groups only in
        // byName. Two Cups under one parent and a Ball in each of two areas give 1 against 2.
        EXPECT_GT(twins(byName), twins(byParent)) << "no name shared across area groups to compare";
    }
}

TEST_F(LevelRuntimeSavedStateTest, DeletePrefOnCompleteForgetsOnlyItsArea) {
    const trove::LevelAsset level = ReadShippedLevel("CityBeach_oldFirstLevel");
    LevelWorld w(store);
    w.Frames(1);
    w.regular->SetTutorialLevel();
    ASSERT_TRUE(w.WaitForLevel());
    // Called directly on area 0, so the check does not depend on playing the area through to its
    // end.
    w.Holder()->Area(0)->DeletePrefOnComplete();
    const auto& boxes = level.AreaHolder.areaProps.areaColliders;
    for (const trove::ObjectRef ref : boxes[0].findables) EXPECT_FALSE(store.HasKey(level.TakenKey(ref)));
    // Area 1 keeping its keys also shows that the level did create flags, so the absence in area 0
    // comes from the deletion.
    for (const trove::ObjectRef ref : boxes[1].findables) EXPECT_TRUE(store.HasKey(level.TakenKey(ref)));
}

}  // namespace
}  // namespace level_runtime
