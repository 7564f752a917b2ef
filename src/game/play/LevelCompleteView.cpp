/*
 * Fills the level-complete dialog as it is enabled: the level's label, a coin count summed from
 * the UI manager's icon list, then the stars, restarted from nothing.
 */
#include "game/play/LevelCompleteView.h"

#include "engine/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/play/PlayContext.h"
#include "game/play/SV_ObjectIcon.h"
#include "game/play/UIManagerTrove.h"

#include <string>

namespace trove {

int LevelCompleteView::CoinsEarned() {
    const UIManagerTrove* ui = UIManagerTrove::instance;
    // Without a UI manager the dialog reads "+0".
    if (!ui) return 0;
    int total = 0;
    for (const auto& handle : ui->SV_IconList)
        if (const SV_ObjectIcon* icon = handle.Resolve()) total += icon->TotalObjects;
    return total;
}

void LevelCompleteView::OnEnable() {
    if (eng::ui::Text* level = levelText.Resolve())
        level->SetText(play::LevelLabel(play::LevelNumber(GetEngine())));
    if (eng::ui::Text* coins = coinsText.Resolve()) coins->SetText("+" + std::to_string(CoinsEarned()));
    float delay = kStarDelay;
    for (const auto& handle : stars) {
        eng::GameObject* star = handle.Resolve();
        if (!star) continue;
        // A tween left from an earlier showing would fight the new one over the scale.
        GetEngine().Tweens().Kill(star->Id());
        star->GetTransform().SetLocalScale(0.f);
        eng::tween::Scale(*star, 1.f, kStarSeconds).SetDelay(delay).SetEase(eng::Ease::OutBack);
        // Grows just for stars that resolve, so three of them start at 0.25, 0.40 and 0.55
        // seconds.
        delay += kStarStagger;
    }
}

}  // namespace trove
