#pragma once

#include "engine/Handle.h"
#include "engine/SceneManager.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Fonts.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Scene;
namespace ui {
class Button;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace eng

// Building blocks the scene builders lay their screens out with.
namespace trove::uikit {

// Anchors, as fractions of the parent.
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1.f};
inline constexpr glm::vec2 kBottom{0.5f, 0.f};

// Where a UI object sits in its parent, in canvas units (y up): its pivot is `position` away from
// the anchor point, which is given as a fraction of the parent (0,0 bottom-left, 1,1 top-right).
struct Box {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.f, 0.f};
    glm::vec2 size{100.f, 100.f};
};

struct TextStyle {
    int size = 48;
    eng::Color color = eng::Color::White();
    eng::FontWeight weight = eng::FontWeight::Regular;
    eng::ui::Text::TextAlign align = eng::ui::Text::TextAlign::Center;
    bool shadow = false;
    eng::Color outline = eng::Color::Clear();
};

// A UI object placed by `box`.
eng::GameObject& Node(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box);
// A UI object that fills its parent.
eng::GameObject& Fill(eng::Scene& scene, std::string name, eng::GameObject* parent);

// An image; without a sprite, a solid rectangle in `color`. Decorations pass raycast = false so
// taps go through them.
eng::ui::Image& Picture(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                        eng::Sprite sprite, eng::Color color = eng::Color::White(), bool raycast = false);
// A colour emoji, kept at its aspect inside the box; while a load builds the scene, drawn in a
// step of its own after the rest of the build.
eng::ui::Image& Emoji(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                      const std::string& utf8);
// Runs `work` in a step after the rest of the build while a load builds the scene, else now.
void Later(eng::Scene& scene, std::function<void()> work);
// Draws the emoji into the texture cache in such a step, so a later step that takes its sprite
// finds it ready.
void WarmEmoji(eng::Scene& scene, std::string utf8, std::string nameForPlaceholder);
// An emoji kept at its aspect; drawn during the load's `steps` so the loading bar keeps moving, or
// now when there are none.
eng::ui::Image& Glyph(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                      const std::string& emoji, eng::LoadSteps* steps);
// A radial glow `d` pixels across (eng::RadialGlow) kept in the texture cache under `key`. Drawn
// now when cached or without `steps`; else a band of rows a step after the rest of the build, the
// image taking it once it is whole.
eng::ui::Image& Glow(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                     const std::string& key, int d, eng::Color color, float falloff, eng::LoadSteps* steps);
// Art drawn once by `make` and kept in the texture cache under `key`.
eng::Sprite Drawn(eng::Scene& scene, const std::string& key, const std::function<eng::Image()>& make);
// A rounded panel drawn nine-sliced.
eng::ui::Image& Panel(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                      const eng::PanelStyle& style, bool raycast = true);
eng::ui::Text& Label(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                     std::string text, const TextStyle& style);
// A rounded button with a centred label (the label takes no taps of its own).
eng::ui::Button& PanelButton(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                             const eng::PanelStyle& style, std::string label, const TextStyle& labelStyle);
// A tappable line of text.
eng::ui::Button& Link(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                      std::string text, const TextStyle& style);

// A tap handler that calls `action` on `target` while it still exists.
template <typename T>
std::function<void()> Calls(eng::Handle<T> target, void (T::*action)()) {
    return [target, action] {
        if (T* t = target.Resolve()) (t->*action)();
    };
}

}  // namespace trove::uikit
