#pragma once

#include "engine/gfx/Shapes.h"
#include "game/scenes/UiKit.h"

// The looks the screens share, in the house colours.
namespace trove::uikit {

// A cream card with a gold rim. The home screen's cards sit a little tighter than the dialogs'.
struct CardLook {
    float radius = 56.f;
    float shadow = 30.f;
};
eng::PanelStyle CardStyle(const CardLook& look = {});

// A night-blue title banner with a gold line. The home screen's tab titles wear a heavier one.
struct BannerLook {
    float radius = 44.f;
    float border = 3.f;
    float shadow = 0.f;
};
eng::PanelStyle HeaderStyle(const BannerLook& look = {});

eng::PanelStyle GreenButtonStyle();
eng::PanelStyle SoftButtonStyle();

// Pale gold, bold, outlined: titles on night blue.
TextStyle TitleText(int size);
// White on the green buttons.
TextStyle ButtonText(int size);
// The quiet label of a soft button.
TextStyle SoftButtonText();

}  // namespace trove::uikit
