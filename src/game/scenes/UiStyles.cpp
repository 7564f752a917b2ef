#include "game/scenes/UiStyles.h"

#include "game/scenes/Palette.h"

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
    return {.size = 50, .color = kInkSoft, .weight = eng::FontWeight::Bold};
}

}  // namespace trove::uikit
