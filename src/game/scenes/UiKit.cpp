/*
 * Makes UI objects from a Box of anchor, offset and size, in layers: Node places an object,
 * Picture and Label add a graphic to it, and panels, buttons and links build on those. Drawing can
 * be put off: given LoadSteps, Glyph and an uncached Glow return an Image whose sprite is filled
 * in by a later step; without them the sprite is set before they return. The deferred steps reach
 * the Image through a handle, so one destroyed in the meantime is skipped.
 */
#include "game/scenes/UiKit.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/gfx/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

#include <algorithm>
#include <memory>

namespace trove::uikit {

eng::GameObject& Node(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box) {
    eng::GameObject& o = eng::ui::CreateUiObject(scene, std::move(name), parent);
    auto& rect = eng::ui::RectOf(o);
    // With both anchors on one point, sizeDelta is the size itself and the position is an offset
    // from that point of the parent.
    rect.SetAnchors(box.anchor, box.anchor);
    rect.anchoredPosition = box.position;
    rect.sizeDelta = box.size;
    return o;
}

eng::GameObject& Fill(eng::Scene& scene, std::string name, eng::GameObject* parent) {
    eng::GameObject& o = eng::ui::CreateUiObject(scene, std::move(name), parent);
    eng::ui::RectOf(o).SetStretch();
    return o;
}

eng::ui::Image& Picture(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                        eng::Sprite sprite, eng::Color color, bool raycast) {
    auto& image = Node(scene, std::move(name), parent, box).AddComponent<eng::ui::Image>(std::move(sprite));
    image.color = color;
    image.raycastTarget = raycast;
    return image;
}

eng::ui::Image& Emoji(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                      const std::string& utf8) {
    return Glyph(scene, std::move(name), parent, box, utf8, scene.Steps());
}

// The work may run after the caller has returned, so it has to own what it captures or refer to
// things that outlive the loading. Without steps it runs before Later returns.
void Later(eng::Scene& scene, std::function<void()> work) {
    if (eng::LoadSteps* steps = scene.Steps())
        steps->Add(std::move(work));
    else
        work();
}

void WarmEmoji(eng::Scene& scene, std::string utf8, std::string nameForPlaceholder) {
    Later(scene, [&textures = scene.GetEngine().GetTextures(), utf8 = std::move(utf8),
                  name = std::move(nameForPlaceholder)] { (void)textures.Emoji(utf8, name); });
}

eng::ui::Image& Glyph(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                      const std::string& emoji, eng::LoadSteps* steps) {
    auto& image = Picture(scene, std::move(name), parent, box, {});
    image.preserveAspect = true;
    // Copies the emoji text, since the argument may be gone when the step runs. The same lambda
    // serves both the deferred and the immediate way.
    auto draw = [handle = eng::Handle<eng::ui::Image>(&image), emoji] {
        eng::ui::Image* target = handle.Resolve();
        if (!target) return;
        eng::Textures& textures = target->GetEngine().GetTextures();
        target->sprite = textures.SpriteOf(textures.Emoji(emoji, target->GetGameObject().Name()));
    };
    if (steps)
        steps->Add(std::move(draw));
    else
        draw();
    return image;
}

eng::ui::Image& Glow(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                     const std::string& key, int d, eng::Color color, float falloff, eng::LoadSteps* steps) {
    // The key alone picks the cached picture, so glows that differ in size, colour or falloff need
    // different keys.
    eng::Textures& textures = scene.GetEngine().GetTextures();
    // Bands are used when there are steps and the picture is not cached yet. A size of 0 or less
    // also leaves here, before kBandPixels is divided by it.
    if (!steps || textures.Find(key) || d <= 0)
        return Picture(scene, std::move(name), parent, box,
                       Drawn(scene, key, [&] { return eng::RadialGlow(d, color, falloff); }));
    auto& image = Picture(scene, std::move(name), parent, box, {});
    // About a millisecond of drawing a band.
    constexpr int kBandPixels = 32 * 1024;
    // Rows per step: d = 256 gives 128 rows and 2 steps, d = 512 gives 64 rows and 8 steps. Above
    // 32768 the division yields 0, and max keeps the loop advancing.
    const int band = std::max(1, kBandPixels / d);
    auto pixels = std::make_shared<eng::Image>(d, d);
    for (int y = 0; y < d; y += band)
        steps->Add(
            [pixels, y, band, color, falloff] { eng::RadialGlowRows(*pixels, y, y + band, color, falloff); });
    // Added after the bands because it needs their finished pixels. The shared_ptr keeps the image
    // alive from step to step, and this last user may move the pixels out.
    steps->Add([handle = eng::Handle<eng::ui::Image>(&image), pixels, key] {
        eng::ui::Image* target = handle.Resolve();
        if (!target) return;
        eng::Textures& cache = target->GetEngine().GetTextures();
        // Another build may have drawn it meanwhile; the first one drawn stays.
        auto texture = cache.Find(key);
        if (!texture) texture = cache.Put(key, std::move(*pixels));
        target->sprite = cache.SpriteOf(std::move(texture));
    });
    return image;
}

eng::Sprite Drawn(eng::Scene& scene, const std::string& key, const std::function<eng::Image()>& make) {
    eng::Textures& textures = scene.GetEngine().GetTextures();
    return textures.SpriteOf(textures.GetOrCreate(key, make));
}

eng::ui::Image& Panel(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                      const eng::PanelStyle& style, bool raycast) {
    eng::Sprite sprite = eng::PanelSprite(scene.GetEngine().GetTextures(), style);
    auto& image =
        Picture(scene, std::move(name), parent, box, std::move(sprite), eng::Color::White(), raycast);
    // Slicing stretches the middle and keeps the corners, so one picture of a style serves boxes
    // of different sizes.
    image.type = eng::ui::Image::ImageType::Sliced;
    return image;
}

eng::ui::Text& Label(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                     std::string text, const TextStyle& style) {
    auto& label =
        Node(scene, std::move(name), parent, box).AddComponent<eng::ui::Text>(std::move(text), style.size);
    label.color = style.color;
    label.weight = style.weight;
    label.alignment = style.align;
    label.shadow = style.shadow;
    label.outline = style.outline;
    // Lets taps through to what lies behind, such as the face of a PanelButton. Link turns this
    // back on because its text is all there is to tap.
    label.raycastTarget = false;
    return label;
}

eng::ui::Button& PanelButton(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                             const eng::PanelStyle& style, std::string label, const TextStyle& labelStyle) {
    eng::ui::Image& face = Panel(scene, std::move(name), parent, box, style, true);
    eng::GameObject& button = face.GetGameObject();
    Label(scene, "Label", &button, {{0.5f, 0.5f}, {0.f, 0.f}, box.size}, std::move(label), labelStyle);
    return button.AddComponent<eng::ui::Button>();
}

eng::ui::Button& Link(eng::Scene& scene, std::string name, eng::GameObject* parent, const Box& box,
                      std::string text, const TextStyle& style) {
    eng::ui::Text& label = Label(scene, std::move(name), parent, box, std::move(text), style);
    label.raycastTarget = true;
    return label.GetGameObject().AddComponent<eng::ui::Button>();
}

}  // namespace trove::uikit
