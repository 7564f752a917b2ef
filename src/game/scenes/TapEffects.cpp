/*
 * Builds the two tap effects as prefabs and draws the pictures they use. Running a prefab on a
 * root adds one TapEffect to it; Part then hangs a sprite child on that root for each layer and
 * appends a matching entry to effect.parts, which the prefab fills with scale, move and fade
 * values for TapEffect to play. Pictures come from the engine's textures by key, so
 * DrawTapEffectArt can draw them ahead of time; otherwise the first Part that needs one draws it.
 */
#include "game/scenes/TapEffects.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/world/SpriteRenderer.h"
#include "game/play/LevelLayers.h"
#include "game/shell/widgets/TapEffect.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace trove {

namespace {

using eng::Color;
using eng::Ease;

// A picture of the effects, drawn once: its key, its size in texels, how wide it shows at scale 1
// (world units) and how to draw it.
struct Art {
    // Two pictures with the same key would share whichever was drawn first, so each needs its own.
    const char* key;
    float worldSize;
    std::function<eng::Image()> draw;
};

constexpr Color kGold = Color::Hex(0xffcf3a);
constexpr Color kGoldLight = Color::Hex(0xfff1a8);
constexpr Color kCloud = Color::Hex(0xf8f6ff);
constexpr Color kCloudEdge = Color::Hex(0xc7bfe4);

const Art kGlow{"TapEffect/Glow", 2.6f, [] { return eng::RadialGlow(160, Color::Hex(0xfff0b0), 1.6f); }};
const Art kBurst{"TapEffect/Burst", 1.7f,
                 [] { return eng::Star(192, kGold, 8, 0.42f, 7.f, Color::White(), 2.f); }};
const Art kBlade{"TapEffect/Blade", 2.4f, [] { return eng::Star(160, Color::White(), 4, 0.14f); }};
const Art kRing{"TapEffect/Ring", 2.f, [] { return eng::Ring(192, 12.f, Color::White()); }};
const Art kSpark{"TapEffect/Spark", 0.4f, [] { return eng::Star(64, kGoldLight, 4, 0.3f); }};
const Art kPuff{"TapEffect/Puff", 0.75f, [] { return eng::Circle(128, kCloud, 6.f, kCloudEdge); }};
const Art kPuffGlow{"TapEffect/PuffGlow", 1.8f, [] { return eng::RadialGlow(160, Color::White(), 1.2f); }};

eng::Sprite SpriteOf(eng::Textures& textures, const Art& art) {
    auto texture = textures.GetOrCreate(art.key, art.draw);
    // Texels per world unit, so the sprite comes out worldSize wide at whatever resolution it was
    // drawn: 160 texels over 2.4 units gives about 66.7. Without a texture the width counts as 1,
    // which keeps the ratio above zero.
    const float texels = texture ? static_cast<float>(texture->Width()) : 1.f;
    return textures.SpriteOf(std::move(texture), texels / art.worldSize);
}

// A sprite child of the effect with its motion; `order` counts up from the effects' own layer.
TapEffectPart& Part(eng::GameObject& root, TapEffect& effect, const char* name, const Art& art, int order) {
    eng::Textures& textures = root.GetEngine().GetTextures();
    eng::GameObject& o = root.GetScene().CreateObject(name, &root);
    o.AddComponent<eng::SpriteRenderer>(SpriteOf(textures, art), kTapEffectSortingOrder + order);
    // The reference points into effect.parts, and a later emplace_back may move the elements if
    // that is a vector, so callers finish one part before asking for the next.
    TapEffectPart& part = effect.parts.emplace_back();
    part.object = &o;
    return part;
}

// Unit vector for an angle measured from the x axis towards y: 0 gives (1, 0), 90 gives about (0,
// 1).
glm::vec2 Direction(float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.f;
    return {std::cos(a), std::sin(a)};
}

// Small stars flying out from the centre.
void Sparks(eng::GameObject& root, TapEffect& effect, int count, float startDegrees, float reach, int order) {
    // Spreads the stars evenly: 6 from 30 degrees stand at 30, 90, 150, 210, 270 and 330. A count
    // of 0 adds none and does not reach the division.
    for (int i = 0; i < count; ++i) {
        const glm::vec2 dir =
            Direction(startDegrees + 360.f * static_cast<float>(i) / static_cast<float>(count));
        TapEffectPart& p = Part(root, effect, "Spark", kSpark, order);
        p.from = dir * 0.2f;
        p.moveBy = dir * reach;
        p.scaleFrom = glm::vec2{1.f};
        p.scaleTo = glm::vec2{0.4f};
        p.seconds = 0.45f;
        p.fadeDelay = 0.2f;
        p.fadeSeconds = 0.3f;
    }
}

}  // namespace

void DrawTapEffectArt(eng::Textures& textures) {
    for (const Art* art : {&kGlow, &kBurst, &kBlade, &kRing, &kSpark, &kPuff, &kPuffGlow})
        (void)textures.GetOrCreate(art->key, art->draw);
}

// The hit draws over the puff where both show (a find in the first level).
constexpr int kPoofOrders = 0;
// The puff's layers take orders 0 to 3 and the hit's 5 to 9, so one more puff layer fits before
// the two would mix.
constexpr int kHitOrders = 5;

Prefab SwordHitEffect() {
    return [](eng::GameObject& root) {
        auto& effect = root.AddComponent<TapEffect>();
        // Back to front: the flash, the shock ring, the strike, the blade's glint, the sparks.
        TapEffectPart& glow = Part(root, effect, "Glow", kGlow, kHitOrders);
        glow.scaleFrom = glm::vec2{0.5f};
        glow.scaleTo = glm::vec2{1.2f};
        glow.alpha = 0.85f;
        glow.fadeDelay = 0.1f;
        glow.fadeSeconds = 0.35f;

        TapEffectPart& ring = Part(root, effect, "Ring", kRing, kHitOrders + 1);
        ring.scaleFrom = glm::vec2{0.35f};
        ring.scaleTo = glm::vec2{1.5f};
        ring.seconds = 0.45f;
        ring.alpha = 0.9f;
        ring.fadeDelay = 0.05f;
        ring.fadeSeconds = 0.4f;

        TapEffectPart& burst = Part(root, effect, "Burst", kBurst, kHitOrders + 2);
        burst.scaleFrom = glm::vec2{0.25f};
        burst.scaleTo = glm::vec2{1.f};
        burst.spin = 35.f;
        // OutBack runs past full size before settling. The fade's delay equals this growth time,
        // 0.25.
        burst.seconds = 0.25f;
        burst.ease = Ease::OutBack;
        burst.fadeDelay = 0.25f;
        burst.fadeSeconds = 0.3f;

        // A thin four-pointed star squeezed sideways is the glint of a blade across the object.
        TapEffectPart& blade = Part(root, effect, "Blade", kBlade, kHitOrders + 3);
        blade.rotation = -45.f;
        // The sideways scale is 0.4 at both ends, so the glint keeps its width, 0.4 * 2.4 = 0.96
        // units, while its length grows tenfold.
        blade.scaleFrom = {0.4f, 0.1f};
        blade.scaleTo = {0.4f, 1.f};
        blade.seconds = 0.14f;
        blade.fadeDelay = 0.12f;
        blade.fadeSeconds = 0.25f;

        Sparks(root, effect, 6, 30.f, 1.f, kHitOrders + 4);
    };
}

Prefab PoofEffect() {
    return [](eng::GameObject& root) {
        auto& effect = root.AddComponent<TapEffect>();
        TapEffectPart& glow = Part(root, effect, "Glow", kPuffGlow, kPoofOrders);
        glow.scaleFrom = glm::vec2{0.4f};
        glow.scaleTo = glm::vec2{1.1f};
        glow.seconds = 0.35f;
        glow.alpha = 0.8f;
        glow.fadeDelay = 0.1f;
        glow.fadeSeconds = 0.35f;

        // A ring of puffs that swell as they drift out, some larger than others.
        constexpr std::array<float, 7> kSizes{0.9f, 0.7f, 1.f, 0.75f, 0.95f, 0.7f, 0.85f};
        // The first puff sits at 90 degrees and the rest follow in steps of 360 / 7, about 51.4.
        // The size factor scales both ends of the growth: 0.9 runs from 0.315 to 0.9. Adding a
        // size changes the count and the spacing together.
        for (size_t i = 0; i < kSizes.size(); ++i) {
            const glm::vec2 dir =
                Direction(90.f + 360.f * static_cast<float>(i) / static_cast<float>(kSizes.size()));
            TapEffectPart& puff = Part(root, effect, "Puff", kPuff, kPoofOrders + 1);
            puff.from = dir * 0.15f;
            puff.moveBy = dir * 0.6f;
            puff.scaleFrom = glm::vec2{0.35f * kSizes[i]};
            puff.scaleTo = glm::vec2{kSizes[i]};
            puff.seconds = 0.4f;
            puff.fadeDelay = 0.2f;
            puff.fadeSeconds = 0.3f;
        }
        // One order above the ring of puffs, so it covers the middle they start from.
        TapEffectPart& core = Part(root, effect, "Puff", kPuff, kPoofOrders + 2);
        core.scaleFrom = glm::vec2{0.5f};
        core.scaleTo = glm::vec2{1.3f};
        core.seconds = 0.3f;
        core.fadeDelay = 0.12f;
        core.fadeSeconds = 0.3f;

        Sparks(root, effect, 4, 45.f, 1.1f, kPoofOrders + 3);
    };
}

}  // namespace trove
