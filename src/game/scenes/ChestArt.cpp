/*
 * Paints a chest, shut or open, in layers on one image and hands it out as a cached sprite.
 * ChestSprite settles the kind and builds the cache key, and its draw function calls Draw, which
 * takes its colours from MetalOf. The layers go on from back to front, so the order of the
 * Composite calls decides what covers what.
 */
#include "game/scenes/ChestArt.h"

#include "engine/gfx/Image.h"
#include "engine/gfx/Shapes.h"
#include "game/scenes/UiKit.h"

#include <string>

namespace trove {

namespace {

using eng::Color;

struct Metal {
    Color light, deep, band;
};

Metal MetalOf(int kind) {
    switch (kind) {
        case 0:
            return {Color::Hex(0xe8935a), Color::Hex(0x9c4f22), Color::Hex(0x6b3012)};
        case 1:
            return {Color::Hex(0xeef1f7), Color::Hex(0x98a2b8), Color::Hex(0x5d6780)};
        default:
            return {Color::Hex(0xffe07a), Color::Hex(0xe29a12), Color::Hex(0x9a5e00)};
    }
}

// 240 x 210 px: a wooden box banded in the kind's metal, with a lock.
eng::Image Draw(int kind, bool opened) {
    constexpr int kW = 240, kH = 210;
    const Metal m = MetalOf(kind);
    const Color wood = Color::Hex(0x8a5a34), woodDeep = Color::Hex(0x5a3519);
    eng::Image out(kW, kH);
    const eng::PanelStyle body{
        .radius = 18, .fill = wood, .fillBottom = woodDeep, .border = 7, .borderColor = m.band, .shadow = 8};
    const eng::PanelStyle lid{.radius = 30,
                              .fill = m.light,
                              .fillBottom = m.deep,
                              .border = 6,
                              .borderColor = m.band,
                              .highlight = 0.7f};
    if (opened) {
        // The lid stands behind the box; the inside glows.
        eng::Composite(out, eng::Panel(200, 80, lid), 20, 0);
        // Goes between the lid and the box, so that the box covers the glow's lower part.
        eng::Composite(out, eng::RadialGlow(200, Color::Hex(0xfff3b0, 0.95f), 1.6f), 20, 30);
        eng::Composite(out, eng::Panel(220, 120, body), 10, 86);
    } else {
        eng::Composite(out, eng::Panel(220, 130, body), 10, 76);
        eng::Composite(out, eng::Panel(228, 96, lid), 6, 12);
    }
    // Two metal bands down the front, and the lock between them.
    const int bandTop = opened ? 92 : 24;
    // The height is worked out from the top so that the bands end at 196 either way: shut, 24 +
    // 172; open, 92 + 104. The box ends at 206 in both cases.
    for (int x : {52, 168})
        eng::Composite(out, eng::RoundedRect(20, 186 - bandTop + 10, 6, m.deep, 3, m.band), x, bandTop);
    const int lockY = opened ? 110 : 78;
    eng::Composite(out, eng::RoundedRect(54, 62, 14, m.light, 5, m.band), 93, lockY);
    eng::Composite(out, eng::Circle(18, Color::Hex(0x2b1d4a)), 111, lockY + 14);
    eng::Composite(out, eng::RoundedRect(8, 20, 3, Color::Hex(0x2b1d4a)), 116, lockY + 28);
    return out;
}

}  // namespace

eng::Sprite ChestSprite(eng::Scene& scene, int kind, bool opened) {
    // Folding the kind before the key is made lets -1, 2 and 7 share one picture under "chest:2".
    const int k = kind < 0 || kind > 2 ? 2 : kind;
    return uikit::Drawn(scene, "chest:" + std::to_string(k) + (opened ? ":open" : ""),
                        [k, opened] { return Draw(k, opened); });
}

}  // namespace trove
