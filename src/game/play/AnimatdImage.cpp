/*
 * Flies a picture across the screen to a target and pays for the find on arrival. Both kinds of
 * flight set the sprite, call Launch for the shared move and scale tweens, and then attach their
 * own landing work to move_, so Launch has to run before OnComplete. Launch may also finish the
 * previous flight, which runs that flight's landing work first. The callbacks keep handles and
 * resolve them again, since the scene can change during the second a flight lasts.
 */
#include "game/play/AnimatdImage.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/play/PlayContext.h"
#include "game/play/SV_ObjectIcon.h"
#include "game/play/UIManagerTrove.h"
#include "game/play/UiLocalPosition.h"
#include "game/shell/SoundsManager.h"

namespace trove {

namespace {

// Flies `object` (a UI object) to a SCREEN point.
eng::TweenRef FlyTo(eng::GameObject& object, glm::vec2 screen, float seconds) {
    // The screen point is converted into this rect's own anchored coordinates once, at launch, so
    // a target that moves afterwards is not followed.
    eng::ui::RectTransform& rect = eng::ui::RectOf(object);
    return eng::tween::AnchoredMove(rect, uilocal::AnchoredPositionAt(rect, screen), seconds);
}

}  // namespace

void AnimatdImage::Land() {
    eng::GameObject& self = GetGameObject();
    // The flight enlarged the image, and a pooled image is used again, so the scale is put back
    // before the next flight.
    self.GetTransform().SetLocalScale(kRestScale);
    self.SetActive(false);
}

void AnimatdImage::Launch(glm::vec2 startPos, glm::vec2 targetScreen) {
    eng::GameObject& self = GetGameObject();
    // A flight still under way lands at once, so the find it carries is paid before the image
    // flies again for the next one.
    const bool wasFlying = move_.IsActive();
    move_.Kill(true);
    // The landing work hangs on move_ alone, so the old scale tween can be dropped wherever it
    // stands; a new one replaces it below.
    scale_.Kill();
    // Finishing the old flight ran Land, which switched the image off. An image that was not
    // flying keeps the state its caller gave it.
    if (wasFlying) self.SetActive(true);
    eng::ui::RectOf(self).SetScreenPosition(startPos);
    scale_ = eng::tween::Scale(self, kFlightScale, kFlightSeconds);
    // InBack first pulls the image a little away from the target, then speeds it in.
    move_ = FlyTo(self, targetScreen, kFlightSeconds).SetEase(eng::Ease::InBack);
}

void AnimatdImage::AnimateFlyingImage(glm::vec2 startPos, int iconNum) {
    UIManagerTrove* ui = UIManagerTrove::instance;
    TROVE_CHECK(ui);
    SV_ObjectIcon* icon = ui->IconAt(iconNum);
    TROVE_CHECK(icon);
    eng::ui::Image* iconImage = icon->childImg.Resolve();
    TROVE_CHECK(iconImage);
    if (eng::ui::Image* picture = myImg.Resolve()) picture->sprite = iconImage->sprite;
    // The aim is the icon's picture, not the icon's own rect, and it is read before Launch so that
    // an earlier flight landing there cannot alter it.
    const glm::vec2 target = eng::ui::RectOf(iconImage->GetGameObject()).ScreenPosition();
    Launch(startPos, target);

    const eng::Handle<AnimatdImage> self(this);
    const eng::Handle<SV_ObjectIcon> iconHandle(icon);
    const eng::Handle<eng::GameObject> pictureHandle(&iconImage->GetGameObject());
    move_.OnComplete([self, iconHandle, pictureHandle, iconNum] {
        AnimatdImage* me = self.Resolve();
        if (!me) return;
        eng::Engine& engine = me->GetEngine();
        cues::ItemCollected(engine);
        if (SV_ObjectIcon* landed = iconHandle.Resolve()) landed->updateCollectedText();
        if (eng::GameObject* picture = pictureHandle.Resolve())
            eng::tween::Scale(*picture, kIconBump, kIconBumpSeconds).OnComplete([pictureHandle] {
                // The bump grows over 0.15 seconds and then snaps back to 1 without a tween.
                if (eng::GameObject* p = pictureHandle.Resolve()) p->GetTransform().SetLocalScale(1.f);
            });
        me->Land();
        if (iconNum == 0) {
            // The tween lives on the list, since this image is off by then.
            if (UIManagerTrove* owner = UIManagerTrove::instance)
                eng::tween::Delay(&owner->GetGameObject(), kFirstIconElasticityDelay).OnComplete([self] {
                    if (AnimatdImage* later = self.Resolve()) later->changeElasticity();
                });
        } else {
            me->changeElasticity();
        }
        // A flight cut short by Launch also comes through here, so its coin is paid just as on a
        // normal arrival.
        play::PayFindCoin(engine);
    });
}

void AnimatdImage::AnimateFlyingImage_SpecialLevels(glm::vec2 startPos, eng::Sprite itemSprite) {
    UIManagerTrove* ui = UIManagerTrove::instance;
    TROVE_CHECK(ui);
    if (eng::ui::Image* picture = myImg.Resolve()) picture->sprite = std::move(itemSprite);
    eng::ui::Text* progress = ui->Sv_fillText.Resolve();
    // With no progress text the start doubles as the target. The flight then goes nowhere but
    // still lasts its second, and the landing still pays.
    const glm::vec2 target =
        progress ? eng::ui::RectOf(progress->GetGameObject()).ScreenPosition() : startPos;
    Launch(startPos, target);

    const eng::Handle<AnimatdImage> self(this);
    move_.OnComplete([self] {
        AnimatdImage* me = self.Resolve();
        if (!me) return;
        me->Land();
        UIManagerTrove* owner = UIManagerTrove::instance;
        eng::GameObject* gem = owner ? owner->FlyingGem.Resolve() : nullptr;
        eng::GameObject* counter = owner ? owner->GemCounter.Resolve() : nullptr;
        eng::Engine& engine = me->GetEngine();
        // Without a gem or a counter there is no second leg, so the coin is paid at once.
        // Otherwise payment waits for the gem's arrival, and one landing takes only one of the two
        // paths.
        if (!gem || !counter) {
            play::PayFindCoin(engine);
            return;
        }
        gem->SetActive(true);
        // Land switched the image off but did not move it, so its rect still marks the spot where
        // the gem takes over.
        eng::ui::RectOf(*gem).SetScreenPosition(eng::ui::RectOf(me->GetGameObject()).ScreenPosition());
        const eng::Handle<eng::GameObject> gemHandle(gem);
        // The second callback needs an engine to pay with. It gets one from the UI manager's
        // object, so it does not depend on this image still existing.
        const eng::Handle<eng::GameObject> anchor(&owner->GetGameObject());
        FlyTo(*gem, eng::ui::RectOf(*counter).ScreenPosition(), kFlightSeconds)
            .SetEase(eng::Ease::InBack)
            .OnComplete([gemHandle, anchor] {
                eng::GameObject* g = gemHandle.Resolve();
                if (g) g->SetActive(false);
                if (eng::GameObject* a = anchor.Resolve()) play::PayFindCoin(a->GetEngine());
            });
    });
}

void AnimatdImage::changeElasticity() {
    UIManagerTrove* ui = UIManagerTrove::instance;
    if (eng::ui::ScrollRect* scroll = ui ? ui->scrollRect.Resolve() : nullptr)
        scroll->elasticity = kListElasticity;
}

}  // namespace trove
