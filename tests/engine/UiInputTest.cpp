/*
 * Feeds taps, drags and releases to the UI and checks who hears them: a button, the world behind
 * it, or nobody. ButtonWorld puts one button in the middle of the screen with a click counter as
 * its first listener, and most button tests watch that counter. Hit testing has its own table,
 * which changes one thing about a front panel and asks whether the tap falls through to the panel
 * behind. The last test covers the Animator's named triggers and needs no input.
 */
#include "UiTestUtil.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"

#include <functional>
#include <vector>

using namespace ui_test;

namespace {

// A button at the centre of the screen counting its clicks.
struct ButtonWorld : UiWorld {
    GameObject* object = nullptr;
    ui::Button* button = nullptr;
    int clicks = 0;
    ButtonWorld() {
        // 300 by 150 about the centre (540, 960), so the button covers x 390 to 690 and y 885 to
        // 1035. The points tapped in the tests are chosen against these edges.
        object = &Panel("Button", nullptr, {300, 150});
        button = &object->AddComponent<ui::Button>();
        button->onClick.Add([this] { ++clicks; });
    }
};

// The middle of the 1080 by 1920 screen. Screen y grows downwards.
constexpr glm::vec2 kCentre{540, 960};

TEST(UiInput, ATapOverAButtonGoesOnlyToTheButtonAndOtherTapsReachTheWorld) {
    ButtonWorld w;
    // A camera with the touch controls and a collider right under the button.
    GameObject& cam = w.scene->CreateObject("Camera");
    cam.AddComponent<eng::Camera>(5.f);
    auto& touch = cam.AddComponent<eng::TouchCamera>();
    GameObject& thing = w.scene->CreateObject("Thing");
    // Big enough to lie under both tap points, so a pick count of 0 means that the UI kept the
    // tap, not that the tap missed.
    thing.AddComponent<eng::BoxCollider2D>().size = {20, 20};
    int taps = 0, picks = 0;
    touch.onTap.Add([&](glm::vec2) { ++taps; });
    touch.onPick.Add([&](GameObject&) { ++picks; });
    w.t.Frames(1);

    w.Tap(kCentre);
    EXPECT_EQ(w.clicks, 1);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(picks, 0);

    // Below the button's lower edge at 1035, so this tap belongs to the world.
    w.Tap({540, 1500});
    EXPECT_EQ(w.clicks, 1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(picks, 1);

    // A button that does not listen still keeps the tap from the world.
    w.button->interactable = false;
    w.Tap(kCentre);
    EXPECT_EQ(w.clicks, 1);
    EXPECT_EQ(taps, 1);
}

// One change to the front panel or its parent group, and whether the front panel is still the one
// hit afterwards.
struct HitCase {
    const char* name;
    std::function<void(GameObject& front, GameObject& group)> change;
    bool frontHit;
};

class HitTestCases : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTestCases, TheTopmostLiveRaycastTargetIsHit) {
    UiWorld w;
    GameObject& back = w.Panel("Back", nullptr, {600, 600});
    GameObject& group = w.Make("Group", nullptr, {600, 600});
    GameObject& front = w.Panel("Front", &group, {200, 200});
    GetParam().change(front, group);
    // Front and back both cover the centre, so when front drops out the hit must fall through to
    // back. That is also why the centre counts as over the UI in each case.
    EXPECT_EQ(w.t->Ui().HitTest(kCentre), GetParam().frontHit ? &front : &back);
    EXPECT_TRUE(w.t->Ui().IsOverUi(kCentre));
    // The 600 by 600 back panel starts at x = 240 and y = 660, so this corner point is clear of
    // it.
    EXPECT_FALSE(w.t->Ui().IsOverUi({10, 10}));
}

INSTANTIATE_TEST_SUITE_P(
    Ui, HitTestCases,
    ::testing::Values(
        HitCase{"AsBuilt", [](GameObject&, GameObject&) {}, true},
        HitCase{"Inactive", [](GameObject& f, GameObject&) { f.SetActive(false); }, false},
        HitCase{"ParentInactive", [](GameObject&, GameObject& g) { g.SetActive(false); }, false},
        HitCase{"NotARaycastTarget",
                [](GameObject& f, GameObject&) { f.GetComponent<ui::Image>()->raycastTarget = false; },
                false},
        HitCase{"GraphicDisabled",
                [](GameObject& f, GameObject&) { f.GetComponent<ui::Image>()->SetEnabled(false); }, false},
        HitCase{"GroupDoesNotBlock",
                [](GameObject&, GameObject& g) { g.AddComponent<ui::CanvasGroup>().blocksRaycasts = false; },
                false},
        HitCase{"InvisibleGroupStillBlocks",
                [](GameObject&, GameObject& g) { g.AddComponent<ui::CanvasGroup>().alpha = 0.f; }, true},
        HitCase{"ScaledToNothing", [](GameObject& f, GameObject&) { f.GetTransform().SetLocalScale(0.f); },
                false},
        HitCase{"MovedAway",
                [](GameObject& f, GameObject&) {
                    // The panel is 200 wide, so moving its centre 250 to the right puts its left
                    // edge at 540 + 250 - 100 = 690, clear of the tap at 540.
                    f.GetComponent<ui::RectTransform>()->anchoredPosition = {250, 0};
                },
                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiInput, ButtonListenersCanBeRemovedOneByOneAndAllAtOnce) {
    ButtonWorld w;
    std::vector<int> heard;
    // Add returns an id, and Remove takes out just that listener. The others stay in the order
    // they were added.
    const uint64_t a = w.button->onClick.Add([&] { heard.push_back(1); });
    w.button->onClick.Add([&] { heard.push_back(2); });
    w.Tap(kCentre);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));

    w.button->onClick.Remove(a);
    w.Tap(kCentre);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(w.clicks, 2);

    // Takes ButtonWorld's own counter away too, which is why clicks stays at 2 from here on.
    w.button->onClick.RemoveAll();
    w.Tap(kCentre);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(w.clicks, 2);
    // Click() is the same press from code.
    w.button->onClick.Add([&] { heard.push_back(3); });
    w.button->Click();
    EXPECT_EQ(heard.back(), 3);
}

struct PressCase {
    const char* name;
    std::vector<glm::vec2> path;  // Down at the first, moves, Up at the last
    int clicks;
};

class PressPaths : public ::testing::TestWithParam<PressCase> {};

TEST_P(PressPaths, AClickNeedsAReleaseOverTheButtonWithoutADrag) {
    ButtonWorld w;
    const auto& path = GetParam().path;
    w.Down(path.front());
    // Visits the points between the first and the last. A path of two points has none, and the
    // press goes straight from Down to Up.
    for (size_t i = 1; i + 1 < path.size(); ++i) w.Move(path[i]);
    w.Up(path.back());
    EXPECT_EQ(w.clicks, GetParam().clicks);
}

// Wiggle strays about 14 pixels from the press and still counts. DraggedAndBack goes 60 pixels, to
// a point still inside the button, and is released at the start; the distance travelled cancels
// the click, not leaving the button.
INSTANTIATE_TEST_SUITE_P(Ui, PressPaths,
                         ::testing::Values(PressCase{"Still", {kCentre, kCentre}, 1},
                                           PressCase{
                                               "Wiggle", {kCentre, {550, 970}, {530, 955}, {545, 960}}, 1},
                                           PressCase{"DraggedAndBack", {kCentre, {600, 960}, {540, 960}}, 0},
                                           PressCase{"ReleasedOutside", {kCentre, {540, 1300}}, 0},
                                           PressCase{"PressedOutside", {{540, 1300}, kCentre}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiInput, ANonInteractableGroupSilencesTheButton) {
    ButtonWorld w;
    // Set on the canvas, above the button, so the button has to look up through its parents. Its
    // own interactable flag is not touched, yet IsInteractable must be false and Click() from code
    // must stay silent as well.
    auto& group = w.canvas->AddComponent<ui::CanvasGroup>();
    group.interactable = false;
    w.Tap(kCentre);
    w.button->Click();
    EXPECT_EQ(w.clicks, 0);
    EXPECT_FALSE(w.button->IsInteractable());
    group.interactable = true;
    w.Tap(kCentre);
    EXPECT_EQ(w.clicks, 1);
}

TEST(UiInput, AHeldButtonShrinksAboutItsPivotUntilReleased) {
    ButtonWorld w;
    auto* rt = w.object->GetComponent<ui::RectTransform>();
    w.Down(kCentre);
    EXPECT_TRUE(w.button->IsPressed());
    // A held button is drawn at 0.95 of its size: 300 * 0.95 = 285 and 150 * 0.95 = 142.5. The
    // pivot is the centre, so half of each is taken off 540 and 960.
    ExpectRect(rt->ScreenRect(), {540 - 142.5f, 960 - 71.25f, 285, 142.5f});
    w.Up(kCentre);
    EXPECT_FALSE(w.button->IsPressed());
    ExpectRect(rt->ScreenRect(), {390, 885, 300, 150});
}

TEST(UiInput, ListenersMayDestroyTheButtonTheyHear) {
    ButtonWorld w;
    // Destroys the button while its click is still being delivered, so the button must last until
    // the listeners have run. After the next frame neither a hit test nor a tap may find it.
    w.button->onClick.Add([&] { w.scene->Destroy(*w.object); });
    w.Tap(kCentre);
    w.t.Frames(1);
    EXPECT_EQ(w.clicks, 1);
    EXPECT_EQ(w.t->Ui().HitTest(kCentre), nullptr);
    w.Tap(kCentre);
    EXPECT_EQ(w.clicks, 1);
}

TEST(UiAnimator, TriggersPlayByNameAndUnknownNamesAreIgnored) {
    UiWorld w;
    GameObject& o = w.Make("Popup");
    auto& anim = o.AddComponent<ui::Animator>();
    std::vector<std::string> played;
    anim.AddTrigger("Show", [&](GameObject& g) { played.push_back("Show:" + g.Name()); });
    anim.AddTrigger("Hide", [&](GameObject&) { played.push_back("Hide"); });
    EXPECT_EQ(anim.LastTrigger(), "");
    anim.SetTrigger("Show");
    anim.SetTrigger("Nope");
    anim.SetTrigger("Hide");
    EXPECT_EQ(played, (std::vector<std::string>{"Show:Popup", "Hide"}));
    EXPECT_EQ(anim.LastTrigger(), "Hide");
    EXPECT_TRUE(anim.HasTrigger("Show"));
    EXPECT_FALSE(anim.HasTrigger("Nope"));
    // The name is already taken. The newer action must be the last one heard when the trigger is
    // set again.
    anim.AddTrigger("Hide", [&](GameObject&) { played.push_back("Hide2"); });
    anim.SetTrigger("Hide");
    EXPECT_EQ(played.back(), "Hide2");
}

}  // namespace
