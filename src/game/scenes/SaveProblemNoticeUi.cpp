/*
 * Creates a hidden message line near the top of the screen and hands it, with its label, to a
 * SaveProblemNotice component. The scene passed in serves only to reach the engine; the objects go
 * into the survivors scene. The canvas name doubles as the mark that the notice already exists.
 */
#include "game/scenes/SaveProblemNoticeUi.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiKit.h"
#include "game/shell/SaveProblemNotice.h"
#include "game/shell/widgets/DelayDisable.h"

namespace trove {

namespace {
constexpr const char* kCanvasName = "SaveProblemCanvas";
// Above every screen and panel of the game.
constexpr int kSortingOrder = 1000;
constexpr float kShownSeconds = 5.f;
}  // namespace

void BuildSaveProblemNotice(eng::Scene& scene) {
    // Made among the survivors themselves: they are live at once, and outlive every scene.
    eng::Scene& survivors = scene.GetEngine().Scenes().Survivors();
    // Makes repeated calls harmless: the second one finds the canvas and stops. Lookup and
    // creation must therefore use the same name.
    if (survivors.Find(kCanvasName)) return;
    eng::GameObject& canvas = eng::ui::CreateCanvas(survivors, kCanvasName, kSortingOrder);
    auto& notice = canvas.AddComponent<SaveProblemNotice>();

    using namespace palette;
    auto& line = uikit::Panel(survivors, "SaveProblemLine", &canvas, {uikit::kTop, {0, -300}, {980, 240}},
                              {.radius = 36.f,
                               .fill = kNightDeep.WithAlpha(0.94f),
                               .border = 4.f,
                               .borderColor = kGoldLine,
                               .shadow = 18.f},
                              false);
    notice.LineText = &uikit::Label(survivors, "SaveProblemText", &line.GetGameObject(),
                                    {uikit::kCentre, {0, 0}, {900, 210}}, "",
                                    {.size = 44, .color = kCream, .weight = eng::FontWeight::Bold});
    // Only the line is hidden; the canvas with the notice stays active. Hiding it before
    // DelayDisable is added keeps the delay from running during the build.
    line.GetGameObject().SetActive(false);
    line.GetGameObject().AddComponent<DelayDisable>().Delay = kShownSeconds;
    notice.Line = &line.GetGameObject();
}

}  // namespace trove
