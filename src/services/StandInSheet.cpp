/*
 * Builds a sheet at the bottom of the screen with a source line, a title, a text, optional stars
 * and action buttons, over a dimmed background. The constructor creates the whole tree and wires
 * the taps, which count only once kRiseSeconds have passed since shownAt_. Later calls find their
 * objects by path under the root, so the names given in the constructor and the paths used below
 * must change together. The root is resolved anew on each use and may be gone by then. Destroying
 * the sheet object takes the tree away.
 */
#include "services/StandInSheet.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace svc {

namespace {

// Above every canvas of the game, the ads' own overlay included.
constexpr int kSheetOrder = 5000;
// How long after construction taps on stars and actions are ignored, in real time.
constexpr double kRiseSeconds = 0.25;
constexpr eng::Color kInk = eng::Color::Hex(0x202124);
constexpr eng::Color kInkSoft = eng::Color::Hex(0x5f6368);
constexpr eng::Color kStoreGreen = eng::Color::Hex(0x01875f);
constexpr eng::Color kStarOff = eng::Color::Hex(0xdadce0);
constexpr eng::Color kStarOn = eng::Color::Hex(0xfbbc04);

eng::GameObject& Place(eng::Scene& scene, const std::string& name, eng::GameObject* parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size) {
    eng::GameObject& o = eng::ui::CreateUiObject(scene, name, parent);
    auto& rect = eng::ui::RectOf(o);
    // Both anchors are one point, so the object does not stretch with its parent and its position
    // is counted from that point.
    rect.SetAnchors(anchor, anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

eng::ui::Text& Line(eng::Scene& scene, const std::string& name, eng::GameObject* parent, glm::vec2 position,
                    glm::vec2 size, const std::string& text, int fontSize, eng::Color color,
                    eng::FontWeight weight = eng::FontWeight::Regular) {
    // Lines hang from the top centre of the parent, so a lower line has a more negative y.
    auto& label =
        Place(scene, name, parent, {0.5f, 1.f}, position, size).AddComponent<eng::ui::Text>(text, fontSize);
    label.color = color;
    label.weight = weight;
    // Text takes no taps itself, so it cannot get in the way of what lies under it.
    label.raycastTarget = false;
    return label;
}

eng::ui::Image& RoundedPanel(eng::Scene& scene, eng::GameObject& o, const eng::PanelStyle& style) {
    auto& image = o.AddComponent<eng::ui::Image>(eng::PanelSprite(scene.GetEngine().GetTextures(), style));
    // Sliced, so the corners keep their radius when the sprite is drawn at the object's size.
    image.type = eng::ui::Image::ImageType::Sliced;
    return image;
}

}  // namespace

StandInSheet::StandInSheet(eng::Engine& engine, std::string name, std::string title, std::string text,
                           std::vector<Action> actions, bool withStars, std::string source)
    : engine_(engine), name_(std::move(name)), shownAt_(engine.GetTime().RealTime()) {
    eng::Scene& scene = engine.Scenes().Survivors();
    eng::GameObject& root = eng::ui::CreateCanvas(scene, name_, kSheetOrder);
    root_ = &root;
    // The dimmed game takes every tap that misses the sheet, as the device's sheet does.
    eng::GameObject& dim = eng::ui::CreateUiObject(scene, "Dim", &root);
    eng::ui::RectOf(dim).SetStretch();
    dim.AddComponent<eng::ui::Image>().color = eng::Color::Black().WithAlpha(0.45f);

    // The star row needs 140 more units. Half the height puts the panel on the bottom edge and the
    // 40 sinks it a little: 760 / 2 - 40 = 340 with stars, 620 / 2 - 40 = 270 without. The actions
    // hang from the panel's bottom and the other parts from its top, so both keep their margins at
    // either height.
    const float height = withStars ? 760.f : 620.f;
    eng::GameObject& panel =
        Place(scene, "Sheet", &root, {0.5f, 0.f}, {0.f, height / 2.f - 40.f}, {1080.f, height});
    RoundedPanel(scene, panel, {.radius = 48.f, .fill = eng::Color::White()});
    Place(scene, "Handle", &panel, {0.5f, 1.f}, {0.f, -34.f}, {120.f, 12.f})
        .AddComponent<eng::ui::Image>()
        .color = kStarOff;
    Line(scene, "Store", &panel, {0.f, -90.f}, {960.f, 50.f}, source, 34, kStoreGreen, eng::FontWeight::Bold);
    Line(scene, "Title", &panel, {0.f, -160.f}, {960.f, 70.f}, title, 52, kInk, eng::FontWeight::Bold);
    Line(scene, "Text", &panel, {0.f, -250.f}, {960.f, 110.f}, text, 36, kInkSoft);

    if (withStars) {
        for (int i = 1; i <= 5; ++i) {
            // Star 3 sits in the middle: the x positions run -300, -150, 0, 150, 300, which leaves
            // 30 units between stars 120 wide. ChooseStars looks the stars up by these numbered
            // names.
            eng::GameObject& star = Place(scene, "Star" + std::to_string(i), &panel, {0.5f, 1.f},
                                          {(i - 3) * 150.f, -400.f}, {120.f, 120.f});
            eng::Textures& textures = engine.GetTextures();
            auto& image = star.AddComponent<eng::ui::Image>(textures.SpriteOf(textures.Emoji("⭐", "Star")));
            image.preserveAspect = true;
            image.color = kStarOff;
            // The handler holds a bare pointer to the sheet, so it must not run after the sheet is
            // destroyed; the destructor switches the tree off for that reason.
            star.AddComponent<eng::ui::Button>().onClick.Add([this, i] {
                if (engine_.GetTime().RealTime() - shownAt_ >= kRiseSeconds) ChooseStars(i);
            });
        }
    }

    // A single action gets one wide centred button. Two share the row: the first spans 20 to 460
    // on the right, the second -460 to -20 on the left. There is room for no more than two, as
    // each action after the first gets x = -240.
    const float width = actions.size() > 1 ? 440.f : 900.f;
    for (size_t i = 0; i < actions.size(); ++i) {
        const float x = actions.size() > 1 ? (i == 0 ? 240.f : -240.f) : 0.f;
        eng::GameObject& b = Place(scene, actions[i].name, &panel, {0.5f, 0.f}, {x, 110.f}, {width, 120.f});
        // The first action is the main one, filled and without a border; the other is white with
        // an outline.
        const bool primary = i == 0;
        RoundedPanel(scene, b,
                     {.radius = 60.f,
                      .fill = primary ? kStoreGreen : eng::Color::White(),
                      .border = primary ? 0.f : 3.f,
                      .borderColor = kStarOff});
        auto& label = Place(scene, "Label", &b, {0.5f, 0.5f}, {0.f, 0.f}, {width, 120.f})
                          .AddComponent<eng::ui::Text>(actions[i].label, 40);
        label.color = primary ? eng::Color::White() : kStoreGreen;
        label.weight = eng::FontWeight::Bold;
        label.raycastTarget = false;
        // A sheet takes no taps while it rises: the tap that brought it up must not close it.
        b.AddComponent<eng::ui::Button>().onClick.Add([this, run = std::move(actions[i].run)] {
            // An action without a function is allowed and its button does nothing. Nothing of the
            // sheet is touched after run(), so the action may destroy the sheet: the button that
            // holds this handler lives until the frame ends.
            if (engine_.GetTime().RealTime() - shownAt_ >= kRiseSeconds && run) run();
        });
    }
}

StandInSheet::~StandInSheet() {
    // The root may already have been destroyed with its scene; then nothing is left to do.
    if (eng::GameObject* root = root_.Resolve()) {
        // Gone from sight and from taps at once; the object itself goes at the end of the frame.
        root->SetActive(false);
        root->GetScene().Destroy(*root);
    }
}

void StandInSheet::SetText(const std::string& text) {
    // Does nothing when the root or the line no longer exists. The new text has to fit the same
    // 960 by 110 box, as nothing is laid out again.
    eng::GameObject* root = root_.Resolve();
    eng::GameObject* line = root ? root->Find("Sheet/Text") : nullptr;
    if (auto* t = line ? line->GetComponent<eng::ui::Text>() : nullptr) t->text = text;
}

void StandInSheet::ChooseStars(int n) {
    // The choice is kept even if the stars cannot be found, so it does not depend on the drawing.
    stars_ = n;
    eng::GameObject* root = root_.Resolve();
    // All five are coloured again each time, so a lower choice also clears the higher stars: 4 and
    // then 2 leaves stars 1 and 2 lit and 3 to 5 grey.
    for (int i = 1; i <= 5 && root; ++i) {
        eng::GameObject* star = root->Find("Sheet/Star" + std::to_string(i));
        if (auto* image = star ? star->GetComponent<eng::ui::Image>() : nullptr)
            image->color = i <= n ? kStarOn : kStarOff;
    }
}

}  // namespace svc
