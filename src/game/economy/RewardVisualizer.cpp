/*
 * Runs the chest-opening screen, where each tap moves one step on: a tap per reward, one more for
 * a grid of everything, and a last one to close. Start takes the selected chest from the store and
 * sets the counters, and OnTap then picks the step from `rewardisGiving`, `ALLGiven` and
 * `remainingRewards`. Both coroutines clear `rewardisGiving` at their end, which is what lets the
 * next tap in. Rewards are granted while they are revealed, not at the end, and Close tells the
 * store's listeners whether coins were among them.
 */
#include "game/economy/RewardVisualizer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/economy/Chest.h"
#include "game/economy/Reward.h"

#include <string>

namespace trove {

namespace {

// A handle that no longer resolves is passed over, so a screen without one of these objects still
// runs.
void Scale(const eng::Handle<eng::GameObject>& object, float to) {
    if (eng::GameObject* o = object.Resolve()) o->GetTransform().SetLocalScale({to, to});
}

}  // namespace

void RewardVisualizer::Start() {
    Reward_();
}

void RewardVisualizer::Reward_() {
    ChestStore_ScriptableObject* store = ChestStore_ScriptableObject::Find(GetEngine());
    cheststore = store;
    chest = store ? store->selectedChest : nullptr;
    if (!chest) {
        eng::LogWarn("RewardVisualizer: no chest was handed over; the screen closes");
        // Set before closing so that a tap arriving before the scene is gone leads to Close and
        // not to a coroutine that reads the null chest.
        ALLGiven = true;
        Close();
        return;
    }
    remainingRewards = static_cast<int>(chest->quantityOfReward.size());
    currentReward = 0;
    ShowRemaining();
    if (eng::ui::Image* image = chestImage.Resolve()) {
        image->SetSprite(chest->chestImage);
        eng::ui::RectTransform& rect = eng::ui::RectOf(image->GetGameObject());
        // The tween is kept in `bob_` because each reveal pauses and resumes it and the grid step
        // kills it.
        bob_ = eng::tween::AnchoredMove(rect, rect.anchoredPosition + glm::vec2{0.f, kBobHeight}, kBobSeconds)
                   .SetEase(eng::Ease::InOutQuad)
                   .SetLoops(1000, eng::LoopType::Yoyo);
    }
    if (eng::ui::Image* image = rewardImage.Resolve()) {
        // The resting place must be noted before the first reveal moves the picture; OnTap puts
        // the picture back there ahead of each reveal.
        RewardPosition = eng::ui::RectOf(image->GetGameObject()).anchoredPosition;
        image->GetGameObject().SetActive(false);
    }
    Scale(nameTextBg, 0.f);
    Scale(RewardDiscriptionTextBg, 0.f);
    Scale(quantityTextBg, 0.f);
}

void RewardVisualizer::ShowRemaining() {
    if (eng::ui::Text* text = remainingRewardsTxt.Resolve()) text->SetText(std::to_string(remainingRewards));
}

void RewardVisualizer::OnTap() {
    if (rewardisGiving) return;
    if (ALLGiven) {
        Close();
        return;
    }
    // Raised before the coroutine starts, so taps during the animation are ignored. With 3
    // rewards, taps 1 to 3 reveal them, tap 4 shows the grid and tap 5 closes. An empty chest goes
    // to the grid on the first tap.
    rewardisGiving = true;
    if (remainingRewards <= 0) {
        StartCoroutine(Collectreward());
        return;
    }
    if (eng::ui::Image* image = rewardImage.Resolve())
        eng::ui::RectOf(image->GetGameObject()).anchoredPosition = RewardPosition;
    StartCoroutine(AnimationsForReward());
}

eng::Routine RewardVisualizer::AnimationsForReward() {
    bob_.Pause();
    Scale(nameTextBg, 0.f);
    Scale(RewardDiscriptionTextBg, 0.f);
    Scale(quantityTextBg, 0.f);
    if (eng::ui::Image* image = chestImage.Resolve()) {
        // The callback runs after the tween ends, when the chest picture may be gone, so it holds
        // a handle and resolves it again instead of keeping a pointer.
        const eng::Handle<eng::GameObject> box(&image->GetGameObject());
        eng::tween::Scale(image->GetGameObject(), 1.2f, 0.1f).OnComplete([box] {
            if (eng::GameObject* b = box.Resolve()) eng::tween::Scale(*b, 1.f, 0.1f);
        });
    }
    co_await eng::Wait(0.1f);

    const auto& rewards = chest->quantityOfReward;
    // An index past the end gives null. The step then grants and shows nothing, but the counters
    // still advance and the screen does not get stuck.
    const std::shared_ptr<Reward> reward = static_cast<size_t>(currentReward) < rewards.size()
                                               ? rewards[static_cast<size_t>(currentReward)]
                                               : nullptr;
    coinsReward = reward;
    ChestStore_ScriptableObject* store = cheststore.Resolve();
    // The order matters: Grant has to run for a reward of any kind, and the test for coins only
    // decides the flag that Close reports. With the kind tested first, other rewards would never
    // be granted.
    if (reward && store && store->Grant(currentReward) && reward->GetKind() == Reward::Kind::Coins)
        coinsGranted_ = true;
    if (reward) {
        if (eng::ui::Text* t = quantity.Resolve()) t->SetText("x" + std::to_string(reward->quantity));
        if (eng::ui::Text* t = rewardName.Resolve()) t->SetText(reward->rewardName);
        if (eng::ui::Text* t = rewardDiscription.Resolve()) t->SetText(reward->rewardDiscription);
        if (eng::ui::Image* i = rewardIcon.Resolve()) i->SetSprite(reward->rewardIcon);
        if (eng::ui::Image* i = rewardImage.Resolve()) {
            i->SetSprite(reward->rewardImage);
            i->GetGameObject().SetActive(true);
            eng::tween::AnchoredMove(eng::ui::RectOf(i->GetGameObject()), RewardMovePosition, 0.3f)
                .SetEase(eng::Ease::InQuad);
        }
    }
    co_await eng::Wait(0.3f);

    // The three labels open one after another, 0.1 seconds apart. Together with the two waits
    // above, a reveal holds off the next tap for about 0.7 seconds.
    for (const auto* bg : {&nameTextBg, &RewardDiscriptionTextBg, &quantityTextBg}) {
        if (eng::GameObject* o = bg->Resolve()) eng::tween::Scale(*o, 1.f, 0.1f);
        co_await eng::Wait(0.1f);
    }

    // The two counters move together, so their sum stays the number of rewards in the chest.
    --remainingRewards;
    ++currentReward;
    ShowRemaining();
    bob_.Play();
    rewardisGiving = false;
}

eng::Routine RewardVisualizer::Collectreward() {
    // The bobbing drives the same position as the move to `ChestFinalPos` below, so it has to end
    // first or the two would pull against each other.
    bob_.Kill();
    if (eng::ui::Image* image = rewardImage.Resolve()) image->GetGameObject().SetActive(false);
    Scale(nameTextBg, 0.f);
    Scale(RewardDiscriptionTextBg, 0.f);
    Scale(quantityTextBg, 0.f);
    eng::GameObject* parent = parentPos.Resolve();
    if (eng::ui::Image* image = chestImage.Resolve())
        eng::tween::AnchoredMove(eng::ui::RectOf(image->GetGameObject()), ChestFinalPos, 0.5f)
            .SetEase(eng::Ease::OutQuad);
    const auto& rewards = chest->quantityOfReward;
    // Rounds up to rows of four: 5 rewards make 2 rows, 4 make 1 and none make 0.
    const size_t rowCount = (rewards.size() + 3) / 4;
    // Without a parent the grid is left out, but the code below still runs, so the screen can be
    // closed.
    for (size_t row = 0; parent && row < rowCount; ++row) {
        eng::GameObject& line =
            Instantiate(GetScene(), parenttoinatsntiate, "Row" + std::to_string(row), parent);
        eng::ui::RectTransform& lineRect = eng::ui::RectOf(line);
        lineRect.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
        // Rows hang from the parent's top edge, with centres at 0.5, 1.5, 2.5 row pitches below
        // it.
        lineRect.anchoredPosition = {0.f, -rowPitch * (static_cast<float>(row) + 0.5f)};
        lineRect.sizeDelta = {itemPitch * 4.f, rowPitch};
        line.SetActive(true);
        currentParent = &line;
        const size_t first = row * 4;
        // The last row may be short: with 5 rewards, row 1 starts at index 4 and holds 1. The row
        // count keeps `n` at 1 or more, so the unsigned `n - 1` below cannot wrap.
        const size_t n = std::min<size_t>(4, rewards.size() - first);
        for (size_t j = 0; j < n; ++j) {
            const auto& reward = rewards[first + j];
            eng::GameObject& item =
                Instantiate(GetScene(), ImagetoInstantiatel, "Item" + std::to_string(j), &line);
            // Centres the row whatever its length: four items sit at -1.5, -0.5, 0.5 and 1.5
            // pitches, and a single one at 0.
            eng::ui::RectOf(item).anchoredPosition = {
                (static_cast<float>(j) - 0.5f * static_cast<float>(n - 1)) * itemPitch, 0.f};
            // A null reward keeps its cell but leaves the template's picture and amount as they
            // are.
            if (reward) {
                if (eng::GameObject* p = item.Find("Picture"))
                    if (auto* image = p->GetComponent<eng::ui::Image>())
                        image->SetSprite(reward->rewardImage);
                if (eng::GameObject* a = item.Find("Amount"))
                    if (auto* text = a->GetComponent<eng::ui::Text>())
                        text->SetText("x" + std::to_string(reward->quantity));
            }
            item.SetActive(true);
        }
    }
    // As long as the chest's move, so the closing tap counts only once the chest has arrived.
    co_await eng::Wait(0.5f);
    rewardisGiving = false;
    ALLGiven = true;
}

// Also reached from Reward_ when there is no chest. Finish runs before the listeners are called,
// and the scene is unloaded even if the store is gone.
void RewardVisualizer::Close() {
    bob_.Pause();
    if (ChestStore_ScriptableObject* store = cheststore.Resolve()) {
        store->Finish();
        store->Closed.Invoke(coinsGranted_);
    }
    GetEngine().Scenes().UnloadScene(ChestStore_ScriptableObject::kOpeningScene);
}

}  // namespace trove
