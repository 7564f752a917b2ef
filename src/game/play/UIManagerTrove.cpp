/*
 * Runs the level screen's own widgets: the list of objects to find, the counters, the progress
 * bar, the wrong-tap cross and the tab and home buttons. The list is rebuilt from the open areas'
 * objects, with pooled cells matched to objects by name. Counter texts are not pushed by other
 * code: each late update compares the current values with those last shown. Both ways home go
 * through LeaveLevel, which stops timers and tutorials before it brings back the home screen.
 */
#include "game/play/UIManagerTrove.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/SpriteRenderer.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/KarvexServices.h"
#include "game/core/GameManager.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/play/ContentViewHandlers.h"
#include "game/play/Events.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/PlayContext.h"
#include "game/play/SV_ObjectIcon.h"
#include "game/play/TimerCompass.h"
#include "game/play/TimerManager.h"
#include "game/play/UIManager.h"
#include "game/play/UiLocalPosition.h"
#include "game/shell/DotSystem.h"
#include "game/shell/ObjectPool.h"
#include "game/shell/StorePage.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace trove {

namespace {

// Given to cells handed back to the pool, so that they no longer carry the name of the object they
// last stood for.
constexpr const char* kReturnedName = "HiddenObjectReturned";
// A scroll counts as finished within this distance and then snaps to its goal. The eased steps
// only get closer and closer, so without it the routine could run on for a long time.
constexpr float kScrollDone = 0.01f;
constexpr float kCrossPop = 1.25f;
constexpr float kCrossPopSeconds = 0.12f;

void Show(const eng::Handle<eng::GameObject>& object, bool on) {
    if (eng::GameObject* o = object.Resolve()) o->SetActive(on);
}

eng::GameObject* ScrollView(const UIManagerTrove& ui) {
    eng::ui::ScrollRect* scroll = ui.scrollRect.Resolve();
    return scroll ? &scroll->GetGameObject() : nullptr;
}

// The picture a hidden object shows now.
eng::Sprite CurrentSprite(const eng::GameObject& object) {
    if (const auto* renderer = object.GetComponentInChildren<eng::SpriteRenderer>(true))
        return renderer->sprite;
    return {};
}

}  // namespace

void UIManagerTrove::Awake() {
    // The first one stays. A second returns before it subscribes or touches the shared pointer,
    // and OnDestroy clears that pointer only for the one it refers to.
    if (instance && instance != this) {
        eng::LogWarn("UIManagerTrove: a second one on '{}' removes itself", GetGameObject().Name());
        GetScene().Destroy(GetGameObject());
        return;
    }
    instance = this;
    SV_IconList.clear();
    // The very first run skips the home screen and goes straight into the first level.
    firstLevelId_ = GameManager::firstLevelFuncEvent.Add([this](GameManager&, bool&) {
        Show(HomeUIPanels, false);
        Show(lowerBar_Buttons, false);
        DropDownTheSV();
    });
}

void UIManagerTrove::OnDestroy() {
    // The callback holds a plain `this`, so it has to be removed before the object goes.
    GameManager::firstLevelFuncEvent.Remove(firstLevelId_);
    if (instance == this) instance = nullptr;
}

void UIManagerTrove::Start() {
    SetDailyDaskButtonWithFirebase();
    RefreshCounters();
}

// The texts follow the saved values whoever changes them (finds, rewards, the shop).
void UIManagerTrove::LateUpdate() {
    eng::Engine& engine = GetEngine();
    const int level = play::LevelNumber(engine);
    const int coins = GameCurrencyHandler::ShownCoins(engine);
    const bool word = LevelManagerTrove::instance && LevelManagerTrove::instance->isWordLevel;
    const LevelInfo* placed = play::RunningLevelInfo();
    const GameMode mode = play::CurrentMode();
    // Nothing is written while all five values match what was last shown. When coins go from 120
    // to 150, one refresh follows and the next frame matches again. A new mode, word level or
    // running level also causes a refresh, even if the level number stays the same.
    if (level == shownLevel_ && coins == shownCoins_ && word == shownWord_ && placed == shownInfo_ &&
        mode == shownMode_)
        return;
    RefreshCounters();
}

void UIManagerTrove::RefreshCounters() {
    eng::Engine& engine = GetEngine();
    // The shown values are stored even when a text is missing. Otherwise LateUpdate would see a
    // difference and refresh every frame.
    shownLevel_ = play::LevelNumber(engine);
    shownCoins_ = GameCurrencyHandler::ShownCoins(engine);
    shownWord_ = LevelManagerTrove::instance && LevelManagerTrove::instance->isWordLevel;
    shownInfo_ = play::RunningLevelInfo();
    shownMode_ = play::CurrentMode();
    if (eng::ui::Text* level = levelNumberText.Resolve()) level->SetText(play::LevelLabel(shownLevel_));
    if (eng::ui::Text* coins = coinText.Resolve()) coins->SetText(std::to_string(shownCoins_));
}

void UIManagerTrove::PopulateHiddenObjectIcons(const std::vector<eng::Handle<eng::GameObject>>& AreaObjects) {
    std::vector<eng::GameObject*> objects;
    objects.reserve(AreaObjects.size());
    for (const auto& handle : AreaObjects)
        if (eng::GameObject* o = handle.Resolve()) objects.push_back(o);
    PopulateHiddenObjectIcons(objects);
}

// Rebuilds the list from nothing: old cells go back to the pool, then each distinct name gets one
// cell and repeats raise its total. Objects named cup, cup and key give two cells, with totals 2
// and 1.
void UIManagerTrove::PopulateHiddenObjectIcons(const std::vector<eng::GameObject*>& AreaObjects) {
    eng::GameObject* view = ScrollView(*this);
    // Hidden first and shown again only when an object has got its cell, and not in CH_Special
    // mode. With no objects, or none that could get a cell, the list stays hidden.
    if (view) view->SetActive(false);
    SV_IconList.clear();

    ObjectPool* pool = ObjectPool::Instance;
    eng::GameObject* content = _container.Resolve();
    if (content) {
        eng::GameObject* poolParent = pool ? pool->PoolContainer.Resolve() : nullptr;
        // A copy, because SetParent below changes the container's own list of children during the
        // loop.
        const std::vector<eng::GameObject*> children = content->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            eng::GameObject* child = *it;
            child->SetActive(false);
            // A cell under a hidden list gets no disable call, so its total is cleared here.
            if (auto* icon = child->GetComponent<SV_ObjectIcon>()) {
                icon->TotalObjects = 0;
                icon->setBackFalse();
            }
            // Without a pool container the cell stays where it is, but it is still switched off
            // and renamed.
            if (poolParent) child->SetParent(poolParent);
            child->SetName(kReturnedName);
        }
    }

    eng::GameObject* holder = hiddenObjectIconHolder.Resolve();
    const bool special = play::CurrentMode() == GameMode::CH_Special;
    int missing = 0;
    for (eng::GameObject* object : AreaObjects) {
        if (!object) continue;
        const std::string& name = object->Name();
        int index = IconIndexOf(name);
        if (index < 0) {
            eng::GameObject* cell = pool ? pool->GetHiddenObject() : nullptr;
            SV_ObjectIcon* icon = cell ? cell->GetComponent<SV_ObjectIcon>() : nullptr;
            // The name is not added to the list here, so every further object of the same name
            // tries the pool again and is counted as well. `missing` is therefore a number of
            // objects, not of kinds.
            if (!icon) {
                if (cell) cell->SetActive(false);
                ++missing;
                continue;
            }
            if (holder) cell->SetParent(holder);
            icon->setIconProperties(name, CurrentSprite(*object));
            SV_IconList.emplace_back(icon);
            index = static_cast<int>(SV_IconList.size()) - 1;
        }
        if (SV_ObjectIcon* icon = IconAt(index)) {
            icon->TotalObjects += 1;
            icon->updateCollectedText();
        }
        if (!special && view) view->SetActive(true);
    }
    // Logged once per manager, although the list may be rebuilt many times with the same shortage.
    if (missing > 0 && !warnedPool_) {
        warnedPool_ = true;
        eng::LogWarn(
            "UIManagerTrove: {} objects of the open areas have no icon: the icon pool is used up "
            "(more kinds of object than icons) or missing",
            missing);
    }
}

SV_ObjectIcon* UIManagerTrove::IconAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= SV_IconList.size()) return nullptr;
    return SV_IconList[static_cast<size_t>(index)].Resolve();
}

// Compares against the names of the cell objects, skipping cells that are gone, and returns -1
// when there is no match. Positions in SV_IconList stay valid until the next rebuild, which clears
// it.
int UIManagerTrove::IconIndexOf(const std::string& name) const {
    for (size_t i = 0; i < SV_IconList.size(); ++i) {
        const SV_ObjectIcon* icon = SV_IconList[i].Resolve();
        if (icon && icon->GetGameObject().Name() == name) return static_cast<int>(i);
    }
    return -1;
}

// Of the two arrow buttons, the one left showing is the one that moves the list back. UpTheSV is
// the mirror image.
void UIManagerTrove::DropDownTheSV() {
    if (eng::ui::Animator* anim = SvAnim.Resolve()) anim->SetTrigger("Down");
    Show(SVUpBtn, true);
    Show(SVDownBtn, false);
}

void UIManagerTrove::UpTheSV() {
    if (eng::ui::Animator* anim = SvAnim.Resolve()) anim->SetTrigger("UP");
    Show(SVUpBtn, false);
    Show(SVDownBtn, true);
}

void UIManagerTrove::ScrollToTarget(eng::ui::RectTransform* targetPosition) {
    if (!scrollRect || !targetPosition) return;
    ScrollTo(uilocal::LocalPosition(*targetPosition));
}

void UIManagerTrove::ScrollTo(glm::vec2 target) {
    // The old scroll stops even when no new one can start, so two routines never pull the content
    // towards different targets.
    StopCoroutine(scroll_);
    if (!IsActiveAndEnabled()) return;
    scroll_ = StartCoroutine(scrollToRoutine(target));
}

eng::Routine UIManagerTrove::scrollToRoutine(glm::vec2 target) {
    while (true) {
        // Looked up again each frame, as the list may go away during the scroll. The goal is also
        // worked out afresh, so a change in the range is taken into account.
        eng::ui::ScrollRect* scroll = scrollRect.Resolve();
        eng::ui::RectTransform* content = scroll ? scroll->content.Resolve() : nullptr;
        if (!content) co_return;
        // Held back by the list's ends the content would never arrive; aim where it can go.
        const glm::vec2 goal = uilocal::ClampToScrollRange(*scroll, target);
        const glm::vec2 now = uilocal::LocalPosition(*content);
        if (glm::distance(now, goal) <= kScrollDone) {
            uilocal::SetLocalPosition(*content, goal);
            co_return;
        }
        // Each frame covers a share of the distance left, so the scroll slows down as it arrives.
        // With 100 to go, a frame of 0.02 s and a speed of 5, the share is 0.1: it moves 10 and
        // leaves 90. The upper limit of 1 keeps a long frame from passing the goal.
        const float t = std::clamp(GetEngine().GetTime().DeltaTime() * scrollSpeed, 0.f, 1.f);
        uilocal::SetLocalPosition(*content, now + (goal - now) * t);
        co_await eng::NextFrame();
    }
}

void UIManagerTrove::UpdateProgress(int found, int threshold) {
    if (eng::ui::Text* text = Sv_fillText.Resolve())
        text->SetText(std::to_string(found) + "/" + std::to_string(threshold));
    eng::ui::Image* bar = Sv_FillBar.Resolve();
    if (!bar) return;
    // Only the bar is limited, not the text: 7 found of 5 reads "7/5" with a full bar. A threshold
    // of 0 gives an empty bar instead of a division by zero.
    const float fill =
        threshold > 0 ? std::clamp(static_cast<float>(found) / static_cast<float>(threshold), 0.f, 1.f) : 0.f;
    // The previous fill may still be running when the next find comes, and two tweens would pull
    // the bar to different values.
    GetEngine().Tweens().Kill(bar->Id());
    eng::tween::Fill(*bar, fill, kFillSeconds).SetEase(eng::Ease::OutQuad);
}

void UIManagerTrove::ShowCross(glm::vec2 screen) {
    eng::GameObject* cross = crossImg.Resolve();
    if (!cross) return;
    // Off and on again, so its own timer to go away starts over.
    cross->SetActive(false);
    eng::ui::RectOf(*cross).SetScreenPosition(screen);
    // A pop cut short by a quick second tap can leave the cross enlarged, so its scale starts from
    // 1 again.
    cross->GetTransform().SetLocalScale(1.f);
    cross->SetActive(true);
    const eng::Handle<eng::GameObject> handle(cross);
    // Grows to 1.25 and back to 1, in 0.12 s each way. The second half looks the cross up again,
    // as it may have gone meanwhile.
    eng::tween::Scale(*cross, kCrossPop, kCrossPopSeconds).SetEase(eng::Ease::OutQuad).OnComplete([handle] {
        if (eng::GameObject* c = handle.Resolve()) eng::tween::Scale(*c, 1.f, kCrossPopSeconds);
    });
}

void UIManagerTrove::ShowLoading(bool on, const std::string& message) {
    Show(loadingPanel, on);
    if (eng::ui::Text* text = loadingMessage.Resolve()) text->SetText(on ? message : std::string());
}

void UIManagerTrove::ShowPowerUpButtons(bool on) {
    Show(CompasBtn, on);
    Show(MagnifyBtn, on);
}

void UIManagerTrove::CloseAppericiation() {
    Show(Appericiatepanel, false);
    // The hook is empty when no ads layer has been connected. Closing the panel works either way.
    if (const auto& show = LevelManagerTrove::adsLayer.showInterstitial) show("Default");
}

void UIManagerTrove::rateUs() {
    OpenStorePage(GetEngine(), storePageAddress);
}

void UIManagerTrove::TimeOfferMethod() {
    const auto& show = LevelManagerTrove::adsLayer.showRewarded;
    if (!show) {
        eng::LogInfo("UIManagerTrove: no rewarded video without the ads layer");
        return;
    }
    // The video finishes long after this call returns, so the callback keeps a handle and does
    // nothing if the screen has gone by then.
    show("Default", "", [handle = eng::Handle<UIManagerTrove>(this)] {
        if (UIManagerTrove* self = handle.Resolve()) self->OnrewardedCompleted();
    });
}

void UIManagerTrove::OnrewardedCompleted() {
    if (DailyRewardManager* missions = DailyRewardManager::Live()) missions->Watch_RewardedAds();
    eng::LogInfo("UIManagerTrove: rewarded video completed");
}

void UIManagerTrove::CloseOutOfCashPanel() {
    Show(notEnoughCoins, false);
}

// Loads the active scene again by its own name. Which level comes up is not decided here.
void UIManagerTrove::NextButton() {
    eng::SceneManager& scenes = GetEngine().Scenes();
    if (eng::Scene* active = scenes.ActiveScene()) scenes.LoadScene(active->Name());
}

void UIManagerTrove::SetDailyDaskButtonWithFirebase() {
    Show(dailyMissionBtn, FirebaseManager::IsDailyMissionButtonEnabled());
}

// Steps shared by both ways home. The level manager of the mode just played takes its level
// parent down; without a level loaded the home screen still comes back.
void UIManagerTrove::LeaveLevel() {
    // Timers, the magnifier and the tutorials stop before LevelLeft is announced, so its listeners
    // find none of them running. EndTutorials also gives back the buttons and touch input that the
    // first-level tutorial may have locked.
    if (TimerManager* timer = TimerManager::instance) timer->FinishTimer();
    if (TimerCompass* compass = TimerCompass::instance) compass->StopCompass();
    if (LevelManagerTrove* run = LevelManagerTrove::instance) {
        run->StopMagnifier();
        run->EndTutorials();
    }
    Events::LevelLeft.Invoke();
    GameManager* game = GameManager::instance;
    if (UIManager* dialogs = UIManager::instance) dialogs->SetNextFromLevelCompleteForAllModes();
    Show(HomeUIPanels, true);
    Show(lowerBar_Buttons, true);
    // The home screen is the main menu: a level end still under way must not open its dialog here.
    if (game) game->SetMainMenuState();
}

void UIManagerTrove::BackToHome() {
    LeaveLevel();
    if (TimerManager* timer = Timer.Resolve()) Show(timer->TimerButton, false);
    FirebaseManager::logEvent("Home");
}

void UIManagerTrove::BackToHomeForNext() {
    LeaveLevel();
    const AdsLayerHooks& ads = LevelManagerTrove::adsLayer;
    // The rating hook gets the level number plus one, so level number 0 is passed as 1.
    if (ads.showRateUs) ads.showRateUs(play::LevelNumber(GetEngine()) + 1);
    // Leaving this way shows an interstitial only after a level outside the Regular mode.
    if (play::CurrentMode() != GameMode::Regular && ads.showInterstitial) ads.showInterstitial("Default");
}

// The open tab shows its dummy button and the other tab its real one, so only the tab that is not
// open can be chosen. Ch_SwitchToHard is the same with the sides swapped.
void UIManagerTrove::Ch_SwitchToSpecial() {
    Show(Ch_SpecialPanel, true);
    Show(Ch_HardPanel, false);
    Show(Ch_UperbtnHrd, true);
    Show(Ch_UperbtnSpecialDummy, true);
    Show(Ch_UperbtnHardDummy, false);
    Show(Ch_UperbtnSpecial, false);
    MarkFirstTimeOpened(GetEngine(), FirstTimeList::SpecialChallenge);
    ScrollToTop(specialLevelsContent.Resolve());
    FirebaseManager::logEvent("Mode_CHSP");
}

void UIManagerTrove::Ch_SwitchToHard() {
    Show(Ch_HardPanel, true);
    Show(Ch_SpecialPanel, false);
    Show(Ch_UperbtnHardDummy, true);
    Show(Ch_UperbtnSpecial, true);
    Show(Ch_UperbtnHrd, false);
    Show(Ch_UperbtnSpecialDummy, false);
    ScrollToTop(hardLevelsContent.Resolve());
    MarkFirstTimeOpened(GetEngine(), FirstTimeList::HardChallenge);
    FirebaseManager::logEvent("Mode_CHHR");
}

void UIManagerTrove::Ch_SwitchToWordMode() {
    eng::GameObject* words = wordLevelsContent.Resolve();
    // This scroll view is pointed at the word list by changing its content. Without a word list it
    // keeps the content it had, rather than being left with none.
    if (eng::ui::ScrollRect* view = regularLevelsScrollView.Resolve(); view && words)
        view->content = &eng::ui::RectOf(*words);
    Show(WordLevelsBtn, false);
    Show(NormalLevelsBtnDummy, false);
    Show(WordLevelsBtnDummy, true);
    Show(NormalLevelsBtn, true);
    Show(simpleLevelsContent, false);
    Show(wordLevelsContent, true);
    ScrollToTop(words);
    MarkFirstTimeOpened(GetEngine(), FirstTimeList::WordLevels);
    FirebaseManager::logEvent("Mode_Words");
}

void UIManagerTrove::NoInternetPanelBackBtton() {
    Show(noInternetPanel, false);
    eng::GameObject* home = HomeBtnInGP.Resolve();
    // Goes through the Home button's own click listeners, so leaving from this panel does whatever
    // that button is set up to do.
    if (eng::ui::Button* button = home ? home->GetComponent<eng::ui::Button>() : nullptr)
        button->onClick.Invoke();
    // The ads layer's dialog goes too, and with it the slowed clock: hiding the dialog alone would
    // leave the game at a tenth of its speed with nothing on screen to say why.
    if (KarvexServices* kx = KarvexServices::instance) kx->disableNoInternetDialog();
}

}  // namespace trove
