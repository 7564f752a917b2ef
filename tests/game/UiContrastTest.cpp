// Text against what it is drawn on, for the screens a player reads at a glance: at least 4.5:1.

#include "game/scenes/Palette.h"
#include "game/scenes/UiStyles.h"

#include <gtest/gtest.h>

namespace {

using trove::palette::ContrastRatio;
using trove::palette::Tinted;
namespace pal = trove::palette;

// The ratio is (lighter luminance + 0.05) / (darker luminance + 0.05), so black on white gives
// 1.05 / 0.05 = 21, the top of the scale, and a colour on itself gives 1, the bottom.
TEST(UiContrast, TheRatioFollowsTheAccessibilityFormula) {
    EXPECT_NEAR(ContrastRatio(eng::Color::Black(), eng::Color::White()), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(eng::Color::White(), eng::Color::White()), 1.0, 1e-9);
    // Order does not matter; mid grey #777 on white is the textbook 4.48.
    EXPECT_NEAR(ContrastRatio(eng::Color::White(), eng::Color::Hex(0x777777)), 4.48, 0.01);
    EXPECT_DOUBLE_EQ(ContrastRatio(pal::kInk, pal::kCream), ContrastRatio(pal::kCream, pal::kInk));
}

TEST(UiContrast, TextReadsOnItsBackground) {
    const eng::PanelStyle soft = trove::uikit::SoftButtonStyle();
    const eng::Color softText = trove::uikit::SoftButtonText().color;
    // The lock tint goes on the card colours alone; the ink colours are compared with them
    // untinted.
    const eng::Color lockedCard = Tinted(pal::kCream, pal::kLockedTint);
    const eng::Color lockedCardLow = Tinted(pal::kCreamDeep, pal::kLockedTint);
    struct Case {
        const char* what;
        eng::Color text, background;
    };
    // A gradient is checked at both ends, since text that reads on one may not read on the other.
    // A button style with no bottom fill falls back to its single fill, and its two rows then test
    // the same pair.
    const Case cases[] = {
        {"result screen's Home button, top", softText, soft.fill},
        {"result screen's Home button, bottom", softText, soft.fillBottom.value_or(soft.fill)},
        {"locked challenge title", pal::kInk, lockedCardLow},
        {"locked challenge level line", pal::kInkMid, lockedCard},
        {"locked challenge level line, low", pal::kInkMid, lockedCardLow},
        {"challenge level line", pal::kInkMid, pal::kCreamDeep},
        {"map card name", pal::kTitle, pal::kNightDeep},
        {"map card name, top", pal::kTitle, pal::kNight},
        {"quiet text on cream", pal::kInkSoft, pal::kCreamDeep},
    };
    // EXPECT lets the loop go on after a failure, so one run names each pair below the limit.
    for (const Case& c : cases) EXPECT_GE(ContrastRatio(c.text, c.background), 4.5) << c.what;
}

}  // namespace
