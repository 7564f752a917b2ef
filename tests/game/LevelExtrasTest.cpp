// Treasure boxes, apples and the relaxing showcase in the level files: how they read, what the
// checker refuses, and what loading makes of them.

#include "LevelRuntimeTestUtil.h"

#include "core/LevelCheck.h"
#include "engine/res/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/world/CircleCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "game/play/BeingApple.h"
#include "game/play/LevelBuilder.h"
#include "game/play/TreasureBox_OnClick.h"
#include "game/play/TreasureBox_Pickable.h"
#include "game/play/relaxingLevelObjBounceScript.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Takes a small level document through its stages: parsing into a LevelAsset, checking for faults,
// and building scene objects. WithExtras starts from the document ValidLevel reads and adds the
// optional parts, so the parser and checker tests can patch their own copy without spoiling the
// next case. Parse faults come back as one message and are compared whole, while checker faults
// come back as a list and are matched by a fragment. The loading test hands the same document to
// LevelBuilder and inspects the resulting object tree.
json ValidLevel() {
    std::ifstream in(std::string(TROVE_TEST_DATA) + "/levels/valid.json");
    std::stringstream text;
    text << in.rdbuf();
    // A data file that cannot be opened leaves the text empty, and json::parse throws on empty
    // input, so the calling test fails here rather than going on with an empty level.
    return json::parse(text.str());
}

// The small valid level with a box, two apples and, as a relaxing level, a showcase.
json WithExtras() {
    json doc = ValidLevel();
    // Inside json::array, a braced list of pairs that start with a string becomes an object, while
    // {0, -6} starts with a number and stays a two-element array. The box has no scale, so a
    // reader must supply one.
    doc["treasureBoxes"] = json::array({{{"name", "TreasureBox 1"}, {"sprite", "🎁"}, {"position", {0, -6}}}});
    // Only the first apple carries a scale; the second leaves the field out and must still be
    // accepted.
    doc["apples"] = json::array({{{"name", "Apple 1"}, {"sprite", "🍎"}, {"position", {2, 6}}, {"scale", 0.8}},
                                 {{"name", "Apple 2"}, {"sprite", "🍎"}, {"position", {-2, 7}}}});
    // The checker refuses a showcase on a level that is not relaxing, so this flag has to be set
    // along with it.
    doc["AreaHolder"]["isRelaxingLevel"] = true;
    doc["AreaHolder"]["showcase"] = {{"delayInBetween", 0.25},
                                     {"durationOfEach", 0.4},
                                     {"animationEase", "InOutQuad"},
                                     {"objects", {"🔑", "🐚"}}};
    return doc;
}

// An empty list gives an empty string, so comparing the result with "" both asserts that there are
// no faults and prints any that turn up.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(LevelExtras, ReadBackAsWritten) {
    const trove::LevelParseResult parsed = trove::ParseLevel(WithExtras());
    ASSERT_TRUE(parsed) << parsed.error();
    const trove::LevelAsset& level = parsed.value();
    ASSERT_EQ(level.treasureBoxes.size(), 1u);
    EXPECT_EQ(level.treasureBoxes[0].name, "TreasureBox 1");
    EXPECT_EQ(level.treasureBoxes[0].position, glm::vec2(0.f, -6.f));
    // The document gives the box no scale, so 1 is the default that parsing fills in.
    EXPECT_EQ(level.treasureBoxes[0].scale, 1.f);
    ASSERT_EQ(level.apples.size(), 2u);
    EXPECT_FLOAT_EQ(level.apples[0].scale, 0.8f);
    ASSERT_TRUE(level.AreaHolder.showcase);
    EXPECT_FLOAT_EQ(level.AreaHolder.showcase->delayInBetween, 0.25f);
    EXPECT_FLOAT_EQ(level.AreaHolder.showcase->durationOfEach, 0.4f);
    EXPECT_EQ(level.AreaHolder.showcase->animationEase, "InOutQuad");
    EXPECT_EQ(level.AreaHolder.showcase->objects, (std::vector<std::string>{"🔑", "🐚"}));
    // The fault table further down counts on this: with the unpatched document free of faults, a
    // single fault there must come from the patch.
    EXPECT_EQ(Join(trove::CheckLevelAsset(level)), "");
}

// Leaving out all three extras is no parse fault: the lists come back empty and the showcase
// unset.
TEST(LevelExtras, ALevelWithoutThemHasNone) {
    const trove::LevelParseResult parsed = trove::ParseLevel(ValidLevel());
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_TRUE(parsed.value().treasureBoxes.empty());
    EXPECT_TRUE(parsed.value().apples.empty());
    EXPECT_FALSE(parsed.value().AreaHolder.showcase);
}

// Wrong types and missing fields stop the parse itself, before the checker's rules apply. The
// message names the path to the bad value, index included, as in "apples[0]" when the first apple
// is replaced by 3.
TEST(LevelExtras, MalformedEntriesAreStructuralFaults) {
    const struct {
        std::function<void(json&)> patch;
        const char* fault;
    } cases[] = {
        {[](json& d) { d["apples"] = "🍎"; }, "apples: expected a list"},
        {[](json& d) { d["apples"][0] = 3; }, "apples[0]: expected an object"},
        {[](json& d) { d["treasureBoxes"][0].erase("position"); }, "missing field treasureBoxes[0].position"},
        {[](json& d) { d["AreaHolder"]["showcase"].erase("objects"); },
         "missing field AreaHolder.showcase.objects"},
        {[](json& d) { d["AreaHolder"]["showcase"]["objects"][1] = 7; },
         "AreaHolder.showcase.objects[1]: expected a string"},
    };
    // The document is rebuilt for each case, so patches do not add up.
    for (const auto& c : cases) {
        json doc = WithExtras();
        c.patch(doc);
        const trove::LevelParseResult parsed = trove::ParseLevel(doc);
        // This must hold before error() is read, since a successful parse has a value instead. The
        // assertion also ends the test at the first case that parses.
        ASSERT_FALSE(parsed) << c.fault;
        EXPECT_EQ(parsed.error(), c.fault);
    }
}

// These documents are well formed, so they pass the parser, but break a rule about their content.
// Each patch breaks one rule only, which lets the loop demand exactly one fault.
TEST(LevelExtras, TheCheckerRefusesWhatWouldMisbehave) {
    const struct {
        std::function<void(json&)> patch;
        const char* fault;
    } cases[] = {
        {[](json& d) {
             // The new place is still a valid position; what is wrong is that the base level's
             // "Key" already lies there.
             d["apples"][0]["position"] = {-5.8, 0.2};
         },
         "apples[0] \"Apple 1\" overlaps hidden object \"Key\""},
        {[](json& d) {
             d["treasureBoxes"][0]["position"] = {9.8, 0};
         },
         "lies outside the world"},
        {[](json& d) { d["apples"][1]["name"] = "TreasureBox 1"; },
         "another treasure box or apple has that name"},
        {[](json& d) { d["apples"][1]["name"] = "Apple/2"; }, "names must be non-empty and free of '/'"},
        {[](json& d) { d["treasureBoxes"][0]["sprite"] = "box"; }, "sprite \"box\" is not an emoji"},
        {[](json& d) { d["apples"][0]["scale"] = 0; }, "scale must be positive"},
        {[](json& d) { d["AreaHolder"]["isRelaxingLevel"] = false; },
         "AreaHolder.showcase: only a relaxing level plays its showcase"},
        {[](json& d) { d["AreaHolder"]["showcase"]["objects"] = json::array(); },
         "the showcase has nothing to show"},
        {[](json& d) { d["AreaHolder"]["showcase"]["animationEase"] = "Bounce"; }, "unknown ease \"Bounce\""},
        {[](json& d) { d["AreaHolder"]["showcase"]["durationOfEach"] = 0; },
         "durationOfEach must be positive"},
        {[](json& d) { d["AreaHolder"]["showcase"]["delayInBetween"] = -1; },
         "delayInBetween must not be negative"},
    };
    for (const auto& c : cases) {
        json doc = WithExtras();
        c.patch(doc);
        const std::vector<std::string> faults = trove::CheckLevel(doc);
        // A count of one shows both that the fault was noticed and that it set off no others; it
        // also guards the faults[0] below.
        ASSERT_EQ(faults.size(), 1u) << c.fault << ":\n" << Join(faults);
        // A fragment is enough, because a message may also name the entry at fault, which cases
        // such as "lies outside the world" leave out.
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

// --- Loading ---------------------------------------------------------------------------------------

class LevelExtrasLoadTest : public level_runtime::LevelRuntimeTest {};

TEST_F(LevelExtrasLoadTest, LoadingMakesTappableBoxesApplesAndAHiddenShowcase) {
    level_runtime::LevelWorld w(store);
    w.Frames(1);
    eng::GameObject& parent = w.scene->CreateObject("Level Parent");
    // The asset is filled in by hand and marked as loaded JSON, so the builder gets the patched
    // document without reading a file.
    auto asset = std::make_shared<eng::Asset>();
    asset->ok = true;
    asset->isJson = true;
    asset->json = WithExtras();
    trove::LevelBuilder builder(parent, asset);
    // Finish runs the build to its end in one call; the tree under Root is inspected only once the
    // status is Done.
    ASSERT_EQ(builder.Finish(), trove::LevelBuilder::Status::Done) << builder.Fault();
    eng::GameObject* root = builder.Root();
    ASSERT_NE(root, nullptr);

    // Lookup goes by a path with '/' between names, which is why the checker refuses a '/' inside
    // a box's or apple's name.
    eng::GameObject* spot = root->Find("Extras/TreasureBox 1");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetTransform().Position(), glm::vec2(0.f, -6.f));
    auto* pickable = spot->GetComponent<trove::TreasureBox_Pickable>();
    ASSERT_NE(pickable, nullptr);
    // The spot at the authored position only refers to the chest, through a handle that has to be
    // resolved to a pointer.
    eng::GameObject* chest = pickable->treasureboxObjToEnable.Resolve();
    ASSERT_NE(chest, nullptr);
    // The chest starts inactive even though its tap script, collider and sprite are already in
    // place.
    EXPECT_FALSE(chest->ActiveSelf());
    EXPECT_NE(chest->GetComponent<trove::TreasureBox_OnClick>(), nullptr);
    EXPECT_NE(chest->GetComponent<eng::CircleCollider2D>(), nullptr);
    EXPECT_NE(chest->GetComponent<eng::SpriteRenderer>(), nullptr);

    for (const char* name : {"Extras/Apple 1", "Extras/Apple 2"}) {
        eng::GameObject* apple = root->Find(name);
        ASSERT_NE(apple, nullptr) << name;
        EXPECT_NE(apple->GetComponent<trove::BeingApple>(), nullptr) << name;
        EXPECT_NE(apple->GetComponent<eng::CircleCollider2D>(), nullptr) << name;
    }
    EXPECT_FLOAT_EQ(root->Find("Extras/Apple 1")->GetTransform().LocalScale().x, 0.8f);

    // The argument true takes inactive objects into the search; the showcase's object is inactive
    // after loading, as asserted below.
    auto* showcase = root->GetComponentInChildren<trove::relaxingLevelObjBounceScript>(true);
    ASSERT_NE(showcase, nullptr);
    EXPECT_FALSE(showcase->GetGameObject().ActiveSelf());
    EXPECT_NE(showcase->GetGameObject().GetComponent<eng::ui::Canvas>(), nullptr);
    EXPECT_EQ(showcase->objects.size(), 2u);
    EXPECT_FLOAT_EQ(showcase->delayInBetween, 0.25f);
    EXPECT_FLOAT_EQ(showcase->durationOfEach, 0.4f);
    // The document spells the ease as text; the build has turned "InOutQuad" into the enum value.
    EXPECT_EQ(showcase->animationEase, eng::Ease::InOutQuad);
}

}  // namespace
