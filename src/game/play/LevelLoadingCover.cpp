/*
 * Builds the loading cover and switches it between hidden, loading and fault. Build creates the
 * objects once and fills the component's handles; Show, Hide and ShowFault then toggle what those
 * handles reach. The component sits on the canvas rather than the panel, so hiding the panel does
 * not deactivate the component itself.
 */
#include "game/play/LevelLoadingCover.h"

#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace trove {

void LevelLoadingCover::Awake() {
    // The first cover to wake keeps the slot; a second one does not displace it.
    if (!instance) instance = this;
}

void LevelLoadingCover::OnDestroy() {
    // Destroying a cover that does not hold the slot leaves the registered one reachable.
    if (instance == this) instance = nullptr;
}

void LevelLoadingCover::Show() {
    // Puts away the message of an earlier fault, which would otherwise reappear with the panel.
    if (eng::ui::Text* text = message.Resolve()) text->GetGameObject().SetActive(false);
    if (eng::GameObject* p = panel.Resolve()) p->SetActive(true);
}

void LevelLoadingCover::Hide() {
    if (eng::GameObject* p = panel.Resolve()) p->SetActive(false);
}

void LevelLoadingCover::ShowFault(const std::string& text) {
    if (eng::GameObject* p = panel.Resolve()) p->SetActive(true);
    if (eng::ui::Text* t = message.Resolve()) {
        t->SetText(text);
        t->GetGameObject().SetActive(true);
    }
}

bool LevelLoadingCover::Showing() const {
    const eng::GameObject* p = panel.Resolve();
    return p && p->ActiveInHierarchy();
}

std::string LevelLoadingCover::Message() const {
    const eng::ui::Text* t = message.Resolve();
    // Show and Hide leave the old text in the label, so it is reported just while it is on screen.
    return t && t->GetGameObject().ActiveInHierarchy() ? t->GetText() : std::string();
}

LevelLoadingCover& LevelLoadingCover::Build(eng::Scene& scene, int canvasSortingOrder) {
    eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "LoadingCanvas", canvasSortingOrder);
    LevelLoadingCover& cover = canvas.AddComponent<LevelLoadingCover>();

    eng::GameObject& panel = eng::ui::CreateUiObject(scene, "loadingPanel", &canvas);
    eng::ui::RectOf(panel).SetStretch();
    // It takes every tap while it is up.
    panel.AddComponent<eng::ui::Image>().color = eng::Color::Hex(0x1b1440);

    auto label = [&](const char* name, float y, int size, eng::Color color) -> eng::ui::Text& {
        eng::GameObject& o = eng::ui::CreateUiObject(scene, name, &panel);
        eng::ui::RectTransform& rect = eng::ui::RectOf(o);
        rect.anchoredPosition = {0.f, y};
        rect.sizeDelta = {960.f, 200.f};
        eng::ui::Text& text = o.AddComponent<eng::ui::Text>();
        text.fontSize = size;
        text.color = color;
        text.shadow = true;
        // The labels stay out of hit testing; the panel's image behind them takes the taps.
        text.raycastTarget = false;
        return text;
    };
    label("LoadingText", 80.f, 72, eng::Color::Hex(0xffeab0)).SetText("Loading");
    eng::ui::Text& message = label("LoadingMessage", -80.f, 52, eng::Color::Hex(0xffb4a8));
    message.GetGameObject().SetActive(false);

    cover.panel = &panel;
    cover.message = &message;
    // Hidden last, once both labels are in place, so the cover waits for Show or ShowFault.
    panel.SetActive(false);
    return cover;
}

}  // namespace trove
