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

#include <functional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Scene;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace eng

namespace trove {

class UIManagerTrove;

namespace hud {

using namespace palette;

using eng::Color;
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1.f};
inline constexpr glm::vec2 kBottom{0.5f, 0.f};

// Night-sky purple over cream and old gold, as on the splash and the settings panel.
inline constexpr Color kShade = Color::Hex(0x07041a, 0.62f);
inline constexpr Color kTitleOutline = Color::Hex(0x7a4300, 0.85f);

// One build of the screen.
struct Build {
    eng::Scene& scene;
    UIManagerTrove& ui;
    const LevelHudConfig& config;
    std::vector<eng::LoadStep>* steps;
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

eng::PanelStyle CardStyle();
eng::PanelStyle HeaderStyle();
eng::PanelStyle GreenButtonStyle();
eng::PanelStyle SoftButtonStyle();
uikit::TextStyle TitleText(int size);
uikit::TextStyle ButtonText(int size);

// The panels and dialogs (LevelHudPanels.cpp). Each returns its root, inactive.
eng::GameObject& NewAreaPanel(Build& b, eng::GameObject& parent);
eng::GameObject& AppreciationPanel(Build& b, eng::GameObject& parent);
eng::GameObject& LevelCompleteDialog(Build& b, eng::GameObject& parent, eng::GameObject*& coinShowerStart);
eng::GameObject& GameOverDialog(Build& b, eng::GameObject& parent, std::string name);
eng::GameObject& LoadingPanel(Build& b, eng::GameObject& parent);
eng::GameObject& TreasureBox(Build& b, eng::GameObject& parent);

}  // namespace hud
}  // namespace trove
