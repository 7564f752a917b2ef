/*
 * Builds the panel and text looks the screens share out of palette colours, and measures the
 * contrast between two colours. Nothing here keeps state: the style functions return new values,
 * in which a field left out of the initialiser takes its struct's default. ContrastRatio gets its
 * figures from Luminance, which passes the three channels through Linear.
 */
#include "game/scenes/UiStyles.h"

#include "game/scenes/Palette.h"

#include <algorithm>
#include <cmath>

namespace trove::uikit {

using eng::Color;
using namespace palette;

eng::PanelStyle CardStyle(const CardLook& look) {
    return {.radius = look.radius,
            .fill = kCream,
            .fillBottom = kCreamDeep,
            .border = 5,
            .borderColor = kGoldLine,
            .shadow = look.shadow,
            .highlight = 0.5f};
}

eng::PanelStyle HeaderStyle(const BannerLook& look) {
    return {.radius = look.radius,
            .fill = kNight,
            .fillBottom = kNightDeep,
            .border = look.border,
            .borderColor = kGoldLine,
            .shadow = look.shadow,
            .highlight = 0.4f};
}

eng::PanelStyle GreenButtonStyle() {
    return {.radius = 42,
            .fill = kGreen,
            .fillBottom = kGreenDeep,
            .border = 3,
            .borderColor = Color::Hex(0x24804a),
            .shadow = 10,
            .highlight = 0.6f};
}

eng::PanelStyle SoftButtonStyle() {
    return {.radius = 36,
            .fill = Color::Hex(0xf1ecf7),
            .fillBottom = Color::Hex(0xdcd2ea),
            .border = 3,
            .borderColor = Color::Hex(0xc4b8d8)};
}

TextStyle TitleText(int size) {
    return {.size = size,
            .color = kTitle,
            .weight = eng::FontWeight::Bold,
            .shadow = true,
            .outline = kTitleOutline};
}

TextStyle ButtonText(int size) {
    return {.size = size,
            .color = Color::White(),
            .weight = eng::FontWeight::Bold,
            .shadow = true,
            .outline = Color::Hex(0x1d6b3a, 0.8f)};
}

TextStyle SoftButtonText() {
    return {.size = 50, .color = kInkMid, .weight = eng::FontWeight::Bold};
}

}  // namespace trove::uikit

namespace trove::palette {

namespace {
// Undoes the sRGB curve so that channels can be added as light: 0.5 gives (0.555 / 1.055)^2.4,
// about 0.21. A channel outside 0..1 is clamped first.
double Linear(float channel) {
    const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The weights add up to 1, so black gives 0 and white 1; alpha plays no part.
double Luminance(Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
}  // namespace

// The lighter colour goes on top whatever the argument order, so the result runs from 1 for equal
// luminance to 1.05 / 0.05 = 21 for black and white.
double ContrastRatio(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace trove::palette
