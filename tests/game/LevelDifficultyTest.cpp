/*
 * Measures tiny levels built in memory and checks the figures that come out: the share of an
 * object left in view, its contrast with the ground, and its count of look-alikes. OneObject makes
 * the base level, Box and Glyph make the art that tests push into layers over or under the object,
 * and Squares stands in for the real emoji pictures when MeasureLevel asks for one. The last two
 * tests leave measuring aside: they check how a level is assigned to a series, how a score is held
 * against that series' band, and how the figures are written out as a table.
 */
#include "game/play/LevelDifficulty.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using trove::ArtItemAsset;
using trove::ArtKind;
using trove::LevelAsset;
using trove::LevelColor;

// Emoji drawn as solid squares of one colour each: enough to measure cover, colour and look-alikes.
std::optional<eng::Image> Squares(std::string_view emoji) {
    LevelColor c{200, 30, 30, 255};  // "🍎" and anything else: red
    // Only the green apple gets a colour of its own. The cherry and the strawberry of the
    // look-alike test therefore come out in exactly the apple's red, and colour can rule out
    // nothing but the green apple.
    if (emoji == "🍏") c = {30, 180, 40, 255};
    eng::Image img(32, 32);
    // Four bytes a pixel, so pixel i starts at byte 4 * i. With the whole square opaque, the share
    // a cover hides follows from plain geometry.
    for (int i = 0; i < 32 * 32; ++i) {
        img.pixels[size_t(i) * 4 + 0] = c.r;
        img.pixels[size_t(i) * 4 + 1] = c.g;
        img.pixels[size_t(i) * 4 + 2] = c.b;
        img.pixels[size_t(i) * 4 + 3] = c.a;
    }
    return img;
}

// One area, one group, one object of scale 1 at the origin, so tests can read objects[0] and place
// art by its offset from (0, 0). The background is a parameter because contrast is measured
// against it.
LevelAsset OneObject(LevelColor background) {
    LevelAsset level;
    level.name = "Test";
    level.worldSize = {20.f, 20.f};
    level.background = background;
    trove::HiddenObjectAsset o;
    o.name = "Apple";
    o.sprite = "🍎";
    o.position = {0.f, 0.f};
    o.scale = 1.f;
    level.areas.push_back({"Test Area 1", {{"Apples", {o}}}});
    return level;
}

ArtItemAsset Box(glm::vec2 centre, glm::vec2 size, LevelColor fill) {
    ArtItemAsset it;
    it.kind = ArtKind::Rect;
    it.center = centre;
    it.size = size;
    it.fill = fill;
    return it;
}

ArtItemAsset Glyph(const char* emoji, glm::vec2 at, float scale) {
    ArtItemAsset it;
    it.kind = ArtKind::Glyph;
    it.emoji = emoji;
    it.center = at;
    it.scale = scale;
    return it;
}

// The half cover is centred at x = -1 and 2 wide, so it spans x from -2 to 0 and ends on the
// object's centre line: 0.5 stays in view. The last case has the same size as the full cover but
// an alpha of 60, which must count as shade and hide nothing.
TEST(LevelDifficulty, WhatIsDrawnOverAnObjectTakesItsShareOutOfView) {
    struct Case {
        const char* what;
        std::vector<ArtItemAsset> over;
        float visible;
    };
    const LevelColor grey{90, 90, 90, 255};
    const Case cases[] = {
        {"nothing over it", {}, 1.f},
        {"a box over its left half", {Box({-1.f, 0.f}, {2.f, 3.f}, grey)}, 0.5f},
        {"a box over all of it", {Box({0.f, 0.f}, {3.f, 3.f}, grey)}, 0.f},
        {"a faint shade over all of it", {Box({0.f, 0.f}, {3.f, 3.f}, {20, 20, 60, 60})}, 1.f},
    };
    for (const Case& c : cases) {
        LevelAsset level = OneObject({240, 240, 240, 255});
        level.layers.push_back({"Front", 40, c.over});
        const trove::LevelFigures f = trove::MeasureLevel(level, Squares);
        ASSERT_EQ(f.objects.size(), 1u);
        EXPECT_NEAR(f.objects[0].visible, c.visible, 0.05f) << c.what;
        // The list may hold other faults as well, so only the last entry is searched, and the
        // message about visibility has to come last to be seen. The expected flag is worked out
        // from the case's own share, not the measured one, so a small measuring error cannot
        // change it.
        const bool flagged = !trove::CheckFigures(f).empty() &&
                             trove::CheckFigures(f).back().find("in view") != std::string::npos;
        EXPECT_EQ(flagged, c.visible < trove::kMinVisibleFraction) << c.what;
    }
}

// The same full-size opaque box that hides everything in the test above, but with sorting order
// -60 instead of 40. Only the drawing order can make the difference.
TEST(LevelDifficulty, ArtUnderAnObjectCoversNothing) {
    LevelAsset level = OneObject({240, 240, 240, 255});
    level.layers.push_back({"Ground", -60, {Box({0.f, 0.f}, {3.f, 3.f}, {10, 10, 10, 255})}});
    EXPECT_NEAR(trove::MeasureLevel(level, Squares).objects[0].visible, 1.f, 0.01f);
}

// The first background equals the red of Squares exactly, so object and ground do not differ at
// all; the second is the green used for the other apple.
TEST(LevelDifficulty, AnObjectOnGroundOfItsOwnColourHasLittleContrast) {
    const float onRed = trove::MeasureLevel(OneObject({200, 30, 30, 255}), Squares).objects[0].contrast;
    const float onGreen = trove::MeasureLevel(OneObject({30, 180, 40, 255}), Squares).objects[0].contrast;
    EXPECT_LT(onRed, 0.05f);
    EXPECT_GT(onGreen, 0.3f);
}

// The three that count lie 2 to about 2.1 units away with scales from 0.7 to 1.5. Each of the
// other three fails on one point alone: distance 8, green colour, or scale 0.3. Dropping any one
// of these conditions would raise the count to 4.
TEST(LevelDifficulty, LookAlikesAreNearGlyphsOfLikeColourAndSize) {
    LevelAsset level = OneObject({240, 240, 240, 255});
    level.layers.push_back({"Decor",
                            -20,
                            {Glyph("🍎", {2.f, 0.f}, 1.f), Glyph("🍒", {0.f, 2.f}, 0.7f),  // near, alike
                             Glyph("🍓", {-1.5f, -1.5f}, 1.5f),                           // near, alike
                             Glyph("🍎", {8.f, 0.f}, 1.f),                                // too far
                             Glyph("🍏", {1.f, 1.f}, 1.f),                                // other colour
                             Glyph("🍎", {0.f, -2.f}, 0.3f)}});                           // much smaller
    EXPECT_EQ(trove::MeasureLevel(level, Squares).objects[0].distractors, 3);
}

TEST(LevelDifficulty, EachSeriesHasItsBandAndAScoreOutsideItFails) {
    LevelAsset level = OneObject({240, 240, 240, 255});
    struct Case {
        const char* mode;
        const char* name;
        const char* levelName;
        trove::DifficultySeries series;
    };
    // The first three cases share the mode "Regular", so the mode alone cannot settle the series;
    // the names must tell them apart.
    const Case cases[] = {{"Regular", "CityBeach_oldFirstLevel", "CityBeach", trove::DifficultySeries::First},
                          {"Regular", "Room", "Room", trove::DifficultySeries::Regular},
                          {"Regular", "Word_2", "Nursery", trove::DifficultySeries::Word},
                          {"CH_Special", "Timed_1", "Sunny Sprint", trove::DifficultySeries::Timed},
                          {"Ch_Hard", "Hard_1", "Shell Seeker", trove::DifficultySeries::Hard}};
    for (const Case& c : cases) {
        level.LevelInfo.gameMode = c.mode;
        level.name = c.name;
        level.LevelInfo.LevelName = c.levelName;
        EXPECT_EQ(trove::SeriesOf(level), c.series) << c.name;
    }
    // The first level is the easiest band, the hard levels the hardest.
    using S = trove::DifficultySeries;
    EXPECT_LT(trove::BandOf(S::First).high, trove::BandOf(S::Hard).high);
    EXPECT_LT(trove::BandOf(S::First).low, trove::BandOf(S::Regular).low);
    EXPECT_LT(trove::BandOf(S::Regular).low, trove::BandOf(S::Hard).low);

    // Figures without objects can raise no fault about an object, so the band is the only thing
    // left to complain about and the count must be exactly 1. The second score, one point above
    // the lower limit, expects the band to be wider than that.
    trove::LevelFigures f;
    f.series = S::Hard;
    f.score = trove::BandOf(S::Hard).low - 1.f;
    ASSERT_EQ(trove::CheckFigures(f).size(), 1u);
    EXPECT_NE(trove::CheckFigures(f)[0].find("hard band"), std::string::npos);
    f.score = trove::BandOf(S::Hard).low + 1.f;
    EXPECT_TRUE(trove::CheckFigures(f).empty());
}

// Room has the lower score but the later name, so a table sorted by rising score would also pass
// the equality check yet fail the order check.
TEST(LevelDifficulty, TheFiguresTableListsLevelsByNameWhateverTheOrderGiven) {
    trove::LevelFigures a, b;
    a.score = 12.5f;
    b.score = 40.f;
    const std::string one = trove::FiguresMarkdown({{"Room", a}, {"CityBeach", b}});
    const std::string two = trove::FiguresMarkdown({{"CityBeach", b}, {"Room", a}});
    EXPECT_EQ(one, two);
    EXPECT_LT(one.find("| CityBeach |"), one.find("| Room |"));
    EXPECT_NE(one.find("| 12.5 |"), std::string::npos);
}

}  // namespace
