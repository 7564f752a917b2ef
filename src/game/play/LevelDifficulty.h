#pragma once

// How hard a level's objects are to find, measured on the art as the player sees it: for each
// hidden object how much of it stays in view after everything drawn over it, how far its colour
// stands from what lies around it, and how many look-alikes are near; a level score from them,
// and the band each series of levels must keep to.

#include "engine/gfx/Image.h"
#include "game/core/LevelAsset.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trove {

// Below this share in view an object is too covered to recognise or tap.
inline constexpr float kMinVisibleFraction = 0.5f;
// Look-alikes count within this distance of an object's centre, world units.
inline constexpr float kDistractorRadius = 3.f;

struct ObjectFigures {
    std::string path;  // "group/parent/index"
    std::string name;
    float visible = 1.f;   // share of the object's pixels not covered by what is drawn over it
    float contrast = 0.f;  // 0..1: its seen colour against the ring around it
    int distractors = 0;   // glyphs of like colour and size near it
    float scale = 1.f;
    float difficulty = 0.f;  // 0..1
};

enum class DifficultySeries { First, Regular, Word, Timed, Hard };

struct DifficultyBand {
    float low = 0.f, high = 100.f;
};

struct LevelFigures {
    DifficultySeries series = DifficultySeries::Regular;
    std::vector<ObjectFigures> objects;
    float score = 0.f;  // 0..100, the mean object difficulty
    float minVisible = 1.f;
    float meanVisible = 1.f;
    float coveredShare = 0.f;  // share of objects at least a twentieth covered
    float meanContrast = 0.f;
    float meanDistractors = 0.f;
};

// The picture of an emoji with straight alpha, or nothing when the font has none.
using EmojiImages = std::function<std::optional<eng::Image>(std::string_view)>;

[[nodiscard]] DifficultySeries SeriesOf(const LevelAsset& level);
[[nodiscard]] std::string_view SeriesName(DifficultySeries series);
[[nodiscard]] DifficultyBand BandOf(DifficultySeries series);

// Draws the art around every hidden object and measures it. Deterministic for one font.
[[nodiscard]] LevelFigures MeasureLevel(const LevelAsset& level, const EmojiImages& emoji);

// Faults of the figures: a score outside the series' band, an object below the visible minimum.
[[nodiscard]] std::vector<std::string> CheckFigures(const LevelFigures& figures);

// The figures of many levels (file stem, figures) as the Markdown of DIFFICULTY.md.
[[nodiscard]] std::string FiguresMarkdown(const std::vector<std::pair<std::string, LevelFigures>>& levels);

}  // namespace trove
