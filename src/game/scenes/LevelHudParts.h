#pragma once

#include "game/scenes/Palette.h"

// Shared by the files that build the in-level screen: its palette, and the context one build
// passes around.

#include "engine/Handle.h"
#include "engine/SceneManager.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Shapes.h"
#include "game/scenes/LevelHud.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiStyles.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Scene;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace trove {

class UIManagerTrove;

namespace hud {

using namespace palette;

using eng::Color;
using uikit::kBottom;
using uikit::kCentre;
using uikit::kTop;

// Night-sky purple over cream and old gold, as on the splash and the settings panel.
inline constexpr Color kShade = Color::Hex(0x07041a, 0.62f);

// One build of the screen.
struct Build {
    eng::Scene& scene;
    UIManagerTrove& ui;
    const LevelHudConfig& config;
    eng::LoadSteps* steps;
};

// An emoji picture kept at its aspect; drawn now, or during the load's steps when there are some.
eng::ui::Image& Glyph(Build& b, std::string name, eng::GameObject* parent, const uikit::Box& box,
                      const std::string& emoji);
// Runs `action` on tap.
void OnTap(eng::ui::Button& button, std::function<void()> action);
// A full-screen shade that takes the taps meant for what is behind a panel.
void Shade(Build& b, eng::GameObject& panel);
// A card that pops in whenever its panel is shown.
eng::GameObject& PopCard(Build& b, eng::GameObject& panel, glm::vec2 size, glm::vec2 position = {0.f, 0.f});

// The title banner across a card's top, from the card's top edge (canvas units).
struct HeaderLook {
    float y = -110.f;
    float height = 160.f;
    int textSize = 76;
};
eng::ui::Text& CardHeader(Build& b, eng::GameObject& card, const std::string& title, float width,
                          const HeaderLook& look = {});
// Dark body text that shrinks to its box.
eng::ui::Text& BodyText(Build& b, eng::GameObject& parent, std::string name, const uikit::Box& box,
                        std::string text, int size = 46);
// The soft light behind a reward picture.
eng::Sprite GlowSprite(Build& b);
// The night-blue, gold-rimmed disc of the power-up buttons.
eng::PanelStyle PowerUpButtonStyle();
// A round power-up button at the right edge, `y` up from the bottom; hidden until its level shows it.
eng::GameObject& PowerUpButton(Build& b, eng::GameObject& hudRoot, std::string name, float y,
                               const std::string& emoji);

// The panels and dialogs (LevelHudPanels.cpp). Each returns its root, inactive.
eng::GameObject& NewAreaPanel(Build& b, eng::GameObject& parent);
eng::GameObject& AppreciationPanel(Build& b, eng::GameObject& parent);
eng::GameObject& LevelCompleteDialog(Build& b, eng::GameObject& parent, eng::GameObject*& coinShowerStart);
eng::GameObject& GameOverDialog(Build& b, eng::GameObject& parent, std::string name);
eng::GameObject& LoadingPanel(Build& b, eng::GameObject& parent);
eng::GameObject& TreasureBox(Build& b, eng::GameObject& parent);

}  // namespace hud
}  // namespace trove
