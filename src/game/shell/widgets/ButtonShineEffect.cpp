#include "game/shell/widgets/ButtonShineEffect.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Textures.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trove {

namespace {

constexpr float kBandWidth = 70.f;
constexpr float kBandTilt = -20.f;  // degrees: leaning right, like light off glass
constexpr float kBandAlpha = 0.55f;

// White, opaque in the middle of the width and fading to nothing at both sides.
eng::Image BandImage() {
    constexpr int kW = 32, kH = 4;
    eng::Image image(kW, kH);
    for (int x = 0; x < kW; ++x) {
        const float s = std::sin(std::numbers::pi_v<float> * (static_cast<float>(x) + 0.5f) / kW);
        const auto alpha = static_cast<uint8_t>(std::lround(255.f * s * s));
        for (int y = 0; y < kH; ++y) {
            uint8_t* p = image.At(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = alpha;
        }
    }
    return image;
}

}  // namespace

void ButtonShineEffect::Start() {
    if (!FlareStartCheck) return;
    if (!shine) MakeShine();
    if (eng::GameObject* s = shine.Resolve()) s->SetActive(true);
    StartSweep();
}

void ButtonShineEffect::MakeShine() {
    eng::Scene& scene = GetScene();
    eng::GameObject& mask = eng::ui::CreateUiObject(scene, "ShineMask", &GetGameObject());
    eng::ui::RectOf(mask).SetStretch();
    mask.AddComponent<eng::ui::RectMask2D>();
    eng::GameObject& band = eng::ui::CreateUiObject(scene, "Shine", &mask);
    eng::Textures& textures = GetEngine().GetTextures();
    auto& image =
        band.AddComponent<eng::ui::Image>(textures.SpriteOf(textures.GetOrCreate("shine:band", BandImage)));
    image.color = eng::Color::White().WithAlpha(kBandAlpha);
    image.raycastTarget = false;
    band.GetTransform().SetLocalRotation(kBandTilt);
    shine = &band;
    SetLocation(location);
}

void ButtonShineEffect::SetLocation(float value) {
    location = value;
    eng::GameObject* band = shine.Resolve();
    if (!band) return;
    eng::ui::RectTransform& rect = eng::ui::RectOf(*band);
    // Anchor x over the button: kFrom puts the band's centre 15% of the width left of the button,
    // kTo 15% right of it.
    const float across = -0.15f + (value - kFrom) / (kTo - kFrom) * 1.3f;
    rect.SetAnchors({across, -0.25f}, {across, 1.25f});
    rect.anchoredPosition = {0.f, 0.f};
    rect.sizeDelta = {kBandWidth, 0.f};
}

// One sequence looping forever, so the shine keeps its 3 s beat on the clock without drifting.
void ButtonShineEffect::StartSweep() {
    eng::Handle<ButtonShineEffect> self(this);
    auto sweep = eng::tween::To(
        self,
        [self] {
            const ButtonShineEffect* s = self.Resolve();
            return s ? s->location : kFrom;
        },
        [self](float v) {
            if (ButtonShineEffect* s = self.Resolve()) s->SetLocation(v);
        },
        kTo, kSweepSeconds);
    sweep_ = eng::tween::Sequence(self)
                 .AppendCallback([self] {
                     if (ButtonShineEffect* s = self.Resolve()) s->SetLocation(kFrom);
                 })
                 .AppendInterval(kRestSeconds)
                 .Append(sweep)
                 .SetLoops(-1, eng::LoopType::Restart);
}

}  // namespace trove
