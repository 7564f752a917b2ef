#pragma once

#include "engine/Handle.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Fonts.h"
#include "engine/gfx/RenderList.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/UiMatrix.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Component;
class Engine;
class GameObject;

namespace ui {
class Canvas;
class PointerHandler;
}  // namespace ui

// Screen-space UI over the 1080x1920 reference: lays out, draws and routes pointers to the
// canvases of every loaded scene (see ui::Canvas for the order).
//
// A Down over a raycast target (an active, enabled Graphic with raycastTarget, not under a
// CanvasGroup that stops raycasts, inside any clipping viewport; or a ScrollRect's viewport) is
// taken by the UI and stays with it until released. The nearest PointerHandler above the hit
// object hears the press; a release over it within kDragThreshold of travel is a click. Moving
// farther hands the touch to the nearest drag handler (a ScrollRect) and cancels the press.
class UiSystem {
  public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static constexpr float kDragThreshold = 24.f;  // SCREEN pixels

    // Returns true when the UI takes this touch (for a Down) or handled it.
    bool OnPointer(const PointerEvent& e);
    // True when the wheel was over the UI (a ScrollRect under it scrolls).
    bool OnWheel(const WheelEvent& e);
    // Lays out and draws every canvas of the loaded scenes, in sorting order, over the world.
    void Render(RenderList& list);

    // The topmost raycast target under a SCREEN point, or null.
    [[nodiscard]] GameObject* HitTest(glm::vec2 screen) const;
    [[nodiscard]] bool IsOverUi(glm::vec2 screen) const { return HitTest(screen) != nullptr; }
    // Runs every layout group of the active canvases (hit tests and draws do it themselves).
    void Layout();
    // Ends every press in progress without clicks.
    void CancelPointers();
    [[nodiscard]] bool AnyPressed() const { return !presses_.empty(); }

    // Canvases announce themselves while enabled; returns the serial of a first registration.
    uint64_t AddCanvas(ui::Canvas& canvas, uint64_t serial);
    void RemoveCanvas(ui::Canvas& canvas);

    // Width in pixels of one line of text as Textures::Text would draw it (cached).
    [[nodiscard]] float MeasureText(std::string_view utf8, int pixelSize, FontWeight weight) const;

  private:
    struct Hit {
        GameObject* object;
        ui::UiMatrix toLocal;  // SCREEN to the object's canvas units
        RectF rect;
        bool clipped;
        RectF clip;
    };
    struct Press {
        Handle<GameObject> hit;
        Handle<Component> press;
        Handle<Component> drag;
        glm::vec2 start{0.f, 0.f};
        glm::vec2 last{0.f, 0.f};
        bool dragging = false;
        bool cancelled = false;  // moved too far for a click
    };
    struct State {
        ui::UiMatrix matrix;
        RectF rect;
        Color tint = Color::White();
        bool blocks = true;
        bool interactable = true;
        bool clipped = false;
        RectF clip;
    };
    struct Layer {
        ui::Canvas* canvas;
        int order;
        size_t scene;
        uint64_t serial;
    };

    // Walks the canvases: draws into `list` when given and records the hit targets.
    void Walk(RenderList* list) const;
    void Visit(GameObject& object, const State& parent, RenderList* list, bool layerRoot) const;
    void LayoutAll() const;
    void LayoutTree(GameObject& object, bool fitPass) const;
    [[nodiscard]] GameObject* HitFromCache(glm::vec2 screen) const;
    static ui::PointerHandler* AsHandler(const Handle<Component>& h);
    static Component* FindHandler(GameObject* from, bool drag);
    [[nodiscard]] static bool Under(GameObject* hit, const Component& handler);

    [[nodiscard]] std::vector<Layer> Layers() const;
    [[nodiscard]] State Enter(GameObject& object, const State& parent, bool canvasRoot) const;
    [[nodiscard]] State ChildState(GameObject& object, const State& own) const;
    [[nodiscard]] State StateAbove(GameObject& object) const;
    [[nodiscard]] State ScreenState() const;

    Engine& engine_;
    std::vector<Handle<ui::Canvas>> canvases_;
    uint64_t nextSerial_ = 1;
    mutable std::vector<Registry::Id> viewports_;  // of the ScrollRects met in the current walk
    mutable std::vector<Hit> hits_;
    std::map<int, Press> presses_;
    mutable std::unordered_map<std::string, float> widths_;
};

}  // namespace eng
