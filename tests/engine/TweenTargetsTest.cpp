/*
 * Drives UI, sprite and camera tweens through real engine frames and checks the component fields
 * they write. Targets builds a canvas with a panel and a label, plus a sprite and a camera, inside
 * a World; each test starts tweens on those components, advances the clock and compares. The first
 * test checks values at half time and at the end, the second which tweens live on when a component
 * is destroyed or its object's tweens are killed.
 */
#include "TweenTestUtil.h"

#include "engine/tween/TweenTargets.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"

#include <gtest/gtest.h>

using namespace eng;
using tween_test::World;

namespace {

struct Targets {
    ui::RectTransform* rect = nullptr;
    ui::Image* image = nullptr;
    ui::Text* text = nullptr;
    ui::CanvasGroup* group = nullptr;
    SpriteRenderer* sprite = nullptr;
    Camera* camera = nullptr;

    explicit Targets(World& w) {
        GameObject& canvas = ui::CreateCanvas(*w.scene, "Canvas");
        GameObject& panel = ui::CreateUiObject(*w.scene, "Panel", &canvas);
        rect = &ui::RectOf(panel);
        group = &panel.AddComponent<ui::CanvasGroup>();
        image = &panel.AddComponent<ui::Image>();
        image->type = ui::Image::ImageType::Filled;
        // Starts empty, so a one-second tween to 1 must read 0.5 at half time.
        image->fillAmount = 0.f;
        text = &ui::CreateUiObject(*w.scene, "Label", &panel).AddComponent<ui::Text>("Hello");
        sprite = &w.Make("Sprite").AddComponent<SpriteRenderer>();
        camera = &w.Make("Main Camera").AddComponent<Camera>(5.f);
    }
};

TEST(TweenTargets, EveryComponentTweenReachesHalfwayAndItsTarget) {
    World w;
    Targets t(w);
    tween::AnchoredMove(*t.rect, {100.f, -50.f}, 1.f);
    tween::Fade(*t.group, 0.f, 1.f);
    tween::Fill(*t.image, 1.f, 1.f);
    tween::Fade(*t.text, 0.5f, 1.f);
    tween::Color(*t.image, Color{0.f, 0.f, 1.f, 0.f}, 1.f);
    tween::Fade(*t.sprite, 0.f, 1.f);
    // The delay equals the fade's duration, so the two tweens do not write the sprite's alpha
    // during the same second.
    tween::Color(*t.sprite, Color{1.f, 0.f, 0.f, 0.f}, 1.f).SetDelay(1.f);
    tween::OrthoSize(*t.camera, 3.f, 1.f);

    w.Seconds(0.5);
    EXPECT_NEAR(t.rect->anchoredPosition.x, 50.f, 1e-3f);
    EXPECT_NEAR(t.rect->anchoredPosition.y, -25.f, 1e-3f);
    EXPECT_NEAR(t.group->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(t.image->fillAmount, 0.5f, 1e-4f);
    EXPECT_NEAR(t.text->Alpha(), 0.75f, 1e-4f);
    // The image starts white and goes to blue: red falls from 1 to 0 and reads 0.5 here, while
    // blue begins and ends at 1.
    EXPECT_NEAR(t.image->color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(t.image->color.b, 1.f, 1e-4f);
    EXPECT_NEAR(t.sprite->Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(t.camera->orthographicSize, 4.f, 1e-4f);

    w.Seconds(0.5);
    EXPECT_EQ(t.rect->anchoredPosition, glm::vec2(100.f, -50.f));
    EXPECT_EQ(t.group->alpha, 0.f);
    EXPECT_EQ(t.image->fillAmount, 1.f);
    EXPECT_EQ(t.text->Alpha(), 0.5f);
    EXPECT_EQ(t.image->GetColor(), (Color{0.f, 0.f, 1.f, 0.f}));
    EXPECT_EQ(t.camera->orthographicSize, 3.f);

    // The sprite's colour tween started after its fade ended, from the faded colour.
    w.Seconds(0.5);
    EXPECT_NEAR(t.sprite->color.g, 0.5f, 1e-4f);
    EXPECT_EQ(t.sprite->Alpha(), 0.f);
    w.Seconds(0.5);
    EXPECT_EQ(t.sprite->GetColor(), (Color{1.f, 0.f, 0.f, 0.f}));
    EXPECT_EQ(w.Tweens().ActiveCount(), 0u);
}

TEST(TweenTargets, ComponentTweensGoWithTheirComponentAndAnswerToTheirObject) {
    World w;
    Targets t(w);
    GameObject& panel = t.rect->GetGameObject();
    TweenRef fill = tween::Fill(*t.image, 1.f, 1.f);
    TweenRef fade = tween::Fade(*t.group, 0.f, 1.f);
    TweenRef zoom = tween::OrthoSize(*t.camera, 1.f, 1.f);
    w.Seconds(0.25);
    // Removes the image alone. The panel and its group stay, so the fill must end while the fade
    // goes on.
    w.scene->Destroy(*t.image);
    w.Frames(2);
    EXPECT_FALSE(fill.IsActive());
    EXPECT_TRUE(fade.IsActive());

    EXPECT_TRUE(w.Tweens().IsTweening(panel.Id()));
    // The panel's id also reaches the tween on its CanvasGroup, and true sends that tween to its
    // end value at once. The camera sits on another object, so its zoom keeps running.
    w.Tweens().Kill(panel.Id(), true);
    EXPECT_EQ(t.group->alpha, 0.f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(zoom.IsActive());
}

}  // namespace
