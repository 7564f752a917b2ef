/*
 * Measures which parts of the screen the level's interface covers and answers questions about the
 * rest. InterfaceOverScene gathers rectangles from the interface singletons that exist at the
 * moment of the call; FreeViewRect and ClearOfInterface both work from that list. Nothing is kept
 * between calls, so a result holds only until the layout changes. Screen y grows downwards, so the
 * header has the small values.
 */
#include "game/play/FreeView.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/play/TimerCompass.h"
#include "game/play/TimerManager.h"
#include "game/play/UIManager.h"
#include "game/play/UIManagerTrove.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace trove::play {

namespace {

// Gives no rectangle for an object that is null, inactive, without a RectTransform or of no area,
// so callers need no checks of their own. The negated size test also turns away NaN, which a plain
// `<= 0` test would let through.
std::optional<eng::RectF> Shown(const eng::GameObject* object) {
    if (!object || !object->ActiveInHierarchy()) return std::nullopt;
    const auto* rect = object->GetComponent<eng::ui::RectTransform>();
    if (!rect) return std::nullopt;
    const eng::RectF r = rect->ScreenRect();
    if (!(r.w > 0.f && r.h > 0.f)) return std::nullopt;
    return r;
}

const eng::GameObject* ParentOf(const eng::ui::Image* image) {
    return image ? image->GetGameObject().Parent() : nullptr;
}

// The comparisons are strict: rectangles that only share an edge do not overlap.
bool Overlap(const eng::RectF& a, const eng::RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

eng::RectF Inset(const eng::RectF& rect, float margin) {
    // Half the size is the most a side can give up: a width of 10 with a margin of 8 loses 5 at
    // either side, leaving 0 rather than -6.
    const float mx = std::min(margin, rect.w * 0.5f), my = std::min(margin, rect.h * 0.5f);
    return {rect.x + mx, rect.y + my, rect.w - 2.f * mx, rect.h - 2.f * my};
}

std::vector<eng::RectF> InterfaceOverScene(eng::Engine& engine, bool withoutStrip) {
    const glm::vec2 screen(engine.ReferenceSize());
    std::vector<eng::RectF> out;
    auto add = [&](const eng::GameObject* o) {
        // Drops what lies wholly above or below the screen; a partly visible rectangle goes in at
        // full size.
        if (auto r = Shown(o); r && r->y < screen.y && r->y + r->h > 0.f) out.push_back(*r);
    };
    if (const UIManager* bars = UIManager::instance) {
        if (const eng::ui::RectTransform* r = bars->GamePlayLevelNumberParent.Resolve())
            add(&r->GetGameObject());
        if (const eng::ui::RectTransform* r = bars->CoinTextParent.Resolve()) add(&r->GetGameObject());
    }
    if (UIManagerTrove* ui = UIManagerTrove::instance) {
        add(ui->HomeBtnInGP.Resolve());
        add(ParentOf(ui->Sv_FillBar.Resolve()));
        add(ParentOf(ui->Ch_TimerFillbarMain.Resolve()));
        const eng::GameObject* home = ui->HomeBtnInGP.Resolve();
        // The lower edge of the home button's parent places the folded tab and the banner's room;
        // when the parent is not shown, both steps are skipped.
        const auto hud = Shown(home ? home->Parent() : nullptr);
        if (!withoutStrip) {
            if (const eng::ui::ScrollRect* strip = ui->scrollRect.Resolve()) add(&strip->GetGameObject());
            add(ui->SVDownBtn.Resolve());
            add(ui->SVUpBtn.Resolve());
        } else if (auto tab = Shown(ui->SVDownBtn.Resolve()); tab && hud) {
            // Folded, the strip leaves only its tab, down at the bottom of the interface.
            tab->y = hud->y + hud->h - tab->h;
            // With the hud at y 0 and 1800 high, a tab 60 high is reported at y 1740, not where it
            // stands at the moment.
            out.push_back(*tab);
        } else if (auto up = Shown(ui->SVUpBtn.Resolve())) {
            // Reached when the down button or the hud is not shown; the up button then counts
            // where it stands.
            out.push_back(*up);
        }
        add(ui->CompasBtn.Resolve());
        add(ui->MagnifyBtn.Resolve());
        // The interface ends above the banner's room; below it the scene does not show.
        if (hud && hud->y + hud->h < screen.y)
            out.push_back({0.f, hud->y + hud->h, screen.x, screen.y - hud->y - hud->h});
    }
    if (const TimerManager* timer = TimerManager::instance) add(timer->TimerButton.Resolve());
    if (const TimerCompass* compass = TimerCompass::instance; compass && compass->timerRunning)
        add(compass->dial.Resolve());
    return out;
}

eng::RectF FreeViewRect(eng::Engine& engine, bool withoutStrip) {
    const glm::vec2 screen(engine.ReferenceSize());
    float top = 0.f, bottom = screen.y, left = 0.f, right = screen.x;
    // Whatever is wide, in the middle or up in the header makes a band along the top or the
    // bottom; the rest stands at a side.
    for (const eng::RectF& r : InterfaceOverScene(engine, withoutStrip)) {
        const glm::vec2 c = r.Center();
        // On a 1000 x 2000 screen a band is wider than 600, or centred between x 300 and 700, or
        // centred above y 500. A small button centred at (900, 300) therefore lowers the top edge,
        // while one at (900, 1000) pulls in the right edge.
        if (r.w > screen.x * 0.6f || std::abs(c.x - screen.x * 0.5f) < screen.x * 0.2f ||
            c.y < screen.y * 0.25f) {
            if (c.y < screen.y * 0.5f)
                top = std::max(top, r.y + r.h);
            else
                bottom = std::min(bottom, r.y);
        } else if (c.x > screen.x * 0.5f) {
            right = std::min(right, r.x);
        } else {
            left = std::max(left, r.x + r.w);
        }
    }
    // Bands that meet or cross leave an empty rectangle, never one of negative size.
    if (bottom < top) bottom = top;
    if (right < left) right = left;
    return {left, top, right - left, bottom - top};
}

bool ClearOfInterface(eng::Engine& engine, glm::vec2 at, float radius, bool withoutStrip) {
    const glm::vec2 screen(engine.ReferenceSize());
    if (at.x - radius < 0.f || at.y - radius < 0.f || at.x + radius > screen.x || at.y + radius > screen.y)
        return false;
    // The circle is tested as its bounding square, so an element that only reaches a corner of the
    // square also counts as covering it.
    const eng::RectF round{at.x - radius, at.y - radius, 2.f * radius, 2.f * radius};
    for (const eng::RectF& r : InterfaceOverScene(engine, withoutStrip))
        if (Overlap(round, r)) return false;
    return true;
}

}  // namespace trove::play
