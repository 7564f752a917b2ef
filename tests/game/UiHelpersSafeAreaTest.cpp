/*
 * Checks how a panel's anchors follow the device's safe area. The platform reports pixels with y
 * down, while the anchors are fractions of the screen with y up, so the expected values flip the
 * vertical edges. Tests set the screen, area and orientation on the rig's platform first, then
 * build a Panel, whose script applies the area as it wakes. Later changes are picked up when a
 * frame is stepped, and anchors moved by hand show whether the script wrote to them again.
 */
#include "EconomyUiRig.h"

#include "game/shell/SafeAreaScript.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using rig::Near;
using rig::Rig;
using trove::SafeAreaScript;

struct Panel {
    // The rig is borrowed and must outlive the panel, as both pointers lead into its scene.
    explicit Panel(Rig& r, bool conformX = true, bool conformY = true, bool logging = false) {
        eng::GameObject& o = r.Ui("SafeArea");
        rect = &eng::ui::RectOf(o);
        rect->SetStretch();
        // Off while the flags are set: the script applies the area on waking and would otherwise
        // do so with its default flags.
        o.SetActive(false);
        script = &o.AddComponent<SafeAreaScript>();
        script->ConformX = conformX;
        script->ConformY = conformY;
        script->Logging = logging;
        o.SetActive(true);
    }
    eng::ui::RectTransform* rect = nullptr;
    SafeAreaScript* script = nullptr;
};

struct AreaCase {
    const char* device;
    glm::ivec2 screen;
    eng::RectF safe;  // y down, as the platform reports it
    eng::Orientation orientation;
    // An axis that is not followed keeps the full stretch, 0 to 1, whatever the safe area says.
    bool conformX, conformY;
    glm::vec2 anchorMin, anchorMax;
};

class UiHelpersSafeArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(UiHelpersSafeArea, AnchorsThePanelOnTheSafeAreaWhenItWakes) {
    const AreaCase& c = GetParam();
    Rig r;
    // All three values must be in place before the panel is built, since no frame is stepped
    // before the checks.
    r.platform.SetScreenSize(c.screen);
    r.platform.SetSafeArea(c.safe);
    r.platform.SetOrientation(c.orientation);
    Panel p(r, c.conformX, c.conformY);
    EXPECT_TRUE(Near(p.rect->anchorMin, c.anchorMin, 1e-5f));
    EXPECT_TRUE(Near(p.rect->anchorMax, c.anchorMax, 1e-5f));
}

using O = eng::Orientation;
// For the notch with a home bar, the area covers y = 141 to 141 + 2289 = 2430 from the top of a
// 2532 screen. Measured from the bottom, its lower edge is 2532 - 2430 = 102 and its upper edge
// 2532 - 141 = 2391, which gives the two y anchors. On the x axis no flip is needed: 120 and 120 +
// 2100 = 2220 over 2340.
INSTANTIATE_TEST_SUITE_P(
    Devices, UiHelpersSafeArea,
    ::testing::Values(
        AreaCase{"no notch", {1080, 1920}, {0, 0, 1080, 1920}, O::Portrait, true, true, {0, 0}, {1, 1}},
        AreaCase{"no safe area reported", {1080, 1920}, {}, O::Portrait, true, true, {0, 0}, {1, 1}},
        AreaCase{
            "notch", {1080, 2340}, {0, 120, 1080, 2220}, O::Portrait, true, true, {0, 0}, {1, 2220.f / 2340}},
        AreaCase{"notch and home bar",
                 {1170, 2532},
                 {0, 141, 1170, 2289},
                 O::Portrait,
                 true,
                 true,
                 {0, 102.f / 2532},
                 {1, 2391.f / 2532}},
        AreaCase{"notch, y not followed",
                 {1080, 2340},
                 {0, 120, 1080, 2220},
                 O::Portrait,
                 true,
                 false,
                 {0, 0},
                 {1, 1}},
        AreaCase{"landscape, notch on the left",
                 {2340, 1080},
                 {120, 0, 2100, 1038},
                 O::LandscapeLeft,
                 true,
                 true,
                 {120.f / 2340, 42.f / 1080},
                 {2220.f / 2340, 1}},
        AreaCase{"landscape, x not followed",
                 {2340, 1080},
                 {120, 0, 2100, 1038},
                 O::LandscapeLeft,
                 false,
                 true,
                 {0, 42.f / 1080},
                 {1, 1}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "notch, y not followed"
        // becomes "notch__y_not_followed". Device names must stay distinct after this. The cast is
        // needed because isalnum is undefined for negative char values.
        std::string name = info.param.device;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(UiHelpersSafeAreaChanges, AnUnchangedSafeAreaLeavesTheRectAloneAndARotationReappliesIt) {
    Rig r;
    r.platform.SetScreenSize({1080, 2340});
    r.platform.SetSafeArea({0, 120, 1080, 2220});
    Panel p(r);
    // Moved by hand: as long as the device reports the same, nothing touches it.
    p.rect->SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
    r.Frames(10);
    EXPECT_TRUE(Near(p.rect->anchorMax, {0.9f, 0.9f}));

    // Only the orientation changes; the area and the size stay as they were, so the orientation
    // alone must be enough to apply the area again.
    r.platform.SetOrientation(eng::Orientation::PortraitUpsideDown);
    r.Frames(1);
    EXPECT_TRUE(Near(p.rect->anchorMin, {0, 0}));
    EXPECT_TRUE(Near(p.rect->anchorMax, {1, 2220.f / 2340}, 1e-5f));

    // A new screen size (a window resized) re-applies it too.
    r.platform.SetScreenSize({1080, 1920});
    // Set before the next frame, so the script sees the new size and its matching area together.
    r.platform.SetSafeArea({0, 0, 1080, 1920});
    r.Frames(1);
    EXPECT_TRUE(Near(p.rect->anchorMax, {1, 1}));
}

TEST(UiHelpersSafeAreaChanges, AScreenWithoutSizeOrAnAreaOutsideItLeavesTheAnchors) {
    Rig r;
    Panel p(r);
    // Values that no safe area here would produce, so finding them afterwards proves that nothing
    // was written.
    p.rect->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    // A screen of zero size gives nothing to divide by, so no fraction can be worked out.
    r.platform.SetScreenSize({0, 0});
    r.Frames(1);
    EXPECT_TRUE(Near(p.rect->anchorMin, {0.2f, 0.2f}));
    r.platform.SetScreenSize({1080, 1920});
    // The area starts 40 pixels left of the screen, which would put the left anchor below 0 (-40 /
    // 1080).
    r.platform.SetSafeArea({-40, 0, 1120, 1920});
    r.Frames(1);
    EXPECT_TRUE(Near(p.rect->anchorMin, {0.2f, 0.2f}));
}

TEST(UiHelpersSafeAreaChanges, LogsEachNewAreaWhenAskedTo) {
    Rig r;
    r.platform.SetScreenSize({1080, 2340});
    r.platform.SetSafeArea({0, 120, 1080, 2220});
    // Opened before the panel, whose first application already writes the line.
    rig::LogWindow log;
    Panel p(r, true, true, true);
    r.Frames(3);
    // The logged y is measured from the bottom: 2340 - 120 - 2220 = 0, not the 120 set above. A
    // count of one after three more frames shows that an unchanged area is not logged again.
    EXPECT_EQ(
        log.Count(
            "New safe area applied to SafeArea: x=0, y=0, w=1080, h=2220 on full extents w=1080, h=2340"),
        1);
}

TEST(UiHelpersSafeAreaChanges, AnObjectWithoutARectIsRemovedWithAnError) {
    Rig r;
    rig::LogWindow log;
    // A plain scene object, made without the rig's Ui helper, has no RectTransform.
    eng::GameObject& o = r.scene->CreateObject("NotUi");
    o.AddComponent<SafeAreaScript>();
    r.Frames(1);
    EXPECT_EQ(log.Count("Cannot apply safe area - no RectTransform found on NotUi"), 1);
    // The whole object goes, not just the script on it.
    EXPECT_EQ(r.scene->Find("NotUi"), nullptr);
}

}  // namespace
