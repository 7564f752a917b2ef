// The scenario driver in-process, over a small engine with scenes built here: its command table
// and `help`, the unique paths of the dump, and which object `tap-object` taps.

#include "FakeScenarioHost.h"
#include "TestEngine.h"

#include "app/CommandTable.h"
#include "app/ScenarioDriver.h"
#include "app/ScenarioHost.h"
#include "app/StateDump.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SystemOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/Camera.h"
#include "engine/world/CircleCollider2D.h"
#include "engine/world/TouchCamera.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <set>
#include <sstream>

namespace {

using app::CommandOutcome;
using app::ScenarioDriver;
using Status = CommandOutcome::Status;

constexpr const char* kHidden = "HidddenObject";

// The stand-in host, with a full-screen ad the ads player may be told to close.
class FakeHost final : public testing_support::FakeScenarioHost {
  public:
    // False while no overlay is attached, so the tests without an ad can use this host as it is.
    bool AdsPlayerHasTheScreen() override { return adsPlayer && overlay && overlay->CoversApp(); }

    bool adsPlayer = false;
    const eng::SystemOverlay* overlay = nullptr;
};

// A full-screen ad that comes up after `appearIn` frames and, with the ads player on, is closed
// after `frames` frames on screen.
class FakeAd final : public eng::SystemOverlay {
  public:
    explicit FakeAd(const FakeHost& host) : host_(host) {}
    // With appearIn 2 the ad covers the app from its second tick on. That tick only ends the wait;
    // `left` starts to fall on the one after. Taps and ticks are not reset here, so tests clear
    // them or compare differences.
    void Show(int frames, int appearIn = 0) {
        left = frames;
        wait = appearIn;
    }
    [[nodiscard]] bool CoversApp() const override { return wait == 0 && left > 0; }
    // A tap is counted but does not close the ad; only ticks with the ads player on do that.
    void Tap(glm::vec2) override { ++taps; }
    void Tick(float) override {
        ++ticks;
        if (wait > 0) {
            --wait;
            return;
        }
        // With the ads player off `left` stays as it is, so the ad covers the app for as long as
        // the test runs.
        if (left > 0 && host_.adsPlayer) --left;
    }
    void Draw(eng::RenderList&, eng::Textures&, glm::vec2) override {}

    int left = 0, wait = 0, taps = 0, ticks = 0;

  private:
    const FakeHost& host_;
};

CommandOutcome Answer(std::string payload = {}) {
    return app::CommandOk(std::move(payload));
}

}  // namespace

TEST(CommandTable, RefusesNamesThatAreEmptyHoldASpaceOrAreTakenAndNamesUnknownCommands) {
    app::CommandTable table;
    const auto echo = [](const app::CommandLine& c) { return Answer(c.Argument()); };
    struct Case {
        const char* name;
        // The cases depend on their order: the second "fill" is refused because the first one has
        // been added by then.
        bool added;
    } cases[] = {{"fill", true}, {"fill", false}, {"", false}, {"two words", false}, {"latency", true}};
    for (const auto& c : cases)
        EXPECT_EQ(table.Add(c.name, std::string(c.name) + " X", "", echo), c.added) << c.name;
    EXPECT_FALSE(table.Add("nohandler", "nohandler", "", nullptr));
    ASSERT_EQ(table.Commands().size(), 2u);
    EXPECT_EQ(table.Commands()[0].name, "fill");
    EXPECT_EQ(table.Commands()[1].name, "latency");

    // Run takes the split words and, apart from them, the rest of the line after the name. An
    // unknown name is answered by the table itself, without a handler.
    const CommandOutcome unknown = table.Run({"fly", "away"}, "away");
    EXPECT_EQ(unknown.status, Status::Usage);
    EXPECT_EQ(unknown.message, "unknown command 'fly'");
    // A name with spaces may come unquoted: the handler gets the whole rest.
    EXPECT_EQ(table.Run({"fill", "Tropical", "Fish"}, "Tropical Fish").payload, "Tropical Fish");
    EXPECT_EQ(table.Run({"fill", "Kite"}, "Kite").payload, "Kite");
}

TEST(CommandTable, HelpListsEveryCommandInOrderWithItsUsageAndWhatItDoes) {
    app::CommandTable table;
    // This handler always answers with a usage error, whose text is built from the usage given to
    // Add; the last check of the test reads it.
    const auto none = [](const app::CommandLine& c) { return c.UsageError(); };
    table.Add("advance", "advance SECONDS", "run frames", none);
    table.Add("pref-set", "pref-set KEY int|float|string VALUE", "write a setting", none);
    // The usage column is as wide as the longest usage, 35 characters here, plus two spaces, so
    // every description starts at the same column.
    EXPECT_EQ(table.HelpText(),
              "advance SECONDS                      run frames\n"
              "pref-set KEY int|float|string VALUE  write a setting");
    EXPECT_EQ(table.HelpJson()[1]["usage"], "pref-set KEY int|float|string VALUE");
    EXPECT_EQ(table.Run({"advance"}, "").message, "usage: advance SECONDS");
}

TEST(ScenarioDriverCommands, HelpNamesEveryCommandEvenOnesALaterLayerAdds) {
    FakeHost host;
    ScenarioDriver driver(host);
    // A stand-in layer adds its own, the way the economy and the ads layer will.
    ASSERT_TRUE(driver.Commands().Add("ad-fill", "ad-fill FORMAT on|off", "an ad network fills or not",
                                      [](const app::CommandLine&) { return Answer(); }));
    EXPECT_FALSE(driver.Commands().Add("advance", "advance", "", [](const app::CommandLine&) {
        return Answer();
    })) << "a layer cannot replace a base command";

    const CommandOutcome help = driver.Execute("help");
    ASSERT_EQ(help.status, Status::Ok);
    std::vector<std::string> lines;
    std::string line;
    for (std::istringstream in(help.payload); std::getline(in, line);) lines.push_back(line);
    const auto& commands = driver.Commands().Commands();
    ASSERT_EQ(lines.size(), commands.size());
    // Help keeps the order in which commands were added, so line i must begin with the usage of
    // command i; rfind with position 0 is a test for the beginning.
    for (size_t i = 0; i < commands.size(); ++i)
        EXPECT_EQ(lines[i].rfind(commands[i].usage, 0), 0u) << lines[i];
    std::set<std::string> names;
    for (const auto& c : commands) names.insert(c.name);
    for (const char* base : {"advance",
                             "frames",
                             "tap",
                             "drag",
                             "pinch",
                             "wheel",
                             "key",
                             "tap-object",
                             "tap-ui",
                             "focus",
                             "network",
                             "clock",
                             "relaunch",
                             "pref-set",
                             "pref-delete",
                             "expect-pref",
                             "expect-no-pref",
                             "expect-active",
                             "expect-inactive",
                             "expect-text",
                             "expect-scene",
                             "expect-state",
                             "expect-event",
                             "expect-no-event",
                             "expect-log",
                             "mark",
                             "screenshot",
                             "dump",
                             "help",
                             "ad-fill"})
        EXPECT_TRUE(names.count(base)) << base;
    EXPECT_EQ(driver.Execute("ad-fill banner on").status, Status::Ok);
    EXPECT_EQ(driver.Execute("help me").message, "usage: help");
}

TEST(ScenarioDriverCommands, InteractiveHelpIsOneLineOfJson) {
    FakeHost host;
    ScenarioDriver driver(host);
    std::istringstream in("help\nadvance 0.1\n");
    std::ostringstream out;
    // Returns when the input ends. Each command has exactly one answer line, so help, which is
    // many lines as plain text, has to come as a JSON array for the next answer to stay in step.
    driver.RunInteractive(in, out);
    std::istringstream answers(out.str());
    std::string first, second;
    std::getline(answers, first);
    std::getline(answers, second);
    const auto list = nlohmann::json::parse(first);
    ASSERT_TRUE(list.is_array());
    EXPECT_EQ(list.size(), driver.Commands().Commands().size());
    EXPECT_EQ(list[0]["usage"], "advance SECONDS");
    EXPECT_EQ(second, "ok");
}

namespace {

// Siblings that share names, the way a level's hidden objects do.
struct NamesakeScene : ::testing::Test {
    FakeHost host;
    eng::GameObject* octopus[3] = {};
    void SetUp() override {
        host.t.Load("Beach", [&](eng::Scene& s) {
            eng::GameObject& group = s.CreateObject("Octopuses");
            // The loop variable is a reference to the array's slot, so each new object's address
            // is stored in `octopus` for the test to reach later.
            for (auto*& o : octopus) o = &s.CreateObject("Octopus", &group);
            s.CreateObject("Crab", &group);
            // The rows are siblings of the same name, but each has a single Cell: the rows need an
            // index in their paths and the cells do not.
            for (int i = 0; i < 2; ++i) s.CreateObject("Cell", &s.CreateObject("Row"));
            eng::GameObject& canvas = eng::ui::CreateCanvas(s, "Canvas");
            eng::GameObject& label = eng::ui::CreateUiObject(s, "Label", &canvas);
            label.AddComponent<eng::ui::Text>().SetText("three");
        });
        // One of the namesakes is inactive, so a lookup by plain name and one by index can give
        // different answers. It still appears in the dump.
        octopus[1]->SetActive(false);
    }
};

}  // namespace

TEST_F(NamesakeScene, DumpPathsAreUniqueAndPlainWhereNoNamesRepeat) {
    const auto dump = app::DumpState(host, 0);
    std::vector<std::string> paths;
    for (const auto& o : dump["objects"]) paths.push_back(o["path"]);
    // The number in brackets is the place among all siblings, not among the namesakes: Octopuses
    // is the first root object with place 0, so the two rows are Row[1] and Row[2]. Names that no
    // sibling shares carry no number.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Octopuses", "Octopuses/Octopus[0]", "Octopuses/Octopus[1]",
                                        "Octopuses/Octopus[2]", "Octopuses/Crab", "Row[1]", "Row[1]/Cell",
                                        "Row[2]", "Row[2]/Cell", "Canvas", "Canvas/Label"}));
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size());
    // Every dump path leads back to its own object.
    for (const auto& o : dump["objects"]) {
        // The way back is checked as well: a dumped path must find one object, and that object
        // must give the same path again.
        const auto found = app::FindObjects(host.Engine(), o["path"], false);
        ASSERT_EQ(found.size(), 1u) << o["path"];
        EXPECT_EQ(app::UniquePath(*found[0]), o["path"]);
    }
}

TEST_F(NamesakeScene, ExpectationsTakeUniquePathsAndTheOldNamesStillWork) {
    ScenarioDriver driver(host);
    // Messages are compared whole, so the empty ones also say that a met expectation returns no
    // message. An index that no sibling has, or a bracket left open, is reported as an object that
    // does not exist, not as a usage error.
    struct Case {
        const char* line;
        Status status;
        const char* message;
    } cases[] = {
        {"expect-inactive Octopuses/Octopus[1]", Status::Ok, ""},
        {"expect-inactive Octopus[1]", Status::Ok, ""},
        {"expect-active Octopuses/Octopus[2]", Status::Ok, ""},
        {"expect-active \"Octopuses/Octopus[1]\"", Status::Failed, "'Octopuses/Octopus[1]' is inactive"},
        {"expect-active Octopuses/Octopus[7]", Status::Failed, "no object 'Octopuses/Octopus[7]'"},
        {"expect-active Octopus[", Status::Failed, "no object 'Octopus['"},
        // Names and plain paths as before: the first active one of them.
        {"expect-active Octopus", Status::Ok, ""},
        {"expect-active Octopuses/Octopus", Status::Ok, ""},
        {"expect-active Row[2]/Cell", Status::Ok, ""},
        {"expect-active Beach/Row[2]/Cell", Status::Failed, "no object 'Beach/Row[2]/Cell'"},
        {"expect-text Canvas/Label three", Status::Ok, ""},
        {"expect-text Label four", Status::Failed, "'Label' shows \"three\""},
    };
    for (const auto& c : cases) {
        const CommandOutcome o = driver.Execute(c.line);
        EXPECT_EQ(o.status, c.status) << c.line << ": " << o.message;
        EXPECT_EQ(o.message, c.message) << c.line;
    }
}

namespace {

// A world of hidden objects under a touch camera: the view at (0, 0) shows 10 units of height
// (192 px a unit) inside a 20x20 boundary, and a strip of UI along the bottom with a tab that
// folds it away.
struct TapWorld {
    FakeHost host;
    eng::Scene* scene = nullptr;
    eng::Camera* camera = nullptr;
    eng::TouchCamera* touch = nullptr;
    eng::GameObject* group = nullptr;
    eng::GameObject* strip = nullptr;
    // Each object the touch camera reports as picked, in order, tagged or not; a tap that lands on
    // the wrong object is therefore seen too.
    std::vector<eng::GameObject*> picked;

    TapWorld() {
        scene = &host.t.Load("Level", [&](eng::Scene& s) {
            eng::GameObject& cam = s.CreateObject("Main Camera");
            camera = &cam.AddComponent<eng::Camera>(5.f);
            touch = &cam.AddComponent<eng::TouchCamera>();
            touch->minZoom = 2.f;
            touch->maxZoom = 8.f;
            touch->boundary = {-10.f, -10.f, 20.f, 20.f};
            // Without inertia the view rests where a drag leaves it, so a test can compare
            // positions before and after a tap.
            touch->inertia = false;
            touch->onPick.Add([this](eng::GameObject& o) { picked.push_back(&o); });
            group = &s.CreateObject("Octopuses");

            eng::GameObject& canvas = eng::ui::CreateCanvas(s, "Canvas");
            strip = &eng::ui::CreateUiObject(s, "Strip", &canvas);
            auto* rt = strip->GetComponent<eng::ui::RectTransform>();
            rt->SetAnchors({0.f, 0.f}, {1.f, 0.f});
            rt->pivot = {0.5f, 0.f};
            rt->sizeDelta = {0.f, 400.f};
            strip->AddComponent<eng::ui::Image>();
            // The tab is a child of the strip, so folding the strip away hides the tab with it.
            eng::GameObject& fold = eng::ui::CreateUiObject(s, "SVDownBtn", strip);
            auto* frt = fold.GetComponent<eng::ui::RectTransform>();
            frt->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
            frt->sizeDelta = {150.f, 60.f};
            frt->anchoredPosition = {0.f, -40.f};
            fold.AddComponent<eng::ui::Image>();
            fold.AddComponent<eng::ui::Button>().onClick.Add([this] { strip->SetActive(false); });
        });
        host.t.Frames(2);
    }
    // New objects join one group under the same name, so their index in a path follows the order
    // of the calls. Without the tag an object still has its collider but is no longer one to find.
    eng::GameObject& Octopus(glm::vec2 at, bool findable, float radius = 0.5f) {
        eng::GameObject& o = scene->CreateObject("Octopus", group);
        o.GetTransform().SetPosition(at);
        o.AddComponent<eng::CircleCollider2D>(radius);
        if (findable) o.SetTag(kHidden);
        return o;
    }
    glm::vec2 View() const { return camera->GetTransform().Position(); }
};

// A fixture over the same world; TapWorld itself is no fixture, so that a table test can build a
// fresh one for each case.
struct TapScene : ::testing::Test, TapWorld {};

}  // namespace

TEST(TapObject, TapsAFindableOneThatCanBeBroughtIntoViewAndMovesTheViewOnlyWhenItMust) {
    struct Case {
        const char* what;
        // The view is 5.625 units wide and 10 high round (0, 0). So (6, 3) and (8, 0) are off to
        // the right but within reach, while (0, 12) lies above the boundary, which ends at y 10.
        std::vector<std::pair<glm::vec2, bool>> octopuses;  // where, findable
        size_t expected;
        bool viewStays;
    } cases[] = {
        {"a findable one before one no longer tagged, though it is off screen",
         {{{0.f, 0.f}, false}, {{6.f, 3.f}, true}},
         1,
         false},
        {"one in view before one the view must go to", {{{8.f, 0.f}, true}, {{1.f, 1.f}, true}}, 1, true},
        {"one that can be reached before one beyond the scene's edge, even a nearer one",
         {{{0.f, 12.f}, true}, {{9.5f, -9.5f}, true}},
         1,
         false},
        {"the first findable one when all are in view", {{{-1.f, 0.f}, true}, {{1.f, 0.f}, true}}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A world for each case, since a tap may leave the view somewhere else and picks would add
        // up.
        TapWorld w;
        std::vector<eng::GameObject*> made;
        for (const auto& [at, findable] : c.octopuses) made.push_back(&w.Octopus(at, findable));
        const glm::vec2 before = w.View();
        std::string why;
        EXPECT_TRUE(ScenarioDriver(w.host).TapObject("Octopus", why)) << why;
        // One call makes one pick: more would mean that the driver had touched something else on
        // its way to the target.
        ASSERT_EQ(w.picked.size(), 1u);
        EXPECT_EQ(w.picked[0], made[c.expected]);
        EXPECT_EQ(glm::distance(w.View(), before) < 1e-3f, c.viewStays);
    }
}

TEST_F(TapScene, FoldsTheListAwayWhenItCoversAnObjectTheViewCannotLift) {
    // The view stands on the bottom of the scene and no wider than it: no drag can lift the object.
    touch->boundary = {-2.8125f, -5.f, 5.625f, 20.f};
    // The view is as wide as the new boundary and its lower edge is on the boundary's, at y -5.
    // Lifting the object on screen would need the view to go lower, which the clamp forbids;
    // moving it up only pushes the object further down.
    touch->ClampView();
    // One unit above the lower edge of the view, which is 192 px and under the strip.
    eng::GameObject& low = Octopus({0.f, -4.f}, true);
    std::string why;
    ASSERT_TRUE(ScenarioDriver(host).TapObject("Octopus", why)) << why;
    EXPECT_FALSE(strip->ActiveSelf());
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], &low);
}

TEST_F(TapScene, TapsThePartOfAnObjectThatANeighbourLeavesFree) {
    eng::GameObject& under = Octopus({0.f, 0.f}, true);
    // The rock sits on the middle of the octopus and has the smaller radius, 0.3 against 0.5. A
    // ring 0.2 units wide, about 38 px, is left free, and the tap must land there.
    eng::GameObject& rock = scene->CreateObject("Rock", group);
    rock.AddComponent<eng::CircleCollider2D>(0.3f);
    std::string why;
    ASSERT_TRUE(ScenarioDriver(host).TapObject("Octopus", why)) << why;
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], &under);
}

TEST_F(TapScene, APathNamesOneObjectAndTheAnswersSayWhatWentWrong) {
    // All three are tagged, so the index alone decides. The first is as easy to tap as the second,
    // and the third, at y 30, lies far outside the boundary and cannot be reached.
    Octopus({-1.f, 0.f}, true);
    eng::GameObject& second = Octopus({1.f, 0.f}, true);
    Octopus({0.f, 30.f}, true);
    ScenarioDriver driver(host);
    EXPECT_EQ(driver.Execute("tap-object Octopuses/Octopus[1]").status, Status::Ok);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], &second);
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"tap-object Octopuses/Octopus[2]", "cannot bring 'Octopuses/Octopus[2]' into view"},
        {"tap-object Whale", "no active world object named 'Whale'"},
        {"tap-object Octopuses", "'Octopuses' has no size on screen"},
    };
    // Three different reasons: the object exists but no view shows it, no object has the name, or
    // the object is a bare group with nothing that gives it a size.
    for (const auto& c : cases) EXPECT_EQ(driver.Execute(c.line).message, c.message) << c.line;
}

TEST(TapUi, APathWithASiblingIndexTapsThatButtonOfTwoNamesakes) {
    FakeHost host;
    std::vector<int> clicks;
    host.t.Load("Menu", [&](eng::Scene& s) {
        eng::GameObject& canvas = eng::ui::CreateCanvas(s, "Canvas");
        for (int i = 0; i < 2; ++i) {
            eng::GameObject& b = eng::ui::CreateUiObject(s, "PlayButton", &canvas);
            b.GetComponent<eng::ui::RectTransform>()->anchoredPosition = {0.f, i * 300.f};
            b.AddComponent<eng::ui::Image>();
            b.AddComponent<eng::ui::Button>().onClick.Add([&clicks, i] { clicks.push_back(i); });
        }
    });
    ScenarioDriver driver(host);
    // The last line has no index and goes to the first of the two, so the clicks read 1, 0, 0.
    for (const char* line : {"tap-ui Canvas/PlayButton[1]", "tap-ui PlayButton[0]", "tap-ui PlayButton"})
        EXPECT_EQ(driver.Execute(line).status, Status::Ok) << line;
    EXPECT_EQ(clicks, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(driver.Execute("tap-ui PlayButton[2]").message, "no active UI element 'PlayButton[2]'");
}

namespace {

// One button under a fake full-screen ad.
struct AdOverButton : ::testing::Test {
    FakeHost host;
    // Declared after the host because it keeps a reference to it.
    FakeAd ad{host};
    int clicks = 0;
    void SetUp() override {
        host.t.Load("Menu", [&](eng::Scene& s) {
            eng::GameObject& canvas = eng::ui::CreateCanvas(s, "Canvas");
            eng::GameObject& b = eng::ui::CreateUiObject(s, "PlayButton", &canvas);
            b.AddComponent<eng::ui::Image>();
            b.AddComponent<eng::ui::Button>().onClick.Add([this] { ++clicks; });
        });
        // Engine and host must be given the same ad: the engine ticks it and hands it touches, the
        // host answers from it whether the ads player has the screen.
        host.t.engine->SetSystemOverlay(&ad);
        host.overlay = &ad;
    }
    // The ad is destroyed before the host that owns the engine, so the engine must let go of it
    // first.
    void TearDown() override { host.t.engine->SetSystemOverlay(nullptr); }
};

}  // namespace

TEST_F(AdOverButton, WithTheAdsPlayerOnATapWaitsForTheAdToCloseAndThenReachesTheGame) {
    host.adsPlayer = true;
    ScenarioDriver driver(host);
    struct Case {
        const char* name;
        int appearIn;  // frames after the command starts
    };
    // Already up; up on the frame the finger goes down (the ad gets the touch); up while the finger
    // is down (the game loses the touch).
    for (const Case c : {Case{"on screen", 0}, Case{"under the finger", 1}, Case{"finger down", 2}}) {
        // The fixture lives through all three cases, so the counters start again for each;
        // otherwise one click too many in one case could not be told from the next.
        clicks = 0;
        ad.taps = 0;
        ad.Show(90, c.appearIn);
        ASSERT_EQ(driver.Execute("tap-ui PlayButton").status, Status::Ok) << c.name;
        EXPECT_FALSE(ad.CoversApp()) << c.name;
        // Exactly one click: a tap lost to the ad is made again once it has closed, and one that
        // reached the button is not repeated.
        EXPECT_EQ(clicks, 1) << c.name;
        // The ad gets a touch only if it comes up on the frame in which the finger goes down. Up
        // from the start, it is waited for before the tap; a frame later, the finger is already
        // down.
        EXPECT_EQ(ad.taps, c.appearIn == 1 ? 1 : 0) << c.name;
    }
}

TEST_F(AdOverButton, WithTheAdsPlayerOffTheTapIsTheAdsAndTheScriptWaitsForNothing) {
    ScenarioDriver driver(host);
    // The ads player is off by default in the host, so these 90 frames are not counted down and
    // the ad is still up at the end.
    ad.Show(90);
    ASSERT_EQ(driver.Execute("tap-ui PlayButton").status, Status::Ok);
    EXPECT_EQ(ad.taps, 1);
    EXPECT_EQ(clicks, 0);
    // The tap has used some frames already, so the ticks are measured from here.
    const int ticks = ad.ticks;
    ASSERT_EQ(driver.Execute("advance 1").status, Status::Ok);
    EXPECT_EQ(ad.ticks - ticks, 60) << "advance runs its frames, covered or not";
    EXPECT_TRUE(ad.CoversApp());
}

TEST_F(AdOverButton, TheTimeTheAdsPlayerSpendsOnAnAdIsNotTakenFromTheGame) {
    host.adsPlayer = true;
    ScenarioDriver driver(host);
    const double gameBefore = host.t.engine->GetTime().GameTime();
    const int ticks = ad.ticks;
    ad.Show(120);
    ASSERT_EQ(driver.Execute("advance 1").status, Status::Ok);
    EXPECT_FALSE(ad.CoversApp());
    // The 60 frames asked for make one second of game time; the two seconds the ad was up are not
    // in it.
    EXPECT_NEAR(host.t.engine->GetTime().GameTime() - gameBefore, 1.0, 1e-4);
    // The frame whose start closes the ad runs the game.
    EXPECT_EQ(ad.ticks - ticks, 119 + 60);
}
